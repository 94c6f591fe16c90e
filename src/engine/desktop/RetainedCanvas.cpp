#include "engine/desktop/RetainedCanvas.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/desktop/Renderer.h"

namespace engine::desktop {

namespace {

// More separate areas than this are drawn as their bounding box.
constexpr std::size_t kMaxAreas = 8;

}  // namespace

RetainedCanvas::RetainedCanvas(SDL_Renderer* sdl, Vec2 canvasSize, SDL_Color background)
    : sdl_(sdl), canvasSize_(canvasSize), background_(background) {}

RetainedCanvas::~RetainedCanvas() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
}

void RetainedCanvas::Draw(Renderer& renderer, const Node& root) {
    const float scale = renderer.OutputScale();
    const auto width = static_cast<int>(std::lround(canvasSize_.x * scale));
    const auto height = static_cast<int>(std::lround(canvasSize_.y * scale));
    const bool resized = width != width_ || height != height_;
    renderer.Record(root);
    const DrawList& frame = renderer.LastFrame();
    SDL_Texture* target = SDL_GetRenderTarget(sdl_);
    if (!Prepare(width, height) || SDL_SetRenderTarget(sdl_, texture_) != 0) {
        frame.Execute(sdl_);
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    SDL_RenderSetScale(sdl_, scale, scale);
    const bool whole = resized || !drawn_;
    drawn_ = true;
    redrawnArea_ = 0;
    for (const SDL_Rect& area : AreasToDraw(renderer, whole)) {
        SDL_RenderSetClipRect(sdl_, &area);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, background_.r, background_.g, background_.b, 255);
        SDL_RenderFillRect(sdl_, &area);
        frame.ExecuteWithin(sdl_, area);
        redrawnArea_ += static_cast<long>(area.w) * area.h;
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderTarget(sdl_, target);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    const SDL_FRect canvas{0.0f, 0.0f, canvasSize_.x, canvasSize_.y};
    SDL_RenderCopyF(sdl_, texture_, nullptr, &canvas);
    previous_ = frame;
}

std::vector<SDL_Rect> RetainedCanvas::AreasToDraw(const Renderer& renderer, bool whole) {
    const SDL_Rect canvas{0, 0, static_cast<int>(std::ceil(canvasSize_.x)),
                          static_cast<int>(std::ceil(canvasSize_.y))};
    if (whole) {
        ++fullRedraws_;
        return {canvas};
    }
    std::vector<SDL_Rect> areas = renderer.LastFrame().ChangesFrom(previous_, kMaxAreas);
    for (SDL_Rect& area : areas) {
        SDL_IntersectRect(&area, &canvas, &area);
    }
    return areas;
}

bool RetainedCanvas::Prepare(int width, int height) {
    if (failed_ || width <= 0 || height <= 0) {
        return false;
    }
    if (texture_ != nullptr && width == width_ && height == height_) {
        return true;
    }
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    texture_ =
        SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    width_ = width;
    height_ = height;
    if (texture_ == nullptr) {
        // Drawn straight to the window from now on, as without a kept canvas.
        Log::Current().Info(fmt::format("RetainedCanvas: no target texture: {}", SDL_GetError()));
        failed_ = true;
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return true;
}

}  // namespace engine::desktop
