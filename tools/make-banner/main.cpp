// make-banner: writes the program's title banner (JPEG) and its icon (PNG).
//   make-banner --banner <out.jpg> --icon <out.png> [--max-bytes N]
// The banner is encoded at the highest quality whose file stays within N bytes
// (default 6656), which keeps the picture stored with the form small.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "banner_art.h"
#include "icon_art.h"
#include "jpeg_writer.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts need a GUI application

    std::string bannerPath, iconPath;
    size_t maxBytes = 6656;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--banner")
            bannerPath = argv[i + 1];
        else if (option == "--icon")
            iconPath = argv[i + 1];
        else if (option == "--max-bytes")
            maxBytes = std::strtoul(argv[i + 1], nullptr, 10);
        else {
            std::fprintf(stderr, "make-banner: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (bannerPath.empty() && iconPath.empty()) {
        std::fprintf(stderr, "usage: make-banner --banner out.jpg --icon out.png [--max-bytes N]\n");
        return 2;
    }

    if (!bannerPath.empty()) {
        QImage banner = DrawBanner();
        int quality = QualityForSize(banner, maxBytes);
        std::vector<unsigned char> jpeg = EncodeJpeg(banner, quality);
        std::ofstream out(bannerPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "make-banner: cannot write %s\n", bannerPath.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes, quality %d\n", bannerPath.c_str(), jpeg.size(), quality);
    }
    if (!iconPath.empty()) {
        if (!DrawIcon().save(QString::fromStdString(iconPath), "PNG")) {
            std::fprintf(stderr, "make-banner: cannot write %s\n", iconPath.c_str());
            return 1;
        }
        std::printf("%s written\n", iconPath.c_str());
    }
    return 0;
}
