#pragma once
// Reads the balancing file into a Configuration and refuses a file the formulas cannot live with.
// A refused file comes back as one message naming the field and its value; nothing throws.
// Unknown fields are ignored: a misspelt field still shows up, as the real one is then missing.

#include <filesystem>
#include <string_view>

#include "economy/Configuration.h"
#include "engine/Result.h"

namespace economy {

class ConfigurationLoader {
public:
    using LoadResult = engine::Result<Configuration>;

    // Prefixes the message of a refused file with the path.
    static LoadResult LoadFile(const std::filesystem::path& path);
    static LoadResult LoadText(std::string_view text);
};

}  // namespace economy
