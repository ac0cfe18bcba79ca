#include "gdi/brush.h"

#include "base/never_destroyed.h"
#include "gdi/handle_table.h"

namespace {

// Never destroyed, like the region table: a component destroyed at exit may still
// delete its brush.
HandleTable<Brush>& Brushes() {
    static NeverDestroyed<HandleTable<Brush>> table;
    return table.Get();
}

} // namespace

HBRUSH CreateHatchBrush(int style, COLORREF color) {
    if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return nullptr;
    return reinterpret_cast<HBRUSH>(Brushes().Add(Brush{style, color}));
}

HBRUSH CreateSolidBrush(COLORREF color) { return reinterpret_cast<HBRUSH>(Brushes().Add(Brush{-1, color})); }

BOOL DeleteObject(HBRUSH brush) { return Brushes().Items.erase(HandleId(brush)) ? TRUE : FALSE; }

int LiveBrushCount() { return static_cast<int>(Brushes().Items.size()); }

const Brush* BrushOf(HBRUSH brush) { return Brushes().Find(HandleId(brush)); }
