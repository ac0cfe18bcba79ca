#pragma once
// A description's lines as a text pane shows them, and back. A pane holds Unicode text, so
// bytes that are not UTF-8 show as U+FFFD and would come back as such; an edit in the
// pane must still leave every line the user did not touch byte for byte as it was.
#include <string>
#include <vector>

// The line as the pane shows it, in UTF-8 (each byte sequence that is not UTF-8 is U+FFFD).
std::string shownLine(const std::string& bytes);

// The document's lines after the pane that showed lines now shows shown: a line the pane
// still shows as it was (the same text at the same place, counted from the start or from
// the end of the edited span) keeps its bytes; the others are the pane's text.
std::vector<std::string> linesAfterPaneEdit(const std::vector<std::string>& lines,
                                            const std::vector<std::string>& shown);
