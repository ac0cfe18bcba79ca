/*
 * Counts live region handles before and after each test, so a test that leaks one fails, and makes
 * the scratch folder only when a test first asks for it.
 */
#include "model_test_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "gdi/owned_region.h"

void ModelTest::SetUp() { FStartRegions = LiveRegionCount(); }

void ModelTest::TearDown() {
    EXPECT_EQ(LiveRegionCount(), FStartRegions) << "region handles leaked";
    if (!FFolder.empty()) std::filesystem::remove_all(FFolder);
}

const std::filesystem::path& ModelTest::Folder() {
    if (FFolder.empty()) {
        // mkdtemp writes the generated name over the X's in place, so the pattern must be a
        // writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "region-editor-test-XXXXXX").string();
        FFolder = mkdtemp(pattern.data());
    }
    return FFolder;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}
