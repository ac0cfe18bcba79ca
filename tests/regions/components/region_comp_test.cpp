// TRegionComp: owner checks, when descriptions are translated and applied, the external
// regions' change and rename messages, and the window procedure hook.
#include <QApplication>

#include "component_test_support.h"
#include "region_errors.h"
#include "user/window.h"
#include "vcl/data_module.h"

namespace {

using RegionCompTest = RegionComponentTest;
using Rects = std::vector<RECT>;

template <class T>
std::string OwnerError(TComponent* owner) {
    try {
        Create<T>(owner);
    } catch (const EOwnerMustBeForm& error) {
        return error.Message();
    }
    return "no EOwnerMustBeForm";
}

TEST_F(RegionCompTest, OwnerMustBeAFormAndTheMessageNamesTheClassBeingCreated) {
    ComponentPtr<TDataModule> module(Create<TDataModule>(nullptr));
    struct Case {
        std::string message;
        std::string className;
    };
    const Case cases[] = {
        {OwnerError<TFormRegion>(nullptr), "TFormRegion"},
        {OwnerError<TFormRegion>(module.get()), "TFormRegion"},
        {OwnerError<TCountingFormRegion>(module.get()), "TCountingFormRegion"},
        {OwnerError<TCountingRegionComp>(nullptr), "TCountingRegionComp"},
        {OwnerError<TTestRegion>(nullptr), "TTestRegion"},
        {OwnerError<TTestRegion>(module.get()), "TTestRegion"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, "The owner of " + c.className + " component must be the TForm descendant");
    EXPECT_EQ(module->ComponentCount(), 0);
}

TEST_F(RegionCompTest, CreatingHooksTheFormsWindowAtOnce) {
    ComponentPtr<TTestForm> form(Create<TTestForm>(nullptr));
    ASSERT_FALSE(form->HandleAllocated());
    auto* comp = Create<TCountingRegionComp>(form.get());
    ASSERT_TRUE(form->HandleAllocated());
    EXPECT_TRUE(comp->Hooked());
    form->Messages.clear();
    SendMessage(form->Handle(), WM_SIZE, 0, 0);
    EXPECT_EQ(comp->Sizes, 1);
    EXPECT_EQ(form->Received(WM_SIZE), 1);
}

TEST_F(RegionCompTest, AssignmentWhileLoadingOnlyStoresAndLoadedTranslatesOnce) {
    auto form = MakeForm();
    auto* probe = Create<TTestRegion>(form.get());
    probe->SetName("Probe");
    probe->SetOwnRegion(false); // every translation asks it anew
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetLoading(true);
    comp->SetRegion("TLT0,0,Probe");
    form->SetBounds(50, 40, 240, 120); // WM_SIZE while loading also only stores
    EXPECT_EQ(probe->CreateCalls, 0);
    EXPECT_EQ(comp->Rgn(), nullptr);
    bool hasShape = true;
    WindowShape(form->Handle(), &hasShape);
    EXPECT_FALSE(hasShape);

    comp->Loaded();
    EXPECT_FALSE(comp->IsLoading());
    EXPECT_EQ(probe->CreateCalls, 1);
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 40, 20}}));
}

TEST_F(RegionCompTest, FaultyDescriptionRaisesAndTheWindowKeepsItsOutline) {
    auto form = MakeForm();
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion("R0,0,50,40");
    const std::string faulty = Lines({"R0,0,W,H", "Q"});
    try {
        comp->SetRegion(faulty);
        ADD_FAILURE() << "no ECannotTranslate";
    } catch (const ECannotTranslate& error) {
        EXPECT_EQ(error.Message(), "Unknown command in line 2");
    }
    EXPECT_EQ(comp->Region(), faulty);
    EXPECT_EQ(comp->Rgn(), nullptr);
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 50, 40}}));
}

TEST_F(RegionCompTest, DivisionByZeroPassesUnchanged) {
    auto form = MakeForm();
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion("R0,0,50,40");
    try {
        comp->SetRegion("E0,0,W/0,H");
        ADD_FAILURE() << "no EDivByZero";
    } catch (const ECannotTranslate&) {
        ADD_FAILURE() << "arithmetic error reported as a translation error";
    } catch (const EDivByZero& error) {
        EXPECT_EQ(error.Message(), "Division by zero");
    }
    EXPECT_EQ(comp->Rgn(), nullptr);
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 50, 40}}));
}

TEST_F(RegionCompTest, EmptyDescriptionAppliesNoRegionAndLeavesTheOutline) {
    auto form = MakeForm();
    auto* comp = Create<TCountingFormRegion>(form.get());
    comp->SetRegion("R0,0,50,40");
    ASSERT_EQ(comp->Applies, 1);
    comp->SetRegion("");
    EXPECT_EQ(comp->Applies, 2);
    EXPECT_EQ(comp->Rgn(), nullptr);
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 50, 40}}));
}

