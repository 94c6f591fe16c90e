/*
 * Keeps turned and mirrored copies of sprites as textures, so that drawing the same turn again is
 * a lookup. A request is packed into a 64-bit key and looked up under the sprite's name; on a miss
 * an upright raster is taken from those kept or fetched from the sprite cache, and resampled pixel
 * by pixel into a new texture. Once the sprite cache's budget is spent, a copy or raster of
 * another size is used where there is one. Copies and upright rasters carry the frame they were
 * last used in and age separately, so EndFrame has to run once per frame for either to be freed.
 */
#include "engine/desktop/TurnedSprites.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/Log.h"
#include "engine/desktop/SpriteCache.h"

namespace engine::desktop {

namespace {

constexpr float kDegreesPerStep = 360.0f / TurnedSprites::kStepsPerTurn;
// Pivots are told apart to 1/1024 of the sprite, from -2 to 2 sprite sizes.
constexpr float kPivotSteps = 1024.0f;
// Moves the range -2..2 to 0..4096, so a pivot at 0 is stored as 2048 and one at 0.5 as 2560; the
// mask then holds it to twelve bits.
constexpr int kPivotOffset = 2048;
constexpr int kPivotMask = 4095;
// Fourteen bits per side in the key, so the largest size is 16383.
constexpr int kSizeMask = (1 << 14) - 1;
// Turning leaves float dust on the corners; it must not add a row of pixels.
constexpr float kDust = 1e-3f;

float Ceil(float value) {
    // 5.0004 stays 5, while 5.01 still becomes 6.
    return std::ceil(value - kDust);
}

// Premultiplied channels of one pixel, 0..1.
struct Premultiplied {
    float a = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

Premultiplied Texel(const std::vector<std::uint32_t>& pixels, int width, int height, int x, int y) {
    // Beyond its edge the raster counts as clear, which is what fades the border of a turned copy
    // smoothly.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {};
    }
    const std::uint32_t argb = pixels[static_cast<std::size_t>(y) * width + x];
    const float a = static_cast<float>(argb >> 24) / 255.0f;
    return {a, a * static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
            a * static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            a * static_cast<float>(argb & 0xFF) / 255.0f};
}

// Bilinear, between pixel centres, in premultiplied alpha so clear pixels lend no colour.
Premultiplied Sample(const std::vector<std::uint32_t>& pixels, int width, int height, float u,
                     float v) {
    // Pixel centres lie at halves: u = 2.5 falls exactly on pixel 2 and takes it whole, while u =
    // 3.0 takes half of pixel 2 and half of pixel 3.
    const float x = u - 0.5f;
    const float y = v - 0.5f;
    // floor, not a plain cast, which would round -0.25 to 0 instead of -1 and pick the wrong
    // neighbours at the left and top edges.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    Premultiplied sum;
    // Ordered left to right, then top to bottom, to match `i % 2` as the column and `i / 2` as the
    // row below. The four add up to 1.
    const std::array<float, 4> weights{(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    for (int i = 0; i < 4; ++i) {
        if (weights[i] <= 0.0f) {
            continue;
        }
        const Premultiplied texel = Texel(pixels, width, height, x0 + i % 2, y0 + i / 2);
        sum.a += weights[i] * texel.a;
        sum.r += weights[i] * texel.r;
        sum.g += weights[i] * texel.g;
        sum.b += weights[i] * texel.b;
    }
    return sum;
}

// Divides the colour by alpha again, as the texture is blended with straight alpha. A half-covered
// red pixel with a = 0.5 and r = 0.5 comes out as alpha 128 with full red 255; a clear pixel
// returns early, so nothing is divided by zero.
std::uint32_t Straight(Premultiplied p) {
    if (p.a <= 0.0f) {
        return 0;
    }
    const auto channel = [&](float value) {
        return static_cast<std::uint32_t>(
            std::lround(std::clamp(value / p.a, 0.0f, 1.0f) * 255.0f));
    };
    const auto alpha =
        static_cast<std::uint32_t>(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255.0f));
    return alpha << 24 | channel(p.r) << 16 | channel(p.g) << 8 | channel(p.b);
}

std::uint64_t PivotBits(float share) {
    const long steps = std::lround(share * kPivotSteps) + kPivotOffset;
    // Clamped so that a far-off pivot cannot spill into the neighbouring bits of the key; pivots
    // beyond the range on the same side therefore share a value.
    return static_cast<std::uint64_t>(std::clamp<long>(steps, 0, kPivotMask));
}

}  // namespace

TurnedSprites::TurnedSprites(SDL_Renderer* renderer, SpriteCache& sprites)
    : renderer_(renderer), sprites_(sprites) {}

// Runs while the renderer still exists, because SDL destroys a renderer's textures along with it.
TurnedSprites::~TurnedSprites() {
    for (auto& [name, sprite] : entries_) {
        for (auto& [key, copy] : sprite.copies) {
            SDL_DestroyTexture(copy.turned.texture);
        }
    }
}

int TurnedSprites::Step(float degrees) {
    float turn = std::fmod(degrees, 360.0f);
    // fmod of an infinite angle gives NaN, which is caught here and counts as unturned.
    if (!std::isfinite(turn)) {
        return 0;
    }
    if (turn < 0.0f) {
        turn += 360.0f;
    }
    // The remainder is taken after rounding: 359 degrees rounds to step 120, which is step 0
    // again. -90 becomes 270 and gives step 90.
    return static_cast<int>(std::lround(turn / kDegreesPerStep)) % kStepsPerTurn;
}

std::uint64_t TurnedSprites::Key(int width, int height, Vec2 pivot, int step, bool mirrorX,
                                 bool mirrorY) {
    // From the lowest bit: width 14 bits, height 14, step 7, one for each mirror, then 12 for each
    // pivot coordinate. The size must stay in the lowest 28 bits, as StandIn masks those off to
    // compare the rest.
    return static_cast<std::uint64_t>(width & kSizeMask) |
           static_cast<std::uint64_t>(height & kSizeMask) << 14 |
           static_cast<std::uint64_t>(step) << 28 | static_cast<std::uint64_t>(mirrorX) << 35 |
           static_cast<std::uint64_t>(mirrorY) << 36 | PivotBits(pivot.x) << 37 |
           PivotBits(pivot.y) << 49;
}

// Looks for the exact copy, then, over budget, for the same turn at another size, then for the
// nearest upright raster to turn, and rasterises the art only when none of these serves. The
// pointer returned leads into the map of copies and holds until EndFrame frees that copy.
const TurnedSprites::Turned* TurnedSprites::Get(std::string_view sprite, int width, int height,
                                                Vec2 pivot, float degrees, bool mirrorX,
                                                bool mirrorY) {
    // Larger sizes would be cut by the key's mask and could be mistaken for a smaller copy.
    if (width <= 0 || height <= 0 || width > kSizeMask || height > kSizeMask) {
        return nullptr;
    }
    auto found = entries_.find(sprite);
    if (found == entries_.end()) {
        found = entries_.emplace(std::string(sprite), Sprite{}).first;
    }
    Sprite& entry = found->second;
    const int step = Step(degrees);
    const std::uint64_t key = Key(width, height, pivot, step, mirrorX, mirrorY);
    if (auto copy = entry.copies.find(key); copy != entry.copies.end()) {
        copy->second.lastUsed = frame_;
        return &copy->second.turned;
    }
    const Upright* upright = nullptr;
    std::uint64_t madeKey = key;
    // Only taken when the exact copy is missing, so a copy already made is returned whatever the
    // budget.
    if (sprites_.OverBudget()) {
        if (Copy* standIn = StandIn(entry, key)) {
            standIn->lastUsed = frame_;
            return &standIn->turned;
        }
        // Turning a raster of another size costs far less than rasterising the art anew.
        upright = NearestUpright(entry, width, height);
        if (upright != nullptr) {
            // Filed under the size it was really made at, so the size asked for stays missing and
            // is made properly once there is time.
            madeKey = Key(upright->width, upright->height, pivot, step, mirrorX, mirrorY);
        }
    }
    // A sprite without a usable raster is rasterised even over budget, so it does not stay unseen.
    if (upright == nullptr) {
        upright = &UprightOf(entry, sprite, width, height);
    }
    // The empty raster stays in the list, so broken art is not rasterised afresh on each request
    // for the same size.
    if (upright->pixels.empty()) {
        return nullptr;
    }
    Turned turned;
    {
        const RasterBudget::Spending spending(sprites_.Budget());
        turned = Make(*upright, pivot, step, mirrorX, mirrorY);
    }
    // Nothing is stored on failure, so the next request tries again.
    if (turned.texture == nullptr) {
        return nullptr;
    }
    // No texture is overwritten here: the exact key was just missed, and a key of another size is
    // used only after StandIn found no copy with this turn.
    Copy& made = entry.copies[madeKey];
    made = {madeKey, turned, frame_};
    return &made.turned;
}

// The same turn, mirror and pivot at another raster size.
TurnedSprites::Copy* TurnedSprites::StandIn(Sprite& sprite, std::uint64_t key) {
    constexpr std::uint64_t kSizeBits = (std::uint64_t{1} << 28) - 1;
    for (auto& [other, copy] : sprite.copies) {
        if ((other & ~kSizeBits) == (key & ~kSizeBits)) {
            return &copy;
        }
    }
    return nullptr;
}

// The kept upright raster closest in size to width x height, as a ratio of areas.
const TurnedSprites::Upright* TurnedSprites::NearestUpright(Sprite& sprite, int width, int height) {
    Upright* nearest = nullptr;
    double best = 0.0;
    for (Upright& raster : sprite.rasters) {
        if (raster.pixels.empty()) {
            continue;
        }
        // The logarithm makes larger and smaller equally far: for 100 x 100, both 200 x 200 and 50
        // x 50 are log 4 = 1.39 apart. Working in double keeps the products from overflowing an
        // int.
        const double apart = std::fabs(
            std::log(double{1.0} * raster.width * raster.height / (double{1.0} * width * height)));
        if (nearest == nullptr || apart < best) {
            nearest = &raster;
            best = apart;
        }
    }
    if (nearest != nullptr) {
        // Marked as used, so a raster that serves other sizes is not dropped in the meantime.
        nearest->lastUsed = frame_;
    }
    return nearest;
}

const TurnedSprites::Upright& TurnedSprites::UprightOf(Sprite& sprite, std::string_view name,
                                                       int width, int height) {
    for (Upright& raster : sprite.rasters) {
        if (raster.width == width && raster.height == height) {
            raster.lastUsed = frame_;
            return raster;
        }
    }
    // Adding may move the whole vector, so a reference returned earlier for this sprite must not
    // be used after another call.
    sprite.rasters.push_back({width, height, sprites_.Pixels(name, width, height), frame_});
    return sprite.rasters.back();
}

// Each pixel of the copy looks back through the turn and the mirror to the upright raster.
TurnedSprites::Turned TurnedSprites::Make(const Upright& upright, Vec2 pivot, int step,
                                          bool mirrorX, bool mirrorY) {
    const double radians = step * double{kDegreesPerStep} * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    const auto w = static_cast<float>(upright.width);
    const auto h = static_cast<float>(upright.height);
    const Vec2 around{pivot.x * w, pivot.y * h};

    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    bool first = true;
    // Turns the four corners about the pivot to find the copy's extent, measured from the pivot.
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}}) {
        const float dx = corner.x - around.x;
        const float dy = corner.y - around.y;
        // With y pointing down this turns clockwise: at 90 degrees a point right of the pivot, (1,
        // 0), goes to (0, 1), below it.
        const float x = c * dx - s * dy;
        const float y = s * dx + c * dy;
        minX = first ? x : std::min(minX, x);
        maxX = first ? x : std::max(maxX, x);
        minY = first ? y : std::min(minY, y);
        maxY = first ? y : std::max(maxY, y);
        first = false;
    }
    // The copy's pixels keep the raster's grid where the pivot is, so an unturned (mirrored)
    // copy takes every pixel whole instead of blurring it over two; a pixel of room on every
    // side for the smoothed edge.
    const float shiftX = around.x - std::floor(around.x);
    const float shiftY = around.y - std::floor(around.y);
    // A raster 5 wide with its pivot in the middle has around.x = 2.5 and minX = -2.5, so the
    // pivot lands at 2 + 1 + 0.5 = 3.5 and the width becomes 7, the 5 pixels and one more on each
    // side.
    const Vec2 pivotAt{Ceil(-minX - shiftX) + 1.0f + shiftX, Ceil(-minY - shiftY) + 1.0f + shiftY};
    const int width = static_cast<int>(Ceil(maxX + pivotAt.x)) + 1;
    const int height = static_cast<int>(Ceil(maxY + pivotAt.y)) + 1;

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - pivotAt.x;
            const float dy = static_cast<float>(y) + 0.5f - pivotAt.y;
            // The inverse turn, with the signs of the sines swapped, applied to the pixel's
            // centre. Going from the copy back to the raster gives each pixel a value and leaves
            // no holes.
            const float mx = around.x + c * dx + s * dy;
            const float my = around.y - s * dx + c * dy;
            // Mirrored after turning back, so the pivot refers to the mirrored raster: a quarter
            // across a raster 100 wide reads from 75 in the unmirrored one.
            const float u = mirrorX ? w - mx : mx;
            const float v = mirrorY ? h - my : my;
            pixels[static_cast<std::size_t>(y) * width + x] =
                Straight(Sample(upright.pixels, upright.width, upright.height, u, v));
        }
    }

    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        Log::Current().Error(std::string("TurnedSprites: no texture: ") + SDL_GetError());
        return {};
    }
    // The pitch is in bytes, four per pixel.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    ++turnCount_;
    return {texture, width, height, pivotAt, upright.width, upright.height};
}

void TurnedSprites::EndFrame() {
    ++frame_;
    // Like the label cache, it frees only above the limit: with 300, on the call that makes the
    // gap 301.
    const auto stale = [this](std::uint64_t lastUsed) {
        return frame_ - lastUsed > static_cast<std::uint64_t>(evictAfterFrames_);
    };
    for (auto& [name, sprite] : entries_) {
        std::erase_if(sprite.copies, [&](const auto& entry) {
            if (!stale(entry.second.lastUsed)) {
                return false;
            }
            SDL_DestroyTexture(entry.second.turned.texture);
            return true;
        });
        // Drawing from a kept copy does not touch its upright raster, so the raster can go while
        // copies live on; a new turn then has to fetch it again.
        std::erase_if(sprite.rasters,
                      [&](const Upright& raster) { return stale(raster.lastUsed); });
    }
}

std::size_t TurnedSprites::CopyCount() const {
    std::size_t count = 0;
    for (const auto& [name, sprite] : entries_) {
        count += sprite.copies.size();
    }
    return count;
}

}  // namespace engine::desktop
