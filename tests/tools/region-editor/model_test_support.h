#pragma once
// What the region editor model tests share: a fixture that proves no region leaks, CR LF
// joining, readable rectangles and a scratch folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "gdi/gdi.h"

void PrintTo(const RECT& r, std::ostream* os);

// Every test ends with as many live regions as it started with, and has its own folder.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // An empty folder of this test's own, removed after it.
    const std::filesystem::path& Folder();

private:
    int FStartRegions = 0;
    std::filesystem::path FFolder;
};

// The lines joined by CR LF.
std::string Lines(std::initializer_list<std::string> lines);
// The rectangles of region, which is deleted.
std::vector<RECT> RectsOf(HRGN region);
// The whole contents of a file.
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
