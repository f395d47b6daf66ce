// A fresh folder per test, removed after it, and what it holds: for the tests of every
// program that writes files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

class TempFolderTest : public testing::Test {
protected:
    // A name nobody has taken yet, made here (mkdtemp is POSIX only): create_directory
    // makes the folder only when it does not exist.
    void SetUp() override
    {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path dir =
                std::filesystem::path(testing::TempDir()) / ("boardhost" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(dir, error)) {
                m_dir = dir;
                return;
            }
        }
        FAIL() << "no fresh folder in " << testing::TempDir();
    }
    void TearDown() override
    {
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }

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
