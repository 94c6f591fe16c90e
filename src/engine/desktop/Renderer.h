#pragma once
// Draws the scene tree onto an SDL renderer every frame, or writes the frame down as a list
// of draw calls: panels, pictures (with horizontal,
// vertical and radial fills), labels, pressed buttons and clipped scroll views, plus any
// component kind that registers a drawer. Coordinates are canvas units; the SDL renderer's
// logical size or scale maps them to the window, and the output scale says how many window
// pixels a canvas unit covers so that art and text are rasterised crisp.

#include <chrono>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <SDL_rect.h>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/Vec2.h"
#include "engine/desktop/CanvasTransform.h"
#include "engine/desktop/DrawContext.h"
#include "engine/desktop/DrawList.h"
#include "engine/desktop/RasterBudget.h"
#include "engine/desktop/TurnedSprites.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Label;
class Panel;
}  // namespace engine

namespace engine::desktop {

class SpriteCache;
class TextRenderer;

class Renderer {
public:
    // The art and the text count their rasterising against one budget of the renderer's.
    Renderer(SDL_Renderer* sdl, SpriteCache& sprites, TextRenderer& text);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Window pixels per canvas unit; anything that is not a positive number is ignored.
    void SetOutputScale(float pixelsPerUnit);
    float OutputScale() const { return outputScale_; }

    // The canvas, for skipping what lies wholly outside it when nothing else clips.
    Vec2 canvasSize{540.0f, 960.0f};
    // A pressed button and everything on it are drawn this much darker.
    float pressedShade = 0.8f;

    // Lets another component kind draw itself. On a node, the panel comes first, then the
    // picture, then registered drawers in the order they were added, then the label, then the
    // children.
    template <class T>
    void AddDrawer(std::function<void(const T&, DrawContext&)> draw) {
        static_assert(std::is_base_of_v<Component, T>, "drawers draw components");
        drawers_.push_back(
            {[](const Node& node) -> const Component* { return node.GetComponent<T>(); },
             [draw = std::move(draw)](const Component& component, DrawContext& context) {
                 draw(static_cast<const T&>(component), context);
             }});
    }

    // One frame onto the current render target, without clearing it: shown nodes, parents
    // before children, earlier siblings first. Then the caches drop what went unused.
    void Draw(const Node& root);
    // The same frame only written down (the caches still see it as drawn): LastFrame() holds
    // it, for a kept canvas to draw in part.
    void Record(const Node& root);
    const DrawList& LastFrame() const { return list_; }

    // Milliseconds a frame may spend rasterising art and text and turning art, all together,
    // before rasters of another size stand in for what only changed size (after a resize);
    // below zero there is no limit.
    void SetRasterBudget(double milliseconds) { rasterBudgetMs_ = milliseconds; }
    // While on, past the budget a label with a new text is left out of the frame, and
    // HeldBackText() says so: a caller that can show its last picture instead holds the frame
    // back, and its rasters are made over the next frames (a screen that opens with many new
    // texts) rather than all in one.
    void HoldBackNewText(bool on);
    // The last frame recorded left out a label that had no raster yet.
    bool HeldBackText() const { return heldBackText_; }

    // Rasterises, until `until`, the art and text of hidden nodes (screens not yet open) at
    // the size they will be drawn at, so that opening one need not wait for its rasters, and
    // keeps what is ready in use. True when everything hidden was gone through.
    bool Prepare(const Node& root, std::chrono::steady_clock::time_point until);

    SpriteCache& Sprites() const { return sprites_; }
    // The turned and mirrored copies placed sprites are drawn from.
    const TurnedSprites& Turned() const { return turned_; }
    TextRenderer& Text() const { return text_; }
    SDL_Renderer* Sdl() const { return sdl_; }

private:
    friend class DrawContext;

    struct Drawer {
        const Component* (*find)(const Node& node);
        std::function<void(const Component&, DrawContext&)> draw;
    };
    // The area drawing may touch, in canvas units; SDL's clip rectangle follows it.
    struct Clip {
        SDL_FRect area{};
        bool enabled = false;
        SDL_Rect rect{};
    };

    void DrawNode(const Node& node, const CanvasTransform& parent, Color tint);
    void DrawChildren(const Node& node, const CanvasTransform& transform, Color tint);
    void DrawPanel(const Panel& panel, const CanvasTransform& transform, Vec2 size, Color tint);
    void DrawPicture(const Picture& picture, const CanvasTransform& transform, Vec2 size,
                     Color tint);
    void DrawLabel(const Label& label, const CanvasTransform& transform, Vec2 size, Color tint);
    void DrawBox(std::string_view sprite, const CanvasTransform& transform, Vec2 size, Color color,
                 FillMethod fill, float amount);
    void DrawRadial(SDL_Texture* texture, const CanvasTransform& transform, Vec2 size, Color color,
                    float amount);
    void DrawPlacedSprite(std::string_view sprite, const SpriteTransform& placement, Color tint);
    void FillRect(const SDL_FRect& rect, Color color);
    // Adds a command drawn in the current clip, which may touch `reach`; a geometry command
    // takes its triangles from geometry_.
    void Emit(DrawList::Command command, const SDL_FRect& reach);
    // Narrows the clip to `box`; false when nothing is left to draw in.
    bool NarrowClip(const SDL_FRect& box);
    void SetClip(const Clip& clip);
    bool Visible(const SDL_FRect& rect) const;
    float Snap(float canvasUnits) const;
    // False when nothing of the box is left on whole pixels.
    bool SnapEdges(SDL_FRect& box) const;
    SDL_Texture* SpriteTexture(std::string_view sprite, Vec2 size, Vec2 absoluteScale);
    int RasterPixels(float length, float absoluteScale) const;

    SDL_Renderer* sdl_;
    SpriteCache& sprites_;
    TextRenderer& text_;
    TurnedSprites turned_;
    float outputScale_ = 1.0f;
    std::vector<Drawer> drawers_;
    Clip clip_;
    Clip callerClip_;
    double rasterBudgetMs_ = -1.0;
    RasterBudget budget_;
    // While preparing, hidden nodes are gone through too and nothing is written down.
    bool preparing_ = false;
    bool preparedAll_ = true;
    bool heldBackText_ = false;
    std::chrono::steady_clock::time_point prepareUntil_;
    DrawList list_;
    std::vector<SDL_Vertex> geometry_;
};

}  // namespace engine::desktop
