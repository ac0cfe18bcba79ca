// The subclass chain of a window: install, restore and remove in any order, dispatch that
// re-enters and changes the chain while it runs, posted messages.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "user/window.h"

namespace {

constexpr UINT kPing = WM_USER + 1;
constexpr UINT kPong = WM_USER + 2;

using Trace = std::vector<std::pair<std::string, UINT>>;

// A window whose original procedure records "orig"; hooks record their name and pass on
// to the procedure they saved.
class ChainFixture : public ::testing::Test {
protected:
    void SetUp() override {
        original_ = MakeWindowProc([this](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            trace_.emplace_back("orig", msg);
            return DefWindowProc(h, msg, w, l);
        });
        WindowCreateInfo info;
        info.Style = WS_POPUP | WS_BORDER;
        info.Width = 100;
        info.Height = 50;
        hwnd_ = CreateWindowEx(info, original_.get());
        ASSERT_TRUE(IsWindow(hwnd_));
    }
    void TearDown() override { DestroyWindow(hwnd_); }

    struct Hook {
        std::string name;
        WNDPROC saved = nullptr;
        WindowProcedurePtr stub;
        std::function<void(TMessage&)> before; // runs before passing on
    };

    Hook& Install(const std::string& name) {
        hooks_.push_back(std::make_unique<Hook>());
        Hook& hook = *hooks_.back();
        hook.name = name;
        hook.stub = MakeObjectInstance([this, &hook](TMessage& m) {
            trace_.emplace_back(hook.name, m.Msg);
            if (hook.before) hook.before(m);
            m.Result = CallWindowProc(hook.saved, hwnd_, m.Msg, m.WParam, m.LParam);
        });
        hook.saved = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(hwnd_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(hook.stub.get())));
        return hook;
    }
    void Restore(Hook& hook) { SetWindowLongPtr(hwnd_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(hook.saved)); }
    Trace Send(UINT msg = kPing) {
        trace_.clear();
        SendMessage(hwnd_, msg, 0, 0);
        return trace_;
    }
    WNDPROC Top() { return reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd_, GWL_WNDPROC)); }

    WindowProcedurePtr original_;
    HWND hwnd_ = nullptr;
    Trace trace_;
    std::vector<std::unique_ptr<Hook>> hooks_;
};

const Trace kThroughBAOrig = {{"B", kPing}, {"A", kPing}, {"orig", kPing}};
const Trace kThroughCAOrig = {{"C", kPing}, {"A", kPing}, {"orig", kPing}};
const Trace kThroughBOrig = {{"B", kPing}, {"orig", kPing}};
const Trace kThroughAOrig = {{"A", kPing}, {"orig", kPing}};
const Trace kOrigOnly = {{"orig", kPing}};

TEST_F(ChainFixture, LifoInstallAndRestore) {
    Hook& a = Install("A");
    EXPECT_EQ(a.saved, original_.get());
    Hook& b = Install("B");
    EXPECT_EQ(b.saved, a.stub.get());
    EXPECT_EQ(Top(), b.stub.get());
    EXPECT_EQ(Send(), kThroughBAOrig);
    Restore(b);
    EXPECT_EQ(Top(), a.stub.get());
    EXPECT_EQ(Send(), kThroughAOrig);
    Restore(a);
    EXPECT_EQ(Top(), original_.get());
    EXPECT_EQ(Send(), kOrigOnly);
}

TEST_F(ChainFixture, NonLifoRestoreRemovesOnlyTheRestoringHook) {
    Hook& a = Install("A");
    Hook& b = Install("B");
    Restore(a); // A leaves first: B must keep working and still reach the original
    EXPECT_EQ(Top(), b.stub.get());
    EXPECT_EQ(Send(), kThroughBOrig);
    Restore(b); // B restores A, which is gone: this removes B, never re-installs A
    EXPECT_EQ(Top(), original_.get());
    EXPECT_EQ(Send(), kOrigOnly);
}

TEST_F(ChainFixture, RemoveWindowProcTakesOutExactlyThatEntry) {
    Hook& a = Install("A");
    Hook& b = Install("B");
    Hook& c = Install("C");
    EXPECT_TRUE(RemoveWindowProc(hwnd_, b.stub.get()));
    EXPECT_FALSE(RemoveWindowProc(hwnd_, b.stub.get()));
    EXPECT_EQ(Send(), kThroughCAOrig); // C's saved B is removed: it continues at A
    Restore(c);                        // C restores B (removed): C goes
    EXPECT_EQ(Top(), a.stub.get());
    EXPECT_EQ(Send(), kThroughAOrig);
    EXPECT_FALSE(RemoveWindowProc(hwnd_, original_.get())) << "the bottom entry stays";
}

TEST_F(ChainFixture, ReinstallingAProcedureMakesNoCycle) {
    Hook& a = Install("A");
    Install("B");
    // A again, while it is in the chain: a restore, never a second entry.
    SetWindowLongPtr(hwnd_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(a.stub.get()));
    EXPECT_EQ(Send(), kThroughAOrig);
    SetWindowLongPtr(hwnd_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(a.stub.get()));
    EXPECT_EQ(Send(), kThroughAOrig);
}

TEST_F(ChainFixture, HookRemovesItselfDuringDispatch) {
    Hook& a = Install("A");
    a.before = [&](TMessage&) { RemoveWindowProc(hwnd_, a.stub.get()); };
    EXPECT_EQ(Send(), kThroughAOrig); // the running call completes
    EXPECT_EQ(Send(), kOrigOnly);
}

