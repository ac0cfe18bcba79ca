#pragma once
// The one adapter between our half-open rectangles and regions and Qt's: RECT
// (left, top, right, bottom) covers left <= x < right, QRect covers
// x() <= x <= right() (inclusive), so QRect(left, top, right - left, bottom - top).
#include <QRect>
#include <QRegion>

#include "gdi/gdi.h"

QRect ToQRect(const RECT& rect);
RECT FromQRect(const QRect& rect);
// The pixels of rgn; an empty region for 0 or an invalid handle.
QRegion ToQRegion(HRGN rgn);
