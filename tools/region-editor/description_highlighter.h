#pragma once
// Colours a region description as the user types: the command letter of each line,
// numbers, the variables and the operators; anything after a command that the language
// would not read stays plain.
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class DescriptionHighlighter : public QSyntaxHighlighter {
public:
    explicit DescriptionHighlighter(QTextDocument* document);

    // Colours chosen for the palette's base colour (light or dark), so that each kind
    // stays readable in either theme.
    void setDarkBase(bool dark);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat command_, number_, variable_, operator_, name_, unknown_;
};
