#include "engine/desktop/SpriteCache.h"

#include <SDL.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/desktop/BackgroundRasters.h"
#include "engine/desktop/SvgRaster.h"

namespace engine::desktop {

namespace {

// What a frame may spend turning art finished in the background into textures.
constexpr std::chrono::microseconds kTakeFor{1000};
// Art in the background that has not been asked for during this many frames is not wanted
// any more (a size a dragged window passed through): it is dropped, or not kept when done.
constexpr std::uint64_t kAskedWithin = 2;

// Appended piece by piece: GCC 12 warns wrongly about "literal" + std::string when optimising.
std::string Quoted(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '\'';
    quoted += name;
    quoted += '\'';
    return quoted;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path artDir)
    : renderer_(renderer), artDir_(std::move(artDir)) {}

SpriteCache::~SpriteCache() {
    // The thread goes first: nothing it finishes is taken any more.
    background_.reset();
    // The renderer must still exist here: SDL frees a renderer's textures along with it, and
    // destroying them afterwards would touch freed memory.
    for (auto& [name, sprite] : sprites_) {
        Forget(sprite);
    }
}

void SpriteCache::Forget(Sprite& sprite) {
    for (Raster& raster : sprite.rasters) {
        SDL_DestroyTexture(raster.texture);
    }
    sprite.rasters.clear();
    if (sprite.handle != nullptr) {
        g_object_unref(sprite.handle);
        sprite.handle = nullptr;
    }
}

std::optional<Vec2> SpriteCache::NaturalSize(std::string_view sprite) {
    const Sprite& found = Find(sprite);
    if (found.handle == nullptr) {
        return std::nullopt;
    }
    return found.naturalSize;
}

// Failures are remembered as well, so a bad file costs one attempt and one log line. The reference
// stays good while other sprites are added, since an unordered_map does not move its elements when
// it rehashes.
SpriteCache::Sprite& SpriteCache::Find(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) {
        return it->second;
    }
    return sprites_.emplace(std::string(name), Load(name)).first->second;
}

SpriteCache::Sprite SpriteCache::Load(std::string_view name) const {
    Sprite sprite;
    const std::optional<std::filesystem::path> file =
        Paths::Inside(artDir_, std::string(name) + ".svg");
    if (!file) {
        Log::Current().Error("SpriteCache: refused sprite name " + Quoted(name));
        return sprite;
    }
    // The overload with an error_code does not throw: a path that cannot be examined gives false
    // and is reported as missing.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(*file, ignored)) {
        Log::Current().Error("SpriteCache: missing sprite " + Quoted(name) + " (" + file->string() +
                             ")");
        return sprite;
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file->c_str(), &error);
    if (handle == nullptr) {
        Log::Current().Error("SpriteCache: broken sprite " + Quoted(name) + ": " +
                             (error != nullptr ? error->message : "unreadable"));
        g_clear_error(&error);
        return sprite;
    }
    double width = 0.0;
    double height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        // No width and height attributes: the viewBox is the natural size.
        gboolean hasWidth = FALSE;
        gboolean hasHeight = FALSE;
        gboolean hasViewBox = FALSE;
        RsvgLength ignoredWidth;
        RsvgLength ignoredHeight;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &ignoredWidth, &hasHeight,
                                             &ignoredHeight, &hasViewBox, &viewBox);
        if (hasViewBox) {
            width = viewBox.width;
            height = viewBox.height;
        }
    }
    // Written as a negated test so that NaN fails it too. Rasterising divides by this size, so a
    // sprite without a positive one is left without a handle.
    if (!(width > 0.0 && height > 0.0)) {
        Log::Current().Error("SpriteCache: sprite " + Quoted(name) + " has no size");
        g_object_unref(handle);
        return sprite;
    }
    sprite.handle = handle;
    sprite.naturalSize = {static_cast<float>(width), static_cast<float>(height)};
    sprite.file = *file;
    return sprite;
}

