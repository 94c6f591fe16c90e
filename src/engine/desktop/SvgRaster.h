#pragma once
// One SVG drawn into straight-alpha pixels at a given size, stretched over it. Only the
// handle it is given is touched, so another thread may draw its own handles at the same time.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Vec2.h"

typedef struct _RsvgHandle RsvgHandle;

namespace engine::desktop {

class SvgRaster {
public:
    // ARGB8888 words, row by row, with the colour of the art bled into the clear pixels at
    // its edges (so smoothing blends towards it, not black). Empty when the art cannot be
    // drawn; `error` then says why.
    static std::vector<std::uint32_t> Pixels(RsvgHandle* handle, Vec2 naturalSize, int width,
                                             int height, std::string& error);
};

}  // namespace engine::desktop
