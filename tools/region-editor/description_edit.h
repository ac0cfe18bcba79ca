#pragma once
// The text pane: the description as plain text, with line numbers, the block depth of
// each line drawn as indent guides in the gutter (display only: the text keeps no
// indentation), and the translation error drawn beside its line.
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
    int errorLine() const { return errorLine_; }

    // Lines (0-based) covered by the selection, or the cursor's line.
    int firstSelectedLine() const;
    int lastSelectedLine() const;
    // Moves the cursor to the start of line (0-based) and shows it.
    void selectLine(int line);
    // Replaces the text of line (0-based) as one undoable edit.
    void replaceLine(int line, const QString& text);
    // Inserts text as a new line after the cursor's line (before it when that line is
    // empty, replacing it) and selects it; one undoable edit. Returns its index.
    int insertLine(const QString& text);
    // Puts "{" before and "}" after lines [first, last] as one undoable edit.
    void wrapLines(int first, int last);

    int gutterWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class DescriptionGutter;
    void paintGutter(QPaintEvent* event);
    void updateGutterWidth();
    void applyPalette();

    QWidget* gutter_;
    DescriptionHighlighter* highlighter_;
    QVector<int> depths_;
    int errorLine_ = 0;
    QString errorMessage_;
};
