#pragma once
// The simulated-window file beside a description file (FILE.window): the window the
// description was designed for, so that a file opens as it was designed. In the form-file
// syntax of stored forms, like the named-regions file:
//
//   object Window: TSimulatedWindow
//     Width = 360
//     Height = 119
//     BorderStyle = bsSingle
//     CaptionHeight = 19
//     SmallCaptionHeight = 15
//   end
//
// A file of its own, not a part of FILE.names: a description without named regions has a
// window too, and the names file stays as readers of it know it.
#include <filesystem>
#include <string>
#include <string_view>

#include "simulated_window.h"

std::string writeSimulatedWindow(const SimulatedWindow& window);
// Throws EFormFileError ("... in line N") for text that is not such a file: another class,
// an unknown property, a value of the wrong kind, an unknown border style, a size outside
// 1..32767 or a caption height outside 0..32767. A property left out keeps its default.
SimulatedWindow readSimulatedWindow(std::string_view text);

// FILE + ".window".
std::filesystem::path simulatedWindowPath(const std::filesystem::path& descriptionFile);
