/*
 * Shows a Markdown file in a top-level browser window, and finds the reference to show by testing
 * candidate paths in order, the first existing one winning.
 */
#include "help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

HelpWindow::HelpWindow(const QString& path, QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("help"));
    // Without this flag, a browser given a parent would be embedded inside it.
    setWindowFlag(Qt::Window);
    setWindowTitle(tr("Region Language"));
    setOpenExternalLinks(true);
    resize(760, 820);
    // The explicit resource type selects Markdown rendering whatever the suffix.
    setSource(QUrl::fromLocalFile(path), QTextDocument::MarkdownResource);
}

QString HelpWindow::referencePath() {
    const QStringList candidates = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/vextal/region-language.md"),
        QStringLiteral(VEXTAL_SOURCE_DIR "/docs/region-language.md"),
    };
    for (const QString& c : candidates)
        if (QFileInfo::exists(c)) return QDir::cleanPath(c);
    return QString();
}
