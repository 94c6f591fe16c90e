#pragma once
// The art as textures: sprite "icons/cash" is <art>/icons/cash.svg, rasterised with librsvg
// at exactly the pixel size it is drawn at and kept for reuse. A missing or broken file is
// reported once and then simply draws nothing. A frame may be given a time budget for
// rasterising: past it, a sprite kept at another size stands in, stretched, until a later
// frame has the time for its own raster (a resize then costs a few frames a little each).
// With rasterising in the background (while a resize is drawn), a sprite kept at another size
// always stands in while its new size is made on another thread, which a later frame takes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Vec2.h"
#include "engine/desktop/BackgroundRasters.h"
#include "engine/desktop/RasterBudget.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _RsvgHandle RsvgHandle;

namespace engine::desktop {

class SpriteCache {
public:
    SpriteCache(SDL_Renderer* renderer, std::filesystem::path artDir);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The SVG's own size in canvas units, so the scene can size a picture by its art.
    // Nothing for a missing or broken sprite.
    std::optional<Vec2> NaturalSize(std::string_view sprite);

    // The sprite stretched over width x height pixels, straight alpha, blend mode set. Null
    // for a missing or broken sprite or an empty size. Owned by the cache. Past the frame's
    // budget it may be a raster of another size.
    SDL_Texture* Texture(std::string_view sprite, int width, int height);

    // The same picture as straight-alpha ARGB8888 words, row by row, e.g. for the window icon.
    // Not kept. Empty for a missing or broken sprite or an empty size.
    std::vector<std::uint32_t> Pixels(std::string_view sprite, int width, int height);

    // One frame done: rasters finished in the background become textures, and textures not
    // asked for during the last `frames` frames are freed.
    void EndFrame();
    void SetEvictAfterFrames(int frames) { evictAfterFrames_ = frames; }
    // From now until the frame ends, rasterising may take this many milliseconds before
    // stand-ins are drawn; below zero (the default) there is no limit.
    void SetFrameBudget(double milliseconds) { budget_->Begin(milliseconds); }
    bool OverBudget() const { return budget_->Over(); }
    // Rasterising counts against `budget` (another cache's too) instead of this cache's own,
    // until it is given null.
    void ShareBudget(RasterBudget* budget) { budget_ = budget != nullptr ? budget : &ownBudget_; }
    RasterBudget& Budget() { return *budget_; }

    // While on (off by default), new sizes of art kept at another size are made on a thread
    // of their own, started the first time. What it finishes is taken after it goes off too.
    void RasteriseInBackground(bool on);
    // Until the background has made everything asked of it, and its rasters are textures.
    void FinishBackground();

    // How many times an SVG was rasterised, and how many textures are kept right now.
    int RasterCount() const { return rasterCount_; }
    std::size_t TextureCount() const;

private:
    struct Raster {
        int width = 0;
        int height = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    struct Sprite {
        RsvgHandle* handle = nullptr;  // null once it turned out missing or broken
        Vec2 naturalSize;
        std::filesystem::path file;
        std::vector<Raster> rasters;
    };
    // Lets a string_view find a std::string key without making one.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    Sprite& Find(std::string_view name);
    Sprite Load(std::string_view name) const;
    std::vector<std::uint32_t> Rasterise(Sprite& sprite, std::string_view name, int width,
                                         int height);
    SDL_Texture* MakeTexture(Sprite& sprite, std::string_view name, int width, int height);
    SDL_Texture* TextureOf(const std::vector<std::uint32_t>& pixels, std::string_view name,
                           int width, int height);
    // Queues the raster in the background; false where there is none.
    bool Queue(const Sprite& sprite, std::string_view name, int width, int height);
    // Makes textures of what the background finished, until `until`.
    void TakeBackground(std::chrono::steady_clock::time_point until);
    void Adopt(const BackgroundRasters::Finished& done);
    static Raster* Kept(Sprite& sprite, int width, int height);
    static void Forget(Sprite& sprite);
    static Raster& NearestInSize(Sprite& sprite, int width, int height);

    SDL_Renderer* renderer_;
    std::filesystem::path artDir_;
    std::unordered_map<std::string, Sprite, NameHash, std::equal_to<>> sprites_;
    std::uint64_t frame_ = 0;
    int evictAfterFrames_ = 120;
    int rasterCount_ = 0;
    RasterBudget ownBudget_;
    RasterBudget* budget_ = &ownBudget_;
    std::unique_ptr<BackgroundRasters> background_;
    // Finished in the background, not yet made into textures.
    std::deque<BackgroundRasters::Finished> finished_;
    bool inBackground_ = false;
};

}  // namespace engine::desktop
