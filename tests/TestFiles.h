#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kvor::testing {

// A folder of its own for each test, removed with everything in it afterwards.
struct TempFolder {
    TempFolder() {
        const auto* unit = ::testing::UnitTest::GetInstance();
        Path = std::filesystem::temp_directory_path() /
               ("kvor-test-" + std::to_string(unit->random_seed()) + "-" +
                unit->current_test_info()->test_suite_name() + "-" +
                unit->current_test_info()->name());
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~TempFolder() { std::filesystem::remove_all(Path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (Path / name).string(); }

    // The names in the folder, hidden ones included, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path Path;
};

inline std::string ReadBack(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace kvor::testing
