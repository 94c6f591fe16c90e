#pragma once
// One named motion of a figure: keyframed turns, shifts and stretches of bones, relative to
// their setup pose, and switches of the part a slot shows (a pot, a tray). Sampling is
// allocation free so a figure can be posed every frame.

#include <span>
#include <string>
#include <vector>

namespace engine {

struct BonePose;

// How a key's value moves towards the next key's.
enum class Curve { Linear, Ease, Stepped };

// Rotate keys use x only (degrees added to the setup rotation); translate keys add (x, y) to
// the setup position; scale keys multiply the setup scale by (x, y).
struct Keyframe {
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    Curve curve = Curve::Linear;
};

struct BoneTimeline {
    int bone = 0;
    std::vector<Keyframe> rotate;
    std::vector<Keyframe> translate;
    std::vector<Keyframe> scale;
};

// A part that a slot shows from `time` on: an index into Skeleton::attachments, -1 none.
struct AttachmentKey {
    float time = 0.0f;
    int attachment = -1;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

class AnimationClip {
public:
    struct Sample {
        float x = 0.0f;
        float y = 0.0f;
    };

    std::string name;
    float duration = 0.0f;  // a looped clip starts over after this many seconds
    std::vector<BoneTimeline> bones;
    std::vector<AttachmentTimeline> slots;

    // Poses the bones at `time`; `poses` holds the setup pose of every bone on entry. Before a
    // timeline's first key it leaves the setup pose alone.
    void ApplyBones(float time, std::span<BonePose> poses) const;

    // Sets the part of every slot this clip switches, as seen at `time`; slots without a
    // timeline, or before its first key, keep what `attachments` holds.
    void ApplyAttachments(float time, std::span<int> attachments) const;

    // The value of keys in time order at `time`; nothing when it is before the first key.
    static bool SampleKeys(const std::vector<Keyframe>& keys, float time, Sample& out);
};

}  // namespace engine
