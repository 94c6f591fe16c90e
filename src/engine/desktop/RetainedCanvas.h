#pragma once
// The canvas kept in a texture between frames: each frame is written down first, and only
// the areas where it differs from the last one are drawn again (all of it when the size
// changed); then the texture is copied to the window.
// An idle screen whose figures move a little thus costs a little, not a full redraw.

#include <SDL.h>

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
    // `background` is what the canvas shows where the scene draws nothing (opaque).
    RetainedCanvas(SDL_Renderer* sdl, Vec2 canvasSize, SDL_Color background);
    ~RetainedCanvas();
    RetainedCanvas(const RetainedCanvas&) = delete;
    RetainedCanvas& operator=(const RetainedCanvas&) = delete;

    // One frame of `root` through `renderer` onto the current target, over the canvas. Where
    // no texture can be had, the frame is drawn straight onto the target instead.
    void Draw(Renderer& renderer, const Node& root);

    // What the last frame drew again, in canvas units (whole canvas: width x height).
    long RedrawnArea() const { return redrawnArea_; }
    // Frames drawn whole since the start.
    int FullRedraws() const { return fullRedraws_; }

private:
    bool Prepare(int width, int height);
    std::vector<SDL_Rect> AreasToDraw(const Renderer& renderer, bool whole);

    SDL_Renderer* sdl_;
    Vec2 canvasSize_;
    SDL_Color background_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool failed_ = false;
    DrawList previous_;
    bool drawn_ = false;
    long redrawnArea_ = 0;
    int fullRedraws_ = 0;
};

}  // namespace engine::desktop
