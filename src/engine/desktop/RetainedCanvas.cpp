/*
 * Keeps the last picture in a texture and redraws only the areas where the new draw list differs
 * from previous_, then copies the result to the renderer that shows it. When that is a second
 * renderer, the changed pixels are read back and written into a texture of its own, shown_. After
 * a change of size the old picture becomes stale_ and is shown stretched, while Draw replaces it
 * from the top, one band a frame. If a texture cannot be made, failed_ stays set and each frame is
 * drawn directly.
 */
#include "engine/desktop/RetainedCanvas.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/desktop/Renderer.h"

namespace engine::desktop {

namespace {

// More separate areas than this are merged, the nearest first.
constexpr std::size_t kMaxAreas = 16;
// A frame whose new texts were not all rasterised within the budget shows the last picture
// instead, for at most this many frames in a row; the next one then rasterises them all.
constexpr int kMostFramesHeld = 3;
// A new size is drawn anew in this many bands, one a frame.
constexpr int kResizeBands = 4;

}  // namespace

RetainedCanvas::RetainedCanvas(SDL_Renderer* sdl, Vec2 canvasSize, SDL_Color background,
                               SDL_Renderer* shownOn)
    : sdl_(sdl),
      shownOn_(shownOn != nullptr ? shownOn : sdl),
      canvasSize_(canvasSize),
      background_(background) {}

// SDL destroys a renderer's textures along with it, so both renderers must still exist here.
RetainedCanvas::~RetainedCanvas() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    if (shown_ != nullptr) {
        SDL_DestroyTexture(shown_);
    }
    DropStale();
}

