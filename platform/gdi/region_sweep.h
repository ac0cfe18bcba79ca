#pragma once
// The band sweep that combines two regions. Region's operations handle their trivial
// cases and call it for the rest.
#include "gdi/region.h"

enum class RegionOp { Union, Intersect, Subtract, Xor };

// a op b, by one top-to-bottom sweep over the bands of both. Requires both operands to be
// non-empty (the sweep starts from the first band of each): the callers settle empty
// operands first.
Region sweepCombine(const Region& a, const Region& b, RegionOp op);
