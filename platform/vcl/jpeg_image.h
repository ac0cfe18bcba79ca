#pragma once
// JPEG pictures decoded with libjpeg into plain RGB pixels (no Qt: the image control
// turns them into a picture of its own).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "exception.h"

// The data is not a JPEG libjpeg can decode; the message is libjpeg's own text.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EInvalidGraphic"; }
};

// A decoded picture: width x height pixels, 3 bytes (R, G, B) each, rows top to bottom
// without padding. Grey-scale and CMYK sources are converted to RGB by libjpeg.
struct JpegImage {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgb;
};

// Decodes a whole JPEG stream. Throws EInvalidGraphic for empty, truncated or corrupt
// data (a truncated stream is an error, not a picture padded with grey).
JpegImage DecodeJpeg(std::span<const unsigned char> data);
