#pragma once
// The art of one restaurant's look. A look is a folder under art/looks/ whose drawings replace
// the world sprites of the same file name ("world/sky_top" drawn as "looks/harbour/sky_top"),
// so a restaurant can stand in another place; a sprite the look does not replace, and every
// sprite of no look at all, stays as it is.

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class Node;
}

namespace app {

class LookArt {
public:
    // No look: every sprite as it is.
    LookArt() = default;
    // Reads which world sprites the folder `look` of `artDir`/looks replaces. An empty look is
    // none; a name that is no plain folder name, or a folder that is missing, replaces nothing
    // and says so in one log line.
    LookArt(const std::filesystem::path& artDir, std::string look);

    const std::string& Look() const { return look_; }
    // The sprite to draw for `sprite` in this look.
    std::string Resolve(std::string_view sprite) const;
    // The world sprite a look's drawing replaces ("looks/harbour/sky_top" gives
    // "world/sky_top"); any other sprite as it is.
    static std::string WorldOf(std::string_view sprite);
    // Every picture of the tree under `root`, itself included, drawn in this look.
    void Dress(engine::Node& root) const;

    static constexpr std::string_view kWorld = "world/";
    static constexpr std::string_view kLooks = "looks/";

private:
    std::string look_;
    std::set<std::string, std::less<>> replaced_;  // file names without ".svg"
};

}  // namespace app
