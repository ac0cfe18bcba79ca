#pragma once
// What the editor remembers between runs, in its own settings file under the user's
// XDG config folder (vextal/vextal-region-editor.ini): the recent files, and the one
// folder the file dialogs open in — the folder of the file last opened, saved or
// exported, so that the next dialog starts where the user last worked. Qt's own memory
// of visited folders is never used: every dialog is given this folder.
#include <QDir>
#include <QString>
#include <QStringList>

class EditorSettings {
public:
    static constexpr int kMaxRecent = 8;

    QStringList recentFiles() const;
    // Puts path first (absolute), drops duplicates and the oldest beyond kMaxRecent, and
    // makes its folder the last folder.
    void addRecentFile(const QString& path);
    void removeRecentFile(const QString& path);

    // The last folder used; the working directory before any was.
    QString lastFolder() const;
    void setLastFolderFromFile(const QString& path);

    // Snapping while drawing and dragging (on unless turned off), and the grid's pitch in
    // window pixels (0: no grid to snap to).
    bool snapping() const;
    void setSnapping(bool on);
    int gridPitch() const;
    void setGridPitch(int pitch);

    QByteArray windowState() const;
    void setWindowState(const QByteArray& geometry, const QByteArray& state);
    QByteArray windowGeometry() const;
};
