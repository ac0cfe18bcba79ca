// The open dialog driven for real: a timer finds the modal dialog and acts on it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest/QTest>
#include <functional>

#include "file_dialog_driver.h"
#include "modal_watch.h"
#include "vcl/open_dialog.h"

namespace {

// Waits until the dialog's list shows count entries (the file system model loads in
// the background), then answers the names it shows.
QStringList ShownNames(QFileDialog& dialog, int count) {
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!view) return {};
    QStringList names;
    for (int spin = 0; spin < 500; ++spin) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        names.clear();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            if (!view->isRowHidden(r)) names << view->model()->index(r, 0, root).data().toString();
        if (names.size() >= count) break;
    }
    names.sort();
    return names;
}

// While it lives, closes the dialog's own warning box (modal inside accept()) as soon as
// it shows, and notes that it did.
class WarningBoxCloser {
public:
    explicit WarningBoxCloser(bool& warned)
        : FWatch([&warned](QWidget& modal) {
              if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
                  warned = true;
                  box->reject();
              }
              return false;
          }) {}

private:
    ModalWatch FWatch;
};

struct OpenDialog : testing::Test {
    OpenDialog() {
        for (const char* name : {"a.sql", "b.SQL", "c.Sql", "README", "notes.txt"}) {
            QFile file(dir.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write("select 1;");
        }
        QDir::setCurrent(dir.path());
        dialog->Filter = "SQL files (*.sql)|*.SQL|All files (*.*)|*.*";
        dialog->Options = ofAllowMultiSelect | ofFileMustExist | ofEnableSizing;
    }
    ~OpenDialog() override { QDir::setCurrent(previous); }

    std::string Path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }

    QString previous = QDir::currentPath();
    QTemporaryDir dir;
    ComponentPtr<TOpenDialog> dialog{Create<TOpenDialog>(nullptr)};
};

TEST_F(OpenDialog, ReturnsChosenFilesInTheDialogsOrder) {
    QString shownFilter;
    bool centred = false;
    WhenFileDialogOpens([&](QFileDialog& d) {
        shownFilter = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        centred = (d.frameGeometry().center() - centre).manhattanLength() <= 2;
        d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("\"c.Sql\" \"a.sql\""));
        static_cast<QDialog&>(d).accept();
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->Files(), (std::vector<std::string>{Path("c.Sql"), Path("a.sql")}));
    EXPECT_EQ(dialog->FileName(), Path("c.Sql"));
    EXPECT_EQ(shownFilter, "SQL files (*.sql)"); // the name as written, first entry selected
    EXPECT_TRUE(centred);
}

