#include "user/device_context.h"

#include "base/never_destroyed.h"
#include "gdi/handle_table.h"
#include "user/qt_host_window.h"
#include "user/qt_region.h"
#include "user/window_table.h"

namespace {

struct DeviceContext {
    HWND Window;
    int BkMode = OPAQUE;
};

// Never destroyed, like the window and region tables: a component destroyed at exit may
// still release its device context.
HandleTable<DeviceContext>& Contexts() {
    static NeverDestroyed<HandleTable<DeviceContext>> table;
    return table.Get();
}

} // namespace

HDC GetWindowDC(HWND hwnd) {
    if (!IsWindow(hwnd)) return nullptr;
    return reinterpret_cast<HDC>(Contexts().Add(DeviceContext{hwnd}));
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    DeviceContext* dc = Contexts().Find(HandleId(hdc));
    if (!dc || dc->Window != hwnd) return 0;
    Contexts().Items.erase(HandleId(hdc));
    return 1;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = Contexts().Find(HandleId(hdc));
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int previous = dc->BkMode;
    dc->BkMode = mode;
    return previous;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    DeviceContext* dc = Contexts().Find(HandleId(hdc));
    const Brush* b = BrushOf(brush);
    RECT box{};
    if (!dc || !b || GetRgnBox(rgn, &box) == ERROR) return FALSE;
    auto window = user_detail::FindWindow(dc->Window);
    if (!window) return FALSE;
    user_detail::OverlayFill fill{ToQRegion(rgn), b->Color, b->Hatch, dc->BkMode};
    if (fill.Region.isEmpty()) return TRUE;
    // Drawing the same thing again changes no pixel; keeping it once bounds the layer.
    for (const auto& existing : window->Fills)
        if (existing == fill) return TRUE;
    window->Fills.push_back(std::move(fill));
    if (window->Host) window->Host->UpdateOverlay();
    return TRUE;
}
