#pragma once
// The named regions of a document: what the T command of its description finds by name,
// as the external regions on a form supply it at run time. Each is built either from a
// description of its own or from a picture, and may give an extent that alignment uses
// in place of its bounding box.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gdi/gdi.h"
#include "vcl/exception.h"

class SimulatedWindow;

// A named region could not be built: "Named region NAME: " and the reason (the language's
// message, or that its picture cannot be read). Not a translation error of the
// description that names it, so the language passes it on without a line number.
class ENamedRegionError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "ENamedRegionError"; }
};

struct NamedRegion {
    enum class Source { Description, Picture };

    // Every member has its default, so that a brace list may end early.
    std::string name{}; // as the user wrote it; found ignoring ASCII case
    Source source = Source::Description;
    // Source::Description: lines joined by CR LF, evaluated for the same window, seeing
    // only the named regions listed before this one (so that no chain of names loops).
    std::string description{};
    // Source::Picture: a PNG (or any image Qt reads). With an alpha channel the pixels
    // at least half opaque (alpha >= 128) are the region; without one the dark pixels
    // (grey level < 128: the black of a black-and-white mask). Relative paths are taken
    // from the folder of the document's file.
    std::string picturePath{};
    // The extent that alignment assumes; -1: not given, the bounding box is used.
    int32_t width = -1;
    int32_t height = -1;

    bool operator==(const NamedRegion&) const = default;
};

class NamedRegions {
public:
    std::vector<NamedRegion> items; // in order; earlier ones are visible to later ones

    // Index of the first region whose name equals name ignoring ASCII case; -1 if none.
    int indexOf(std::string_view name) const;

    // Builds items[index] for window; the caller owns the result (0: no region). Relative
    // picture paths are resolved against baseFolder. Throws ENamedRegionError for a
    // faulty description (the language's message, division by zero included) and for a
    // picture that cannot be read.
    // The messages of its evaluation ("External region NAME not found") are added to
    // messages when given.
    HRGN build(size_t index, const SimulatedWindow& window, const std::filesystem::path& baseFolder,
               std::vector<std::string>* messages = nullptr) const;

    bool operator==(const NamedRegions&) const = default;
};

// The region of a picture's region pixels (see NamedRegion::picturePath), at (0, 0); the
// caller owns it, 0 for a picture without such pixels. Throws EFOpenError ("Cannot read
// picture PATH") when the file cannot be read as an image.
HRGN pictureRegion(const std::filesystem::path& file);
