#pragma once
// A fresh folder of its own for one test, under the test framework's temporary directory,
// removed with everything in it when the test ends.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "kt") {
        std::string pattern =
            (std::filesystem::path(testing::TempDir()) / (std::string(prefix) + "-XXXXXX"))
                .string();
        if (const char* made = mkdtemp(pattern.data())) {
            path_ = made;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

private:
    std::filesystem::path path_;
};
