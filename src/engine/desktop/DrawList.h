#pragma once
// One frame's drawing as a list of SDL calls (copies, fills, triangle fans), each with the clip
// and colour it is drawn with, so a frame can be played again in part: the areas where two
// frames' lists differ are all a kept canvas needs to draw again.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine::desktop {

class DrawList {
public:
    enum class Kind : std::uint8_t { Copy, Fill, Geometry };

    struct Command {
        Kind kind = Kind::Copy;
        SDL_Texture* texture = nullptr;  // null for a fill or untextured geometry
        // Tells a texture apart from a later one that got the same address.
        std::uintptr_t textureSerial = 0;
        bool hasSource = false;
        SDL_Rect source{};
        SDL_FRect target{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{255, 255, 255, 255};  // colour and alpha modulation, or the fill
        bool clipped = false;
        SDL_Rect clip{};
        int firstVertex = 0;
        int vertexCount = 0;
        SDL_FRect bounds{};  // what it may touch, in canvas units, within its clip
    };

    void Clear();
    // Stamps the command's texture with a serial of its own the first time it is seen.
    void Add(Command command);
    // A textured (or plain) triangle list.
    void AddGeometry(Command command, const SDL_Vertex* vertices, int count);

    std::size_t Size() const { return commands_.size(); }

    // Every command onto the current target, each with its own clip.
    void Execute(SDL_Renderer* sdl) const;
    // The commands that touch `area` (canvas units), clipped to it as well.
    void ExecuteWithin(SDL_Renderer* sdl, const SDL_Rect& area) const;

    // Where this frame may look different from `previous`: whole canvas units, at most
    // `limit` rectangles that do not overlap (where there are more, the two whose bounding
    // box adds the least unchanged canvas are merged, again and again).
    std::vector<SDL_Rect> ChangesFrom(const DrawList& previous, std::size_t limit) const;

private:
    bool Same(const Command& a, const DrawList& other, const Command& b) const;
    std::uintptr_t SerialOf(SDL_Texture* texture);
    void Run(SDL_Renderer* sdl, const Command& command) const;

    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    // Kept across Clear(): the serials go on rising for as long as the list is reused.
    std::uintptr_t lastSerial_ = 0;
};

}  // namespace engine::desktop
