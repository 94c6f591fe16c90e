/*
 * Draws the text of labels with SDL_ttf and keeps the finished textures, one entry per label
 * address. A request is first compared with what that entry was drawn from; a match costs no
 * drawing, and otherwise the frame's time budget decides between the old texture stretched,
 * nothing for now, or a new raster. A raster is made by choosing a face, opening it at the pixel
 * size, breaking the text into lines, then blending outline and fill onto one clear surface.
 * Measuring takes the same drawing path but goes round the cache and the budget. The frame counter
 * ties it together: requests stamp entries with it, and ending a frame advances it and drops the
 * stale ones.
 */
#include "engine/desktop/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/RichText.h"
#include "engine/TextLayout.h"

namespace engine::desktop {

namespace {

// Clamped before scaling, so colours outside 0..1 cannot wrap in the byte; 0.5 becomes 127.5 and
// rounds to 128.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

// Straight-alpha "over": SDL's own blit darkens edges when the target starts transparent.
void BlendOver(SDL_Surface* target, SDL_Surface* glyphs, int left, int top) {
    // The pixel loop reads 32-bit ARGB words, so other formats are converted into a surface of our
    // own, freed at the end.
    SDL_Surface* source = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? glyphs
                              : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    if (source == nullptr) {
        return;
    }
    for (int y = 0; y < source->h; ++y) {
        const int ty = top + y;
        // Glyph rows and columns that fall outside the target are cut off here, since the writes
        // below have no bounds check of their own.
        if (ty < 0 || ty >= target->h) {
            continue;
        }
        const auto* from = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(source->pixels) + y * source->pitch);
        auto* to =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + ty * target->pitch);
        for (int x = 0; x < source->w; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= target->w) {
                continue;
            }
            const Uint32 s = from[x];
            const Uint32 sa = s >> 24;
            const Uint32 d = to[tx];
            const Uint32 da = d >> 24;
            if (sa == 0) {
                continue;
            }
            // With an opaque source or a clear target the full formula would give the source pixel
            // anyway, so it is copied.
            if (sa == 255 || da == 0) {
                to[tx] = s;
                continue;
            }
            // `under` is the share of the target that still shows through. With both alphas 128 it
            // is 128 * 127 / 255 = 63, so the result's alpha is 191, and white over black gives
            // 255 * 128 / 191 = 170 per channel. `outA` cannot be zero, as clear source pixels
            // were skipped, nor exceed 255.
            const Uint32 under = da * (255 - sa) / 255;
            const Uint32 outA = sa + under;
            const auto mix = [&](int shift) {
                const Uint32 sc = (s >> shift) & 0xFF;
                const Uint32 dc = (d >> shift) & 0xFF;
                return ((sc * sa + dc * under) / outA) << shift;
            };
            to[tx] = (outA << 24) | mix(16) | mix(8) | mix(0);
        }
    }
    // Only the converted copy is freed; `glyphs` stays the caller's.
    if (source != glyphs) {
        SDL_FreeSurface(source);
    }
}

int MeasuredWidth(TTF_Font* font, std::string_view text) {
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    int width = 0;
    int height = 0;
    TTF_SizeUTF8(font, copy.c_str(), &width, &height);
    return width;
}

int LineLeft(const TextLine& line, int widest, HorizontalAlign alignment) {
    switch (alignment) {
        case HorizontalAlign::Left:
            return 0;
        case HorizontalAlign::Center:
            return (widest - line.width) / 2;
        case HorizontalAlign::Right:
            return widest - line.width;
    }
    // Reached only by a value outside the enum; it is then set to the left.
    return 0;
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::optional<FontFace> latin,
                           std::optional<FontFace> cjk)
    : renderer_(renderer), faces_{std::move(latin), std::move(cjk)} {
    // Remembered so that TTF_Quit is called only for a start that worked, and so that later
    // requests draw nothing instead of using a library that is not running.
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) {
        Log::Current().Error(std::string("TextRenderer: SDL_ttf did not start: ") + TTF_GetError());
    }
}

