#include "description_highlighter.h"

#include <QColor>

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
    rehighlight();
}

void DescriptionHighlighter::highlightBlock(const QString& text) {
    if (text.isEmpty()) return;
    const QChar command = text.at(0).toUpper();
    static const QString kCommands = QStringLiteral("REULWTAOXD{}");
    if (!kCommands.contains(command)) {
        setFormat(0, 1, unknown_);
        return;
    }
    setFormat(0, 1, command_);
    int i = 1;
    if (command == 'T') {
        // T h v x,y,name: two alignment letters, then the offset and the name.
        int letters = 0;
        while (i < text.size() && letters < 2) {
            if (text.at(i).isLetter()) {
                setFormat(i, 1, command_);
                ++letters;
            }
            ++i;
        }
    }
    int commas = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (command == 'T' && commas >= 2) {
            setFormat(i, static_cast<int>(text.size()) - i, name_);
            break;
        }
        if (c == ',') {
            ++commas;
        } else if (c.isDigit()) {
            int end = i;
            // Hex numbers: 0X followed by hex digits.
            if (c == '0' && end + 1 < text.size() && text.at(end + 1).toUpper() == 'X') {
                end += 2;
                while (end < text.size() && QStringLiteral("0123456789ABCDEFabcdef").contains(text.at(end)))
                    ++end;
            } else {
                while (end < text.size() && text.at(end).isDigit()) ++end;
            }
            setFormat(i, end - i, number_);
            i = end - 1;
        } else if (QStringLiteral("BCHRWXYbchrwxy").contains(c)) {
            setFormat(i, 1, variable_);
        } else if (QStringLiteral("+-*/()").contains(c)) {
            setFormat(i, 1, operator_);
        }
    }
}
