// The banner and icon built into the program, read back the way the program reads them.
#include <QImage>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <jpeglib.h>
#include <span>
#include <string>
#include <vector>

#include "embedded_resources.h"
#include "vextal_version.h"

namespace {

// Binary mode keeps line-end bytes as they are. A file that cannot be opened gives an empty vector
// instead of an error.
std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The header fields of a JPEG and whether all its scanlines decode.
struct JpegFacts {
    // The defaults are values the banner test rejects, so a field that was never filled in cannot
    // pass for a good one.
    bool decoded = false;
    int width = 0, height = 0, components = 0;
    bool progressive = true;
    bool jfif = false;
    int jfifMajor = 0, jfifMinor = 0, densityUnit = 0, xDensity = 0, yDensity = 0;
    int dataPrecision = 0;
};

// The library only knows the address of mgr. It must stay the first member, because the error
// handler casts that address back to the whole struct to reach jump.
struct ErrorExit {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

JpegFacts Inspect(std::span<const unsigned char> data) {
    JpegFacts facts;
    jpeg_decompress_struct cinfo{};
    ErrorExit err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    // The library's own handler ends the process, and a replacement must not return to the
    // decoder. The jump goes back to the setjmp in Inspect.
    err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<ErrorExit*>(c->err)->jump, 1); };
    // Count warnings (a truncated stream is one) without printing them.
    err.mgr.emit_message = [](j_common_ptr c, int level) {
        // Negative levels are warnings; trace messages have levels from 0 up and are dropped.
        if (level < 0) ++c->err->num_warnings;
    };
    jpeg_create_decompress(&cinfo);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return facts;
    }
    // The decoder reads straight from this memory without copying it, so the data has to stay
    // valid until decoding is over.
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    facts.width = static_cast<int>(cinfo.image_width);
    facts.height = static_cast<int>(cinfo.image_height);
    facts.components = cinfo.num_components;
    facts.progressive = cinfo.progressive_mode;
    facts.jfif = cinfo.saw_JFIF_marker;
    facts.jfifMajor = cinfo.JFIF_major_version;
    facts.jfifMinor = cinfo.JFIF_minor_version;
    facts.densityUnit = cinfo.density_unit;
    facts.xDensity = cinfo.X_density;
    facts.yDensity = cinfo.Y_density;
    facts.dataPrecision = cinfo.data_precision;
    jpeg_start_decompress(&cinfo);
    // The output size is known only after jpeg_start_decompress, so the row cannot be allocated
    // earlier.
    std::vector<unsigned char> row(cinfo.output_width * static_cast<unsigned>(cinfo.output_components));
    // Each line read advances output_scanline. All lines land in the same row, since only whether
    // they decode matters.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
    // A shortened stream still decodes to the end, with filler for the missing part, and leaves
    // only a warning behind. That is why a finished decode alone does not count as success.
    facts.decoded = err.mgr.num_warnings == 0;
    jpeg_destroy_decompress(&cinfo);
    return facts;
}

TEST(EmbeddedBanner, IsTheBaselineJfifPictureTheFormShows) {
    std::span<const unsigned char> banner = EmbeddedBanner();
    EXPECT_GE(banner.size(), 5u * 1024);
    EXPECT_LE(banner.size(), 8u * 1024);
    JpegFacts facts = Inspect(banner);
    ASSERT_TRUE(facts.decoded);
    EXPECT_EQ(facts.width, 361);
    EXPECT_EQ(facts.height, 25);
    EXPECT_EQ(facts.components, 3);
    EXPECT_EQ(facts.dataPrecision, 8);
    EXPECT_FALSE(facts.progressive);
    EXPECT_TRUE(facts.jfif);
    EXPECT_EQ(facts.jfifMajor, 1);
    EXPECT_EQ(facts.jfifMinor, 1);
    EXPECT_EQ(facts.densityUnit, 1) << "dots per inch";
    EXPECT_EQ(facts.xDensity, 150);
    EXPECT_EQ(facts.yDensity, 150);
}

TEST(EmbeddedBanner, AreTheExactBytesOfTheFile) {
    std::vector<unsigned char> file = FileBytes(VEXTAL_RESOURCES_DIR "/banner.jpg");
    std::span<const unsigned char> embedded = EmbeddedBanner();
    // An empty file here means a wrong path, which is reported before the comparison.
    ASSERT_FALSE(file.empty());
    // With both end iterators given, a difference in length counts as a mismatch too.
    EXPECT_TRUE(std::equal(file.begin(), file.end(), embedded.begin(), embedded.end()));
}

TEST(EmbeddedBanner, ATruncatedCopyIsNotTakenForAPicture) {
    // Guards the inspection above: it must notice a damaged stream.
    std::span<const unsigned char> banner = EmbeddedBanner();
    EXPECT_FALSE(Inspect(banner.first(banner.size() / 2)).decoded);
}

TEST(EmbeddedIcon, IsA32By32PictureIn16Colours) {
    std::span<const unsigned char> icon = EmbeddedIcon();
    std::vector<unsigned char> file = FileBytes(VEXTAL_RESOURCES_DIR "/vextal.png");
    EXPECT_TRUE(std::equal(file.begin(), file.end(), icon.begin(), icon.end()));
    QImage image = QImage::fromData(icon.data(), static_cast<int>(icon.size()), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(32, 32));
    // Qt has no format with 4 bits per pixel, so a palette picture of 16 colours arrives as
    // Indexed8 and only the size of its colour table shows the limit.
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_LE(image.colorCount(), 16);
}

TEST(VersionInfo, MatchesTheReleaseBeingBuilt) {
    EXPECT_EQ(std::string(kVersionInfo.FileVersionText), "0.1.1.3");
    // The last of the four numbers, which has to agree with the end of the text above.
    EXPECT_EQ(kVersionInfo.FileVersion[3], 3);
    EXPECT_TRUE(kVersionInfo.PreRelease);
    EXPECT_EQ(std::string(kVersionInfo.ProductVersion), "1.0.0.0");
    EXPECT_EQ(std::string(kVersionInfo.ProductName), "Vextal");
    EXPECT_EQ(std::string(kVersionInfo.FileDescription), "Vextal");
}

} // namespace
