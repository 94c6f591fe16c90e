#include "engine/desktop/SpriteCache.h"

#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine::desktop {

namespace {

// Appended piece by piece: GCC 12 warns wrongly about "literal" + std::string when optimising.
std::string Quoted(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '\'';
    quoted += name;
    quoted += '\'';
    return quoted;
}

// Cairo keeps premultiplied alpha; SDL's software renderer only blends straight alpha.
std::uint32_t Unpremultiplied(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 0) {
        return 0;
    }
    if (a == 255) {
        return argb;
    }
    const auto channel = [a](std::uint32_t c) {
        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
    };
    return (a << 24) | (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8) |
           channel(argb & 0xFF);
}

// Gives fully transparent pixels the colour of a visible neighbour (still transparent), so
// filtering at the edges blends towards the art's own colour instead of black.
void BleedEdges(std::vector<std::uint32_t>& pixels, int width, int height) {
    const std::vector<std::uint32_t> source = pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t& pixel = pixels[static_cast<std::size_t>(y * width + x)];
            if ((pixel >> 24) != 0) {
                continue;
            }
            for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                    continue;
                }
                const std::uint32_t neighbour = source[static_cast<std::size_t>(ny * width + nx)];
                if ((neighbour >> 24) != 0) {
                    pixel = neighbour & 0x00FFFFFFu;
                    break;
                }
            }
        }
    }
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path artDir)
    : renderer_(renderer), artDir_(std::move(artDir)) {}

SpriteCache::~SpriteCache() {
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
    if (!(width > 0.0 && height > 0.0)) {
        Log::Current().Error("SpriteCache: sprite " + Quoted(name) + " has no size");
        g_object_unref(handle);
        return sprite;
    }
    sprite.handle = handle;
    sprite.naturalSize = {static_cast<float>(width), static_cast<float>(height)};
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
    for (Raster& raster : sprite.rasters) {
        if (raster.width == width && raster.height == height) {
            raster.lastUsed = frame_;
            return raster.texture;
        }
    }
    if (!sprite.rasters.empty() && OverBudget()) {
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

// The raster whose size is closest to width x height, as a ratio of areas.
SpriteCache::Raster& SpriteCache::NearestInSize(Sprite& sprite, int width, int height) {
    const double wanted = std::log(double{1.0} * width * height);
    return *std::min_element(
        sprite.rasters.begin(), sprite.rasters.end(), [wanted](const Raster& a, const Raster& b) {
            return std::fabs(std::log(double{1.0} * a.width * a.height) - wanted) <
                   std::fabs(std::log(double{1.0} * b.width * b.height) - wanted);
        });
}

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
    const auto started = std::chrono::steady_clock::now();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    // Stretch the art over the box, as the picture's box may differ from the art's shape.
    cairo_scale(cairo, width / double{sprite.naturalSize.x}, height / double{sprite.naturalSize.y});
    const RsvgRectangle viewport{0.0, 0.0, sprite.naturalSize.x, sprite.naturalSize.y};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(sprite.handle, cairo, &viewport, &error);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    ++rasterCount_;

    std::vector<std::uint32_t> pixels;
    if (drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        pixels.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < width; ++x) {
                pixels[static_cast<std::size_t>(y * width + x)] = Unpremultiplied(row[x]);
            }
        }
        BleedEdges(pixels, width, height);
    } else {
        Log::Current().Error("SpriteCache: broken sprite " + Quoted(name) + ": " +
                             (error != nullptr ? error->message : "cannot be drawn"));
        // Said once: from now on it is a sprite that draws nothing.
        Forget(sprite);
    }
    g_clear_error(&error);
    cairo_surface_destroy(surface);
    spentMs_ +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return pixels;
}

SDL_Texture* SpriteCache::MakeTexture(Sprite& sprite, std::string_view name, int width,
                                      int height) {
    const std::vector<std::uint32_t> pixels = Rasterise(sprite, name, width, height);
    if (pixels.empty()) {
        return nullptr;
    }
    // Cairo's ARGB32 is a native-endian 0xAARRGGBB word, which is SDL's ARGB8888.
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        Log::Current().Error("SpriteCache: no texture for " + Quoted(name) + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void SpriteCache::EndFrame() {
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
