// TExternalRegion: the chain of a form's external regions, the kept region, and the
// messages it sends to its form.
#include "component_test_support.h"
#include "region_errors.h"
#include "user/window.h"

namespace {

using ExternalRegionTest = RegionComponentTest;
using Rects = std::vector<RECT>;

TTestRegion* MakeRegion(TComponent* form, const std::string& name, RECT box = {0, 0, 10, 10}) {
    auto* region = Create<TTestRegion>(form);
    region->SetName(name);
    region->Box = box;
    return region;
}

// The chain from the head, as names; stops after 10 links so a cycle cannot hang a test.
std::vector<std::string> Chain(TExternalRegion* head) {
    std::vector<std::string> names;
    for (TExternalRegion* e = head; e && names.size() < 10; e = e->Next()) names.push_back(e->Name());
    return names;
}

using Names = std::vector<std::string>;

TEST_F(ExternalRegionTest, RegionsJoiningBeforeTheComponentChainInOrder) {
    auto form = MakeForm(bsSingle, 200, 100);
    auto* a = MakeRegion(form.get(), "A", {0, 0, 10, 10});
    auto* b = MakeRegion(form.get(), "B", {0, 0, 10, 10});
    auto* c = MakeRegion(form.get(), "C", {0, 0, 10, 10});
    auto* comp = Create<TFormRegion>(form.get());
    EXPECT_EQ(comp->FirstExtRegion(), a);
    EXPECT_EQ(Chain(comp->FirstExtRegion()), (Names{"A", "B", "C"}));
    EXPECT_TRUE(a->IsFirst());
    EXPECT_FALSE(b->IsFirst());
    EXPECT_FALSE(c->IsFirst());

    comp->SetRegion(Lines({"TLT0,0,a", "TLT50,0,B", "TLT100,0,c"}));
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 10, 10}, {50, 0, 60, 10}, {100, 0, 110, 10}}));
}

TEST_F(ExternalRegionTest, RegionsJoiningAfterTheComponentChainInOrder) {
    auto form = MakeForm();
    auto* comp = Create<TCountingRegionComp>(form.get());
    EXPECT_EQ(comp->FirstExtRegion(), nullptr);
    auto* a = MakeRegion(form.get(), "A");
    MakeRegion(form.get(), "B");
    EXPECT_EQ(comp->FirstExtRegion(), a);
    EXPECT_EQ(Chain(comp->FirstExtRegion()), (Names{"A", "B"}));
}

TEST_F(ExternalRegionTest, LeavingRegionsAreUnlinkedAndTheHeadMoves) {
    auto form = MakeForm();
    auto* before = Create<TCountingRegionComp>(form.get());
    auto* a = MakeRegion(form.get(), "A");
    auto* b = MakeRegion(form.get(), "B");
    auto* c = MakeRegion(form.get(), "C");
    auto* after = Create<TCountingRegionComp>(form.get());

    b->Free();
    EXPECT_EQ(a->Next(), c);
    EXPECT_EQ(before->FirstExtRegion(), a);
    EXPECT_EQ(after->FirstExtRegion(), a);

    a->Free();
    EXPECT_TRUE(c->IsFirst());
    EXPECT_EQ(before->FirstExtRegion(), c);
    EXPECT_EQ(after->FirstExtRegion(), c);
    EXPECT_EQ(Chain(after->FirstExtRegion()), (Names{"C"}));

    c->Free();
    EXPECT_EQ(after->FirstExtRegion(), nullptr);
}

TEST_F(ExternalRegionTest, HeadLeavingAChainOfThreeMakesTheSecondTheHead) {
    auto form = MakeForm();
    auto* a = MakeRegion(form.get(), "A");
    auto* b = MakeRegion(form.get(), "B");
    MakeRegion(form.get(), "C");
    auto* comp = Create<TCountingRegionComp>(form.get());
    a->Free();
    EXPECT_TRUE(b->IsFirst());
    EXPECT_EQ(comp->FirstExtRegion(), b);
    EXPECT_EQ(Chain(comp->FirstExtRegion()), (Names{"B", "C"}));
}

TEST_F(ExternalRegionTest, KeptRegionIsBuiltOnceAndHandedOutAsCopies) {
    auto form = MakeForm();
    auto* logo = MakeRegion(form.get(), "Logo", {0, 0, 40, 20});
    HRGN first = logo->GetRegion();
    HRGN second = logo->GetRegion();
    EXPECT_EQ(logo->CreateCalls, 1);
    EXPECT_NE(first, second);
    EXPECT_TRUE(EqualRgn(first, second));
    DeleteObject(first);
    DeleteObject(second);
    EXPECT_EQ(RectsOf(logo->GetRegion()), (Rects{{0, 0, 40, 20}}));
    EXPECT_EQ(logo->CreateCalls, 1);
}

TEST_F(ExternalRegionTest, WithoutOwnRegionEveryRequestBuildsAndNothingIsKept) {
    auto form = MakeForm();
    auto* logo = MakeRegion(form.get(), "Logo", {0, 0, 40, 20});
    logo->SetOwnRegion(false);
    EXPECT_EQ(RectsOf(logo->GetRegion()), (Rects{{0, 0, 40, 20}}));
    EXPECT_EQ(RectsOf(logo->GetRegion()), (Rects{{0, 0, 40, 20}}));
    EXPECT_EQ(logo->CreateCalls, 2);
    EXPECT_EQ(logo->CachedRegion(), nullptr);
}

