#pragma once
// Turns labels into textures with SDL2_ttf: colour runs, an outline drawn under the fill,
// line breaks, word wrap (between any two CJK characters too) and alignment. A label is
// rasterised again only when something it shows changes; textures of labels that stopped
// being drawn are dropped after a while. A frame may be given a time budget for rasterising:
// past it, a label whose only change is the pixel density (a resize) is drawn from its old
// raster, stretched, until a later frame has the time; a label with a new text may be held
// back for a later frame too.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/Color.h"
#include "engine/Label.h"
#include "engine/desktop/FontLocator.h"
#include "engine/desktop/RasterBudget.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::desktop {

struct TextTexture {
    SDL_Texture* texture = nullptr;  // owned by the TextRenderer
    int width = 0;
    int height = 0;
};

// Where a label's text puts ink in its raster, in pixels from the raster's top-left corner,
// and the raster's own size: the texture `Get` makes is exactly this big.
struct TextInk {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class TextRenderer {
public:
    // Either face may be missing; labels then use the other one, or draw nothing.
    TextRenderer(SDL_Renderer* renderer, std::optional<FontFace> latin,
                 std::optional<FontFace> cjk);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The label's text at `pixelsPerUnit` pixels per canvas unit, in its colours but fully
    // opaque: the label's own alpha is left to the draw call, so a fade does not rasterise
    // again. No texture for empty text or when no font could be opened.
    TextTexture Get(const Label& label, float pixelsPerUnit);
    // The same raster, measured instead of kept: for layout checks, which need no renderer.
    // Nothing when the label would draw nothing.
    std::optional<TextInk> Measure(const Label& label, float pixelsPerUnit);

    // One frame done: textures of labels not asked for during the last `frames` frames go.
    void EndFrame();
    void SetEvictAfterFrames(int frames) { evictAfterFrames_ = frames; }
    // From now until the frame ends, rasterising may take this many milliseconds before
    // stand-ins are drawn; below zero (the default) there is no limit.
    void SetFrameBudget(double milliseconds) { budget_->Begin(milliseconds); }
    bool OverBudget() const { return budget_->Over(); }
    // Rasterising counts against `budget` (another cache's too) instead of this renderer's
    // own, until it is given null.
    void ShareBudget(RasterBudget* budget) { budget_ = budget != nullptr ? budget : &ownBudget_; }

    // While on, a label with a new text (or one never drawn) gets no texture once the frame's
    // budget is spent: its caller holds the frame back and draws it when a later one has
    // rasterised the rest, so the label never shows blank. Held back labels are counted.
    void SetHoldBackWhenOver(bool on) { holdBackWhenOver_ = on; }
    int HeldBackCount() const { return heldBackCount_; }

    int RasterCount() const { return rasterCount_; }
    std::size_t CachedCount() const { return cache_.size(); }

    // Outline thickness in canvas units for a font size: about a twelfth, 1.5 to 4.
    static float OutlineWidth(float fontSize);

private:
    struct Style {
        float fontSize = 0.0f;
        Color color;
        Color outline;
        HorizontalAlign alignment = HorizontalAlign::Center;
        float wrapWidth = 0.0f;
        float pixelsPerUnit = 0.0f;
        friend bool operator==(const Style&, const Style&) = default;
        // The same text at another pixel density only.
        bool SameBut(const Style& other) const;
    };
    struct Entry {
        std::string text;
        Style style;
        TextTexture result;
        std::uint64_t lastUsed = 0;
    };
    enum Face { kLatin = 0, kCjk = 1 };

    static Style StyleOf(const Label& label, float pixelsPerUnit);
    TextTexture Rasterise(std::string_view text, const Style& style);
    // The text drawn into a new surface the caller frees; null when nothing is drawn.
    SDL_Surface* RasteriseSurface(std::string_view text, const Style& style);
    TTF_Font* Font(Face face, int pixelSize, int outline);
    std::optional<Face> FaceFor(std::string_view text) const;

    SDL_Renderer* renderer_;
    std::optional<FontFace> faces_[2];
    bool ttfStarted_ = false;
    std::map<std::tuple<int, int, int>, TTF_Font*> fonts_;  // face, size, outline
    std::unordered_map<const Label*, Entry> cache_;
    std::uint64_t frame_ = 0;
    int evictAfterFrames_ = 120;
    int rasterCount_ = 0;
    bool holdBackWhenOver_ = false;
    int heldBackCount_ = 0;
    bool reportedNoFont_ = false;
    RasterBudget ownBudget_;
    RasterBudget* budget_ = &ownBudget_;
};

}  // namespace engine::desktop