TEST_F(RegionCompTest, EveryAssignmentTranslatesAndApplies) {
    auto form = MakeForm();
    auto* probe = Create<TTestRegion>(form.get());
    probe->SetName("Probe");
    probe->SetOwnRegion(false);
    auto* comp = Create<TCountingFormRegion>(form.get());
    comp->SetRegion("TLT0,0,Probe");
    comp->SetRegion("TLT0,0,Probe");
    EXPECT_EQ(probe->CreateCalls, 2);
    EXPECT_EQ(comp->Applies, 2);
}

TEST_F(RegionCompTest, ChangeRebuildsTheDescriptionsThatContainTheName) {
    RecordingPresenter boxes; // LogoBig and Log are no external regions here
    auto guard = ReplaceMessageBoxPresenter(boxes);
    auto form = MakeForm();
    auto* logo = Create<TTestRegion>(form.get());
    logo->SetName("Logo");
    struct Case {
        const char* description;
        bool rebuilt;
    };
    const Case cases[] = {
        {"TLT0,0,LOGO", true}, {"tlt0,0,logo", true},
        {"TLT0,0,LoGo", true}, {"TLT0,0,LogoBig", true}, // a plain substring test
        {"R0,0,10,10", false}, {"TLT0,0,Log", false},
    };
    std::vector<TCountingRegionComp*> comps;
    for (const Case& c : cases) {
        comps.push_back(Create<TCountingRegionComp>(form.get()));
        comps.back()->SetRegion(c.description);
    }
    std::vector<int> builds;
    for (auto* comp : comps) builds.push_back(comp->Builds);

    logo->RegionChanged();
    for (size_t i = 0; i < comps.size(); ++i) {
        EXPECT_EQ(comps[i]->Builds - builds[i], cases[i].rebuilt ? 1 : 0) << cases[i].description;
        EXPECT_EQ(comps[i]->Applies, comps[i]->Builds) << cases[i].description;
    }
}

TEST_F(RegionCompTest, RenameRewritesEveryOccurrenceAndRebuilds) {
    auto form = MakeForm();
    auto* logo = Create<TTestRegion>(form.get());
    auto* comp = Create<TCountingRegionComp>(form.get());
    struct Case {
        std::string before;
        std::string newName;
        std::string after;
    };
    const Case cases[] = {
        {Lines({"r0,0,1,1", "TLT0,0,logo", "Tcc5,5,LOGO", "trb9,9,Logo"}), "Badge",
         Lines({"r0,0,1,1", "TLT0,0,Badge", "Tcc5,5,Badge", "trb9,9,Badge"})},
        // The new name contains the old one: each occurrence once, and the rewrite ends.
        {Lines({"TLT0,0,logo", "TLT9,9,LOGO"}), "LogoBig", Lines({"TLT0,0,LogoBig", "TLT9,9,LogoBig"})},
        // No occurrence: the description is still assigned again.
        {"R0,0,1,1", "Badge", "R0,0,1,1"},
    };
    for (const Case& c : cases) {
        logo->SetName("Logo");
        comp->SetRegion(c.before);
        const int builds = comp->Builds;
        logo->SetName(c.newName);
        EXPECT_EQ(comp->Region(), c.after);
        EXPECT_EQ(comp->Builds, builds + 1) << c.after;
        EXPECT_NE(comp->Rgn(), nullptr) << c.after;
    }
}

TEST_F(RegionCompTest, NamingAnUnnamedExternalRegionRebuildsNothing) {
    auto form = MakeForm();
    auto* external = Create<TTestRegion>(form.get());
    auto* comp = Create<TCountingRegionComp>(form.get());
    comp->SetRegion("R0,0,5,5");
    const int builds = comp->Builds;
    external->SetName("Fresh");
    EXPECT_EQ(comp->Builds, builds);
    EXPECT_EQ(comp->Region(), "R0,0,5,5");
}

TEST_F(RegionCompTest, FreeingRestoresTheFormsOwnProcedure) {
    auto form = MakeForm();
    HWND window = form->Handle();
    const LONG_PTR own = GetWindowLongPtr(window, GWL_WNDPROC);
    auto* comp = Create<TCountingRegionComp>(form.get());
    EXPECT_NE(GetWindowLongPtr(window, GWL_WNDPROC), own);
    comp->Free();
    EXPECT_EQ(GetWindowLongPtr(window, GWL_WNDPROC), own);
    SendMessage(window, WM_USER + 7, 0, 0);
    EXPECT_EQ(form->Received(WM_USER + 7), 1);
}