SDL_Texture* SpriteCache::Texture(std::string_view name, int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    Sprite& sprite = Find(name);
    if (sprite.handle == nullptr) {
        return nullptr;
    }
    if (Raster* kept = Kept(sprite, width, height)) {
        kept->lastUsed = frame_;
        return kept->texture;
    }
    if (!sprite.rasters.empty() &&
        ((inBackground_ && Queue(sprite, name, width, height)) || OverBudget())) {
        Raster& standIn = NearestInSize(sprite, width, height);
        standIn.lastUsed = frame_;
        return standIn.texture;
    }
    SDL_Texture* texture = MakeTexture(sprite, name, width, height);
    if (texture != nullptr) {
        sprite.rasters.push_back({width, height, texture, frame_});
    }
    return texture;
}

SpriteCache::Raster* SpriteCache::Kept(Sprite& sprite, int width, int height) {
    for (Raster& raster : sprite.rasters) {
        if (raster.width == width && raster.height == height) {
            return &raster;
        }
    }
    return nullptr;
}

void SpriteCache::RasteriseInBackground(bool on) {
    inBackground_ = on;
    // Queue uses background_ without a null check once inBackground_ is set, so the two are set up
    // together. Switching off keeps the object, and EndFrame goes on collecting from it.
    if (on && background_ == nullptr) {
        background_ = std::make_unique<BackgroundRasters>();
    }
}

bool SpriteCache::Queue(const Sprite& sprite, std::string_view name, int width, int height) {
    // A raster that is finished but not yet a texture counts as queued: renewing its date stops
    // Adopt from dropping it as unwanted, and the same size is not requested twice.
    for (BackgroundRasters::Finished& done : finished_) {
        if (done.width == width && done.height == height && done.name == name) {
            done.asked = frame_;
            return true;
        }
    }
    return background_->Request(name, sprite.file, sprite.naturalSize, width, height, frame_);
}

void SpriteCache::FinishBackground() {
    if (background_ != nullptr) {
        background_->WaitUntilIdle();
        // With no deadline to reach, the loop in TakeBackground runs until finished_ is empty.
        TakeBackground(std::chrono::steady_clock::time_point::max());
    }
}

void SpriteCache::TakeBackground(std::chrono::steady_clock::time_point until) {
    for (BackgroundRasters::Finished& done : background_->TakeFinished()) {
        finished_.push_back(std::move(done));
    }
    // At least one a frame, and the rest while the time lasts: a whole screen's art made
    // ahead arrives at once.
    while (!finished_.empty()) {
        const BackgroundRasters::Finished done = std::move(finished_.front());
        finished_.pop_front();
        Adopt(done);
        if (std::chrono::steady_clock::now() >= until) {
            break;
        }
    }
}

void SpriteCache::Adopt(const BackgroundRasters::Finished& done) {
    const auto found = sprites_.find(done.name);
    if (found == sprites_.end() || found->second.handle == nullptr) {
        return;
    }
    Sprite& sprite = found->second;
    // Counted even when the raster is dropped below, because the rasterising was done all the
    // same.
    ++rasterCount_;
    // A raster last asked for in frame 10 is still adopted in frame 12 and dropped in frame 13.
    // Adding on the left avoids an unsigned subtraction that would wrap in the first frames.
    if (done.asked + kAskedWithin < frame_) {
        // A size the window only passed through.
        return;
    }
    if (done.pixels.empty()) {
        Log::Current().Error("SpriteCache: broken sprite " + Quoted(done.name) + ": " + done.error);
        // Said once, and drawn no more; its textures may still be in this frame's list, so
        // they go as unused ones do.
        g_object_unref(sprite.handle);
        sprite.handle = nullptr;
        return;
    }
    // Texture may have made this size itself in the meantime, for instance after the background
    // was switched off. Kept would go on returning the first one, so a second would be a wasted
    // texture.
    if (Kept(sprite, done.width, done.height) != nullptr) {
        return;
    }
    if (SDL_Texture* texture = TextureOf(done.pixels, done.name, done.width, done.height)) {
        sprite.rasters.push_back({done.width, done.height, texture, frame_});
    }
}

