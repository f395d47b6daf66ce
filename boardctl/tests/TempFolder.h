// A fresh folder per test, removed after it, and what it holds.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// Gives each test its own empty folder in m_dir, made before the test body runs and deleted with
// its contents afterwards, so tests cannot see each other's files.
class TempFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "boardctlXXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so pattern holds the real name only
        // after this call, and m_dir must be set from it afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // The names in the folder, sorted.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string path(const std::string &name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
};