// Another subclasser hooks on top of the component; the component leaves first.
TEST_F(RegionCompTest, HookLeavesFromUnderAnotherSubclasser) {
    auto form = MakeForm();
    HWND window = form->Handle();
    const LONG_PTR own = GetWindowLongPtr(window, GWL_WNDPROC);
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion("R0,0,W/2,H");

    std::vector<UINT> seen;
    WNDPROC previous = nullptr;
    WindowProcedurePtr other = MakeWindowProc(
        std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>([&](HWND h, UINT m, WPARAM w, LPARAM l) {
            seen.push_back(m);
            return CallWindowProc(previous, h, m, w, l);
        }));
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(other.get())));

    comp->Free();
    form->Messages.clear();
    form->SetBounds(50, 40, 300, 100);
    EXPECT_EQ(seen, std::vector<UINT>{WM_SIZE});
    EXPECT_EQ(form->Received(WM_SIZE), 1);
    EXPECT_EQ(WindowShape(window), (Rects{{0, 0, 100, 100}})); // no rebuild any more

    EXPECT_TRUE(RemoveWindowProc(window, other.get()));
    EXPECT_EQ(GetWindowLongPtr(window, GWL_WNDPROC), own);
}

// The other order: the subclasser came first and leaves first; the hook keeps working.
TEST_F(RegionCompTest, HookKeepsWorkingWhenAnEarlierSubclasserLeaves) {
    auto form = MakeForm();
    HWND window = form->Handle();
    const LONG_PTR own = GetWindowLongPtr(window, GWL_WNDPROC);
    WNDPROC previous = nullptr;
    WindowProcedurePtr other = MakeWindowProc(std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>(
        [&](HWND h, UINT m, WPARAM w, LPARAM l) { return CallWindowProc(previous, h, m, w, l); }));
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(other.get())));
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion("R0,0,W/2,H");

    other.reset(); // a freed procedure leaves every chain
    form->SetBounds(50, 40, 300, 100);
    EXPECT_EQ(WindowShape(window), (Rects{{0, 0, 150, 100}}));
    comp->Free();
    EXPECT_EQ(GetWindowLongPtr(window, GWL_WNDPROC), own);
}

TEST_F(RegionCompTest, AttachWhileHookedKeepsOneEntry) {
    auto form = MakeForm();
    HWND window = form->Handle();
    const LONG_PTR own = GetWindowLongPtr(window, GWL_WNDPROC);
    auto* comp = Create<TCountingRegionComp>(form.get());
    comp->SetRegion("R0,0,5,5");
    const int builds = comp->Builds;
    comp->Attach();
    comp->Attach();
    EXPECT_EQ(comp->Builds, builds + 2);
    form->Messages.clear();
    SendMessage(window, WM_SIZE, 0, 0);
    EXPECT_EQ(comp->Sizes, 1);
    EXPECT_EQ(form->Received(WM_SIZE), 1);

    comp->Detach();
    EXPECT_FALSE(comp->Hooked());
    EXPECT_EQ(GetWindowLongPtr(window, GWL_WNDPROC), own);
    SendMessage(window, WM_SIZE, 0, 0);
    EXPECT_EQ(comp->Sizes, 1);
    comp->Attach();
    SendMessage(window, WM_SIZE, 0, 0);
    EXPECT_EQ(comp->Sizes, 2);
}

// The form destroys its window before its components: unhooking must not make a new one.
TEST_F(RegionCompTest, FreeingTheFormLeavesNoWindowBehind) {
    ProcessEvents();
    const auto topLevels = QApplication::topLevelWidgets().size();
    HWND window = nullptr;
    {
        auto form = MakeForm();
        auto* logo = Create<TTestRegion>(form.get());
        logo->SetName("Logo");
        Create<TFormRegion>(form.get())->SetRegion("TLT0,0,Logo");
        Create<TCountingRegionComp>(form.get());
        window = form->Handle();
        form->Show();
        ProcessEvents();
    }
    ProcessEvents();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevels);
}

// Messages with these numbers whose lParam is no external region of the form are passed
// on untouched.
TEST_F(RegionCompTest, PrivateMessagesFromStrangersAreOnlyPassedOn) {
    auto form = MakeForm();
    auto* comp = Create<TCountingRegionComp>(form.get());
    comp->SetRegion("R0,0,5,5");
    const int builds = comp->Builds;
    SendMessage(form->Handle(), WM_EXTREGIONCHANGED, 0, 12345);
    SendMessage(form->Handle(), WM_EXTREGIONRENAMED, 0, 0);
    EXPECT_EQ(comp->Builds, builds);
    EXPECT_EQ(form->Received(WM_EXTREGIONCHANGED), 1);
    EXPECT_EQ(form->Received(WM_EXTREGIONRENAMED), 1);
}

} // namespace
