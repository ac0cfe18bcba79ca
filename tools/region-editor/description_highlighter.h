#pragma once
// Colours a region description as the user types: the command letter of each line,
// numbers, the variables and the operators, as the language itself reads the line;
// anything the language would not read stays plain.
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include "region_expression.h"

class DescriptionHighlighter : public QSyntaxHighlighter {
public:
    explicit DescriptionHighlighter(QTextDocument* document);

    // Colours chosen for the palette's base colour (light or dark), so that each kind
    // stays readable in either theme.
    void setDarkBase(bool dark);

protected:
    void highlightBlock(const QString& text) override;

private:
    const QTextCharFormat& formatOf(RegionTokenKind kind) const;

    QTextCharFormat command_, number_, variable_, operator_, name_, unknown_;
};
