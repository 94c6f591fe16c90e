/*
 * Swaps the world's pictures for those of a chosen look. The constructor lists the SVG names in
 * the look's folder once; Resolve then redirects just the sprites on that list, and Dress applies
 * it to a whole node tree. WorldOf goes the other way, from a look's sprite back to the world's
 * name.
 */
#include "app/LookArt.h"

#include <optional>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Picture.h"

namespace app {

namespace {

// A look names one folder: no separators, nothing that climbs out of looks/.
bool PlainName(std::string_view look) {
    return !look.empty() && look != "." && look != ".." &&
           look.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

LookArt::LookArt(const std::filesystem::path& artDir, std::string look) : look_(std::move(look)) {
    if (look_.empty()) {
        return;
    }
    // A name that is not plain gives no folder and so ends in the same warning as a missing one,
    // with nothing replaced.
    const auto folder = PlainName(look_) ? engine::Paths::Inside(artDir / "looks", look_)
                                         : std::optional<std::filesystem::path>();
    std::error_code error;
    if (!folder || !std::filesystem::is_directory(*folder, error)) {
        engine::Log::Current().Warning("Art: the look \"" + look_ +
                                       "\" has no folder under art/looks; the world keeps its "
                                       "own art");
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
        // The stem is what Resolve looks up: "oven.svg" is kept as "oven". Subfolders are not
        // entered.
        if (entry.path().extension() == ".svg" && entry.is_regular_file(error)) {
            replaced_.insert(entry.path().stem().string());
        }
    }
}

std::string LookArt::Resolve(std::string_view sprite) const {
    if (!sprite.starts_with(kWorld)) {
        return std::string(sprite);
    }
    const std::string_view name = sprite.substr(kWorld.size());
    // A look may cover just part of the art; whatever it lacks keeps the world's sprite.
    if (!replaced_.contains(name)) {
        return std::string(sprite);
    }
    std::string resolved(kLooks);
    resolved += look_;
    resolved += '/';
    resolved += name;
    return resolved;
}

std::string LookArt::WorldOf(std::string_view sprite) {
    if (!sprite.starts_with(kLooks)) {
        return std::string(sprite);
    }
    const std::string_view inLook = sprite.substr(kLooks.size());
    const std::size_t slash = inLook.find('/');
    // After the prefix there must be a look and a name: "winter/oven" gives the world's "oven",
    // while "oven", "/oven" and "winter/" come back unchanged.
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == inLook.size()) {
        return std::string(sprite);
    }
    return std::string(kWorld) + std::string(inLook.substr(slash + 1));
}

void LookArt::Dress(engine::Node& root) const {
    if (replaced_.empty()) {
        return;
    }
    for (engine::Picture* picture : root.GetComponentsInChildren<engine::Picture>()) {
        std::string sprite = Resolve(picture->Sprite());
        // Pictures the look does not change are left untouched; the others take the new sprite
        // with the natural size they had.
        if (sprite != picture->Sprite()) {
            picture->SetSprite(std::move(sprite), picture->NaturalSize());
        }
    }
}

}  // namespace app
