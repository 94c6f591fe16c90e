/*
 * Finds bones, slots, skins and clips by name, all through one linear search that yields an index
 * or -1; for skins and clips the index becomes a pointer or null.
 */
#include "engine/Skeleton.h"

#include <algorithm>

namespace engine {

namespace {

template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [name](const T& item) { return item.name == name; });
    // The first match wins when names repeat.
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace

int Skeleton::FindBone(std::string_view name) const {
    return IndexByName(bones, name);
}

int Skeleton::FindSlot(std::string_view name) const {
    return IndexByName(slots, name);
}

const Skin* Skeleton::FindSkin(std::string_view name) const {
    const int index = IndexByName(skins, name);
    // Points into skins, so it holds only while that vector stays unchanged.
    return index < 0 ? nullptr : &skins[static_cast<std::size_t>(index)];
}

const AnimationClip* Skeleton::FindClip(std::string_view name) const {
    const int index = IndexByName(clips, name);
    return index < 0 ? nullptr : &clips[static_cast<std::size_t>(index)];
}

}  // namespace engine
