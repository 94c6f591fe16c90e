#pragma once
// Loads figures by name from one folder (content/animations) and shares each one: every cook
// on every floor shows the same loaded data. A file that cannot be read or is refused is
// reported once and gives no figure.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Skeleton.h"

namespace engine {

class SkeletonLibrary {
public:
    explicit SkeletonLibrary(std::filesystem::path folder);

    // "<folder>/<name>.json", loaded on first use. Null, with one log line on the first ask,
    // when the file is missing or refused, or the name would leave the folder.
    std::shared_ptr<const Skeleton> Get(std::string_view name);

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::shared_ptr<const Skeleton> Load(std::string_view name) const;

    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<const Skeleton>, std::less<>> loaded_;
};

}  // namespace engine
