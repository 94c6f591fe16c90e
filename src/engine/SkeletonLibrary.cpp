/*
 * Hands out figures by name from a cache, reading a file the first time its name is asked for. Get
 * stores whatever Load returns, null included, so later changes to a file are not seen by the same
 * library.
 */
#include "engine/SkeletonLibrary.h"

#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/SkeletonLoader.h"

namespace engine {

SkeletonLibrary::SkeletonLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::shared_ptr<const Skeleton> SkeletonLibrary::Get(std::string_view name) {
    if (const auto found = loaded_.find(name); found != loaded_.end()) {
        return found->second;
    }
    // A refusal is remembered too, so a broken file is reported once, not every frame.
    auto skeleton = Load(name);
    loaded_.emplace(std::string(name), skeleton);
    return skeleton;
}

std::shared_ptr<const Skeleton> SkeletonLibrary::Load(std::string_view name) const {
    const auto file = Paths::Inside(folder_, fmt::format("{}.json", name));
    if (name.empty() || !file) {
        Log::Current().Error(fmt::format("no figure file for the name \"{}\"", name));
        return nullptr;
    }
    SkeletonLoader::LoadResult result = SkeletonLoader::LoadFile(*file);
    if (!result.value) {
        Log::Current().Error(fmt::format("figure not shown: {}", result.error));
        return nullptr;
    }
    // The map keeps a reference of its own, so a loaded figure lives at least as long as the
    // library, whoever else lets go of it.
    return std::make_shared<const Skeleton>(std::move(*result.value));
}

}  // namespace engine
