// A program that ends while a window and its region are still alive, as one does when a
// window was never destroyed (a half-built form's, before the component model freed
// those): the window layer's records go at exit and delete the regions they hold. Run
// under valgrind (or in a sanitizer build), the way out must touch no freed memory: the
// handle tables outlive everything that can still use them, in whatever order the
// program first used them (here the window table first, so it would go last).
#include "gdi/gdi.h"
#include "user/window.h"

int main() {
    const WindowProcedurePtr procedure = MakeWindowProc(DefWindowProc);
    WindowCreateInfo info;
    info.Width = 100;
    info.Height = 50;
    const HWND window = CreateWindowEx(info, procedure.get());
    SetWindowRgn(window, CreateRectRgn(0, 0, 100, 50), FALSE);
    // Left alive on purpose.
    return IsWindow(window) && LiveRegionCount() == 1 ? 0 : 2;
}
