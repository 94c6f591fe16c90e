#pragma once
// Reads a figure from its JSON file (content/animations/<name>.json) and refuses a file that
// could not be posed: unknown or repeated names, a bone whose parent comes later, keys out of
// order, sizes that are not positive. A refusal is one message naming the file and the field.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Skeleton.h"

namespace engine {

class SkeletonLoader {
public:
    struct LoadResult {
        std::optional<Skeleton> skeleton;  // set exactly when the file is sound
        std::string error;                 // the first fault found, empty on success
    };

    // The figure is named after the file's stem; the message starts with the path.
    static LoadResult LoadFile(const std::filesystem::path& path);
    // `name` names the figure and starts the message.
    static LoadResult LoadText(std::string_view text, std::string_view name);
};

}  // namespace engine
