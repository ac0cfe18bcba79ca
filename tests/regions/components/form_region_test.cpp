// TFormRegion: the window's outline at run time, the size-change event, client drag,
// the design-time corrections and hatch, and the external-region command end to end.
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QWindow>

#include "component_test_support.h"
#include "modal_watch.h"
#include "region_errors.h"
#include "user/qt_host.h"
#include "user/system_metrics.h"
#include "user/window.h"
#include "vcl/application.h"
#include "vcl/bit_btn.h"

namespace {

using FormRegionTest = RegionComponentTest;
using Rects = std::vector<RECT>;

Rects RoundRect(int width, int height) { return RectsOf(CreateRoundRectRgn(0, 0, width, height, 5, 5)); }

TEST_F(FormRegionTest, SecondFormRegionIsRefusedAndTheFirstKeepsWorking) {
    auto form = MakeForm(bsSingle, 200, 100);
    auto* first = Create<TFormRegion>(form.get());
    first->SetRegion("R0,0,W/2,H");
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                Create<TFormRegion>(form.get());
            else
                Create<TCountingFormRegion>(form.get());
            ADD_FAILURE() << "no EDuplicateComponent";
        } catch (const EDuplicateComponent& error) {
            EXPECT_EQ(error.Message(), "Only one TFormRegion component on a form is allowed");
        }
    }
    EXPECT_EQ(form->ComponentCount(), 1);
    form->SetBounds(50, 40, 300, 100);
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 150, 100}}));
}

TEST_F(FormRegionTest, OutlineFollowsEverySizeChange) {
    auto form = MakeForm(bsNone, 360, 119);
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion("U0,0,W,H,5,5");
    EXPECT_EQ(WindowShape(form->Handle()), RoundRect(360, 119));
    const std::pair<int, int> sizes[] = {{200, 100}, {97, 33}, {360, 119}};
    for (auto [width, height] : sizes) {
        form->SetBounds(10, 10, width, height);
        EXPECT_EQ(WindowShape(form->Handle()), RoundRect(width, height)) << width << "x" << height;
    }
}

// A resize that Qt reports (the user, the window manager) reaches the hook the same way.
TEST_F(FormRegionTest, OutlineFollowsAResizeFromTheHost) {
    auto form = MakeForm(bsNone, 360, 119);
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion("U0,0,W,H,5,5");
    form->Show();
    ProcessEvents();
    WindowWidget(form->Handle())->resize(250, 90);
    ProcessEvents();
    ASSERT_EQ(form->Width(), 250);
    EXPECT_EQ(WindowShape(form->Handle()), RoundRect(250, 90));
}

TEST_F(FormRegionTest, SizeChangedHandlerRewritesTheDescription) {
    auto form = MakeForm(bsSingle, 200, 100);
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion("R0,0,W,H");
    std::vector<std::string> received;
    comp->OnSizeChanged = [&](TComponent* sender, std::string& description) {
        EXPECT_EQ(sender, comp);
        received.push_back(description);
        description = "R0,0,W/2,H";
    };
    form->SetBounds(50, 40, 300, 80);
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 150, 80}}));
    form->SetBounds(50, 40, 120, 60);
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 60, 60}}));
    EXPECT_EQ(comp->Region(), "R0,0,W/2,H");
    EXPECT_EQ(received, (std::vector<std::string>{"R0,0,W,H", "R0,0,W/2,H"}));
}

// The error leaves the hook before the form sees WM_SIZE and ends in the application's
// exception handling; the window keeps its outline.
TEST_F(FormRegionTest, ErrorWhileResizingGoesToTheApplication) {
    auto form = MakeForm(bsNone, 200, 100);
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion("R0,0,W/2,H");
    comp->OnSizeChanged = [](TComponent*, std::string& description) { description = "R0,0,W"; };
    std::vector<std::string> errors;
    Application().OnException = [&](TComponent*, const std::exception& error) {
        EXPECT_NE(dynamic_cast<const ECannotTranslate*>(&error), nullptr);
        errors.push_back(error.what());
    };
    form->Show();
    ProcessEvents();
    form->Messages.clear();
    WindowWidget(form->Handle())->resize(300, 100);
    ProcessEvents();
    ASSERT_EQ(form->Width(), 300);
    EXPECT_EQ(errors, std::vector<std::string>{"Invalid number of parameters in line 1"});
    EXPECT_EQ(form->Received(WM_SIZE), 0);
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 100, 100}}));
    EXPECT_EQ(comp->Region(), "R0,0,W");
}

// Counts the repaint requests and paints of a top-level widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) {
        widget->installEventFilter(this);
        if (widget->windowHandle()) widget->windowHandle()->installEventFilter(this);
    }
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) ++Paints;
        return false;
    }
};

