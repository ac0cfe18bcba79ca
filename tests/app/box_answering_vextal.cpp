// The real program's whole run (RunVextal) with one addition: every message box is
// answered as soon as it is open — its caption and text printed on stdout as
// "<caption>|<text>", then its default button pressed, as a user pressing Return would.
// So a script can start the program where start-up fails, offscreen or under valgrind,
// and read how it ends.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "vextal_program.h"

namespace {

// Runs as the Qt application is made (before any box can open).
void AnswerBoxes() {
    auto* timer = new QTimer(QCoreApplication::instance()); // the application owns it
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        std::printf("%s|%s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
        std::fflush(stdout);
        if (QPushButton* button = box->defaultButton())
            button->click();
        else
            box->close();
    });
    timer->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(AnswerBoxes)

int main(int argc, char** argv) { return RunVextal(argc, argv); }
