/*
 * Samples keyframe timelines at a given time and combines the results with the caller's poses and
 * attachments. SampleKeys finds the segment around the time and blends its two keys; ApplyBones
 * runs it per bone for rotation, translation and scale. Attachments switch at their keys without
 * blending.
 */
#include "engine/AnimationClip.h"

#include <algorithm>

#include "engine/Skeleton.h"

namespace engine {

namespace {

// Slow in and out: a smoothstep over the segment.
float Shape(Curve curve, float t) {
    switch (curve) {
        case Curve::Stepped:
            return 0.0f;
        case Curve::Ease:
            return t * t * (3.0f - 2.0f * t);
        case Curve::Linear:
            break;
    }
    return t;
}

}  // namespace

bool AnimationClip::SampleKeys(const std::vector<Keyframe>& keys, float time, Sample& out) {
    if (keys.empty() || time < keys.front().time) {
        return false;
    }
    // The first key later than `time`; the segment runs from the key before it.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    // Stepping back is valid because the check above guarantees at least one key at or before
    // `time`.
    const Keyframe& from = *(next - 1);
    // After the last key its value holds; looping the time is left to the caller.
    if (next == keys.end()) {
        out = {from.x, from.y};
        return true;
    }
    const Keyframe& to = *next;
    const float span = to.time - from.time;
    // The earlier key's curve shapes the segment. With x going from 0 at 1 s to 10 at 3 s, time
    // 1.5 gives 0.25: Linear yields 2.5, Ease 1.5625.
    const float t = Shape(from.curve, span > 0.0f ? (time - from.time) / span : 1.0f);
    out = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    return true;
}

void AnimationClip::ApplyBones(float time, std::span<BonePose> poses) const {
    for (const BoneTimeline& timeline : bones) {
        BonePose& pose = poses[static_cast<std::size_t>(timeline.bone)];
        Sample value;
        if (SampleKeys(timeline.rotate, time, value)) {
            // Values build on what the pose holds, so it must be reset to the setup pose before
            // each sampling or the motion piles up.
            pose.rotation += value.x;
        }
        if (SampleKeys(timeline.translate, time, value)) {
            pose.x += value.x;
            pose.y += value.y;
        }
        if (SampleKeys(timeline.scale, time, value)) {
            pose.scaleX *= value.x;
            pose.scaleY *= value.y;
        }
    }
}

void AnimationClip::ApplyAttachments(float time, std::span<int> attachments) const {
    for (const AttachmentTimeline& timeline : slots) {
        const auto next =
            std::upper_bound(timeline.keys.begin(), timeline.keys.end(), time,
                             [](float t, const AttachmentKey& key) { return t < key.time; });
        // Of several keys at the same time, the last one wins.
        if (next != timeline.keys.begin()) {
            attachments[static_cast<std::size_t>(timeline.slot)] = (next - 1)->attachment;
        }
    }
}

}  // namespace engine
