#pragma once
// Text handed to Qt to be shown exactly as given. What the program shows comes from
// files, names, servers and messages, so nothing of it may be read as markup: labels and
// boxes are set to Qt::PlainText where they are made; window titles and tool tips have
// no such setting, and go through these.
#include <QString>

#include <string>

// A window title that shows text literally: Qt drops a "[*]" (its "modified" mark's
// place) from titles; a doubled one shows as itself.
QString PlainWindowTitle(const std::string& text);
// A tool tip that shows text literally: Qt renders a tip that looks like markup as rich
// text; such a tip is handed over escaped, with its spaces and line breaks kept.
QString PlainToolTip(const std::string& text);
