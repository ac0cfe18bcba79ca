#pragma once
// TPicture: the picture of an image control, a JPEG as stored in the form file. The
// stored bytes are kept as they are (the form writer writes them back unchanged) beside
// the decoded pixels.
#include <span>
#include <vector>

#include "jpeg_image.h"

class TPicture {
public:
    // Replaces the picture with a JPEG stream; empty data clears it. Throws
    // EInvalidGraphic for data libjpeg cannot decode (the picture is then unchanged).
    void LoadFromJpeg(std::span<const unsigned char> data);
    void Clear();

    bool Empty() const { return FData.empty(); }
    int Width() const { return FImage.Width; }
    int Height() const { return FImage.Height; }
    const JpegImage& Image() const { return FImage; }
    const std::vector<unsigned char>& Data() const { return FData; }

private:
    std::vector<unsigned char> FData;
    JpegImage FImage;
};
