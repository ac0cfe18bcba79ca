// The Qt host of top-level windows: frames drawn from style bits, messages fed in from
// real Qt events, hit-test driven dragging, window shapes and the non-client layer.
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "user/device_context.h"
#include "user/qt_host.h"
#include "user/qt_region.h"
#include "user/system_metrics.h"
#include "user/window.h"

namespace {

// A top-level window whose original procedure records every message and answers
// WM_NCHITTEST with `hit` when set (else the default processing).
class HostFixture : public ::testing::Test {
protected:
    // Each message is recorded first, then offered to onMessage_, then answered from hit_ if it is
    // a hit test, and otherwise left to DefWindowProc. The lambda reads the fixture's members at
    // every message, so a test may change onMessage_ or hit_ after Make. A second Make overwrites
    // hwnd_ and procedure_, so the earlier window has to be destroyed first.
    void Make(uint32_t style, int x, int y, int w, int h, uint32_t exStyle = 0) {
        procedure_ = MakeWindowProc([this](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
            messages_.push_back(msg);
            if (onMessage_) {
                LRESULT result = 0;
                if (onMessage_(msg, wp, lp, result)) return result;
            }
            // Only answers forced through hit_ are counted; a hit test answered by onMessage_ or
            // by the default processing leaves hitTests_ alone.
            if (msg == WM_NCHITTEST && hit_ >= HTNOWHERE) {
                ++hitTests_;
                return hit_;
            }
            return DefWindowProc(hwnd, msg, wp, lp);
        });
        WindowCreateInfo info;
        info.Style = style;
        info.ExStyle = exStyle;
        info.X = x;
        info.Y = y;
        info.Width = w;
        info.Height = h;
        info.Color = RGB(255, 255, 255);
        // The window gets a plain pointer while the fixture keeps the ownership, so procedure_ has
        // to outlive the window. TearDown runs before the members are destroyed and so keeps that
        // order.
        hwnd_ = CreateWindowEx(info, procedure_.get());
        // A fatal assertion in a helper returns from the helper only; the test that called Make
        // still goes on.
        ASSERT_NE(WindowWidget(hwnd_), nullptr);
    }
    // The exception handler goes first: it may refer to locals of the test body, which no longer
    // exist by the time TearDown runs.
    void TearDown() override {
        SetWindowExceptionHandler(nullptr);
        // Some tests have destroyed the window themselves by now, so this call has to accept a
        // handle that is no longer live.
        DestroyWindow(hwnd_);
        // No event loop is running to carry out a deleteLater(), so the deferred deletions are
        // forced here and do not reach into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void ShowAndSettle() {
        ShowWindow(hwnd_, SW_SHOW);
        QCoreApplication::processEvents();
    }
    // Screen coordinates, with right and bottom one past the last pixel: a 200 wide window at x =
    // 100 has right = 300.
    RECT Rect() {
        RECT r{};
        GetWindowRect(hwnd_, &r);
        return r;
    }
    // A mouse event delivered to the client area, as Qt delivers it there.
    void Mouse(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget* area = WindowClientWidget(hwnd_);
        // `button` is the one that caused the event and `buttons` are those held after it. A move
        // therefore has no causing button, and the release of the left button no longer lists it
        // as held.
        QMouseEvent event(type, area->mapFromGlobal(QPointF(global)), QPointF(global), button, buttons,
                          Qt::NoModifier);
        // sendEvent delivers before it returns and does not take ownership, so the event can live
        // on the stack and its effects can be checked right after the call.
        QCoreApplication::sendEvent(area, &event);
    }
    // The pointer goes through the midpoint, so a drag consists of two moves: from (150, 150) to
    // (180, 170) it passes (165, 160). A host that added up its offsets wrongly would end in the
    // wrong place.
    void Drag(QPoint from, QPoint to) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    WindowProcedurePtr procedure_;
    HWND hwnd_ = nullptr;
    std::vector<UINT> messages_;
    LRESULT hit_ = -100; // below HTNOWHERE: use the default processing
    int hitTests_ = 0;
    // Returns true when it has handled the message, with the answer in the last argument; on false
    // that argument is ignored and the message goes on.
    std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> onMessage_;
};

// `frame` is expected for both FrameX and FrameY.
struct FrameCase {
    const char* name;
    uint32_t style, exStyle;
    int frame, caption;
};

class FrameMetricsTable : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameMetricsTable, FrameAndCaptionFollowTheStyleBits) {
    const FrameCase& c = GetParam();
    const FrameMetrics m = GetFrameMetrics(c.style, c.exStyle);
    EXPECT_EQ(m.FrameX, c.frame);
    EXPECT_EQ(m.FrameY, c.frame);
    EXPECT_EQ(m.Caption, c.caption);
}

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so either bit alone gives a frame (1 or 3) but
// no caption. WS_THICKFRAME widens the frame from 3 to 4, and WS_EX_TOOLWINDOW lowers the caption
// from 19 to 15 without touching the frame.
INSTANTIATE_TEST_SUITE_P(
    Styles, FrameMetricsTable,
    ::testing::Values(FrameCase{"popup", WS_POPUP, 0, 0, 0},
                      FrameCase{"popupBorder", WS_POPUP | WS_BORDER, 0, 1, 0},
                      FrameCase{"single", WS_CAPTION | WS_SYSMENU, 0, 3, 19},
                      FrameCase{"sizeable", WS_CAPTION | WS_THICKFRAME, 0, 4, 19},
                      FrameCase{"dialog", WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, 3, 19},
                      FrameCase{"toolWindow", WS_CAPTION, WS_EX_TOOLWINDOW, 3, 15},
                      FrameCase{"sizeToolWin", WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW, 4, 15},
                      FrameCase{"dlgFrameOnly", WS_POPUP | WS_DLGFRAME, 0, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostFixture, ClientAreaLiesInsideTheDrawnFrame) {
    Make(WS_CAPTION | WS_THICKFRAME, 50, 60, 200, 150);
    RECT client{};
    ASSERT_TRUE(GetClientRect(hwnd_, &client));
    // The frame takes 4 pixels on each side and the caption 19 below the top one: 200 - 8 = 192
    // wide and 150 - 8 - 19 = 123 high. The client origin on the screen is then (50 + 4, 60 + 4 +
    // 19) = (54, 83).
    EXPECT_EQ(client, (RECT{0, 0, 200 - 8, 150 - 8 - 19}));
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    EXPECT_EQ(origin, (POINT{54, 83}));
    EXPECT_EQ(WindowClientWidget(hwnd_)->geometry(), QRect(4, 23, 192, 123));
    EXPECT_EQ(WindowWidget(hwnd_)->geometry(), QRect(50, 60, 200, 150))
        << "window coordinates equal the widget's";
    EXPECT_TRUE(WindowWidget(hwnd_)->windowFlags() & Qt::FramelessWindowHint);
}

struct HitCase {
    int x, y;
    LRESULT expected;
};

TEST_F(HostFixture, DefaultHitTestAnswersFromTheDrawnFrame) {
    Make(WS_CAPTION | WS_THICKFRAME, 100, 100, 200, 150);
    // The points sit on both sides of each boundary. The window covers x from 100 to 299, so 99
    // and 300 are outside; below the 4 pixel frame the caption covers y from 104 to 122, and the
    // client area starts at 123.
    const HitCase cases[] = {
        {99, 120, HTNOWHERE},      {100, 100, HTTOPLEFT}, {150, 100, HTTOP},        {299, 100, HTTOPRIGHT},
        {100, 150, HTLEFT},        {299, 150, HTRIGHT},   {100, 249, HTBOTTOMLEFT}, {150, 249, HTBOTTOM},
        {299, 249, HTBOTTOMRIGHT}, {150, 104, HTCAPTION}, {150, 122, HTCAPTION},    {150, 123, HTCLIENT},
        {300, 150, HTNOWHERE},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(SendMessage(hwnd_, WM_NCHITTEST, 0, MakeLParam(c.x, c.y)), c.expected) << c.x << "," << c.y;
    SetWindowLongPtr(hwnd_, GWL_STYLE, WS_CAPTION); // a fixed frame: border, no sizing
    EXPECT_EQ(SendMessage(hwnd_, WM_NCHITTEST, 0, MakeLParam(100, 150)), HTBORDER);
}

// The coordinates travel as two 16-bit halves. Read back without the sign, -250 would be 65286 and
// the point would lie far to the right of the window, as can happen with a monitor left of or
// above the main one.
TEST_F(HostFixture, HitTestCoordinatesAreSigned) {
    Make(WS_POPUP | WS_BORDER, -300, -200, 100, 80);
    EXPECT_EQ(SendMessage(hwnd_, WM_NCHITTEST, 0, MakeLParam(-250, -150)), HTCLIENT);
    EXPECT_EQ(SendMessage(hwnd_, WM_NCHITTEST, 0, MakeLParam(-300, -150)), HTBORDER);
    // The window ends at x = -200, so -150 is past its right edge.
    EXPECT_EQ(SendMessage(hwnd_, WM_NCHITTEST, 0, MakeLParam(-150, -150)), HTNOWHERE);
}

TEST_F(HostFixture, HitTestOutsideTheWindowRegionIsNowhere) {
    Make(WS_POPUP, 0, 0, 40, 40);
    SetWindowRgn(hwnd_, CreateEllipticRgn(0, 0, 40, 40), FALSE);
    // (1, 1) is inside the 40 x 40 rectangle but about 27 pixels from the centre (20, 20), beyond
    // the ellipse's radius of 20.
    EXPECT_EQ(SendMessage(hwnd_, WM_NCHITTEST, 0, MakeLParam(1, 1)), HTNOWHERE);
    EXPECT_EQ(SendMessage(hwnd_, WM_NCHITTEST, 0, MakeLParam(20, 20)), HTCLIENT);
}

TEST_F(HostFixture, CaptionHitWithLeftPressDragsTheWindow) {
    Make(WS_POPUP | WS_BORDER, 100, 100, 200, 100);
    // The press lands in the client area; only the procedure's answer makes it a caption, which is
    // how a window without a title bar can be dragged by its content.
    hit_ = HTCAPTION;
    ShowAndSettle();
    Drag(QPoint(150, 150), QPoint(180, 170));
    // The pointer moved by (30, 20), so the window goes from (100, 100) to (130, 120) and keeps
    // its size of 200 x 100.
    EXPECT_EQ(Rect(), (RECT{130, 120, 330, 220}));
    EXPECT_EQ(WindowWidget(hwnd_)->pos(), QPoint(130, 120));
    EXPECT_GE(hitTests_, 1);
    // After the release, moving does not drag any more.
    Mouse(QEvent::MouseMove, QPoint(250, 250), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Rect().left, 130);
}

TEST_F(HostFixture, NowhereAndClientHitsDoNotMoveTheWindow) {
    for (LRESULT answer : {HTNOWHERE, HTCLIENT}) {
        Make(WS_POPUP | WS_BORDER, 100, 100, 200, 100);
        hit_ = answer;
        ShowAndSettle();
        // Showing the window may already have caused hit tests; only those of the drag are to
        // count.
        hitTests_ = 0;
        Drag(QPoint(150, 150), QPoint(180, 170));
        EXPECT_EQ(Rect(), (RECT{100, 100, 300, 200})) << "answer " << answer;
        EXPECT_GE(hitTests_, 1) << "every press and move is hit-tested";
        // The next round's Make replaces the handle, and TearDown destroys just the last one.
        DestroyWindow(hwnd_);
    }
}

// The first hit test posts three more moves and runs a nested loop before it answers. Were those
// moves hit-tested too, `entered` would rise above 1 while the first call is still running.
TEST_F(HostFixture, NoSecondHitTestWhileOneRunsANestedLoop) {
    Make(WS_POPUP | WS_BORDER, 100, 100, 200, 100);
    int entered = 0;
    onMessage_ = [&](UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != WM_NCHITTEST) return false;
        ++entered;
        if (entered == 1) {
            // What a modal box does: a nested loop in which more pointer events arrive.
            QWidget* area = WindowClientWidget(hwnd_);
            // postEvent takes ownership and deletes the event after delivery, so these have to be
            // on the heap, unlike the one in Mouse().
            for (int i = 0; i < 3; ++i)
                QCoreApplication::postEvent(area, new QMouseEvent(QEvent::MouseMove, QPointF(20 + i, 20),
                                                                  QPointF(120 + i, 120), Qt::NoButton,
                                                                  Qt::NoButton, Qt::NoModifier));
            QEventLoop loop;
            loop.processEvents();
        }
        // HTNOWHERE keeps the moves from having any further effect on the window.
        result = HTNOWHERE;
        return true;
    };
    ShowAndSettle();
    Mouse(QEvent::MouseMove, QPoint(110, 110), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(entered, 1);
    Mouse(QEvent::MouseMove, QPoint(111, 110), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(entered, 2) << "the next hit test after the first has finished";
}

TEST_F(HostFixture, RealRepaintSendsNcPaintThenPaint) {
    Make(WS_POPUP | WS_BORDER, 0, 0, 60, 40);
    // Drops whatever creating the window has recorded, so that only the messages of the grab are
    // compared.
    messages_.clear();
    // grab() paints the widget at once, without the window being shown and without waiting for the
    // event loop.
    WindowWidget(hwnd_)->grab();
    std::vector<UINT> paints;
    for (UINT m : messages_)
        if (m == WM_NCPAINT || m == WM_PAINT) paints.push_back(m);
    EXPECT_EQ(paints, (std::vector<UINT>{WM_NCPAINT, WM_PAINT}));
    messages_.clear();
    WindowWidget(hwnd_)->grab(); // nothing invalidated: the frame is only shown again
    EXPECT_EQ(std::count(messages_.begin(), messages_.end(), WM_PAINT), 0);
    InvalidateWindow(hwnd_);
    WindowWidget(hwnd_)->grab();
    EXPECT_EQ(std::count(messages_.begin(), messages_.end(), WM_PAINT), 1);
}

TEST_F(HostFixture, FramelessWindowCoveredByItsClientAreaStillGetsPaintMessages) {
    Make(WS_POPUP, 0, 0, 60, 40); // no frame: the client area covers the whole window
    ShowAndSettle();
    QCoreApplication::processEvents();
    messages_.clear();
    // Here the paint has to come through the event loop, as on a real screen, not from a grab().
    // The passes below give updates that are posted along the way time to arrive, and the count of
    // exactly one rules out a lost paint as well as a doubled one.
    InvalidateWindow(hwnd_);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(std::count(messages_.begin(), messages_.end(), WM_PAINT), 1);
    messages_.clear();
    SetWindowRgn(hwnd_, CreateRectRgn(0, 0, 30, 30), TRUE); // redraw: a real repaint
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(std::count(messages_.begin(), messages_.end(), WM_PAINT), 1);
}

TEST_F(HostFixture, ResizeSendsWmSizeAfterTheBoundsHoldTheNewSize) {
    Make(WS_POPUP | WS_BORDER, 10, 10, 100, 80);
    std::vector<std::pair<RECT, LPARAM>> seen;
    onMessage_ = [&](UINT msg, WPARAM, LPARAM lp, LRESULT&) {
        // Rect() is read while the message is being handled, so the stored bounds show what a
        // procedure sees at that moment, not what holds after MoveWindow has returned.
        if (msg == WM_SIZE) seen.emplace_back(Rect(), lp);
        return false;
    };
    MoveWindow(hwnd_, 10, 10, 150, 90, TRUE);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, (RECT{10, 10, 160, 100}));
    // WM_SIZE carries the client size, not the window's: the one pixel border on each side leaves
    // 148 x 88 of 150 x 90.
    EXPECT_EQ(seen[0].second, MakeLParam(148, 88));
    MoveWindow(hwnd_, 20, 20, 150, 90, TRUE);
    EXPECT_EQ(seen.size(), 1u) << "a move without a size change sends no WM_SIZE";

    ShowAndSettle();
    WindowWidget(hwnd_)->resize(120, 70); // a resize that Qt reports (user, window manager)
    // Exactly one more message: showing the window has added none, and the resize made through Qt
    // arrives once.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first.right - seen[1].first.left, 120);
    EXPECT_EQ(seen[1].second, MakeLParam(118, 68));
}

// Two routes are told apart. When Qt delivers the event, there is no program code above to catch
// the exception, so it goes to the handler; when the program itself calls MoveWindow, the
// exception comes back to that caller.
TEST_F(HostFixture, ExceptionInAProcedureDuringAQtEventGoesToTheHandler) {
    Make(WS_POPUP | WS_BORDER, 10, 10, 100, 80);
    std::vector<std::string> handled;
    SetWindowExceptionHandler([&](std::exception_ptr e) {
        try {
            // An exception_ptr cannot be looked into; rethrowing it is the way to get at its
            // message.
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            handled.push_back(ex.what());
        }
    });
    onMessage_ = [&](UINT msg, WPARAM, LPARAM, LRESULT&) -> bool {
        if (msg == WM_SIZE || msg == WM_USER) throw std::runtime_error("bad size");
        return false;
    };
    ShowAndSettle();
    WindowWidget(hwnd_)->resize(130, 90);
    PostMessage(hwnd_, WM_USER, 0, 0);
    QCoreApplication::processEvents();
    // One entry comes from the resize event and one from the posted WM_USER, so both ways in from
    // Qt are covered.
    EXPECT_EQ(handled, (std::vector<std::string>{"bad size", "bad size"}));
    // A call from program code gets its exception back.
    EXPECT_THROW(MoveWindow(hwnd_, 10, 10, 50, 50, FALSE), std::runtime_error);
    // Qt goes on working.
    messages_.clear();
    InvalidateWindow(hwnd_);
    WindowWidget(hwnd_)->grab();
    EXPECT_EQ(std::count(messages_.begin(), messages_.end(), WM_PAINT), 1);
}

TEST_F(HostFixture, WindowRegionBecomesTheWidgetMask) {
    const int regionsBefore = LiveRegionCount();
    Make(WS_POPUP | WS_BORDER, 0, 0, 50, 40);
    HRGN shape = CreateRoundRectRgn(0, 0, 50, 40, 5, 5);
    // A second, equal region to compare with: once the window has taken `shape`, the test may no
    // longer use or delete it, while `expected` stays the test's own.
    HRGN expected = CreateRoundRectRgn(0, 0, 50, 40, 5, 5);
    EXPECT_NE(SetWindowRgn(hwnd_, shape, FALSE), 0); // the window owns `shape` now
    EXPECT_EQ(WindowWidget(hwnd_)->mask(), ToQRegion(expected));
    // GetWindowRgn copies into a region that already exists, so its first shape does not matter.
    // The answer is COMPLEXREGION because rounded corners need more than one rectangle.
    HRGN copy = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(GetWindowRgn(hwnd_, copy), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(copy, expected));
    // A null region takes the shape away; GetWindowRgn then has nothing to copy and answers ERROR.
    EXPECT_NE(SetWindowRgn(hwnd_, nullptr, TRUE), 0);
    EXPECT_TRUE(WindowWidget(hwnd_)->mask().isEmpty());
    EXPECT_EQ(GetWindowRgn(hwnd_, copy), ERROR);
    SetWindowRgn(hwnd_, CreateRectRgn(0, 0, 10, 10), FALSE);
    DestroyWindow(hwnd_);                                                // its region goes with it
    // The call fails with 0 because the window is gone, yet it still takes the region over;
    // otherwise the count at the end would be one too high.
    EXPECT_EQ(SetWindowRgn(hwnd_, CreateRectRgn(0, 0, 5, 5), FALSE), 0); // and this one too
    DeleteObject(copy);
    DeleteObject(expected);
    EXPECT_EQ(LiveRegionCount(), regionsBefore);
}

TEST_F(HostFixture, HatchFilledThroughTheWindowDcShowsAboveClientContent) {
    const int brushesBefore = LiveBrushCount();
    const int regionsBefore = LiveRegionCount();
    Make(WS_POPUP, 0, 0, 40, 30);
    // Client content that the hatch must cover.
    auto* content = new QWidget(WindowClientWidget(hwnd_));
    content->setGeometry(0, 0, 40, 30);
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::red);
    content->setPalette(palette);
    content->show();
    onMessage_ = [&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg != WM_NCPAINT) return false;
        HDC dc = GetWindowDC(hwnd_);
        // With an opaque background the gaps between the hatch lines would be filled as well, and
        // no red would be left to count outside.
        SetBkMode(dc, TRANSPARENT);
        HRGN outside = CreateRectRgn(0, 0, 40, 30);
        HRGN inside = CreateRectRgn(10, 10, 30, 20);
        // The 40 x 30 window without its 20 x 10 middle: 1200 - 200 = 1000 pixels to hatch.
        CombineRgn(outside, outside, inside, RGN_DIFF);
        HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0));
        EXPECT_TRUE(FillRgn(dc, outside, brush));
        DeleteObject(brush);
        DeleteObject(outside);
        DeleteObject(inside);
        ReleaseDC(hwnd_, dc);
        // Returning false lets the default processing of WM_NCPAINT follow the drawing.
        return false;
    };
    const QImage image = WindowWidget(hwnd_)->grab().toImage();
    int blackOutside = 0, blackInside = 0, redOutside = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool inside = x >= 10 && x < 30 && y >= 10 && y < 20;
            if (c == Qt::black) ++(inside ? blackInside : blackOutside);
            if (!inside && c == Qt::red) ++redOutside;
        }
    }
    EXPECT_GT(blackOutside, 100) << "diagonal cross lines over the red content";
    EXPECT_GT(redOutside, 100) << "transparent background: the content shows between the lines";
    // The hatch has to stop at the region's edge: one black pixel in the middle would mean that
    // the fill was not clipped to the region.
    EXPECT_EQ(blackInside, 0);
    EXPECT_EQ(LiveBrushCount(), brushesBefore);
    EXPECT_EQ(LiveRegionCount(), regionsBefore);
}