// The raster whose size is closest to width x height, as a ratio of areas.
SpriteCache::Raster& SpriteCache::NearestInSize(Sprite& sprite, int width, int height) {
    // Comparing logarithms measures how far a raster is stretched, not how many pixels it differs
    // by. For 100x100 wanted, 180x180 (3.24 times the area) beats 50x50 (a quarter of it), though
    // 50x50 is nearer in plain pixel count. Starting from a double keeps the product from
    // overflowing int.
    const double wanted = std::log(double{1.0} * width * height);
    return *std::min_element(
        sprite.rasters.begin(), sprite.rasters.end(), [wanted](const Raster& a, const Raster& b) {
            return std::fabs(std::log(double{1.0} * a.width * a.height) - wanted) <
                   std::fabs(std::log(double{1.0} * b.width * b.height) - wanted);
        });
}

// Looks at neither the kept textures nor the limit: a call with a usable sprite and size
// rasterises anew, and that work still counts towards the budget and rasterCount_.
std::vector<std::uint32_t> SpriteCache::Pixels(std::string_view name, int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    Sprite& sprite = Find(name);
    if (sprite.handle == nullptr) {
        return {};
    }
    return Rasterise(sprite, name, width, height);
}

std::vector<std::uint32_t> SpriteCache::Rasterise(Sprite& sprite, std::string_view name, int width,
                                                  int height) {
    // Lives until the function returns, so the work below is charged to whichever budget is in
    // use, the cache's own or a shared one.
    const RasterBudget::Spending spending(*budget_);
    std::string error;
    std::vector<std::uint32_t> pixels =
        SvgRaster::Pixels(sprite.handle, sprite.naturalSize, width, height, error);
    ++rasterCount_;
    if (pixels.empty()) {
        Log::Current().Error("SpriteCache: broken sprite " + Quoted(name) + ": " + error);
        // Said once: from now on it is a sprite that draws nothing.
        Forget(sprite);
    }
    return pixels;
}

SDL_Texture* SpriteCache::MakeTexture(Sprite& sprite, std::string_view name, int width,
                                      int height) {
    const std::vector<std::uint32_t> pixels = Rasterise(sprite, name, width, height);
    if (pixels.empty()) {
        return nullptr;
    }
    return TextureOf(pixels, name, width, height);
}

SDL_Texture* SpriteCache::TextureOf(const std::vector<std::uint32_t>& pixels, std::string_view name,
                                    int width, int height) {
    // Cairo's ARGB32 is a native-endian 0xAARRGGBB word, which is SDL's ARGB8888.
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        Log::Current().Error("SpriteCache: no texture for " + Quoted(name) + ": " + SDL_GetError());
        return nullptr;
    }
    // The rows are packed without padding, hence a pitch of width * 4 bytes. SDL copies the
    // pixels, so the caller's vector may go afterwards.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void SpriteCache::EndFrame() {
    if (background_ != nullptr) {
        // The counter is unsigned: in frames 0 and 1 the subtraction would wrap to a huge number
        // and make the requests look too old.
        if (frame_ >= kAskedWithin) {
            background_->DropAskedBefore(frame_ - kAskedWithin);
        }
        TakeBackground(std::chrono::steady_clock::now() + kTakeFor);
    }
    // Advanced after the background's rasters are taken, so they are dated with the frame just
    // ended. With the default of 120, a texture last used in frame 10 stays while the counter is
    // at most 130 and is destroyed when it reaches 131.
    ++frame_;
    for (auto& [name, sprite] : sprites_) {
        std::erase_if(sprite.rasters, [this](const Raster& raster) {
            if (frame_ - raster.lastUsed <= static_cast<std::uint64_t>(evictAfterFrames_)) {
                return false;
            }
            SDL_DestroyTexture(raster.texture);
            return true;
        });
    }
}

std::size_t SpriteCache::TextureCount() const {
    std::size_t count = 0;
    for (const auto& [name, sprite] : sprites_) {
        count += sprite.rasters.size();
    }
    return count;
}

}  // namespace engine::desktop
