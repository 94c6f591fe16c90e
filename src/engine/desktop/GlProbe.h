#pragma once
// Tells, before any OpenGL is loaded, whether the GL a window would get can only rasterise on
// the CPU. Loading Mesa's software GL costs some 70 MB (most of it its LLVM, which stays for
// the whole run) and a fifth of a second, all for a window SDL's software renderer draws
// for less.

#include <SDL.h>

namespace engine::desktop {

class GlProbe {
public:
    // True only where it is sure: an X display that offers no way to a GPU. False elsewhere
    // (another video driver, or a display that may have a GPU behind it).
    static bool OnlyCpuGl(SDL_Window* window);
};

}  // namespace engine::desktop