void RetainedCanvas::Draw(Renderer& renderer, const Node& root, bool mayHold) {
    const float scale = renderer.OutputScale();
    const auto width = static_cast<int>(std::lround(canvasSize_.x * scale));
    const auto height = static_cast<int>(std::lround(canvasSize_.y * scale));
    const bool resized = width != width_ || height != height_;
    // The first frame at a new size shows the old picture alone and records nothing; the next one
    // finds waitedLastFrame_ set and draws. While the size changes every frame, drawing thus
    // happens every other frame.
    if (resized && drawn_ && !failed_ && !waitedLastFrame_) {
        ShowStaleOnly();
        return;
    }
    waitedLastFrame_ = false;
    // Holding needs a whole picture of the right size to fall back on, so it is ruled out on the
    // first frame, after a resize and while bands are still being drawn.
    const bool holding = mayHold && drawn_ && !resized && !failed_ && stale_ == nullptr &&
                         heldFrames_ < kMostFramesHeld;
    renderer.HoldBackNewText(holding);
    renderer.Record(root);
    renderer.HoldBackNewText(false);
    // Returns before previous_ is replaced, so the changes left out here are still found by the
    // next frame that draws.
    if (holding && renderer.HeldBackText()) {
        ShowHeld();
        return;
    }
    heldFrames_ = 0;
    const DrawList& frame = renderer.LastFrame();
    // Must come before Prepare, which destroys a texture_ of the old size.
    if (resized && drawn_) {
        KeepStale();
    }
    shownWhole_ = true;
    shownAreas_.clear();
    SDL_Texture* target = SDL_GetRenderTarget(sdl_);
    if (!Prepare(width, height) || SDL_SetRenderTarget(sdl_, texture_) != 0) {
        frame.Execute(sdl_);
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    // Set after the target, because SDL gives a texture target a scale of its own that starts at
    // 1.
    SDL_RenderSetScale(sdl_, scale, scale);
    // Read before drawn_ is set on the next line, or the first frame would not count as whole.
    const bool whole = resized || !drawn_;
    drawn_ = true;
    redrawnArea_ = 0;
    const std::vector<SDL_Rect> areas =
        stale_ != nullptr ? BandedAreas(renderer) : AreasToDraw(renderer, whole);
    for (const SDL_Rect& area : areas) {
        // SDL rounds a scaled clip's size down, which can leave the area's last row or column
        // of pixels undrawn: a unit more covers it (drawn with the rest of the same frame).
        const SDL_Rect reach{area.x, area.y, area.w + 1, area.h + 1};
        SDL_RenderSetClipRect(sdl_, &reach);
        // Without blending, the background replaces the old pixels, so see-through art does not
        // pile up on its earlier self.
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, background_.r, background_.g, background_.b, 255);
        SDL_RenderFillRect(sdl_, &reach);
        frame.ExecuteWithin(sdl_, reach);
        redrawnArea_ += static_cast<long>(area.w) * area.h;
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    // SDL reads pixels from the current target, so this has to happen before the caller's target
    // is set again.
    if (shown_ != nullptr) {
        CopyAcross(areas, scale);
    }
    SDL_SetRenderTarget(sdl_, target);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    // Copying only the areas relies on the target still showing the last frame. While bands
    // replace a stale picture, the whole of it is shown.
    if (changesOnly_ && stale_ == nullptr && !whole) {
        ShowOnly(shown_ != nullptr ? shown_ : texture_, areas);
    } else {
        Show(shown_ != nullptr ? shown_ : texture_);
    }
    // `frame` refers to the renderer's own list, which its next Record clears, so a copy is kept.
    previous_ = frame;
}

void RetainedCanvas::ShowOnly(SDL_Texture* shown, const std::vector<SDL_Rect>& areas) {
    shownWhole_ = false;
    const SDL_FRect canvas{0.0f, 0.0f, canvasSize_.x, canvasSize_.y};
    for (const SDL_Rect& area : areas) {
        // A unit more, as when drawn: the scaled clip's last row and column are kept.
        const SDL_Rect reach{area.x, area.y, area.w + 1, area.h + 1};
        SDL_RenderSetClipRect(shownOn_, &reach);
        // The whole picture is copied each time and cut by the clip, so an area's pixels land
        // where a full copy would put them.
        SDL_RenderCopyF(shownOn_, shown, nullptr, &canvas);
        shownAreas_.push_back(reach);
    }
    SDL_RenderSetClipRect(shownOn_, nullptr);
}

void RetainedCanvas::Show(SDL_Texture* shown) {
    const SDL_FRect canvas{0.0f, 0.0f, canvasSize_.x, canvasSize_.y};
    const int canvasHeight = static_cast<int>(std::ceil(canvasSize_.y));
    // The last band is in, so the new picture is whole and the old one can go.
    if (stale_ != nullptr && bandsDone_ >= canvasHeight) {
        DropStale();
    }
    if (stale_ == nullptr) {
        SDL_RenderCopyF(shownOn_, shown, nullptr, &canvas);
        return;
    }
    // The old picture stretched to the new size from where the rows drawn anew end, then
    // those rows over it.
    const float done = std::min(1.0f, static_cast<float>(bandsDone_) / canvasSize_.y);
    // Whole rows only, turned back into units so that source and target agree. With a height of
    // 1001 and a quarter done, 250 rows cover 239.76 of 960 units; an old picture 960 rows high
    // then starts at row 239, and the new rows cover the overlap.
    const int doneRows = static_cast<int>(std::floor(done * static_cast<float>(height_)));
    const float doneUnits =
        canvasSize_.y * static_cast<float>(doneRows) / static_cast<float>(height_);
    int staleWidth = 0;
    int staleHeight = 0;
    SDL_QueryTexture(stale_, nullptr, nullptr, &staleWidth, &staleHeight);
    // From the old row that holds the new rows' end, so the two meet without a gap.
    const int staleTop = std::min(
        staleHeight,
        static_cast<int>(std::floor(doneUnits / canvasSize_.y * static_cast<float>(staleHeight))));
    const float staleFrom =
        canvasSize_.y * static_cast<float>(staleTop) / static_cast<float>(staleHeight);
    const SDL_Rect old{0, staleTop, staleWidth, staleHeight - staleTop};
    const SDL_FRect oldTo{0.0f, staleFrom, canvasSize_.x, canvasSize_.y - staleFrom};
    SDL_RenderCopyF(shownOn_, stale_, &old, &oldTo);
    const SDL_Rect fresh{0, 0, width_, doneRows};
    const SDL_FRect freshTo{0.0f, 0.0f, canvasSize_.x, doneUnits};
    if (doneRows > 0) {
        SDL_RenderCopyF(shownOn_, shown, &fresh, &freshTo);
    }
}

void RetainedCanvas::ShowHeld() {
    ++heldFrames_;
    ++heldFramesInAll_;
    redrawnArea_ = 0;
    shownAreas_.clear();
    shownWhole_ = !changesOnly_;
    if (changesOnly_) {
        // The target still shows the last picture.
        return;
    }
    Show(shown_ != nullptr ? shown_ : texture_);
}

void RetainedCanvas::ShowStaleOnly() {
    KeepStale();
    waitedLastFrame_ = true;
    redrawnArea_ = 0;
    shownWhole_ = true;
    shownAreas_.clear();
    // KeepStale has set bandsDone_ to 0, so Show neither drops the texture it is handed nor draws
    // any new rows over it.
    Show(stale_);
}

void RetainedCanvas::KeepStale() {
    // Reset even when the older picture stays, since bands drawn at an abandoned size are of no
    // use at the next.
    bandsDone_ = 0;
    if (stale_ != nullptr) {
        // Resized again before the last size was drawn whole: the older picture is whole.
        return;
    }
    // The picture must belong to the renderer that shows it, so shown_ goes first when there is
    // one. The pointer is cleared with the move, which keeps Prepare from destroying the texture.
    if (shown_ != nullptr) {
        stale_ = shown_;
        shown_ = nullptr;
    } else {
        stale_ = texture_;
        texture_ = nullptr;
    }
}

void RetainedCanvas::DropStale() {
    if (stale_ != nullptr) {
        SDL_DestroyTexture(stale_);
        stale_ = nullptr;
    }
}

std::vector<SDL_Rect> RetainedCanvas::BandedAreas(const Renderer& renderer) {
    const int canvasWidth = static_cast<int>(std::ceil(canvasSize_.x));
    const int canvasHeight = static_cast<int>(std::ceil(canvasSize_.y));
    std::vector<SDL_Rect> areas;
    if (bandsDone_ > 0) {
        // What changed in the bands already drawn at the new size.
        const SDL_Rect done{0, 0, canvasWidth, bandsDone_};
        // Changes below the finished rows can be left out: their band is drawn in full when its
        // turn comes.
        for (SDL_Rect area : renderer.LastFrame().ChangesFrom(previous_, kMaxAreas)) {
            if (SDL_IntersectRect(&area, &done, &area) == SDL_TRUE) {
                areas.push_back(area);
            }
        }
    } else {
        ++fullRedraws_;
    }
    // Rounded up so that four bands always reach the bottom: 962 units give 241, 241, 241 and 239.
    const int band = (canvasHeight + kResizeBands - 1) / kResizeBands;
    const SDL_Rect next{0, bandsDone_, canvasWidth, std::min(band, canvasHeight - bandsDone_)};
    if (next.h > 0) {
        areas.push_back(next);
    }
    bandsDone_ += next.h;
    return areas;
}

void RetainedCanvas::CopyAcross(const std::vector<SDL_Rect>& areas, float scale) {
    for (const SDL_Rect& area : areas) {
        // Every pixel the area's drawing may have touched.
        const int left =
            std::max(0, static_cast<int>(std::floor(static_cast<float>(area.x) * scale)));
        const int top =
            std::max(0, static_cast<int>(std::floor(static_cast<float>(area.y) * scale)));
        const int right = std::min(
            width_, static_cast<int>(std::ceil(static_cast<float>(area.x + area.w) * scale)));
        const int bottom = std::min(
            height_, static_cast<int>(std::ceil(static_cast<float>(area.y + area.h) * scale)));
        if (right <= left || bottom <= top) {
            continue;
        }
        const SDL_Rect pixels{left, top, right - left, bottom - top};
        // The buffer is a member, so its memory is used again from area to area; each pixel takes
        // 4 bytes, hence the pitch below.
        pixels_.resize(static_cast<std::size_t>(pixels.w) * static_cast<std::size_t>(pixels.h));
        if (SDL_RenderReadPixels(sdl_, &pixels, SDL_PIXELFORMAT_ARGB8888, pixels_.data(),
                                 pixels.w * 4) != 0 ||
            SDL_UpdateTexture(shown_, &pixels, pixels_.data(), pixels.w * 4) != 0) {
            Log::Current().Error(
                fmt::format("RetainedCanvas: not copied across: {}", SDL_GetError()));
        }
    }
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
        // Nodes may reach past the canvas, so their changes are cut to it.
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
    // Set before PrepareShown, which makes its texture at this size.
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
    return PrepareShown();
}

bool RetainedCanvas::PrepareShown() {
    // With a single renderer shown_ stays null, and Draw then shows texture_ itself.
    if (shownOn_ == sdl_) {
        return true;
    }
    if (shown_ != nullptr) {
        SDL_DestroyTexture(shown_);
    }
    // Streaming, since its pixels come from memory through SDL_UpdateTexture and nothing is
    // rendered into it.
    shown_ = SDL_CreateTexture(shownOn_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width_, height_);
    if (shown_ == nullptr) {
        Log::Current().Info(fmt::format("RetainedCanvas: no texture to show: {}", SDL_GetError()));
        failed_ = true;
        return false;
    }
    SDL_SetTextureBlendMode(shown_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(shown_, SDL_ScaleModeNearest);
    return true;
}

}  // namespace engine::desktop
