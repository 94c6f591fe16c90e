#pragma once
// The canvas kept in a texture between frames: each frame is written down first, and only
// the areas where it differs from the last one are drawn again (all of it when the size
// changed); then the texture is copied to the window.
// A new size is drawn in bands over a few frames, the last picture shown stretched where the
// new one is not drawn yet, so no single frame of a resize pays for the whole canvas. The
// first frame at a new size only shows the last picture stretched: it pays for the window's
// own picture being made anew at that size.
// An idle screen whose figures move a little thus costs a little, not a full redraw.
// A frame that brings more new texts than its raster budget allows (a screen opening with its
// figures) is held back: the last picture shows for a frame or few while the texts are
// rasterised, and then the screen shows whole, never with a blank label.
// The canvas may be drawn by one renderer and shown by another (a software renderer beside a
// window whose OpenGL rasterises on the CPU): then only the areas drawn again are copied
// across.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/Vec2.h"
#include "engine/desktop/DrawList.h"

namespace engine {
class Node;
}

namespace engine::desktop {

class Renderer;

class RetainedCanvas {
public:
    // `background` is what the canvas shows where the scene draws nothing (opaque). `shownOn`
    // is the renderer the canvas is copied onto, when it is not `sdl` itself.
    RetainedCanvas(SDL_Renderer* sdl, Vec2 canvasSize, SDL_Color background,
                   SDL_Renderer* shownOn = nullptr);
    ~RetainedCanvas();
    RetainedCanvas(const RetainedCanvas&) = delete;
    RetainedCanvas& operator=(const RetainedCanvas&) = delete;

    // One frame of `root` through `renderer` onto the current target of the renderer it is
    // shown on, over the canvas. Where no texture can be had, the frame is drawn straight
    // onto the drawing renderer's target instead. `mayHold` false draws the frame whole even
    // when its new texts take longer than the budget (a frame written to a screenshot).
    void Draw(Renderer& renderer, const Node& root, bool mayHold = true);

    // When the target it is shown on keeps the last frame (a software renderer's window
    // surface at the same size), only what changed is copied onto it from the next frame on.
    void ShowChangesOnly(bool changesOnly) { changesOnly_ = changesOnly; }
    // Whether the last frame was copied whole onto its target; if not, the areas copied, in
    // canvas units (none when the picture did not change).
    bool ShownWhole() const { return shownWhole_; }
    const std::vector<SDL_Rect>& ShownAreas() const { return shownAreas_; }

    // What the last frame drew again, in canvas units (whole canvas: width x height).
    long RedrawnArea() const { return redrawnArea_; }
    // Frames drawn whole since the start.
    int FullRedraws() const { return fullRedraws_; }
    // Frames that showed the last picture while their new texts were rasterised.
    int HeldFrames() const { return heldFramesInAll_; }

private:
    bool Prepare(int width, int height);
    // Keeps what was shown at the old size to stand in while the new size is drawn in bands.
    void KeepStale();
    // A frame of the last picture alone, stretched over the canvas.
    void ShowStaleOnly();
    // A frame of the last picture as it stands, while new texts are rasterised.
    void ShowHeld();
    void DropStale();
    std::vector<SDL_Rect> BandedAreas(const Renderer& renderer);
    void Show(SDL_Texture* shown);
    void ShowOnly(SDL_Texture* shown, const std::vector<SDL_Rect>& areas);
    bool PrepareShown();
    std::vector<SDL_Rect> AreasToDraw(const Renderer& renderer, bool whole);
    // Copies what was drawn again in `areas` (canvas units) from the drawn texture, which is
    // the drawing renderer's target, to the shown one.
    void CopyAcross(const std::vector<SDL_Rect>& areas, float scale);

    SDL_Renderer* sdl_;
    SDL_Renderer* shownOn_;
    Vec2 canvasSize_;
    SDL_Color background_;
    SDL_Texture* texture_ = nullptr;
    // On the renderer it is shown on, when that is another one.
    SDL_Texture* shown_ = nullptr;
    // The picture at the last size, shown stretched below what a resize has drawn anew so far.
    SDL_Texture* stale_ = nullptr;
    // The rows of the canvas drawn at the new size so far, from the top, in canvas units.
    int bandsDone_ = 0;
    // The last frame only showed the old picture: this one draws, even at yet another size.
    bool waitedLastFrame_ = false;
    std::vector<std::uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool failed_ = false;
    bool changesOnly_ = false;
    bool shownWhole_ = true;
    std::vector<SDL_Rect> shownAreas_;
    DrawList previous_;
    bool drawn_ = false;
    long redrawnArea_ = 0;
    int fullRedraws_ = 0;
    // Frames held back in a row, and since the start.
    int heldFrames_ = 0;
    int heldFramesInAll_ = 0;
};

}  // namespace engine::desktop
