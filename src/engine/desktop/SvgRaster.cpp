/*
 * Renders an SVG through librsvg into a Cairo image and hands it back as tightly packed
 * straight-alpha words. Each pixel is first converted from premultiplied alpha, then the
 * transparent ones beside visible art are given its colour. An empty result means failure, with
 * the reason in the error string.
 */
#include "engine/desktop/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <utility>

namespace engine::desktop {

namespace {

// Cairo keeps premultiplied alpha; SDL's software renderer only blends straight alpha.
std::uint32_t Unpremultiplied(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    // Also keeps the division below from dividing by zero.
    if (a == 0) {
        return 0;
    }
    if (a == 255) {
        return argb;
    }
    const auto channel = [a](std::uint32_t c) {
        // Adding half of the alpha rounds to nearest: with alpha 128, a stored 64 becomes (16320 +
        // 64) / 128 = 128. The cap keeps a channel larger than its alpha from spilling into the
        // next one.
        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
    };
    return (a << 24) | (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8) |
           channel(argb & 0xFF);
}

// Gives fully transparent pixels the colour of a visible neighbour (still transparent), so
// filtering at the edges blends towards the art's own colour instead of black.
void BleedEdges(std::vector<std::uint32_t>& pixels, int width, int height) {
    const std::vector<std::uint32_t> source = pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t& pixel = pixels[static_cast<std::size_t>(y * width + x)];
            if ((pixel >> 24) != 0) {
                continue;
            }
            for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                    continue;
                }
                const std::uint32_t neighbour = source[static_cast<std::size_t>(ny * width + nx)];
                if ((neighbour >> 24) != 0) {
                    // The first visible neighbour wins, in the order left, right, above, below:
                    // 0x80FF0000 gives 0x00FF0000. Alpha stays zero, so a recoloured pixel is no
                    // source for others and the colour spreads by one pixel only.
                    pixel = neighbour & 0x00FFFFFFu;
                    break;
                }
            }
        }
    }
}

}  // namespace

std::vector<std::uint32_t> SvgRaster::Pixels(RsvgHandle* handle, Vec2 naturalSize, int width,
                                             int height, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    // Stretch the art over the box, as the picture's box may differ from the art's shape.
    cairo_scale(cairo, width / double{naturalSize.x}, height / double{naturalSize.y});
    // Given in the art's own units because the scale above already maps them to pixels: art of
    // 50x50 in a 200x100 box is scaled by 4 across and 2 down.
    const RsvgRectangle viewport{0.0, 0.0, naturalSize.x, naturalSize.y};
    GError* failure = nullptr;
    const bool drawn = rsvg_handle_render_document(handle, cairo, &viewport, &failure);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);

    std::vector<std::uint32_t> pixels;
    if (drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        pixels.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            // Cairo may pad its rows, so the source steps by stride while the result is packed by
            // width.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < width; ++x) {
                pixels[static_cast<std::size_t>(y * width + x)] = Unpremultiplied(row[x]);
            }
        }
        // Has to follow the conversion: premultiplied neighbours would hand on colours darkened by
        // their alpha.
        BleedEdges(pixels, width, height);
    } else {
        error = failure != nullptr ? failure->message : "cannot be drawn";
    }
    g_clear_error(&failure);
    cairo_surface_destroy(surface);
    return pixels;
}

}  // namespace engine::desktop