// The renderer must still exist here, because SDL destroys a renderer's textures along with it.
// Fonts are closed before TTF_Quit, which they depend on; sizes that failed to open are stored as
// null and skipped.
TextRenderer::~TextRenderer() {
    for (auto& [label, entry] : cache_) {
        if (entry.result.texture != nullptr) {
            SDL_DestroyTexture(entry.result.texture);
        }
    }
    for (auto& [key, font] : fonts_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    if (ttfStarted_) {
        TTF_Quit();
    }
}

float TextRenderer::OutlineWidth(float fontSize) {
    // Sizes up to 18 get 1.5 and sizes from 48 get 4; in between it scales, so 30 gives 2.5.
    return std::clamp(fontSize / 12.0f, 1.5f, 4.0f);
}

// Collects what the raster depends on besides the text. The fill's alpha is set to 1 so that a
// fading label still compares equal; the outline keeps its alpha, so a change there does make a
// new raster.
TextRenderer::Style TextRenderer::StyleOf(const Label& label, float pixelsPerUnit) {
    Color opaque = label.color;
    opaque.a = 1.0f;
    return {label.fontSize,  opaque,          label.outlineColor,
            label.alignment, label.wrapWidth, pixelsPerUnit};
}

TextTexture TextRenderer::Get(const Label& label, float pixelsPerUnit) {
    const Style style = StyleOf(label, pixelsPerUnit);
    auto [it, added] = cache_.try_emplace(&label);
    Entry& entry = it->second;
    entry.lastUsed = frame_;
    if (!added && entry.style == style && entry.text == label.Text()) {
        return entry.result;
    }
    if (!added && OverBudget() && entry.text == label.Text() && entry.style.SameBut(style) &&
        entry.result.texture != nullptr) {
        // A raster 100 wide made at density 1 is reported as 150 wide at density 1.5. A texture
        // exists only if font size times density rounded above zero, so the divisor is not zero.
        // The entry keeps its old style, which makes a later request within budget rasterise
        // properly.
        const float stretch = pixelsPerUnit / entry.style.pixelsPerUnit;
        TextTexture standIn = entry.result;
        standIn.width = std::max(1, static_cast<int>(std::lround(standIn.width * stretch)));
        standIn.height = std::max(1, static_cast<int>(std::lround(standIn.height * stretch)));
        return standIn;
    }
    if (holdBackWhenOver_ && OverBudget()) {
        // The entry keeps what it had: the raster is made when a frame has the time.
        ++heldBackCount_;
        return {};
    }
    if (entry.result.texture != nullptr) {
        SDL_DestroyTexture(entry.result.texture);
    }
    {
        // The braces end `spending` as soon as the raster is made, so only that work falls within
        // its lifetime.
        const RasterBudget::Spending spending(*budget_);
        entry.result = Rasterise(label.Text(), style);
    }
    // Recorded even when the raster came out empty, so a label that cannot be drawn is not tried
    // again until its text or style changes.
    entry.text = label.Text();
    entry.style = style;
    return entry.result;
}

bool TextRenderer::Style::SameBut(const Style& other) const {
    // Takes over this style's density and compares the whole, so a field added to Style later is
    // covered without a change here.
    Style density = other;
    density.pixelsPerUnit = pixelsPerUnit;
    return density == *this;
}

void TextRenderer::EndFrame() {
    ++frame_;
    std::erase_if(cache_, [this](const auto& item) {
        const Entry& entry = item.second;
        // With a limit of 120, a label last asked for in frame 0 survives until the call that
        // moves the counter to 121. Its texture is destroyed by hand, as erasing the entry would
        // only drop the pointer.
        if (frame_ - entry.lastUsed <= static_cast<std::uint64_t>(evictAfterFrames_)) {
            return false;
        }
        if (entry.result.texture != nullptr) {
            SDL_DestroyTexture(entry.result.texture);
        }
        return true;
    });
}

// Chinese, Japanese or Korean text falls back to the Latin face when there is no other, and other
// text to the CJK face.
std::optional<TextRenderer::Face> TextRenderer::FaceFor(std::string_view text) const {
    // The CJK face has Latin letters too, so a mixed label is all set in it.
    if (faces_[kCjk] && TextLayout::ContainsCjk(text)) {
        return kCjk;
    }
    if (faces_[kLatin]) {
        return kLatin;
    }
    if (faces_[kCjk]) {
        return kCjk;
    }
    return std::nullopt;
}

TTF_Font* TextRenderer::Font(Face face, int pixelSize, int outline) {
    // The outline is part of the key because SDL_ttf stores it in the font object: fill and edge
    // need separate ones even at the same size. Opened fonts stay open until the destructor.
    const auto key = std::make_tuple(static_cast<int>(face), pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second;
    }
    // The face must be present; FaceFor returns only faces that are.
    const FontFace& file = *faces_[face];
    TTF_Font* font = TTF_OpenFontIndex(file.file.c_str(), pixelSize, file.index);
    if (font == nullptr) {
        // Kept as null, so the failure is reported once per size.
        Log::Current().Error("TextRenderer: cannot open " + file.file.string() + ": " +
                             TTF_GetError());
    } else if (outline > 0) {
        TTF_SetFontOutline(font, outline);
    }
    fonts_.emplace(key, font);
    return font;
}

std::optional<TextInk> TextRenderer::Measure(const Label& label, float pixelsPerUnit) {
    SDL_Surface* canvas = RasteriseSurface(label.Text(), StyleOf(label, pixelsPerUnit));
    if (canvas == nullptr) {
        return std::nullopt;
    }
    // The box starts inside out, left and top at the far edges and right and bottom at 0, so the
    // first inked pixel sets all four. Right and bottom are exclusive: ink in columns 3 to 7 gives
    // 3 and 8. If no pixel has ink, right stays below left and nothing is returned.
    TextInk ink{canvas->w, canvas->h, canvas->w, canvas->h, 0, 0};
    for (int y = 0; y < canvas->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(canvas->pixels) + y * canvas->pitch);
        for (int x = 0; x < canvas->w; ++x) {
            if ((row[x] >> 24) != 0) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
        }
    }
    SDL_FreeSurface(canvas);
    if (ink.right <= ink.left) {
        return std::nullopt;
    }
    return ink;
}