TEST_F(ExternalRegionTest, RegionKeptBeforeOwnRegionWasClearedIsStillCopied) {
    auto form = MakeForm();
    auto* logo = MakeRegion(form.get(), "Logo", {0, 0, 40, 20});
    DeleteObject(logo->GetRegion());
    logo->SetOwnRegion(false);
    EXPECT_EQ(RectsOf(logo->GetRegion()), (Rects{{0, 0, 40, 20}}));
    EXPECT_EQ(logo->CreateCalls, 1);
    logo->RegionChanged();
    EXPECT_EQ(logo->CachedRegion(), nullptr);
    DeleteObject(logo->GetRegion());
    EXPECT_EQ(logo->CreateCalls, 2);
    EXPECT_EQ(logo->CachedRegion(), nullptr);
}

TEST_F(ExternalRegionTest, NoRegionFromCreateRegionIsNoRegion) {
    auto form = MakeForm();
    auto* logo = MakeRegion(form.get(), "Logo");
    logo->NoRegion = true;
    EXPECT_EQ(logo->GetRegion(), nullptr);
    EXPECT_EQ(logo->CachedRegion(), nullptr);
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion(Lines({"TLT0,0,Logo", "R0,0,5,5"}));
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 5, 5}}));
}

// The change message reaches the components after the kept region is gone, so their
// rebuild sees the new shape.
TEST_F(ExternalRegionTest, ChangedRegionReachesTheOutlineAtOnce) {
    auto form = MakeForm();
    auto* logo = MakeRegion(form.get(), "Logo", {0, 0, 40, 20});
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion("TLT0,0,Logo");
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 40, 20}}));
    logo->Box = {0, 0, 30, 30};
    logo->RegionChanged();
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 30, 30}}));
    EXPECT_EQ(logo->CreateCalls, 2);
    EXPECT_NE(logo->CachedRegion(), nullptr);
}

TEST_F(ExternalRegionTest, ExtentReplacesTheBoundingBoxInAlignment) {
    auto form = MakeForm();
    auto* logo = MakeRegion(form.get(), "Logo", {0, 0, 40, 20});
    auto* comp = Create<TFormRegion>(form.get());
    TRegionExtent base{0, 0};
    logo->GetRegionExtent(base);
    EXPECT_EQ(base.Width, -1);
    EXPECT_EQ(base.Height, -1);

    comp->SetRegion("TCC100,50,logo");
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{80, 40, 120, 60}}));
    logo->OwnExtent = true;
    logo->Extent = {60, -1}; // centre of 0..60 lies at x = 100
    comp->SetRegion("TCC100,50,logo");
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{70, 40, 110, 60}}));
}

TEST_F(ExternalRegionTest, RenameMessageCarriesBothNames) {
    auto form = MakeForm();
    auto* logo = MakeRegion(form.get(), "Logo");
    std::vector<std::pair<std::string, std::string>> seen; // (Name, FOldName) at the send
    form->OnMessage = [&](TMessage& m) {
        if (m.Msg == WM_EXTREGIONRENAMED) {
            auto* sender = reinterpret_cast<TExternalRegion*>(m.LParam);
            EXPECT_EQ(sender, logo);
            EXPECT_EQ(m.WParam, 0u);
            seen.emplace_back(sender->Name(), sender->OldName());
        }
        return false;
    };
    logo->SetName("Badge");
    logo->SetName("Badge"); // the same name still sends
    using Seen = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(seen, (Seen{{"Badge", "Logo"}, {"Badge", "Badge"}}));
    EXPECT_EQ(logo->OldName(), "");
}

TEST_F(ExternalRegionTest, RefusedNameSendsNothing) {
    auto form = MakeForm();
    MakeRegion(form.get(), "Other");
    auto* logo = MakeRegion(form.get(), "Logo");
    form->Messages.clear();
    EXPECT_THROW(logo->SetName("other"), EComponentError);
    EXPECT_THROW(logo->SetName("9lives"), EComponentError);
    EXPECT_EQ(logo->Name(), "Logo");
    EXPECT_EQ(logo->OldName(), "");
    EXPECT_EQ(form->Received(WM_EXTREGIONRENAMED), 0);
}

TEST_F(ExternalRegionTest, ChangeMessageGoesToTheForm) {
    auto form = MakeForm();
    auto* logo = MakeRegion(form.get(), "Logo");
    form->Messages.clear();
    logo->RegionChanged();
    ASSERT_EQ(form->Received(WM_EXTREGIONCHANGED), 1);
    EXPECT_EQ(form->Messages.back().LParam, reinterpret_cast<LPARAM>(logo));
}

// Components that name a freed external region keep their outline until they next
// translate, which then no longer finds the name.
TEST_F(ExternalRegionTest, FreeingSendsNothing) {
    RecordingPresenter boxes;
    auto guard = ReplaceMessageBoxPresenter(boxes);
    auto form = MakeForm();
    auto* logo = MakeRegion(form.get(), "Logo", {0, 0, 40, 20});
    auto* comp = Create<TFormRegion>(form.get());
    comp->SetRegion(Lines({"TLT0,0,Logo", "R0,0,5,5"}));
    DeleteObject(logo->GetRegion()); // something kept, deleted with the component
    form->Messages.clear();
    logo->Free();
    EXPECT_TRUE(form->Messages.empty());
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 40, 20}}));
    comp->SetRegion(comp->Region());
    EXPECT_EQ(boxes.Texts, std::vector<std::string>{"External region LOGO not found"});
    EXPECT_EQ(WindowShape(form->Handle()), (Rects{{0, 0, 5, 5}}));
}

} // namespace