TEST_F(ChainFixture, UpperHookRemovesLowerOneDuringDispatch) {
    Hook& a = Install("A");
    Hook& b = Install("B");
    b.before = [&](TMessage&) { RemoveWindowProc(hwnd_, a.stub.get()); };
    EXPECT_EQ(Send(), kThroughBOrig); // A is skipped at once
    b.before = nullptr;
    EXPECT_EQ(Send(), kThroughBOrig);
}

TEST_F(ChainFixture, StubFreedDuringItsOwnCall) {
    Install("A");
    Hook& b = Install("B");
    b.before = [&](TMessage&) { b.stub.reset(); };
    EXPECT_EQ(Send(), kThroughBAOrig);
    EXPECT_EQ(Send(), kThroughAOrig);
}

TEST_F(ChainFixture, StubFreedWhileInstalledLeavesTheChain) {
    Hook& a = Install("A");
    Install("B");
    a.stub.reset(); // without unhooking
    EXPECT_EQ(Send(), kThroughBOrig);
}

TEST_F(ChainFixture, ReentrantSendStartsAtTheTop) {
    Install("A");
    Hook& b = Install("B");
    b.before = [&](TMessage& m) {
        if (m.Msg == kPing) SendMessage(hwnd_, kPong, 0, 0);
    };
    const Trace expected = {{"B", kPing},    {"B", kPong}, {"A", kPong},
                            {"orig", kPong}, {"A", kPing}, {"orig", kPing}};
    EXPECT_EQ(Send(), expected);
}

// A modal box inside a handler runs a nested loop that dispatches many messages while
// the outer call is still on its way down the chain. Deep nesting grows the window's
// list of running dispatches; the outer call must still continue to the right entry (and
// write nothing into memory the list has left: run this under valgrind or ASan too).
TEST_F(ChainFixture, DeepNestedDispatchKeepsTheOuterCallOnItsWay) {
    constexpr int kDepth = 200;
    Hook& a = Install("A");
    Install("B");
    int depth = 0;
    // A is reached through B's CallWindowProc, so the nesting starts below the top.
    a.before = [&](TMessage& m) {
        if (m.Msg == kPing && depth < kDepth) {
            ++depth;
            SendMessage(hwnd_, kPing, 0, 0);
        }
    };
    const Trace trace = Send();
    ASSERT_EQ(trace.size(), static_cast<size_t>(3 * (kDepth + 1)));
    // Every level enters B then A; the innermost reaches the original first, then each
    // outer call continues from A down to the original.
    for (int i = 0; i <= kDepth; ++i) {
        EXPECT_EQ(trace[static_cast<size_t>(2 * i)].first, "B");
        EXPECT_EQ(trace[static_cast<size_t>(2 * i + 1)].first, "A");
        EXPECT_EQ(trace[static_cast<size_t>(2 * (kDepth + 1) + i)].first, "orig");
    }
    EXPECT_EQ(Send(), kThroughBAOrig); // the chain is intact afterwards
}

TEST_F(ChainFixture, HookInstalledDuringDispatchSeesOnlyLaterMessages) {
    Hook& a = Install("A");
    a.before = [&](TMessage& m) {
        if (m.Msg == kPing && hooks_.size() == 1) Install("B");
    };
    EXPECT_EQ(Send(), kThroughAOrig);
    EXPECT_EQ(Send(), kThroughBAOrig);
}

TEST_F(ChainFixture, ResultComesBackUpTheChain) {
    Hook& a = Install("A");
    a.before = [](TMessage&) {};
    auto answer = MakeWindowProc([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 42; });
    SetWindowLongPtr(hwnd_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(answer.get()));
    EXPECT_EQ(SendMessage(hwnd_, kPing, 0, 0), 42);
    RemoveWindowProc(hwnd_, answer.get());
    EXPECT_EQ(SendMessage(hwnd_, WM_NCHITTEST, 0, MakeLParam(0, 10)), HTBORDER);
    EXPECT_EQ(SendMessage(hwnd_, WM_NCHITTEST, 0, MakeLParam(10, 10)), HTCLIENT);
}

TEST_F(ChainFixture, PostedMessageGoesToTheProcedureCurrentAtDelivery) {
    Install("A");
    trace_.clear();
    EXPECT_TRUE(PostMessage(hwnd_, kPing, 0, 0));
    EXPECT_TRUE(trace_.empty()) << "posting does not call anything";
    Install("B");
    QCoreApplication::processEvents();
    EXPECT_EQ(trace_, kThroughBAOrig);
}

TEST_F(ChainFixture, PostedMessageToADestroyedWindowIsDropped) {
    Install("A");
    trace_.clear();
    EXPECT_TRUE(PostMessage(hwnd_, kPing, 0, 0));
    DestroyWindow(hwnd_);
    QCoreApplication::processEvents();
    EXPECT_TRUE(trace_.empty());
    EXPECT_FALSE(PostMessage(hwnd_, kPing, 0, 0));
    EXPECT_EQ(SendMessage(hwnd_, kPing, 0, 0), 0);
}

TEST_F(ChainFixture, WindowDestroyedInsideItsOwnDispatch) {
    Hook& a = Install("A");
    a.before = [&](TMessage&) { DestroyWindow(hwnd_); };
    EXPECT_EQ(Send(), kThroughAOrig);
    EXPECT_FALSE(IsWindow(hwnd_));
}

} // namespace
