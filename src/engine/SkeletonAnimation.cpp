/*
 * Plays clips on a shared skeleton and works out where the part of each slot is drawn. Setters and
 * Update only change the clip, time or skin and note in pending_ which pose is due; Slots computes
 * it when asked, so several changes between two reads cost one pose. A pose starts from the setup
 * values, lays the clip over them, carries bones down the tree and then places the parts through
 * the tables that ApplySkin built.
 */
#include "engine/SkeletonAnimation.h"

#include <cmath>
#include <numbers>
#include <numeric>
#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

}  // namespace

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const Skeleton> skeleton) {
    SetSkeleton(std::move(skeleton));
}

void SkeletonAnimation::SetSkeleton(std::shared_ptr<const Skeleton> skeleton) {
    skeleton_ = std::move(skeleton);
    // clip_ points into the previous skeleton, so it must not survive the swap.
    clip_ = nullptr;
    time_ = 0.0f;
    loop_ = true;
    skinName_ = Skeleton::kDefaultSkin;
    const std::size_t bones = skeleton_ ? skeleton_->bones.size() : 0;
    const std::size_t slots = skeleton_ ? skeleton_->slots.size() : 0;
    // The posing code indexes these buffers without checks, so their sizes must match the
    // skeleton; without one they are empty.
    bonePoses_.assign(bones, {});
    boneWorld_.assign(bones, {});
    shownParts_.assign(slots, -1);
    slotPoses_.assign(slots, {});
    ApplySkin(nullptr);
    pending_ = PendingPose::Setup;
}

const std::string& SkeletonAnimation::ClipName() const {
    // Gives the returned reference something lasting to refer to when no clip is set.
    static const std::string none;
    return clip_ ? clip_->name : none;
}

float SkeletonAnimation::ClipDuration() const {
    return clip_ ? clip_->duration : 0.0f;
}

bool SkeletonAnimation::IsComplete() const {
    // Update holds a clip that does not loop at exactly its duration, which makes this comparison
    // reliable. A looping clip never completes.
    return clip_ != nullptr && !loop_ && time_ >= clip_->duration;
}

bool SkeletonAnimation::Play(std::string_view clip, bool loop) {
    const AnimationClip* found = skeleton_ ? skeleton_->FindClip(clip) : nullptr;
    if (found == nullptr) {
        Log::Current().Warning(fmt::format("{} has no clip \"{}\"", Describe(), clip));
        return false;
    }
    loop_ = loop;
    // Asking again for the current clip keeps its time and only updates the loop flag, so callers
    // may repeat the request every frame.
    if (found != clip_) {
        clip_ = found;
        time_ = 0.0f;
        pending_ = PendingPose::Clip;
    }
    return true;
}

void SkeletonAnimation::SetSpeed(float speed) {
    // The negated comparison also catches NaN, which fails every ordering test.
    if (!(speed >= 0.0f) || !std::isfinite(speed)) {
        Log::Current().Warning(
            fmt::format("{}: playback speed {} held at 0", Describe(), static_cast<double>(speed)));
        speed = 0.0f;
    }
    speed_ = speed;
}

bool SkeletonAnimation::SetSkin(std::string_view skin) {
    // The default skin needs no entry in the skeleton's list, since it means no changes.
    if (skin == Skeleton::kDefaultSkin && skeleton_) {
        ApplySkin(nullptr);
    } else {
        const Skin* found = skeleton_ ? skeleton_->FindSkin(skin) : nullptr;
        if (found == nullptr) {
            Log::Current().Warning(fmt::format("{} has no skin \"{}\"", Describe(), skin));
            return false;
        }
        ApplySkin(found);
    }
    skinName_ = skin;
    // With no clip set this still gives the setup pose, because the posing steps test clip_
    // themselves.
    pending_ = PendingPose::Clip;
    return true;
}

void SkeletonAnimation::ResetPose() {
    // Clip and time are kept, so the next Update with a clip set returns to the animated pose.
    pending_ = PendingPose::Setup;
}

void SkeletonAnimation::Update(double dt) {
    if (clip_ == nullptr) {
        return;
    }
    time_ += static_cast<float>(dt) * speed_;
    const float duration = clip_->duration;
    if (!loop_) {
        time_ = std::min(time_, duration);
    } else if (duration <= 0.0f) {
        // fmod by zero would give NaN, so an empty loop stays at its start.
        time_ = 0.0f;
    } else if (time_ >= duration) {
        // The remainder copes with steps longer than the clip: at duration 2, a time of 4.5
        // becomes 0.5.
        time_ = std::fmod(time_, duration);
    }
    pending_ = PendingPose::Clip;
}

// The span views slotPoses_, so a later pose overwrites what it shows and SetSkeleton may
// invalidate it.
std::span<const SkeletonAnimation::SlotPose> SkeletonAnimation::Slots() const {
    if (pending_ != PendingPose::None) {
        Pose(pending_ == PendingPose::Clip);
        pending_ = PendingPose::None;
    }
    return slotPoses_;
}

