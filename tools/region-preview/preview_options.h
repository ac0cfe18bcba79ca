#pragma once
// The command line of region-preview, read into plain values.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "vcl/border_style.h"

// A command line that cannot be followed; main prints it with the usage text.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PreviewExternal {
    std::string Name;        // upper-cased
    std::string Description; // lines joined by CR LF
    int32_t Width = -1;      // -1: not given
    int32_t Height = -1;
};

struct PreviewOptions {
    int32_t WindowWidth = 360;
    int32_t WindowHeight = 119;
    // Client area in window coordinates: as given, else the one the border style leaves
    // when a border style is given, else inside a one-pixel border.
    int32_t ClientLeft = 1, ClientTop = 1, ClientWidth = 358, ClientHeight = 117;
    TFormBorderStyle BorderStyle = bsSingle;
    int32_t CaptionHeight = 0; // filled from the system metrics unless given
    int32_t SmallCaptionHeight = 0;
    std::vector<PreviewExternal> Externals; // in command-line order
    bool PrintRects = false;
    std::string PngFile;
    int32_t Scale = 1;   // picture pixels per window pixel
    bool Guides = false; // outline the client area and the caption bar in the picture
    std::string Description;
    bool Help = false;
};

extern const char* const kPreviewUsage;

// Throws UsageError for anything it cannot read, and EFOpenError for an @FILE that
// cannot be read.
PreviewOptions ParsePreviewOptions(const std::vector<std::string>& args);

// DESCRIPTION as given: "@FILE" reads the file (LF or CR LF line ends become CR LF);
// otherwise a literal backslash-n separates lines.
std::string ReadDescriptionArgument(const std::string& argument);
