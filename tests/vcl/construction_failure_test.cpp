// A form whose construction fails after it has made things (its window and region, an
// owned component, its place in its owner) is undone by Create: Destroy runs in its
// order — OnDestroy while the window exists, the window, the components — and the form
// leaves its owner; nothing of it stays alive.
#include <QApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/gdi.h"
#include "user/window.h"
#include "vcl/application.h"
#include "vcl/exception.h"
#include "vcl/form.h"

namespace {

using Log = std::vector<std::string>;

// Records the notices its owner broadcasts about the form.
class TRecordingOwner : public TComponent {
public:
    TRecordingOwner(TComponent* owner, Log* log) : TComponent(owner), FLog(log) {}
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (component->Name() == "HalfBuilt")
            FLog->push_back(operation == TOperation::opInsert ? "owner: inserted" : "owner: removed");
    }

private:
    Log* FLog;
};

// An owned component that notes whether the form's window is still there when it goes.
class TPart : public TComponent {
public:
    TPart(TComponent* owner, Log* log, HWND window) : TComponent(owner), FLog(log), FWindow(window) {}

protected:
    void Destroy() override {
        FLog->push_back(IsWindow(FWindow) ? "part freed, window alive" : "part freed, window gone");
        TComponent::Destroy();
    }

private:
    Log* FLog;
    HWND FWindow;
};

// Makes its window with a shape, a part and an OnDestroy handler, then fails.
class THalfBuiltForm : public TForm {
public:
    THalfBuiltForm(TComponent* owner, Log* log) : TForm(owner), FLog(log) { SetName("HalfBuilt"); }
    void AfterConstruction() override {
        TForm::AfterConstruction();
        const HWND window = Handle();
        SetWindowRgn(window, CreateEllipticRgn(0, 0, 100, 60), FALSE);
        Create<TPart>(this, FLog, window);
        OnDestroy = [this, window](TComponent*) {
            FLog->push_back(IsWindow(window) ? "OnDestroy, window alive" : "OnDestroy, window gone");
        };
        throw EComponentError("Layout broken");
    }

private:
    Log* FLog;
};

TEST(ConstructionFailure, CreateUndoesAFormThatFailsAfterMakingThings) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int regions = LiveRegionCount();
    const qsizetype widgets = QApplication::allWidgets().size();
    Log log;
    ComponentPtr<TRecordingOwner> owner(Create<TRecordingOwner>(nullptr, &log));
    try {
        Create<THalfBuiltForm>(owner.get(), &log);
        FAIL() << "Create returned a half-built form";
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "Layout broken");
    }
    EXPECT_EQ(log, (Log{"owner: inserted", "OnDestroy, window alive", "part freed, window gone",
                        "owner: removed"}));
    EXPECT_EQ(owner->ComponentCount(), 0);
    EXPECT_EQ(LiveRegionCount(), regions);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // Qt's part goes later
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
}

} // namespace
