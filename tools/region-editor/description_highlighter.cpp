/*
 * Each block of text becomes a string of bytes that the language's own scanner reads, and the
 * spans it reports are coloured. Expression pieces go through a second reader, whose token kinds
 * select a format in formatOf. The formats are members that setDarkBase fills; the constructor
 * calls it at once, so they hold colours before highlighting starts.
 */
#include "description_highlighter.h"

#include <QColor>

#include <string>

#include "region_expression.h"
#include "region_line_scan.h"

DescriptionHighlighter::DescriptionHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    setDarkBase(false);
}

void DescriptionHighlighter::setDarkBase(bool dark) {
    command_.setForeground(dark ? QColor(0x7a, 0xb8, 0xff) : QColor(0x00, 0x40, 0xc0));
    command_.setFontWeight(QFont::Bold);
    number_.setForeground(dark ? QColor(0xff, 0xb8, 0x6c) : QColor(0xa0, 0x40, 0x00));
    variable_.setForeground(dark ? QColor(0x6c, 0xe0, 0x9c) : QColor(0x00, 0x80, 0x30));
    variable_.setFontWeight(QFont::Bold);
    operator_.setForeground(dark ? QColor(0xd0, 0x9c, 0xff) : QColor(0x80, 0x00, 0x80));
    name_.setForeground(dark ? QColor(0xe0, 0xe0, 0x80) : QColor(0x60, 0x60, 0x00));
    name_.setFontItalic(true);
    unknown_.setForeground(dark ? QColor(0xff, 0x70, 0x70) : QColor(0xc0, 0x00, 0x00));
    unknown_.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    // Text already coloured keeps its old formats until highlightBlock runs on it again, so a
    // change of theme has to end with this.
    rehighlight();
}

void DescriptionHighlighter::highlightBlock(const QString& text) {
    // The language reads bytes and only ASCII ones mean anything to it; one byte for each
    // UTF-16 unit keeps the scan's positions those of the block.
    std::string line(static_cast<size_t>(text.size()), '\x80');
    // Units of 0x80 and above keep the filler byte, so a letter such as é takes one position here,
    // not the two it has in UTF-8.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i).unicode() < 0x80)
            line[static_cast<size_t>(i)] = static_cast<char>(text.at(i).unicode());

    const RegionLineScan scan = ScanRegionLine(line);
    if (scan.Command == RegionCommand::rcNone) return;
    if (scan.Command == RegionCommand::rcUnknown) {
        setFormat(0, 1, unknown_);
        return;
    }
    setFormat(0, 1, command_);
    if (scan.HorizontalAlignment) setFormat(1, 2, command_);
    for (const RegionSpan& piece : scan.Pieces) {
        // What the language reads of the piece; the rest of it stays plain.
        const RegionExpressionReading reading = RegionExpression::Read(piece.Of(line));
        // Token starts count from the piece, not from the line: a token at 2 in a piece that
        // starts at 3 is coloured from column 5.
        for (const RegionToken& token : reading.Tokens)
            setFormat(static_cast<int>(piece.Start + token.Start), static_cast<int>(token.Length),
                      formatOf(token.Kind));
    }
    if (scan.Name.Length > 0)
        setFormat(static_cast<int>(scan.Name.Start), static_cast<int>(scan.Name.Length), name_);
}

const QTextCharFormat& DescriptionHighlighter::formatOf(RegionTokenKind kind) const {
    switch (kind) {
    case RegionTokenKind::rtNumber: return number_;
    case RegionTokenKind::rtVariable: return variable_;
    case RegionTokenKind::rtOperator:
    case RegionTokenKind::rtParenthesis: break;
    }
    return operator_;
}
