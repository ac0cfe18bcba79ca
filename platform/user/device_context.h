#pragma once
// Window device contexts, as far as the program draws: filling a region with a brush
// (gdi/brush.h) onto a window's non-client layer. That layer is painted above the form's
// client content, so what is drawn there shows over labels and pictures and in a grab()
// of the window. A real repaint of the window (after an invalidation) clears the layer,
// as painting over it would; the same fill recorded twice is kept once.
//
// A DC lives here, with windows, and not in gdi beside regions and brushes: it names a
// window and draws on that window's Qt layer, and gdi must not depend on the window layer.
#include <cstdint>

#include "gdi/brush.h"
#include "gdi/gdi.h"
#include "user/messages.h"

struct DeviceContextHandle;
using HDC = DeviceContextHandle*;

// A DC for the whole window (window coordinates, frame included); nullptr for an unknown
// window. Release it with ReleaseDC.
HDC GetWindowDC(HWND hwnd);
// 1 if the DC was released, 0 otherwise.
int ReleaseDC(HWND hwnd, HDC hdc);

// A window's DC (GetWindowDC), released when it goes out of scope.
class WindowDC {
public:
    explicit WindowDC(HWND window) : FWindow(window), FDC(GetWindowDC(window)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() {
        if (FDC) ReleaseDC(FWindow, FDC);
    }
    HDC Get() const { return FDC; }

private:
    HWND FWindow;
    HDC FDC;
};
// TRANSPARENT: hatch brushes draw only their lines; OPAQUE: the gaps get the background
// colour (white). Returns the previous mode, 0 on error.
int SetBkMode(HDC hdc, int mode);

// Fills rgn (window coordinates) with brush on the DC's window. The region is copied; the
// caller keeps rgn and brush. FALSE for an invalid DC, region or brush.
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
