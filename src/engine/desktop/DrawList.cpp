/*
 * Records a frame's drawing calls as plain data, plays them back whole or limited to one
 * rectangle, and works out which rectangles differ between two recordings. Commands are kept in
 * drawing order, and the vertices of all geometry share one array that the commands index into. To
 * compare two lists, ChangesFrom pairs up their commands, pads the bounds of each mismatch and
 * gathers them as rectangles that do not overlap, which Reduce then brings down to the limit. Each
 * resulting rectangle can be given to ExecuteWithin to redraw just that part.
 */
#include "engine/desktop/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine::desktop {

namespace {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameFRect(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y &&
           SameColor(a.color, b.color);
}

// Whole canvas units around `bounds`, one more on each side for the pixels a scaled or
// smoothed copy reaches past its edge.
SDL_Rect Around(const SDL_FRect& bounds) {
    // With x 10.5 and width 4 the span runs from 9 to 16, so it is 7 wide. Bounds of zero size
    // still come out at least 2 wide, so Include does not discard them.
    const auto left = static_cast<int>(std::floor(bounds.x)) - 1;
    const auto top = static_cast<int>(std::floor(bounds.y)) - 1;
    const auto right = static_cast<int>(std::ceil(bounds.x + bounds.w)) + 1;
    const auto bottom = static_cast<int>(std::ceil(bounds.y + bounds.h)) + 1;
    return {left, top, right - left, bottom - top};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
}

// Adds `rect`, merging it with every rectangle it overlaps.
void Include(std::vector<SDL_Rect>& areas, SDL_Rect rect) {
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    for (std::size_t i = 0; i < areas.size();) {
        if (SDL_HasIntersection(&areas[i], &rect)) {
            rect = Union(rect, areas[i]);
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
            // The grown rectangle may now reach areas already passed over, so the scan starts
            // again. With areas (0,0,10,10) and (5,20,20,10), adding (12,5,10,20) misses the
            // first, merges with the second into (5,5,20,25), and only then overlaps the first.
            i = 0;
        } else {
            ++i;
        }
    }
    areas.push_back(rect);
}

long AreaOf(const SDL_Rect& rect) {
    return static_cast<long>(rect.w) * rect.h;
}

// Past this many areas the pairs are not weighed (it is a frame where much changed): they
// are all drawn as their bounding box.
constexpr std::size_t kMostAreasWeighed = 64;

// Merges areas until at most `limit` are left, each time the two whose bounding box adds the
// least canvas that did not change, so a few small changes far apart stay small.
void Reduce(std::vector<SDL_Rect>& areas, std::size_t limit) {
    if (areas.size() > kMostAreasWeighed && areas.size() > limit) {
        SDL_Rect all = areas.front();
        for (const SDL_Rect& area : areas) {
            all = Union(all, area);
        }
        areas.assign(1, all);
        return;
    }
    // The floor of one covers a limit of 0, since a single area has no partner to merge with. Each
    // pass takes out two areas and puts back one at most, so the loop ends.
    while (areas.size() > std::max<std::size_t>(limit, 1)) {
        std::size_t first = 0;
        std::size_t second = 1;
        // -1 means no pair has been weighed yet. It cannot clash with a real cost: the areas do
        // not overlap, so a bounding box is at least as large as its two parts together. Two 10x10
        // areas side by side with a gap of 10 have a 30x10 box and cost 300 - 200 = 100.
        long leastAdded = -1;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                const long added =
                    AreaOf(Union(areas[i], areas[j])) - AreaOf(areas[i]) - AreaOf(areas[j]);
                if (leastAdded < 0 || added < leastAdded) {
                    leastAdded = added;
                    first = i;
                    second = j;
                }
            }
        }
        const SDL_Rect merged = Union(areas[first], areas[second]);
        // The higher index goes first, as erasing `first` would shift `second` down by one.
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(second));
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(first));
        // The box may now overlap others, which it takes in.
        Include(areas, merged);
    }
}

}  // namespace

void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
}

// The stamp lives in the texture's user data, so that slot must not be used for anything else.
// Counting up before use makes the first serial 1, which leaves 0 to mean no texture.
std::uintptr_t DrawList::SerialOf(SDL_Texture* texture) {
    if (texture == nullptr) {
        return 0;
    }
    void* stamp = SDL_GetTextureUserData(texture);
    if (stamp == nullptr) {
        stamp = reinterpret_cast<void*>(++lastSerial_);
        SDL_SetTextureUserData(texture, stamp);
    }
    return reinterpret_cast<std::uintptr_t>(stamp);
}

// Resets the vertex range whatever the caller left in it, so Same has no vertices to compare for
// these commands.
void DrawList::Add(Command command) {
    command.textureSerial = SerialOf(command.texture);
    command.firstVertex = 0;
    command.vertexCount = 0;
    commands_.push_back(command);
}

void DrawList::AddGeometry(Command command, const SDL_Vertex* vertices, int count) {
    command.kind = Kind::Geometry;
    command.textureSerial = SerialOf(command.texture);
    // An index rather than a pointer, since the array may move in memory as it grows.
    command.firstVertex = static_cast<int>(vertices_.size());
    command.vertexCount = count;
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    commands_.push_back(command);
}