TEST_F(FormRegionTest, HiddenFormGetsItsOutlineAndAVisibleOneIsRedrawn) {
    auto form = MakeForm(bsNone, 200, 100);
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion("R0,0,50,40");
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 50, 40}}));

    form->Show();
    ProcessEvents();
    PaintCounter counter(WindowWidget(form->Handle()));
    // A shape given without redraw does not paint: the counter can tell the two apart.
    SetWindowRgn(form->Handle(), CreateRectRgn(0, 0, 60, 40), FALSE);
    ProcessEvents();
    ASSERT_EQ(counter.Paints, 0);
    comp->SetRegion("R0,0,70,40");
    ProcessEvents();
    EXPECT_GT(counter.Paints, 0);
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 70, 40}}));
}

LRESULT HitTestAt(TForm& form, int x, int y) {
    return SendMessage(form.Handle(), WM_NCHITTEST, 0, MakeLParam(x, y));
}

TEST_F(FormRegionTest, ClientDragTurnsTheFormsClientAnswerIntoCaption) {
    struct Case {
        const char* name;
        bool clientDrag;
        bool designing;
        bool onFrame;       // the point lies on the frame, not in the client area
        LRESULT formAnswer; // the form's own answer for the client area; HTERROR: none
        LRESULT expected;
    };
    const Case cases[] = {
        {"client area, drag on", true, false, false, HTERROR, HTCAPTION},
        {"client area, drag off", false, false, false, HTERROR, HTCLIENT},
        {"design mode", true, true, false, HTERROR, HTCLIENT},
        {"frame", true, false, true, HTERROR, HTBORDER},
        {"form answers nowhere", true, false, false, HTNOWHERE, HTNOWHERE},
    };
    for (const Case& c : cases) {
        auto form = MakeForm(bsSingle, 200, 100, c.designing);
        if (c.formAnswer != HTERROR)
            form->OnMessage = [&](TMessage& m) {
                if (m.Msg != WM_NCHITTEST) return false;
                m.Result = c.formAnswer;
                return true;
            };
        auto* comp = Create<TFormRegion>(form.get());
        comp->SetClientDrag(c.clientDrag);
        const POINT origin = form->ClientOrigin();
        const LRESULT answer = c.onFrame ? HitTestAt(*form, form->Left() + 1, form->Top() + 50)
                                         : HitTestAt(*form, origin.x + 20, origin.y + 20);
        EXPECT_EQ(answer, c.expected) << c.name;
    }
}

// With ClientDrag on, a press and move on the bare client area drags the window, while a
// button (a windowed control with hit testing of its own) still just clicks.
TEST_F(FormRegionTest, ClientDragMovesTheFormButLeavesButtonsClickable) {
    auto form = MakeForm(bsSingle, 200, 100, false);
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetClientDrag(true);
    auto* button = Create<TBitBtn>(form.get());
    button->SetBounds(100, 50, 75, 25);
    button->SetParent(form.get());
    int clicks = 0;
    button->OnClick = [&](TComponent*) { ++clicks; };
    form->Show();
    QCoreApplication::processEvents();
    const int left = form->Left(), top = form->Top();

    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form->Left(), left);
    EXPECT_EQ(form->Top(), top);

    QWidget* area = WindowClientWidget(form->Handle());
    const POINT origin = form->ClientOrigin();
    const QPoint bare(origin.x + 20, origin.y + 20);
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent event(type, area->mapFromGlobal(QPointF(global)), QPointF(global), b, bs, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &event);
    };
    send(QEvent::MouseButtonPress, bare, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, bare + QPoint(30, 15), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, bare + QPoint(30, 15), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form->Left(), left + 30);
    EXPECT_EQ(form->Top(), top + 15);
    EXPECT_EQ(clicks, 1);
}

struct Metrics {
    int F = GetSystemMetrics(SM_CXFRAME), FY = GetSystemMetrics(SM_CYFRAME);
    int D = GetSystemMetrics(SM_CXDLGFRAME), DY = GetSystemMetrics(SM_CYDLGFRAME);
    int C = GetSystemMetrics(SM_CYCAPTION), S = GetSystemMetrics(SM_CYSMCAPTION);
};

