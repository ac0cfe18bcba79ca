// The description's colours follow what the language reads of each line.
#include "description_highlighter.h"

#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each line as one letter a character: the same letter for the same format, letters
// given in order of first use over the whole document, '.' for a plain character.
std::vector<std::string> FormatsOf(const QStringList& lines) {
    QTextDocument document;
    DescriptionHighlighter highlighter(&document);
    document.setPlainText(lines.join('\n'));
    highlighter.rehighlight();
    std::vector<QTextCharFormat> seen;
    std::vector<std::string> result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        std::string shown(static_cast<size_t>(block.length() - 1), '.');
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            size_t index = 0;
            while (index < seen.size() && seen[index] != range.format) ++index;
            if (index == seen.size()) seen.push_back(range.format);
            for (int i = range.start; i < range.start + range.length; ++i)
                shown[static_cast<size_t>(i)] = static_cast<char>('a' + index);
        }
        result.push_back(shown);
    }
    return result;
}

TEST(DescriptionHighlighterTest, ColoursWhatTheLanguageReadsAndNothingElse) {
    struct Case {
        QString line;
        std::string formats; // a command, b number, c variable, d operator, e name, f unknown
    };
    const std::vector<Case> cases = {
        // Reading stops at the blank and at ')'.
        {"R10,W-2 x,0X1F,H)", "abb.cdb...bbbb.c."},
        // The rest of an operation line is not read.
        {"OR", "a."},
        // The alignment letters, x and y, then the name as written.
        {"tcb1,(2),Logo 7", "aaab.dbd.eeeeee"},
        {"Q1", "f."},
        // Lower case; a piece that fails is coloured as far as it is read.
        {"u0,w*h,a,(5 x", "ab.cdc...db.."},
        // A wrong comma count still shows its pieces.
        {"R0,0,10", "ab.b.bb"},
        // A character beyond ASCII is no token.
        {QString::fromUtf8("R\u00e9,W,1,2"), "a..c.b.b"},
    };
    QStringList lines;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        lines.append(c.line);
        expected.push_back(c.formats);
    }
    EXPECT_EQ(FormatsOf(lines), expected);
}

} // namespace