void DrawList::Execute(SDL_Renderer* sdl) const {
    for (const Command& command : commands_) {
        SDL_RenderSetClipRect(sdl, command.clipped ? &command.clip : nullptr);
        Run(sdl, command);
    }
}

// Keeps the recorded order, because later commands are drawn over earlier ones. The renderer still
// has the last clip set when this returns.
void DrawList::ExecuteWithin(SDL_Renderer* sdl, const SDL_Rect& area) const {
    const SDL_FRect areaF{static_cast<float>(area.x), static_cast<float>(area.y),
                          static_cast<float>(area.w), static_cast<float>(area.h)};
    for (const Command& command : commands_) {
        if (!SDL_HasIntersectionF(&command.bounds, &areaF)) {
            continue;
        }
        SDL_Rect clip = area;
        // Area (0,0,50,50) and a command clip of (40,0,30,20) leave (40,0,10,20). Where the two
        // share nothing, the command is skipped.
        if (command.clipped && !SDL_IntersectRect(&command.clip, &area, &clip)) {
            continue;
        }
        SDL_RenderSetClipRect(sdl, &clip);
        Run(sdl, command);
    }
}

void DrawList::Run(SDL_Renderer* sdl, const Command& command) const {
    switch (command.kind) {
        case Kind::Fill:
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl, command.color.r, command.color.g, command.color.b,
                                   command.color.a);
            SDL_RenderFillRectF(sdl, &command.target);
            break;
        case Kind::Copy:
            // Colour and alpha modulation stay with the texture, so they are set before each copy;
            // otherwise it would take the tint of the last command that used the same texture.
            SDL_SetTextureColorMod(command.texture, command.color.r, command.color.g,
                                   command.color.b);
            SDL_SetTextureAlphaMod(command.texture, command.color.a);
            if (command.flip == SDL_FLIP_NONE) {
                SDL_RenderCopyF(sdl, command.texture, command.hasSource ? &command.source : nullptr,
                                &command.target);
            } else {
                SDL_RenderCopyExF(sdl, command.texture,
                                  command.hasSource ? &command.source : nullptr, &command.target,
                                  0.0, nullptr, command.flip);
            }
            break;
        case Kind::Geometry:
            // Without an index list, each three consecutive vertices form a triangle. The colour
            // comes from the vertices, not from command.color.
            SDL_RenderGeometry(sdl, command.texture, vertices_.data() + command.firstVertex,
                               command.vertexCount, nullptr, 0);
            break;
    }
}

// Leaves out firstVertex, which shifts when an earlier command gains vertices though this one
// draws the same. Floats are compared exactly, so the smallest move counts as a change. Textures
// are compared by identity, not by their pixels.
bool DrawList::Same(const Command& a, const DrawList& other, const Command& b) const {
    if (a.kind != b.kind || a.texture != b.texture || a.textureSerial != b.textureSerial ||
        a.hasSource != b.hasSource || a.flip != b.flip || a.clipped != b.clipped ||
        !SameColor(a.color, b.color) || !SameFRect(a.target, b.target) ||
        a.vertexCount != b.vertexCount) {
        return false;
    }
    if ((a.hasSource && !SameRect(a.source, b.source)) ||
        (a.clipped && !SameRect(a.clip, b.clip))) {
        return false;
    }
    for (int i = 0; i < a.vertexCount; ++i) {
        if (!SameVertex(vertices_[static_cast<std::size_t>(a.firstVertex + i)],
                        other.vertices_[static_cast<std::size_t>(b.firstVertex + i)])) {
            return false;
        }
    }
    return true;
}

std::vector<SDL_Rect> DrawList::ChangesFrom(const DrawList& previous, std::size_t limit) const {
    std::vector<SDL_Rect> areas;
    const std::vector<Command>& before = previous.commands_;
    const auto changed = [&](const Command& now, const Command& then) {
        Include(areas, Around(now.bounds));
        // The old place needs drawing again too, or what stood there would stay visible after a
        // move.
        Include(areas, Around(then.bounds));
    };
    if (before.size() == commands_.size()) {
        for (std::size_t i = 0; i < commands_.size(); ++i) {
            if (!Same(commands_[i], previous, before[i])) {
                changed(commands_[i], before[i]);
            }
        }
    } else {
        // Something came or went: what lies between the common start and end changed.
        std::size_t head = 0;
        const std::size_t shorter = std::min(before.size(), commands_.size());
        while (head < shorter && Same(commands_[head], previous, before[head])) {
            ++head;
        }
        std::size_t tail = 0;
        // Stopping at shorter - head keeps a command from counting in both the start and the end.
        // From A B C to A X B C, head is 1 and tail is 2, so just X is marked; from A to A A, tail
        // stays 0 and the second A is marked.
        while (tail < shorter - head && Same(commands_[commands_.size() - 1 - tail], previous,
                                             before[before.size() - 1 - tail])) {
            ++tail;
        }
        for (std::size_t i = head; i < commands_.size() - tail; ++i) {
            Include(areas, Around(commands_[i].bounds));
        }
        for (std::size_t i = head; i < before.size() - tail; ++i) {
            Include(areas, Around(before[i].bounds));
        }
    }
    Reduce(areas, limit);
    return areas;
}

}  // namespace engine::desktop
