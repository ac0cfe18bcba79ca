// The main window whose start-up fails (its start directory is gone, so FormCreate
// throws): the error leaves the constructor, and everything the half-built window made is
// released — its window and widgets, the outline's regions, its entry in its owner.
#include <gtest/gtest.h>

#include <QApplication>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "gdi/gdi.h"
#include "main_form.h"
#include "vcl/component.h"
#include "vcl/exception.h"

namespace fs = std::filesystem;

namespace {

// The current directory, removed; the previous one is current again afterwards.
class RemovedCurrentDirectory {
public:
    RemovedCurrentDirectory() : FPrevious(fs::current_path()) {
        char pattern[] = "/tmp/vextal-gone-XXXXXX";
        const fs::path dir = mkdtemp(pattern);
        fs::current_path(dir);
        fs::remove(dir);
    }
    ~RemovedCurrentDirectory() {
        std::error_code ignored;
        fs::current_path(FPrevious, ignored);
    }

private:
    fs::path FPrevious;
};

TEST(MainWindowStartUpFailure, ReleasesEverythingTheHalfBuiltWindowMade) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int regions = LiveRegionCount();
    const qsizetype widgets = QApplication::allWidgets().size();
    ComponentPtr<TComponent> owner(Create<TComponent>(nullptr));
    {
        RemovedCurrentDirectory removed;
        try {
            Create<TForm1>(owner.get());
            FAIL() << "the main window was made in a removed directory";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), "I/O error 2: No such file or directory");
        }
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // Qt's part goes later
    EXPECT_EQ(owner->ComponentCount(), 0);
    EXPECT_EQ(LiveRegionCount(), regions);
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
}

} // namespace
