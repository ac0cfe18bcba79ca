// A form shaped by a TFormRegion: a rectangle with rounded corners and an elliptic hole.
//   shaped_form_demo              shows the form until it is closed
//   shaped_form_demo --check      under X11: compares the X server's shape of the window
//                                 (XShapeGetRectangles) with GetWindowRgn, before and after
//                                 a resize; exit 0 when they agree, 1 otherwise
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "form_region.h"
#include "gdi/owned_region.h"
#include "user/qt_host.h"
#include "user/window.h"
#include "vcl/application.h"
#include "vcl/form.h"
#include "x_shape_probe.h"

namespace {

class TShapedForm : public TForm {
public:
    explicit TShapedForm(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsNone);
        SetBounds(100, 100, 360, 119);
        SetCaption("Shaped form demo");
        FormRegion1 = Create<TFormRegion>(this);
        FormRegion1->SetName("FormRegion1");
        FormRegion1->SetClientDrag(true);
        FormRegion1->SetRegion("U0,0,W,H,20,20\r\nD\r\nE20,20,80,80");
    }
    const char* ClassName() const noexcept override { return "TShapedForm"; }

    TFormRegion* FormRegion1;
};

// The window's shape as this program keeps it.
OwnedRegion ProgramShape(HWND window) {
    OwnedRegion shape(CreateRectRgn(0, 0, 0, 0));
    if (GetWindowRgn(window, shape.Get()) == ERROR) shape.Reset();
    return shape;
}

// The bounding shape the X server has for the window.
OwnedRegion ServerShape(XShapeProbe& probe, unsigned long xid) {
    OwnedRegion shape(CreateRectRgn(0, 0, 0, 0));
    for (const XShapeRect& r : probe.BoundingShape(xid)) {
        OwnedRegion box(CreateRectRgn(r.X, r.Y, r.X + r.Width, r.Y + r.Height));
        CombineRgn(shape.Get(), shape.Get(), box.Get(), RGN_OR);
    }
    return shape;
}

void Print(const char* what, HRGN region) {
    std::printf("%s:", what);
    for (const RECT& r : GetRegionRects(region))
        std::printf(" (%d,%d,%d,%d)", r.left, r.top, r.right, r.bottom);
    std::printf("\n");
}

// Waits (up to two seconds) until the server's shape equals the program's.
bool ShapesAgree(XShapeProbe& probe, TForm& form, const char* step) {
    HWND window = form.Handle();
    const unsigned long xid = WindowWidget(window)->winId();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        Application().ProcessMessages();
        OwnedRegion mine = ProgramShape(window);
        OwnedRegion server = ServerShape(probe, xid);
        if (mine && EqualRgn(mine.Get(), server.Get())) {
            RECT box{};
            GetRgnBox(mine.Get(), &box);
            std::printf("%s: %zu rectangles agree, extents (%d,%d,%d,%d)\n", step,
                        GetRegionRects(mine.Get()).size(), box.left, box.top, box.right, box.bottom);
            return true;
        }
        if (clock.elapsed() > 2000) {
            std::printf("%s: shapes differ\n", step);
            if (mine) Print("  GetWindowRgn", mine.Get());
            Print("  X server", server.Get());
            return false;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    Application().Initialize(argc, argv);
    TShapedForm* form = nullptr;
    Application().CreateForm(form);
    if (!check) {
        Application().Run();
        Application().Finalize();
        return 0;
    }
    if (QGuiApplication::platformName() != "xcb") {
        std::fprintf(stderr, "--check needs an X server (platform is %s)\n",
                     qPrintable(QGuiApplication::platformName()));
        return 2;
    }
    bool ok = false;
    {
        XShapeProbe probe;
        if (!probe.Connected()) return 2;
        form->Show();
        ok = ShapesAgree(probe, *form, "shown");
        form->SetBounds(100, 100, 300, 150);
        ok = ShapesAgree(probe, *form, "resized to 300x150") && ok;
    }
    Application().Finalize();
    return ok ? 0 : 1;
}
