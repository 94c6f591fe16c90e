#pragma once
// The data of one animated figure: bones with their setup pose, slots that hang named parts
// (sprites) on the bones in draw order, skins that swap parts or colours, and the clips. It is
// loaded once and shared read-only by every figure that shows it.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Color.h"
#include "engine/Vec2.h"

namespace engine {

// A bone's placement relative to its parent: figure units are canvas pixels, y down,
// rotation in degrees clockwise on screen.
struct BonePose {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    friend bool operator==(const BonePose&, const BonePose&) = default;
};

struct Bone {
    std::string name;
    int parent = -1;  // always an earlier bone, so one pass in order poses the whole tree
    BonePose setup;
};

// A part as drawn: the sprite's box centred at (x, y) in its bone's space, turned by rotation.
struct Attachment {
    std::string name;
    std::string sprite;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct Slot {
    std::string name;
    int bone = 0;
    Color tint;
    int attachment = -1;  // shown in the setup pose: an index into Skeleton::attachments, -1 none
};

// What a skin does to one slot. Every part of the default skin that a skin does not replace
// stays as it is.
struct SkinSlot {
    int slot = 0;
    bool hasTint = false;
    Color tint;
    bool hasAttachment = false;  // the skin shows another part in the setup pose
    int attachment = -1;
};

struct Skin {
    std::string name;
    std::vector<SkinSlot> slots;
    // Pairs of (default part, the skin's own part) as indexes into Skeleton::attachments.
    std::vector<std::pair<int, int>> replacements;
};

struct Skeleton {
    // The name of the skin a figure starts with: no changes at all.
    static constexpr std::string_view kDefaultSkin = "default";

    std::string name;  // the file it came from, for messages
    // The figure's nominal box, for layout; the origin is the ground point between the feet.
    Vec2 size;
    std::vector<Bone> bones;
    std::vector<Slot> slots;  // in draw order, back first
    // Every part of every slot and skin; a part belongs to one slot.
    std::vector<Attachment> attachments;
    std::vector<Skin> skins;
    std::vector<AnimationClip> clips;

    // -1 when missing.
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const AnimationClip* FindClip(std::string_view name) const;
};

}  // namespace engine
