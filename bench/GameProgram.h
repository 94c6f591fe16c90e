#pragma once
// What the benchmarks that run the game program share: which binary to run (the build's own,
// or KT_GAME_BINARY to compare another build in the same run) and a data folder of the run's
// own, removed when it ends.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace bench {

inline std::string GameBinary() {
    const char* chosen = std::getenv("KT_GAME_BINARY");
    return chosen && *chosen ? chosen : KT_GAME_PATH;
}

class DataFolder {
public:
    explicit DataFolder(const char* prefix = "kt-bench") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace bench
