/*
 * Getters and setters open the same INI file through settings() on each call, so the class holds
 * no state of its own. Paths are made absolute before they are stored or removed, which lets
 * entries be compared as plain strings.
 */
#include "editor_settings.h"

#include <QFileInfo>
#include <QSettings>

namespace {
QSettings settings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vextal"),
                     QStringLiteral("vextal-region-editor"));
}
} // namespace

QStringList EditorSettings::recentFiles() const {
    return settings().value(QStringLiteral("recentFiles")).toStringList();
}

void EditorSettings::addRecentFile(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = recentFiles();
    // Removing before prepending moves a known file to the front instead of listing it twice:
    // opening b with a, b, c stored gives b, a, c.
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kMaxRecent) files.removeLast();
    settings().setValue(QStringLiteral("recentFiles"), files);
    setLastFolderFromFile(absolute);
}

void EditorSettings::removeRecentFile(const QString& path) {
    QStringList files = recentFiles();
    files.removeAll(QFileInfo(path).absoluteFilePath());
    settings().setValue(QStringLiteral("recentFiles"), files);
}

QString EditorSettings::lastFolder() const {
    QString folder = settings().value(QStringLiteral("lastFolder")).toString();
    // The stored folder may have been deleted or unmounted since it was written, so it is checked
    // before a dialog is sent there.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return QDir::currentPath();
}

void EditorSettings::setLastFolderFromFile(const QString& path) {
    settings().setValue(QStringLiteral("lastFolder"), QFileInfo(path).absolutePath());
}

bool EditorSettings::snapping() const { return settings().value(QStringLiteral("snapping"), true).toBool(); }

void EditorSettings::setSnapping(bool on) { settings().setValue(QStringLiteral("snapping"), on); }

int EditorSettings::gridPitch() const {
    // The file can be edited by hand, so the value is bounded on reading: 5000 becomes 1024, -3
    // becomes 0, and text that is no number reads as 0.
    return qBound(0, settings().value(QStringLiteral("gridPitch"), 0).toInt(), 1024);
}

void EditorSettings::setGridPitch(int pitch) { settings().setValue(QStringLiteral("gridPitch"), pitch); }

QByteArray EditorSettings::windowState() const {
    return settings().value(QStringLiteral("windowState")).toByteArray();
}
QByteArray EditorSettings::windowGeometry() const {
    return settings().value(QStringLiteral("windowGeometry")).toByteArray();
}

void EditorSettings::setWindowState(const QByteArray& geometry, const QByteArray& state) {
    QSettings s = settings();
    s.setValue(QStringLiteral("windowGeometry"), geometry);
    s.setValue(QStringLiteral("windowState"), state);
}
