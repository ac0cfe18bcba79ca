// Forms over the window layer: geometry for every border style, the main window's own
// style and hit test, destruction order, controls hosted in the client area, closing,
// the application's exception handling and message boxes.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modal_watch.h"
#include "user/qt_host.h"
#include "user/system_metrics.h"
#include "vcl/application.h"
#include "vcl/data_module.h"
#include "vcl/exception.h"
#include "vcl/form.h"
#include "vcl/message_box.h"

namespace {

// Wraps the whole run: the application is initialised once before the first test and finalised
// after the last. State set on it, such as the title or OnException, therefore carries over from
// test to test.
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Application().Initialize(); }
    void TearDown() override { Application().Finalize(); }
};
// Registered during static initialisation, so it is in place before the tests run. GoogleTest
// takes ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const kApp = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// Stands in for the real box and keeps a copy of each request, so a test neither blocks in a modal
// loop nor needs a click. It must outlive the guard that installs it, hence it is declared first
// in each test.
struct Recorder : MessageBoxPresenter {
    std::vector<TMessageBoxRequest> shown;
    void Show(const TMessageBoxRequest& request) override { shown.push_back(request); }
};

// Frees what a test made, even when an assertion ends it early.
template <class T>
ComponentPtr<T> Make() {
    // Created without an owner, so the returned pointer is the one thing that frees the component.
    return ComponentPtr<T>(Create<T>(nullptr));
}

// Sizes in pixels. The frame counts once on each side, the caption once at the top.
struct BorderCase {
    const char* name;
    TFormBorderStyle style;
    int frame, caption;
};

class FormBorderStyles : public ::testing::TestWithParam<BorderCase> {};

// The geometry must be the same before and after the window is made. For bsSizeable, with frame 4
// and caption 19, a client area of 200 x 100 gives an outer size of 208 x 127 and a client origin
// of (14, 43).
TEST_P(FormBorderStyles, FrameAndCaptionSurroundTheClientArea) {
    const BorderCase& c = GetParam();
    auto form = Make<TForm>();
    form->SetBorderStyle(c.style);
    form->SetBounds(10, 20, 0, 0);
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    // The pass without a window has to come first, since HandleNeeded in the second pass creates
    // one that stays.
    for (bool withWindow : {false, true}) {
        if (withWindow) form->HandleNeeded();
        SCOPED_TRACE(withWindow ? "with window" : "without window");
        EXPECT_EQ(form->Width(), 200 + 2 * c.frame);
        EXPECT_EQ(form->Height(), 100 + 2 * c.frame + c.caption);
        EXPECT_EQ(form->ClientWidth(), 200);
        EXPECT_EQ(form->ClientHeight(), 100);
        EXPECT_EQ(form->ClientOrigin(), (POINT{10 + c.frame, 20 + c.frame + c.caption}));
    }
    // This rectangle is relative to the window's own widget, so the form's position of 10, 20 does
    // not appear in it.
    EXPECT_EQ(WindowClientWidget(form->Handle())->geometry(), QRect(c.frame, c.frame + c.caption, 200, 100));
}

