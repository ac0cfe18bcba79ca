// The application icon: every window and dialog shows it at each size it was given, the
// program's own 32 x 32 picture unchanged, and a picture that cannot be decoded is refused
// whole. (That the X server gets it as _NET_WM_ICON is checked on the real program under
// Xvfb: tests/e2e/main_window_e2e.sh.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "embedded_resources.h"
#include "user/qt_host.h"
#include "vcl/application_icon.h"
#include "vcl/form.h"
#include "vcl/jpeg_image.h"
#include "vcl/message_dlg.h"

namespace {

std::vector<int> Sizes(const QIcon& icon) {
    std::vector<int> sizes;
    for (const QSize& size : icon.availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        sizes.push_back(size.width());
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

QImage Decoded(std::span<const unsigned char> picture) {
    return QImage::fromData(picture.data(), static_cast<qsizetype>(picture.size()))
        .convertToFormat(QImage::Format_ARGB32);
}

const std::vector<std::span<const unsigned char>> kProgramIcon = {
    EmbeddedIcon16(), EmbeddedIcon(), EmbeddedIcon48(), EmbeddedIcon64(), EmbeddedIcon128()};

// Leaves the test program without an application icon, as it started.
struct IconGuard {
    ~IconGuard() { SetApplicationIcon({}); }
};

class TPlainForm : public TForm {
public:
    explicit TPlainForm(TComponent* owner) : TForm(owner) { SetBounds(10, 10, 200, 100); }
    const char* ClassName() const noexcept override { return "TPlainForm"; }
};

TEST(ApplicationIcon, EveryWindowAndDialogShowsItAtEachSize) {
    IconGuard guard;
    ComponentPtr<TPlainForm> form(::Create<TPlainForm>(nullptr));
    form->HandleNeeded(); // a window made before the icon is set gets it too
    ASSERT_TRUE(QApplication::windowIcon().isNull());

    SetApplicationIcon(kProgramIcon);

    const std::vector<int> expected = {16, 32, 48, 64, 128};
    EXPECT_EQ(Sizes(QApplication::windowIcon()), expected);
    // At 32 x 32 the desktop gets the program's own sixteen-colour picture, pixel for pixel.
    EXPECT_EQ(QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
              Decoded(EmbeddedIcon()));
    EXPECT_EQ(QApplication::windowIcon().pixmap(128, 128).toImage().convertToFormat(QImage::Format_ARGB32),
              Decoded(EmbeddedIcon128()));

    QWidget* window = WindowWidget(form->Handle());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Sizes(window->windowIcon()), expected);

    // A real dialog of the platform: the message box the about box and warnings use.
    std::vector<int> dialogSizes;
    bool seen = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        timer.stop();
        seen = true;
        dialogSizes = Sizes(box->windowIcon());
        box->accept();
    });
    timer.start();
    MessageDlg("Look at the log", mtWarning, mbOK, 0);
    ASSERT_TRUE(seen);
    EXPECT_EQ(dialogSizes, expected);
}

TEST(ApplicationIcon, APictureThatCannotBeDecodedIsRefusedAndChangesNothing) {
    IconGuard guard;
    SetApplicationIcon(kProgramIcon);
    const unsigned char garbage[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
    try {
        SetApplicationIcon({EmbeddedIcon16(), std::span<const unsigned char>(garbage)});
        FAIL() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Application icon: picture 2 of 2 cannot be decoded");
    }
    EXPECT_EQ(Sizes(QApplication::windowIcon()), (std::vector<int>{16, 32, 48, 64, 128}));
}

} // namespace
