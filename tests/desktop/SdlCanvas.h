/*
 * The constructor builds a window, a renderer and a target texture, each needing the one before,
 * and leaves the texture as the current render target. A test then clears, draws through
 * Renderer() and calls Read, which copies the target into memory. At and CountNot work on that
 * copy, so they show the state at the last Read. Setup and read errors are reported as test
 * failures rather than thrown.
 */
#pragma once
// A hidden software-rendered target on SDL's dummy video driver, for drawing real frames in
// tests without a display and reading them back pixel by pixel.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace desktop_test {

// Channels run from 0 to 255 but are held as int, so they print as numbers in failure messages;
// 8-bit values would print as characters.
struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

class SdlCanvas {
public:
    explicit SdlCanvas(int width = 540, int height = 960) : width_(width), height_(height) {
        // The hint only counts if it is set before the video subsystem starts.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!started_) {
            ADD_FAILURE() << "SDL video: " << SDL_GetError();
            return;
        }
        window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        // A failed step gives null and the next one is then skipped, so the single check on
        // target_ below covers all three.
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1,
                                                 SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE)
                            : nullptr;
        target_ = renderer_ ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_TARGET, width, height)
                            : nullptr;
        if (target_ == nullptr) {
            ADD_FAILURE() << "SDL target: " << SDL_GetError();
            return;
        }
        // Drawing goes to a texture of known size and format instead of the window. Code that
        // switches the target must switch it back before Read.
        SDL_SetRenderTarget(renderer_, target_);
    }

    // Releases in reverse order of creation, since the texture belongs to the renderer and the
    // renderer to the window. The null checks cover a constructor that returned early.
    ~SdlCanvas() {
        if (target_ != nullptr) {
            SDL_DestroyTexture(target_);
        }
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        // SDL counts subsystem starts, so quitting must match a start that succeeded.
        if (started_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // A copy would hold the same SDL handles and destroy them a second time.
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Clear(Rgba color) {
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(color.r), static_cast<Uint8>(color.g),
                               static_cast<Uint8>(color.b), static_cast<Uint8>(color.a));
        // SDL clears the whole target whatever clip or viewport is set, so leftovers of the last
        // frame can't remain.
        SDL_RenderClear(renderer_);
    }

    // Everything drawn so far; call again after drawing more.
    void Read() {
        // Zeroed first, so a failed read doesn't leave the previous frame to be tested again.
        pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(),
                                 width_ * 4) != 0) {
            ADD_FAILURE() << "read back: " << SDL_GetError();
        }
    }

    // Needs an earlier Read and a point on the canvas; neither is checked. Rows follow one
    // another, so (10, 2) at width 540 is index 2 * 540 + 10 = 1090.
    Rgba At(int x, int y) const {
        const std::uint32_t p = pixels_[static_cast<std::size_t>(y) * width_ + x];
        // The format packs alpha, red, green and blue from the top byte down: 0xFF1E1E1E gives 30
        // for each colour and 255 for alpha.
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF), static_cast<int>(p >> 24)};
    }

    // Pixels in [left, right) x [top, bottom) whose colour is not `background`.
    int CountNot(Rgba background, int left, int top, int right, int bottom) const {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const Rgba p = At(x, y);
                // An exact comparison that leaves alpha out, so even a faint blend at an edge
                // counts as drawn.
                count +=
                    (p.r != background.r || p.g != background.g || p.b != background.b) ? 1 : 0;
            }
        }
        return count;
    }

    int CountNot(Rgba background) const { return CountNot(background, 0, 0, width_, height_); }

private:
    int width_;
    int height_;
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    // Empty until the first Read.
    std::vector<std::uint32_t> pixels_;
};

// Channels within `tolerance` of the expected colour.
inline testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance = 3) {
    // Tests both differences, which amounts to |a - b| <= tolerance: with 3, a channel of 201
    // matches 204 but 200 does not.
    const auto close = [tolerance](int a, int b) {
        return a - b <= tolerance && b - a <= tolerance;
    };
    // Alpha is not compared, so the alpha given in an expected colour has no effect.
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ") instead of ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

}  // namespace desktop_test
