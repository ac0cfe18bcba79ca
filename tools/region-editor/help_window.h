#pragma once
// The language reference (docs/region-language.md) in a window of its own, rendered from
// its Markdown with its pictures; links to other files open in the system's browser.
#include <QString>
#include <QTextBrowser>

class HelpWindow : public QTextBrowser {
public:
    HelpWindow(const QString& path, QWidget* parent);

    // The installed reference beside the tool (../share/doc/vextal/), else the one in the
    // source tree the tool was built from; empty when neither exists.
    static QString referencePath();
};
