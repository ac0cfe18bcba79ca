// The application object with a real main form: title, the message loop, the show
// event's exception guard.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include "user/qt_host.h"
#include "vcl/application.h"
#include "vcl/exception.h"
#include "vcl/form.h"

namespace {

class TMainForm : public TForm {
public:
    explicit TMainForm(TComponent* owner) : TForm(owner) {
        SetCaption("Vextal v0.1b");
        SetBounds(201, 198, 360, 119);
    }
    const char* ClassName() const noexcept override { return "TMainForm"; }
};

// Frees the main form after a test, so the next one makes its own.
struct MainFormGuard {
    TMainForm* form = nullptr;
    ~MainFormGuard() {
        if (form) form->Free();
        Application().OnException = nullptr;
    }
};

TEST(ApplicationRun, ShowsTheMainFormAndReturnsWhenItCloses) {
    MainFormGuard guard;
    Application().SetTitle("Vextal");
    Application().CreateForm(guard.form);
    ASSERT_EQ(Application().MainForm(), guard.form);
    EXPECT_EQ(guard.form->Owner(), &Application());
    bool visibleInLoop = false;
    QString windowTitle;
    QTimer::singleShot(0, [&] {
        visibleInLoop = IsWindowVisible(guard.form->Handle()) != 0;
        windowTitle = WindowWidget(guard.form->Handle())->windowTitle();
        guard.form->Close();
    });
    Application().Run(); // returns only once the main form has closed
    EXPECT_TRUE(visibleInLoop);
    EXPECT_EQ(windowTitle, "Vextal"); // the task-bar entry: the application's title
    EXPECT_EQ(GetWindowText(guard.form->Handle()), "Vextal v0.1b"); // the window's text
    EXPECT_TRUE(Application().Terminated());
}

TEST(ApplicationRun, ShowEventExceptionReachesOnExceptionAndTheWindowOpens) {
    MainFormGuard guard;
    Application().CreateForm(guard.form);
    std::vector<std::string> handled;
    Application().OnException = [&](TComponent* sender, const std::exception& e) {
        EXPECT_EQ(sender, &Application());
        handled.push_back(e.what());
    };
    guard.form->OnShow = [](TComponent*) { throw Exception("Engine not available"); };
    bool visibleInLoop = false;
    QTimer::singleShot(0, [&] {
        visibleInLoop = IsWindowVisible(guard.form->Handle()) != 0;
        guard.form->Close();
    });
    Application().Run();
    EXPECT_EQ(handled, (std::vector<std::string>{"Engine not available"}));
    EXPECT_TRUE(visibleInLoop);
}

} // namespace
