// vextal-region-editor [FILE]: composes region descriptions visually and shows them on a
// real window.
#include <QApplication>
#include <QIcon>

#include "editor_window.h"
#include "vcl/application.h"

int main(int argc, char** argv) {
    // The application object makes the Qt application on the display platform the
    // program itself would use, so that "Try it" forms behave as they do there.
    Application().Initialize(argc, argv);
    // The icon is compiled into the editor's static library.
    Q_INIT_RESOURCE(region_editor);
    QApplication::setApplicationName(QStringLiteral("vextal-region-editor"));
    QApplication::setOrganizationName(QStringLiteral("vextal"));
    QApplication::setApplicationDisplayName(QStringLiteral("Region Editor"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vextal-region-editor"),
                                                 QIcon(QStringLiteral(":/vextal-region-editor.svg"))));
    int status = 0;
    {
        EditorWindow window;
        const QStringList args = QApplication::arguments();
        if (args.size() > 1) window.openFile(args.at(1));
        window.show();
        status = QApplication::exec();
    }
    Application().Finalize();
    return status;
}