TEST_F(HostFixture, RepaintWithoutTheHatchClearsIt) {
    Make(WS_POPUP, 0, 0, 20, 20);
    HDC dc = GetWindowDC(hwnd_);
    HRGN all = CreateRectRgn(0, 0, 20, 20);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    // Has to come before the fill. A window not yet painted would do its first full paint in the
    // next grab and wipe the black, just as the invalidated one does below.
    WindowWidget(hwnd_)->grab(); // the first real paint
    FillRgn(dc, all, brush);
    // Nothing is invalid, so this grab shows the stored drawing again and the black is still
    // there.
    EXPECT_EQ(WindowWidget(hwnd_)->grab().toImage().pixelColor(5, 5), QColor(Qt::black));
    InvalidateWindow(hwnd_);
    EXPECT_NE(WindowWidget(hwnd_)->grab().toImage().pixelColor(5, 5), QColor(Qt::black));
    DeleteObject(brush);
    DeleteObject(all);
    ReleaseDC(hwnd_, dc);
}

TEST_F(HostFixture, CloseRequestBecomesWmClose) {
    Make(WS_POPUP | WS_BORDER, 0, 0, 50, 50);
    bool closeSeen = false;
    onMessage_ = [&](UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != WM_CLOSE) return false;
        closeSeen = true;
        result = 0;
        // With the message handled, the default processing that would destroy the window is not
        // reached, and the widget's close() has to leave it alive.
        return true; // handled: the window stays
    };
    ShowAndSettle();
    WindowWidget(hwnd_)->close();
    EXPECT_TRUE(closeSeen);
    EXPECT_TRUE(IsWindow(hwnd_));
    // Without the hook WM_CLOSE reaches DefWindowProc, so the same close() now ends the window.
    onMessage_ = nullptr;
    WindowWidget(hwnd_)->close(); // default processing destroys the window
    EXPECT_FALSE(IsWindow(hwnd_));
}

} // namespace
