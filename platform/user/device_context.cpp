#include "user/device_context.h"

#include <map>

#include "gdi/never_destroyed.h"
#include "user/qt_host_window.h"
#include "user/qt_region.h"
#include "user/window_table.h"

namespace {

struct DeviceContext {
    HWND Window;
    int BkMode = OPAQUE;
};

struct Brush {
    int Hatch;   // HS_*, or -1 for solid
    COLORREF Color;
};

// Handles are numbers that are never reused, like window handles.
template <class T>
struct HandleTable {
    std::map<uintptr_t, T> Items;
    uintptr_t NextId = 0x100;

    uintptr_t Add(T item) {
        Items.emplace(NextId, std::move(item));
        return NextId++;
    }
    T* Find(uintptr_t id) {
        auto it = Items.find(id);
        return it == Items.end() ? nullptr : &it->second;
    }
};

// Never destroyed, like the window and region tables: a component destroyed at exit may
// still release its device context or delete its brush.
HandleTable<DeviceContext>& Contexts() {
    static NeverDestroyed<HandleTable<DeviceContext>> table;
    return table.Get();
}

HandleTable<Brush>& Brushes() {
    static NeverDestroyed<HandleTable<Brush>> table;
    return table.Get();
}

template <class H>
uintptr_t Id(H handle) { return reinterpret_cast<uintptr_t>(handle); }

} // namespace

HDC GetWindowDC(HWND hwnd) {
    if (!IsWindow(hwnd)) return nullptr;
    return reinterpret_cast<HDC>(Contexts().Add(DeviceContext{hwnd}));
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    DeviceContext* dc = Contexts().Find(Id(hdc));
    if (!dc || dc->Window != hwnd) return 0;
    Contexts().Items.erase(Id(hdc));
    return 1;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = Contexts().Find(Id(hdc));
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int previous = dc->BkMode;
    dc->BkMode = mode;
    return previous;
}

HBRUSH CreateHatchBrush(int style, COLORREF color) {
    if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return nullptr;
    return reinterpret_cast<HBRUSH>(Brushes().Add(Brush{style, color}));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return reinterpret_cast<HBRUSH>(Brushes().Add(Brush{-1, color}));
}

BOOL DeleteObject(HBRUSH brush) {
    return Brushes().Items.erase(Id(brush)) ? TRUE : FALSE;
}

int LiveBrushCount() { return static_cast<int>(Brushes().Items.size()); }

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    DeviceContext* dc = Contexts().Find(Id(hdc));
    Brush* b = Brushes().Find(Id(brush));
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