// The tool window styles keep the frame of their normal counterparts and differ in the caption, 15
// instead of 19. The last argument names each case after its style in the test output.
INSTANTIATE_TEST_SUITE_P(All, FormBorderStyles,
                         ::testing::Values(BorderCase{"bsNone", bsNone, 0, 0},
                                           BorderCase{"bsSingle", bsSingle, 3, 19},
                                           BorderCase{"bsSizeable", bsSizeable, 4, 19},
                                           BorderCase{"bsDialog", bsDialog, 3, 19},
                                           BorderCase{"bsToolWindow", bsToolWindow, 3, 15},
                                           BorderCase{"bsSizeToolWin", bsSizeToolWin, 4, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// With bsSingle the outer size is 126 x 105. The wider frame of bsSizeable makes it 128 x 107
// around the same 120 x 80 client area, and the live window must also gain the WS_THICKFRAME bit.
TEST(Form, ChangingTheBorderStyleOfAWindowKeepsTheClientSize) {
    auto form = Make<TForm>();
    form->SetBorderStyle(bsSingle);
    form->SetClientWidth(120);
    form->SetClientHeight(80);
    form->HandleNeeded();
    form->SetBorderStyle(bsSizeable);
    EXPECT_EQ(form->ClientWidth(), 120);
    EXPECT_EQ(form->Width(), 128);
    EXPECT_EQ(form->Height(), 80 + 8 + 19);
    EXPECT_EQ(GetWindowLongPtr(form->Handle(), GWL_STYLE) & WS_THICKFRAME,
              static_cast<LONG_PTR>(WS_THICKFRAME));
}

// Without design mode, bsNone would give an outer size equal to the client area, 100 x 50.
// Designing adds the sizing frame and caption outside it and leaves the client size alone.
TEST(Form, DesignModeShowsASizingFrameAndCaptionAroundTheSameClientArea) {
    auto form = Make<TForm>();
    form->SetBorderStyle(bsNone);
    form->SetClientWidth(100);
    form->SetClientHeight(50);
    form->SetDesigning(true);
    form->HandleNeeded();
    EXPECT_EQ(form->Width(), 100 + 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(form->Height(), 50 + 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(form->ClientWidth(), 100);
}

// The main window's pattern: a popup with a one-pixel border whose own hit test makes a
// 26 x 26 corner special and drags from everywhere else.
class TCornerForm : public TForm {
public:
    using TForm::TForm;
    int cornerHits = 0;

protected:
    // The base fills in the parameters first; then the style is replaced, not extended, so the
    // bits chosen by BorderStyle are dropped.
    void CreateParams(TCreateParams& params) override {
        TForm::CreateParams(params);
        params.Style = WS_POPUP | WS_BORDER;
    }
    void WndProc(TMessage& message) override {
        if (message.Msg != WM_NCHITTEST) return TForm::WndProc(message);
        // The message carries the screen position packed into LParam, so the form's own position
        // is taken off to get an offset from its top left corner.
        const int dx = GetXLParam(message.LParam) - Left(), dy = GetYLParam(message.LParam) - Top();
        // Offsets 0 to 25 belong to the corner, which makes 26 pixels each way; from 26 on, the
        // form claims to be caption and can be dragged.
        if (dx > 25 || dy > 25) {
            message.Result = HTCAPTION;
        } else {
            ++cornerHits;
            message.Result = HTNOWHERE;
        }
    }
};

// A control without a window of its own. Its widget is placed straight into the client area it is
// given.
class TTestLabel : public TControl {
public:
    using TControl::TControl;

protected:
    QWidget* CreateWidget(QWidget* area) override { return new QLabel(QStringLiteral("SQL file(s):"), area); }
};

// The windowed counterpart to TTestLabel: it has its own handle and counts clicks that reach the
// real button widget.
class TTestButton : public TWinControl {
public:
    using TWinControl::TWinControl;
    int clicks = 0;

protected:
    QWidget* CreateWidget(QWidget* area) override {
        auto* button = new QPushButton(QStringLiteral("Run"), area);
        // The lambda holds this and the connection lasts as long as the button widget, so the
        // widget must not outlast the control.
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        return button;
    }
};

// Delivers the event synchronously, so its effects are visible on return and the event can live on
// the stack. button is the one that caused the event and buttons those held afterwards: a move
// passes NoButton with the left button held, a release the reverse.
void SendMouse(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, target->mapFromGlobal(QPointF(global)), QPointF(global), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// The one-pixel border from CreateParams must win over bsSingle: 358 + 2 is 360 and 117 + 2 is
// 119. The style is WS_POPUP, 0x80000000, combined with WS_BORDER, 0x00800000. The sizes are
// checked before the window exists and the width again after.
TEST(Form, OwnStyleFromCreateParamsAndOwnHitTestDriveTheWindow) {
    auto form = Make<TCornerForm>();
    form->SetBorderStyle(bsSingle);
    form->SetBounds(201, 198, 0, 0);
    form->SetClientWidth(358);
    form->SetClientHeight(117);
    EXPECT_EQ(form->Width(), 360);
    EXPECT_EQ(form->Height(), 119);
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLongPtr(form->Handle(), GWL_STYLE)), 0x80800000u);
    EXPECT_EQ(form->Width(), 360);
    EXPECT_EQ(form->ClientOrigin(), (POINT{202, 199}));
    auto* label = Create<TTestLabel>(form.get());
    label->SetBounds(8, 36, 51, 13);
    label->SetParent(form.get());
    form->Show();
    QCoreApplication::processEvents();

    // On the label (a non-windowed control): the form's hit test answers HTCAPTION.
    QWidget* area = WindowClientWidget(form->Handle());
    // The client area starts at (202, 199), so this is client point (20, 40), inside the label's
    // 51 x 13 rectangle at (8, 36).
    const QPoint onLabel(202 + 20, 199 + 40);
    SendMouse(area, QEvent::MouseButtonPress, onLabel, Qt::LeftButton, Qt::LeftButton);
    SendMouse(area, QEvent::MouseMove, onLabel + QPoint(15, 10), Qt::NoButton, Qt::LeftButton);
    SendMouse(area, QEvent::MouseButtonRelease, onLabel + QPoint(15, 10), Qt::LeftButton, Qt::NoButton);
    // The form follows the mouse by the full move: 201 + 15 is 216 and 198 + 10 is 208.
    EXPECT_EQ(form->Left(), 216);
    EXPECT_EQ(form->Top(), 208);

    // In the corner: the form's answer, and no drag.
    const QPoint corner(form->Left() + 25, form->Top() + 25);
    SendMouse(area, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
    SendMouse(area, QEvent::MouseMove, corner + QPoint(40, 40), Qt::NoButton, Qt::LeftButton);
    SendMouse(area, QEvent::MouseButtonRelease, corner + QPoint(40, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form->Left(), 216);
    // At least one, since the number of hit tests asked during a press, move and release is not
    // part of what is tested.
    EXPECT_GE(form->cornerHits, 1);
}

// Controls can be given bounds and a parent before there is a window. Their widgets appear when
// the form is shown, at exactly those bounds within the client area.
TEST(Form, ControlsLiveInTheClientArea) {
    auto form = Make<TForm>();
    form->SetBorderStyle(bsSingle);
    form->SetClientWidth(300);
    form->SetClientHeight(100);
    auto* label = Create<TTestLabel>(form.get());
    label->SetBounds(8, 36, 51, 13);
    label->SetParent(form.get());
    auto* button = Create<TTestButton>(form.get());
    button->SetBounds(200, 60, 75, 25);
    button->SetParent(form.get());
    EXPECT_EQ(label->Widget(), nullptr) << "no window yet, so no widget";
    EXPECT_FALSE(button->HandleAllocated());

    form->Show();
    QCoreApplication::processEvents();
    QWidget* area = WindowClientWidget(form->Handle());
    ASSERT_NE(label->Widget(), nullptr);
    EXPECT_EQ(label->Widget()->parentWidget(), area);
    EXPECT_EQ(label->Widget()->geometry(), QRect(8, 36, 51, 13));
    // The label's widget lets the mouse through to the client area, so the form decides what a
    // click on it means. The button's widget must not, or it could never be clicked.
    EXPECT_TRUE(label->Widget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    ASSERT_TRUE(button->HandleAllocated());
    EXPECT_TRUE(IsWindow(button->Handle()));
    EXPECT_EQ(button->Widget()->parentWidget(), area);
    EXPECT_EQ(button->Widget()->geometry(), QRect(200, 60, 75, 25));
    EXPECT_FALSE(button->Widget()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A windowed control answers its own hit tests: the form never hears of the click.
    int formHitTests = 0;
    // The hook counts what reaches the form's window procedure and passes every message on, so the
    // window behaves as before.
    auto hook = MakeObjectInstance([&](TMessage& m) {
        if (m.Msg == WM_NCHITTEST) ++formHitTests;
        m.Result = DefWindowProc(form->Handle(), m.Msg, m.WParam, m.LParam);
    });
    SetWindowLongPtr(form->Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(hook.get()));
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(formHitTests, 0);
    // The hook is declared after the form and so is destroyed before it. Removing it here keeps
    // the form's own teardown from sending messages to a procedure that is gone.
    RemoveWindowProc(form->Handle(), hook.get());

    // With the widget already made, new bounds must reach it at once, without showing the form
    // again.
    button->SetBounds(10, 10, 60, 20);
    EXPECT_EQ(button->Widget()->geometry(), QRect(10, 10, 60, 20));
}

// The hook reads the form's width instead of the message's, so a WM_SIZE sent too early would
// record the old value. Client width 150 plus two 3-pixel frames gives 156; the outer width of 300
// is taken as it is. Exactly two entries mean one message per change, even when width and height
// change together.
TEST(Form, WmSizeReachesHooksAfterTheFormHoldsItsNewSize) {
    auto form = Make<TForm>();
    form->SetBorderStyle(bsSingle);
    form->SetClientWidth(100);
    form->SetClientHeight(50);
    std::vector<int> widthsSeen;
    auto hook = MakeObjectInstance([&](TMessage& m) {
        if (m.Msg == WM_SIZE) widthsSeen.push_back(form->Width());
        m.Result = DefWindowProc(form->Handle(), m.Msg, m.WParam, m.LParam);
    });
    SetWindowLongPtr(form->Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(hook.get()));
    form->SetClientWidth(150);
    form->SetBounds(form->Left(), form->Top(), 300, 200);
    EXPECT_EQ(widthsSeen, (std::vector<int>{156, 300}));
    // Must come before the hook and the vector it writes to go out of scope, both of which happens
    // before the form is freed.
    RemoveWindowProc(form->Handle(), hook.get());
}

// A component that records what it finds of its owner form while it is destroyed.
class TProbe : public TComponent {
public:
    // The form is passed in: a component freed with its owner is unlinked from it first.
    TProbe(TComponent* owner, HWND* handle, bool* allocated, bool* alive, bool* destroying)
        : TComponent(owner), FForm(static_cast<TForm*>(owner)), FHandle(handle), FAllocated(allocated),
          FAlive(alive), FDestroying(destroying) {}

protected:
    // Everything is recorded before the base class tears the component down, because the probe's
    // own members are needed for it.
    void Destroy() override {
        *FAllocated = FForm->HandleAllocated();
        *FAlive = IsWindow(*FHandle);
        *FDestroying = FForm->IsDestroying();
        TComponent::Destroy();
    }

private:
    TForm* FForm;
    // A pointer to the handle, not the handle, since the probe is created before the form has a
    // window. It and the flags point to the test's locals, which are still there once the probe is
    // gone.
    HWND* FHandle;
    bool *FAllocated, *FAlive, *FDestroying;
};

TEST(Form, WindowIsGoneBeforeTheComponentsAreFreed) {
    HWND handle = nullptr;
    // The flags start at the opposite of what is expected, so the test also fails if the probe's
    // Destroy never runs.
    bool allocated = true, alive = true, destroying = false;
    bool onDestroyRan = false;
    // A raw pointer, because the test itself frees the form and looks at the results afterwards.
    // The probe needs no pointer: its owner frees it.
    auto* form = Create<TForm>(nullptr);
    Create<TProbe>(form, &handle, &allocated, &alive, &destroying);
    // Asking for the handle creates the window. The copy is kept because the form cannot be asked
    // for it after Free.
    handle = form->Handle();
    form->OnDestroy = [&](TComponent*) { onDestroyRan = IsWindow(handle); };
    form->Free();
    EXPECT_TRUE(onDestroyRan) << "OnDestroy runs while the window still exists";
    EXPECT_FALSE(allocated);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(destroying);
}

// Three closes go one step further each time: OnCloseQuery refuses, then OnClose answers caNone,
// then caHide goes through. Only the last, with the form set as main form, hides it and ends the
// application's loop.
TEST(Form, CloseAsksTheHandlersAndEndsTheLoopForTheMainForm) {
    auto form = Make<TForm>();
    form->Show();
    bool mayClose = false;
    TCloseAction chosen = TCloseAction::caHide;
    form->OnCloseQuery = [&](TComponent*, bool& canClose) { canClose = mayClose; };
    form->OnClose = [&](TComponent*, TCloseAction& action) { action = chosen; };
    form->Close();
    EXPECT_TRUE(form->Visible()) << "OnCloseQuery said no";
    mayClose = true;
    chosen = TCloseAction::caNone;
    form->Close();
    EXPECT_TRUE(form->Visible()) << "OnClose said caNone";
    chosen = TCloseAction::caHide;
    Application().SetMainForm(form.get());
    form->Close();
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    EXPECT_TRUE(Application().Terminated());
    // The application outlives this test while the form is freed at its end, so the application
    // must not keep pointing to it.
    Application().SetMainForm(nullptr);
}

// The form is held by a raw pointer because caFree releases it; an owning pointer would free it a
// second time.
TEST(Form, WmCloseFromTheHostClosesTheFormAndCaFreeReleasesIt) {
    auto* form = Create<TForm>(nullptr);
    bool destroyed = false;
    form->OnClose = [](TComponent*, TCloseAction& action) { action = TCloseAction::caFree; };
    form->OnDestroy = [&](TComponent*) { destroyed = true; };
    form->Show();
    // Taken while the form exists; after ProcessMessages only the handle may still be used.
    HWND handle = form->Handle();
    WindowWidget(handle)->close(); // the user's close request
    EXPECT_FALSE(destroyed) << "released after the current message, not inside it";
    Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(IsWindow(handle));
}

class TThrowingForm : public TForm {
public:
    using TForm::TForm;
    // Messages from WM_USER upwards are free for a window class's own use, so this one does not
    // clash with a system message.
    static constexpr UINT kBoom = WM_USER + 7;

protected:
    void WndProc(TMessage& message) override {
        if (message.Msg == kBoom) throw EInvalidOperation("Boom from a handler");
        TForm::WndProc(message);
    }
};

// The message is posted, so the exception is thrown while ProcessMessages delivers it. It must end
// up in OnException and not come out of ProcessMessages into the test.
TEST(Application, ExceptionFromAWindowProcedureReachesOnException) {
    auto form = Make<TThrowingForm>();
    std::vector<std::string> seen;
    TComponent* sender = nullptr;
    Application().OnException = [&](TComponent* s, const std::exception& e) {
        sender = s;
        // The text is copied, since the exception object is only good for the length of the call.
        seen.push_back(e.what());
    };
    PostMessage(form->Handle(), TThrowingForm::kBoom, 0, 0);
    Application().ProcessMessages();
    // The handler refers to this test's locals, so it has to be cleared before they go out of
    // scope.
    Application().OnException = nullptr;
    EXPECT_EQ(seen, (std::vector<std::string>{"Boom from a handler"}));
    EXPECT_EQ(sender, &Application());
    // Qt goes on: the form still gets its messages.
    EXPECT_TRUE(IsWindow(form->Handle()));
    // Offset (5, 40) lies past the widest frame, 4, and the deepest frame with caption, 4 + 19 =
    // 23, so the answer has to be the client area.
    EXPECT_EQ(SendMessage(form->Handle(), WM_NCHITTEST, 0, MakeLParam(form->Left() + 5, form->Top() + 40)),
              HTCLIENT);
}

// With no handler set, the error goes to the message box presenter: the message as text, the
// application's title as caption, and the error icon.
TEST(Application, WithoutOnExceptionTheExceptionBoxShowsIt) {
    Recorder recorder;
    auto guard = ReplaceMessageBoxPresenter(recorder);
    Application().SetTitle("Vextal");
    auto form = Make<TThrowingForm>();
    PostMessage(form->Handle(), TThrowingForm::kBoom, 0, 0);
    Application().ProcessMessages();
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].Text, "Boom from a handler");
    EXPECT_EQ(recorder.shown[0].Caption, "Vextal");
    EXPECT_EQ(recorder.shown[0].Icon, TMsgBoxIcon::Error);
}

// The second exception takes the place of the first: one box appears, with the handler's own
// error, and "first" is not shown. HandleException must not let the new exception escape to its
// caller.
TEST(Application, AnExceptionFromOnExceptionItselfIsShown) {
    Recorder recorder;
    auto guard = ReplaceMessageBoxPresenter(recorder);
    Application().OnException = [](TComponent*, const std::exception&) {
        throw EInOutError("I/O error 13", 13);
    };
    Application().HandleException(Exception("first"));
    Application().OnException = nullptr;
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].Text, "I/O error 13");
}

// A message is shown whole, also past a NUL it holds (what() would end there).
TEST(Application, TheExceptionBoxShowsTheWholeMessage) {
    Recorder recorder;
    auto guard = ReplaceMessageBoxPresenter(recorder);
    // The length is given because a string built from the literal alone would stop at the NUL: 6
    // characters, the NUL and 5 more make 12.
    const std::string message("before\0after", 12);
    Application().HandleException(Exception(message));
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].Text, message);
}

TEST(MessageBox, RealBoxIsModalCentredWithOneOkButton) {
    Application().SetTitle("Vextal");
    QString text, title;
    QStringList buttons;
    QPoint boxCentre;
    bool polled = false;
    // The watch has to be set up before ShowMessageBox, which does not return until the box is
    // closed. A modal widget that is not a message box is turned down with false.
    const ModalWatch watch([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (!box) return false;
        polled = true;
        text = box->text();
        title = box->windowTitle();
        boxCentre = box->frameGeometry().center();
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        // Clicking ends the box, so everything the test compares is copied out of it beforehand.
        box->defaultButton()->click();
        return true;
    });
    ShowMessageBox("External region Logo not found");
    ASSERT_TRUE(polled);
    EXPECT_EQ(text, QStringLiteral("External region Logo not found"));
    EXPECT_EQ(title, QStringLiteral("Vextal"));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Compared with the available area of the primary screen, not a form. The horizontal and
    // vertical offsets together may come to 4 pixels.
    EXPECT_LE((boxCentre - screenCentre).manhattanLength(), 4);
}

// Null is a valid question too and is answered with false, so callers need no check of their own.
TEST(DataModule, IsNotAForm) {
    auto module = Make<TDataModule>();
    auto form = Make<TForm>();
    EXPECT_FALSE(IsForm(module.get()));
    EXPECT_TRUE(IsForm(form.get()));
    EXPECT_FALSE(IsForm(nullptr));
}

// The button can exist without a parent; the fault only appears when its handle is asked for. The
// name is set first because the message identifies the control by it.
TEST(WinControl, ChildWithoutParentCannotMakeItsWindow) {
    auto button = Make<TTestButton>();
    button->SetName("StartBtn");
    try {
        button->Handle();
        FAIL() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Control 'StartBtn' has no parent window");
    }
}

} // namespace
