// A Qt program that draws text (the fonts come through fontconfig) and then leaks one
// block of its own on purpose. With lsan.supp in force the sanitizer build must still
// report that leak: the suppressions may hide only what lies inside the libraries.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <string>

namespace {

[[gnu::noinline]] void LeakOnPurpose() {
    auto* lost = new std::string(64, 'x');
    std::printf("leaked %zu bytes\n", lost->size());
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QImage image(64, 16, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.drawText(0, 12, "text");
    painter.end();
    LeakOnPurpose();
    return 0;
}
