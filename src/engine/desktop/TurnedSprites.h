#pragma once
// Turned and mirrored copies of sprites, made once and kept: SDL's software renderer would
// turn a sprite afresh, through temporary surfaces, every time it is drawn turned, and the
// figures' parts are drawn turned all the time. Turns are kept in steps of a few degrees and
// resampled smoothly from the sprite's upright raster; copies not drawn for a while are freed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Vec2.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::desktop {

class SpriteCache;

class TurnedSprites {
public:
    // Kept turns per full circle: steps of three degrees.
    static constexpr int kStepsPerTurn = 120;

    // The copy and where the sprite's pivot lies on it, in its pixels, and the size of the
    // upright raster it was turned from (another than asked for when it stands in).
    struct Turned {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        Vec2 pivot;
        int rasterWidth = 0;
        int rasterHeight = 0;
    };

    TurnedSprites(SDL_Renderer* renderer, SpriteCache& sprites);
    ~TurnedSprites();
    TurnedSprites(const TurnedSprites&) = delete;
    TurnedSprites& operator=(const TurnedSprites&) = delete;

    // `sprite` rasterised at width x height pixels, mirrored as asked, then turned `degrees`
    // clockwise (to the nearest kept step) about `pivot`, 0..1 of the mirrored raster from its
    // top-left corner. Null for a missing or broken sprite or an empty size; owned here. Past
    // the sprite cache's frame budget, the same turn of another raster size may stand in;
    // turning counts against that budget too.
    const Turned* Get(std::string_view sprite, int width, int height, Vec2 pivot, float degrees,
                      bool mirrorX, bool mirrorY);

    // The step a turn is kept at, 0 to kStepsPerTurn - 1.
    static int Step(float degrees);

    // One frame done: copies not asked for during the last `frames` frames are freed.
    void EndFrame();
    void SetEvictAfterFrames(int frames) { evictAfterFrames_ = frames; }

    // How many copies were made so far, and how many are kept now.
    int TurnCount() const { return turnCount_; }
    std::size_t CopyCount() const;

private:
    struct Copy {
        std::uint64_t key = 0;
        Turned turned;
        std::uint64_t lastUsed = 0;
    };
    struct Upright {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;  // straight-alpha ARGB8888, empty when broken
        std::uint64_t lastUsed = 0;
    };
    struct Sprite {
        std::vector<Upright> rasters;
        std::unordered_map<std::uint64_t, Copy> copies;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    static std::uint64_t Key(int width, int height, Vec2 pivot, int step, bool mirrorX,
                             bool mirrorY);
    const Upright& UprightOf(Sprite& sprite, std::string_view name, int width, int height);
    Turned Make(const Upright& upright, Vec2 pivot, int step, bool mirrorX, bool mirrorY);
    Copy* StandIn(Sprite& sprite, std::uint64_t key);
    const Upright* NearestUpright(Sprite& sprite, int width, int height);

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    std::unordered_map<std::string, Sprite, NameHash, std::equal_to<>> entries_;
    std::uint64_t frame_ = 0;
    int evictAfterFrames_ = 300;
    int turnCount_ = 0;
};

}  // namespace engine::desktop