void SkeletonAnimation::ApplySkin(const Skin* skin) {
    if (!skeleton_) {
        return;
    }
    partOf_.resize(skeleton_->attachments.size());
    // Each part first stands for itself, which also wipes the replacements of the previous skin.
    std::iota(partOf_.begin(), partOf_.end(), 0);
    setupParts_.resize(skeleton_->slots.size());
    tints_.resize(skeleton_->slots.size());
    for (std::size_t i = 0; i < skeleton_->slots.size(); ++i) {
        setupParts_[i] = skeleton_->slots[i].attachment;
        tints_[i] = skeleton_->slots[i].tint;
    }
    if (skin == nullptr) {
        return;
    }
    for (const auto& [from, to] : skin->replacements) {
        // After a pair (3, 7), part 3 is drawn as part 7 wherever the setup pose or a clip shows
        // it.
        partOf_[static_cast<std::size_t>(from)] = to;
    }
    for (const SkinSlot& change : skin->slots) {
        const auto slot = static_cast<std::size_t>(change.slot);
        if (change.hasAttachment) {
            setupParts_[slot] = change.attachment;
        }
        if (change.hasTint) {
            tints_[slot] = change.tint;
        }
    }
}

void SkeletonAnimation::Pose(bool withClip) const {
    if (!skeleton_) {
        return;
    }
    // Bones come first, since PoseSlots reads the boneWorld_ values computed here.
    PoseBones(withClip);
    PoseSlots(withClip);
}

void SkeletonAnimation::PoseBones(bool withClip) const {
    const std::vector<Bone>& bones = skeleton_->bones;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        // Starting from setup each time keeps an earlier clip or moment from leaking into bones
        // that this clip leaves alone.
        bonePoses_[i] = bones[i].setup;
    }
    if (withClip && clip_ != nullptr) {
        clip_->ApplyBones(time_, bonePoses_);
    }
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BonePose& pose = bonePoses_[i];
        const float turn = pose.rotation * kRadiansPerDegree;
        const float cos = std::cos(turn);
        const float sin = std::sin(turn);
        // Maps (x, y) to (a * x + b * y + tx, c * x + d * y + ty). At 90 degrees and scale 1, (1,
        // 0) becomes (0, 1), a clockwise turn with y down.
        const Affine local{cos * pose.scaleX,
                           -sin * pose.scaleY,
                           sin * pose.scaleX,
                           cos * pose.scaleY,
                           pose.x,
                           pose.y};
        if (bones[i].parent < 0) {
            boneWorld_[i] = local;
            continue;
        }
        // The parent has a lower index, so its world transform is already from this pass.
        const Affine& p = boneWorld_[static_cast<std::size_t>(bones[i].parent)];
        // Parent times local: a point goes through the bone's own placement first, then the
        // parent's.
        boneWorld_[i] = {
            p.a * local.a + p.b * local.c,          p.a * local.b + p.b * local.d,
            p.c * local.a + p.d * local.c,          p.c * local.b + p.d * local.d,
            p.a * local.tx + p.b * local.ty + p.tx, p.c * local.tx + p.d * local.ty + p.ty};
    }
}

void SkeletonAnimation::PoseSlots(bool withClip) const {
    std::copy(setupParts_.begin(), setupParts_.end(), shownParts_.begin());
    if (withClip && clip_ != nullptr) {
        clip_->ApplyAttachments(time_, shownParts_);
    }
    const std::vector<Slot>& slots = skeleton_->slots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SlotPose& out = slotPoses_[i];
        out.tint = tints_[i];
        // The negative index for an empty slot must be caught before it is used to look up
        // partOf_.
        const int part =
            shownParts_[i] < 0 ? -1 : partOf_[static_cast<std::size_t>(shownParts_[i])];
        if (part < 0) {
            // Position, rotation and scale keep their old values here, so they mean nothing while
            // attachment is null.
            out.attachment = nullptr;
            continue;
        }
        const Attachment& attachment = skeleton_->attachments[static_cast<std::size_t>(part)];
        out.attachment = &attachment;
        const Affine& bone = boneWorld_[static_cast<std::size_t>(slots[i].bone)];
        const float turn = attachment.rotation * kRadiansPerDegree;
        const float cos = std::cos(turn);
        const float sin = std::sin(turn);
        // The part's own axes carried through the bone; shear, if any, is dropped.
        const float a = bone.a * cos + bone.b * sin;
        const float b = -bone.a * sin + bone.b * cos;
        const float c = bone.c * cos + bone.d * sin;
        const float d = -bone.c * sin + bone.d * cos;
        out.x = bone.a * attachment.x + bone.b * attachment.y + bone.tx;
        out.y = bone.c * attachment.x + bone.d * attachment.y + bone.ty;
        // (a, c) is where the part's x axis ends up; its length is the scale and its direction the
        // rotation.
        out.scaleX = std::hypot(a, c);
        if (out.scaleX > 0.0f) {
            out.rotation = std::atan2(c, a) * kDegreesPerRadian;
            // The determinant over scaleX keeps the sign, so mirroring shows up in scaleY: a bone
            // with scaleX -1 and no turn gives scaleX 1, rotation 180 and scaleY -1.
            out.scaleY = (a * d - b * c) / out.scaleX;
        } else {
            // The x axis has collapsed to nothing, so the angle is taken from the y axis: for a
            // plain turn, -b is its sine and d its cosine.
            out.rotation = std::atan2(-b, d) * kDegreesPerRadian;
            out.scaleY = std::hypot(b, d);
        }
    }
}

// Works without a skeleton too, since Play and SetSkin log through it in that case.
std::string SkeletonAnimation::Describe() const {
    return skeleton_ ? fmt::format("figure \"{}\"", skeleton_->name) : std::string("empty figure");
}

}  // namespace engine