TextTexture TextRenderer::Rasterise(std::string_view text, const Style& style) {
    SDL_Surface* canvas = RasteriseSurface(text, style);
    if (canvas == nullptr) {
        return {};
    }
    ++rasterCount_;
    TextTexture result;
    result.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
    // Read before the surface is freed, since the texture's size is reported from it.
    const int width = canvas->w;
    const int height = canvas->h;
    SDL_FreeSurface(canvas);
    if (result.texture == nullptr) {
        Log::Current().Error(std::string("TextRenderer: no texture: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(result.texture, SDL_ScaleModeLinear);
    result.width = width;
    result.height = height;
    return result;
}

SDL_Surface* TextRenderer::RasteriseSurface(std::string_view text, const Style& style) {
    if (text.empty() || !ttfStarted_) {
        return nullptr;
    }
    const std::optional<Face> face = FaceFor(text);
    if (!face) {
        if (!reportedNoFont_) {
            Log::Current().Error("TextRenderer: no font, labels stay empty");
            reportedNoFont_ = true;
        }
        return nullptr;
    }
    // Sizes are rounded to whole pixels: 24 units at density 1.5 open the font at 36. A size that
    // rounds to 0 draws nothing.
    const int pixelSize = static_cast<int>(std::lround(style.fontSize * style.pixelsPerUnit));
    TTF_Font* fill = pixelSize > 0 ? Font(*face, pixelSize, 0) : nullptr;
    if (fill == nullptr) {
        return nullptr;
    }
    const bool outlined = style.outline.a > 0.0f;
    // At least one pixel, so a small outline does not vanish: 1.5 units at density 0.25 would
    // round to 0.
    const int outline =
        outlined ? std::max(1, static_cast<int>(
                                   std::lround(OutlineWidth(style.fontSize) * style.pixelsPerUnit)))
                 : 0;
    TTF_Font* edge = outlined ? Font(*face, pixelSize, outline) : nullptr;

    const std::vector<TextRun> runs = RichText::Parse(text, style.color);
    const auto measure = [fill](std::string_view part) { return MeasuredWidth(fill, part); };
    const int wrap = static_cast<int>(std::lround(style.wrapWidth * style.pixelsPerUnit));
    const std::vector<TextLine> lines = TextLayout::Lines(runs, measure, wrap);
    int widest = 0;
    for (const TextLine& line : lines) {
        widest = std::max(widest, line.width);
    }
    // Also catches a text without lines, which would make `lines.size() - 1` below wrap round.
    if (widest == 0) {
        return nullptr;
    }

    // Lines are a line skip apart and the last one adds the font's full height. Three lines with
    // skip 30, height 28 and outline 2 make 2 * 30 + 28 + 4 = 92.
    const int lineSkip = TTF_FontLineSkip(fill);
    const int width = widest + 2 * outline;
    const int height =
        static_cast<int>(lines.size() - 1) * lineSkip + TTF_FontHeight(fill) + 2 * outline;
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas == nullptr) {
        return nullptr;
    }
    SDL_FillRect(canvas, nullptr, 0);

    // The outline under everything first, then the fill on top, glyph for glyph.
    const auto drawPass = [&](TTF_Font* font, int shift, const Color* only) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            int x = outline + LineLeft(lines[i], widest, style.alignment);
            const int y = outline + static_cast<int>(i) * lineSkip;
            for (const LineSegment& segment : lines[i].segments) {
                // The outline pass uses one colour throughout; the colours of the runs apply to
                // the fill only.
                const Color color = only != nullptr ? *only : runs[segment.run].color;
                if (SDL_Surface* glyphs =
                        TTF_RenderUTF8_Blended(font, segment.text.c_str(), ToSdl(color))) {
                    // Glyphs from an outlined font carry the outline as a margin on each side, so
                    // they are moved back by that much. With an outline of 2 the edge starts at 0
                    // and the fill at 2, and the letters coincide.
                    BlendOver(canvas, glyphs, x - shift, y - shift);
                    SDL_FreeSurface(glyphs);
                }
                // Both passes advance by the fill font's width; the outlined font measures wider
                // and would drift away from the fill.
                x += MeasuredWidth(fill, segment.text);
            }
        }
    };
    // If the edge font could not be opened, the fill is still drawn, with the outline's margin
    // left clear.
    if (edge != nullptr) {
        drawPass(edge, outline, &style.outline);
    }
    drawPass(fill, 0, nullptr);
    return canvas;
}

}  // namespace engine::desktop
