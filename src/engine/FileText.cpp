/*
 * Loads a file by checking its type first, then copying the stream's bytes into one string.
 */
#include "engine/FileText.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

std::optional<std::string> FileText::Read(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload turns a failed lookup into false, not an exception.
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
