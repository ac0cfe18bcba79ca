#pragma once
// What the region editor model tests share: a fixture that proves no region leaks and
// gives a scratch folder per test, and file helpers (the region helpers come with it).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "region_test_support.h"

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

// The whole contents of a file.
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