TEST_F(FormRegionTest, DesignOffsetsForEveryBorderStyle) {
    const Metrics m;
    struct Case {
        TFormBorderStyle style;
        int x, y, extraHeight;
    };
    const Case cases[] = {
        {bsNone, m.F, m.FY + m.C, 2 * m.FY + m.C},
        {bsSingle, m.F - m.D, m.FY - m.DY, 2 * (m.FY - m.DY)},
        {bsSizeable, 0, 0, 0},
        {bsDialog, m.F - m.D, m.FY - m.DY, 2 * (m.FY - m.DY)},
        {bsToolWindow, m.F - m.D, m.FY - m.DY + m.C - m.S, 2 * (m.FY - m.DY) + m.C - m.S},
        {bsSizeToolWin, 0, m.C - m.S, m.C - m.S},
    };
    for (const Case& c : cases) {
        auto designed = MakeForm(c.style, 200, 100, true);
        auto* comp = Create<TFormRegion>(designed.get());
        ASSERT_TRUE(comp->IsDesigning());
        EXPECT_EQ(comp->DesignOffsetX(), c.x) << c.style;
        EXPECT_EQ(comp->DesignOffsetY(), c.y) << c.style;
        EXPECT_EQ(comp->DesignExtraWidth(), 2 * c.x) << c.style;
        EXPECT_EQ(comp->DesignExtraHeight(), c.extraHeight) << c.style;

        auto running = MakeForm(c.style, 200, 100);
        auto* runtime = Create<TFormRegion>(running.get());
        EXPECT_EQ(runtime->DesignOffsetX(), 0) << c.style;
        EXPECT_EQ(runtime->DesignOffsetY(), 0) << c.style;
        EXPECT_EQ(runtime->DesignExtraWidth(), 0) << c.style;
        EXPECT_EQ(runtime->DesignExtraHeight(), 0) << c.style;
    }
}

// In the designer the same description yields the run-time window's region: a borderless
// form's window is its client area, so W and H are the client size.
TEST_F(FormRegionTest, DesignedBorderlessFormTranslatesToItsRunTimeSize) {
    auto form = MakeForm(bsNone, 200, 100, true);
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion("R0,0,W,H");
    EXPECT_EQ(GetRegionRects(comp->Rgn()), (Rects{{0, 0, form->ClientWidth(), form->ClientHeight()}}));
    bool hasShape = true;
    WindowShape(form->Handle(), &hasShape);
    EXPECT_FALSE(hasShape); // the designer's window stays rectangular
}

// Share of black pixels in the window's grab, over the rectangle r (window coordinates).
double BlackShare(TForm& form, QRect r) {
    const QImage image = WindowWidget(form.Handle())->grab().toImage();
    int black = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) black += (image.pixel(x, y) & 0xFFFFFF) == 0;
    return double(black) / (r.width() * r.height());
}

TEST_F(FormRegionTest, DesignTimeHatchCoversWhatLiesOutsideTheRegion) {
    auto form = MakeForm(bsSizeable, 240, 140, true);
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion("R0,0,W/2,H");
    form->Show();
    ProcessEvents();
    const POINT origin = form->ClientOrigin();
    const int top = origin.y - form->Top() + 10, bottom = top + 60;
    const QRect inside(20, top, 80, bottom - top), outside(140, top, 80, bottom - top);

    EXPECT_GT(BlackShare(*form, outside), 0.1);
    EXPECT_EQ(BlackShare(*form, inside), 0.0);

    comp->SetDrawOnDesigning(false);
    ProcessEvents();
    EXPECT_EQ(BlackShare(*form, outside), 0.0);

    comp->SetDrawOnDesigning(true);
    ProcessEvents();
    EXPECT_GT(BlackShare(*form, outside), 0.1);

    comp->Free();
    ProcessEvents();
    EXPECT_EQ(BlackShare(*form, outside), 0.0);
}

TEST_F(FormRegionTest, ExternalRegionPlacedThroughTheFormRegion) {
    auto form = MakeForm(bsNone, 200, 100);
    auto* logo = Create<TTestRegion>(form.get());
    logo->SetName("Logo");
    logo->Box = {0, 0, 40, 20};
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion("TCC100,50,logo");
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{80, 40, 120, 60}}));
}

TEST_F(FormRegionTest, MissingExternalRegionIsReportedAndTheRestIsBuilt) {
    RecordingPresenter boxes;
    auto guard = ReplaceMessageBoxPresenter(boxes);
    auto form = MakeForm(bsNone, 200, 100);
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion(Lines({"TQQ1,2,nosuch", "R0,0,10,10"}));
    EXPECT_EQ(boxes.Texts, std::vector<std::string>{"External region NOSUCH not found"});
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 10, 10}}));
}

TEST_F(FormRegionTest, MissingExternalRegionThroughTheRealMessageBox) {
    auto form = MakeForm(bsNone, 200, 100);
    auto* comp = Create<TFormRegion>(form.get());
    std::string shown;
    ModalWatch closer([&](QWidget& modal) {
        if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
            shown = box->text().toStdString();
            box->accept();
        }
        return false;
    });
    comp->SetRegion(Lines({"TLT1,2,Ghost", "R0,0,10,10"}));
    closer.Stop();
    EXPECT_EQ(shown, "External region GHOST not found");
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 10, 10}}));
}

} // namespace