TEST_F(OpenDialog, EmptiesItsListOnOpenAndStaysEmptyWhenCancelled) {
    WhenFileDialogOpens([](QFileDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("a.sql"));
        static_cast<QDialog&>(d).accept();
    });
    ASSERT_TRUE(dialog->Execute());
    ASSERT_EQ(dialog->Files().size(), 1u);

    size_t filesWhileOpen = 99;
    WhenFileDialogOpens([&](QFileDialog& d) {
        filesWhileOpen = dialog->Files().size();
        d.reject();
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(filesWhileOpen, 0u);
    EXPECT_TRUE(dialog->Files().empty());
    EXPECT_EQ(dialog->FileName(), "");
}

TEST_F(OpenDialog, SqlPatternMatchesEveryCase) {
    QStringList shown;
    WhenFileDialogOpens([&](QFileDialog& d) {
        shown = ShownNames(d, 3);
        d.reject();
    });
    dialog->Execute();
    EXPECT_EQ(shown, (QStringList{"a.sql", "b.SQL", "c.Sql"}));
}

TEST_F(OpenDialog, AllFilesShowsNamesWithoutADot) {
    dialog->FilterIndex = 2;
    QStringList shown;
    QString shownFilter;
    WhenFileDialogOpens([&](QFileDialog& d) {
        shownFilter = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
        shown = ShownNames(d, 5);
        d.reject();
    });
    dialog->Execute();
    EXPECT_EQ(shownFilter, "All files (*.*)");
    EXPECT_EQ(shown, (QStringList{"README", "a.sql", "b.SQL", "c.Sql", "notes.txt"}));
}

TEST_F(OpenDialog, OnlyExistingFilesCanBeChosen) {
    bool warned = false, stillOpen = false;
    WhenFileDialogOpens([&](QFileDialog& d) {
        // The dialog refuses with a warning box of its own, modal inside accept().
        WarningBoxCloser closer(warned);
        d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("missing.sql"));
        static_cast<QDialog&>(d).accept();
        stillOpen = d.isVisible();
        d.reject();
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_TRUE(warned);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(dialog->Files().empty());
}

// The name field's completer offers the names that begin with what was typed; Return
// takes the typed text as it is (here: a file that does not exist, so the dialog says
// so and stays open); only a name the user moved to in the offered list is taken.
TEST_F(OpenDialog, NameFieldTakesWhatWasTypedUnlessAnOfferIsChosen) {
    struct Case {
        const char* typed;
        bool chooseOffer;   // Down, then Return
        const char* chosen; // "" when the dialog refused
    };
    for (const Case& c : {Case{"a", false, ""}, Case{"a.s", false, ""}, Case{"a", true, "a.sql"}}) {
        SCOPED_TRACE(std::string(c.typed) + (c.chooseOffer ? " and an offer" : ""));
        bool offered = false, warned = false;
        WhenFileDialogOpens([&](QFileDialog& d) {
            ShownNames(d, 3); // the names are loaded
            WarningBoxCloser closer(warned);
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setFocus();
            QTest::keyClicks(name, QString::fromLatin1(c.typed));
            QAbstractItemView* offers = name->completer()->popup();
            offered = offers->isVisible();
            // On a desktop the keys go to the open list, which hands them to the field.
            QWidget* keys = offered ? static_cast<QWidget*>(offers) : name;
            if (c.chooseOffer) QTest::keyClick(keys, Qt::Key_Down);
            QTest::keyClick(keys, Qt::Key_Return);
            if (d.isVisible()) d.reject();
        });
        const bool accepted = dialog->Execute();
        EXPECT_TRUE(offered);
        EXPECT_EQ(accepted, *c.chosen != 0);
        EXPECT_EQ(warned, *c.chosen == 0);
        EXPECT_EQ(dialog->FileName(), *c.chosen ? Path(c.chosen) : "");
    }
}

// Qt's dialog remembers its folders, history and layout in the user's shared Qt settings
// when it closes; a test's dialog must write them into the test's own config folder.
TEST_F(OpenDialog, RemembersItsStateOnlyInTheTestsOwnConfig) {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_TRUE(config.startsWith(QDir::tempPath() + "/vcl_ui_tests-user-")) << config.toStdString();
    WhenFileDialogOpens([](QFileDialog& d) { d.reject(); });
    dialog->Execute();
    EXPECT_TRUE(QFile::exists(QDir(config).filePath("QtProject.conf")));
}

// The dialog reopens where the user last chose files, for as long as the program runs,
// and never moves the process's current directory (the start directory and the log's
// place are read from it). A folder the user's shared dialog settings remember does not
// count: the first open is in the current directory.
TEST_F(OpenDialog, ReopensInTheFolderOfTheLastChosenFiles) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("scripts"));
    const QString scripts = QDir(dir.path()).filePath("scripts");
    QFile(QDir(scripts).filePath("s.sql")).open(QIODevice::WriteOnly);
    {
        QSettings shared(QSettings::UserScope, QStringLiteral("QtProject"));
        shared.setValue("FileDialog/lastVisited", QUrl::fromLocalFile(QDir::rootPath()).toString());
        shared.setValue("FileDialog/history", QStringList{QUrl::fromLocalFile(QDir::rootPath()).toString()});
    }
    const std::string start = QDir::currentPath().toStdString();

    // Each step: what the user does in the dialog; where it opened; what the next open sees.
    std::string openedIn;
    auto open = [&](std::function<void(QFileDialog&)> act) {
        openedIn.clear();
        WhenFileDialogOpens([&openedIn, act](QFileDialog& d) {
            openedIn = d.directory().absolutePath().toStdString();
            act(d);
        });
        const bool chosen = dialog->Execute();
        EXPECT_EQ(QDir::currentPath().toStdString(), start) << "the current directory moved";
        return chosen;
    };
    auto choose = [](QString folder, QString name) {
        return [folder, name](QFileDialog& d) {
            d.setDirectory(folder);
            d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
            static_cast<QDialog&>(d).accept();
        };
    };
    auto cancelAfterBrowsing = [&](QFileDialog& d) {
        d.setDirectory(QDir::rootPath());
        d.reject();
    };

    ASSERT_TRUE(open(choose(scripts, "s.sql")));
    EXPECT_EQ(openedIn, start);
    EXPECT_EQ(dialog->FileName(), QDir(scripts).filePath("s.sql").toStdString());

    EXPECT_FALSE(open(cancelAfterBrowsing));
    EXPECT_EQ(openedIn, scripts.toStdString());

    // Browsing elsewhere and cancelling leaves it where the files were chosen; a name
    // typed with its folder moves it to that folder.
    ASSERT_TRUE(open(choose(dir.path(), QDir(scripts).filePath("s.sql"))));
    EXPECT_EQ(openedIn, scripts.toStdString());
    ASSERT_TRUE(open(choose(scripts, QDir(dir.path()).filePath("a.sql"))));
    EXPECT_EQ(openedIn, scripts.toStdString());
    EXPECT_FALSE(open(cancelAfterBrowsing));
    EXPECT_EQ(openedIn, dir.path().toStdString());

    // A folder that has gone since: back to the current directory.
    ASSERT_TRUE(open(choose(scripts, "s.sql")));
    ASSERT_TRUE(QDir(scripts).removeRecursively());
    EXPECT_FALSE(open(cancelAfterBrowsing));
    EXPECT_EQ(openedIn, start);
}

} // namespace
