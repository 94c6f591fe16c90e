#pragma once
// Reads a whole small file (a string table, an asset, a machine id) as text. Nothing when the
// path is not a regular file or the read fails; the caller says what that means.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class FileText {
public:
    static std::optional<std::string> Read(const std::filesystem::path& file);
};

}  // namespace engine
