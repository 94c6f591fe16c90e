#include "engine/desktop/GlProbe.h"

#include <SDL_syswm.h>

#include <initializer_list>

namespace engine::desktop {

bool GlProbe::OnlyCpuGl(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // SDL has Xlib loaded at run time; the game does not link it either.
    void* xlib = SDL_LoadObject("libX11.so.6");
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    const auto query =
        xlib != nullptr
            ? reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"))
            : nullptr;
    bool cpuOnly = query != nullptr;
    // Mesa reaches a GPU through the server's DRI3 or DRI2, NVIDIA's driver through its own
    // NV-GLX. A server with none of them (Xvfb, a VNC server, a plain framebuffer driver)
    // leaves Mesa its CPU rasteriser.
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0;
        int event = 0;
        int error = 0;
        if (cpuOnly && query(info.info.x11.display, extension, &opcode, &event, &error) != 0) {
            cpuOnly = false;
        }
    }
    if (xlib != nullptr) {
        SDL_UnloadObject(xlib);
    }
    return cpuOnly;
#else
    (void)window;
    return false;
#endif
}

}  // namespace engine::desktop
