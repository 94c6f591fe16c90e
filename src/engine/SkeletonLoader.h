#pragma once
// Reads a figure from its JSON file (content/animations/<name>.json) and refuses a file that
// could not be posed: unknown or repeated names, a bone whose parent comes later, keys out of
// order, sizes that are not positive. A refusal is one message naming the file and the field.

#include <filesystem>
#include <string_view>

#include "engine/Result.h"
#include "engine/Skeleton.h"

namespace engine {

class SkeletonLoader {
public:
    using LoadResult = Result<Skeleton>;

    // The figure is named after the file's stem; the message starts with the path.
    static LoadResult LoadFile(const std::filesystem::path& path);
    // `name` names the figure and starts the message.
    static LoadResult LoadText(std::string_view text, std::string_view name);
};

}  // namespace engine
