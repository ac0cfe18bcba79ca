#pragma once
// The text pane: the description as plain text, with line numbers, the block depth of
// each line drawn as indent guides in the gutter (display only: the text keeps no
// indentation), and the translation error drawn beside its line.
#include <QMap>
#include <QPlainTextEdit>
#include <QVector>

class DescriptionHighlighter;

class DescriptionEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DescriptionEdit(QWidget* parent = nullptr);

    // Block depth per line (0 outside blocks); shorter vectors mean depth 0.
    void setDepths(const QVector<int>& depths);
    // The failing line (1-based) and its message; line 0 clears the marker.
    void setError(int line, const QString& message);
    // Messages that are no errors ("External region NOSUCH not found"), shown beside their
    // lines (1-based) in a milder colour; an error on the same line takes its place.
    void setNotes(const QMap<int, QString>& notes);
    const QMap<int, QString>& notes() const { return notes_; }
    int errorLine() const { return errorLine_; }

    // Lines (0-based) covered by the selection, or the cursor's line.
    int firstSelectedLine() const;
    int lastSelectedLine() const;
    // Moves the cursor to the start of line (0-based) and shows it.
    void selectLine(int line);
    int gutterWidth() const;

    // The lines as the text pane holds them.
    QStringList lines() const;
    // Makes the text equal lines by replacing only the run of lines that differs (the
    // cursor stays where it was when that run is elsewhere); returns the first changed
    // line, or -1 when nothing changed. Not an edit of the user: emits userEdited never.
    int setLines(const QStringList& lines);

signals:
    // The user changed the text (typing, paste, cut, drop).
    void userEdited();
    // The undo and redo keys and menu items of the text pane: the editor keeps one
    // history for typing and mouse work, so the pane has none of its own.
    void undoRequested();
    void redoRequested();
    // A paste or drop refused, and why (the text would pass the largest description).
    void insertRefused(const QString& why);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    // The failing line's tool tip: its whole message.
    bool viewportEvent(QEvent* event) override;

private:
    friend class DescriptionGutter;
    // A light band across the line the cursor is on.
    void markCurrentLine();
    void paintGutter(QPaintEvent* event);
    // A message after the text of line (1-based), on a band across the line.
    void paintBesideLine(int line, const QString& message, const QColor& band, const QColor& ink);
    void updateGutterWidth();
    void applyPalette();

    QWidget* gutter_;
    DescriptionHighlighter* highlighter_;
    QVector<int> depths_;
    int errorLine_ = 0;
    QMap<int, QString> notes_;
    QString errorMessage_;
    bool settingLines_ = false;
};
