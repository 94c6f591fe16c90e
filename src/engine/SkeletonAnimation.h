#pragma once
// Shows one figure on its node: plays a clip by name on the one track a figure has, looped or
// once, at a playback speed, in a chosen skin, and works out where each part is. The parts are
// posed when someone reads them, so a figure nobody draws (headless, or off screen) costs only
// its clock. A figure without data (a broken file) shows nothing.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Skeleton.h"

namespace engine {

class SkeletonAnimation : public Component {
public:
    // One part as posed, in figure space (canvas pixels, y down, origin at the figure's ground
    // point): the part's box centre, its turn in degrees clockwise, and the stretch of its
    // width and height (a negative one mirrors).
    struct SlotPose {
        const Attachment* attachment = nullptr;  // null when the slot shows nothing
        float x = 0.0f;
        float y = 0.0f;
        float rotation = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        Color tint;
    };

    SkeletonAnimation() = default;
    explicit SkeletonAnimation(std::shared_ptr<const Skeleton> skeleton);

    // Starts over with this figure: no clip, default skin, setup pose. Null shows nothing.
    void SetSkeleton(std::shared_ptr<const Skeleton> skeleton);
    const Skeleton* GetSkeleton() const { return skeleton_.get(); }

    // Plays the clip on track 0 in place of the one before. Asking for the clip that already
    // plays keeps its time and only takes the new loop flag. False, with one log line, for a
    // clip the figure does not have; what played goes on.
    bool Play(std::string_view clip, bool loop = true);
    // Empty when nothing plays.
    const std::string& ClipName() const;
    // Seconds into the current clip, within its duration.
    float Time() const { return time_; }
    float ClipDuration() const;
    bool IsLooping() const { return loop_; }
    // A clip played once has reached its end.
    bool IsComplete() const;

    // A multiplier of clip time; a negative or non-number speed holds the figure still (one
    // log line).
    void SetSpeed(float speed);
    float Speed() const { return speed_; }

    // "default" takes every skin off. False, with one log line, for a skin the figure does
    // not have; the figure keeps the one it wears.
    bool SetSkin(std::string_view skin);
    const std::string& SkinName() const { return skinName_; }

    // Puts the figure into its setup pose in the current skin. A clip that plays keeps its
    // place and poses the figure again on the next update.
    void ResetPose();

    // Advances the clip; the figure is posed for it when its parts are next read.
    void Update(double dt) override;

    // Every slot in draw order, back first, posed for the clip's current time.
    std::span<const SlotPose> Slots() const;

private:
    // A 2D affine map: (x, y) -> (a x + b y + tx, c x + d y + ty).
    struct Affine {
        float a = 1.0f;
        float b = 0.0f;
        float c = 0.0f;
        float d = 1.0f;
        float tx = 0.0f;
        float ty = 0.0f;
    };

    // What the parts must show when they are next read.
    enum class PendingPose { None, Setup, Clip };

    void ApplySkin(const Skin* skin);
    void Pose(bool withClip) const;
    void PoseBones(bool withClip) const;
    void PoseSlots(bool withClip) const;
    std::string Describe() const;

    std::shared_ptr<const Skeleton> skeleton_;
    const AnimationClip* clip_ = nullptr;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    bool loop_ = true;
    std::string skinName_{Skeleton::kDefaultSkin};

    // Per skin, worked out when it is chosen.
    std::vector<int> partOf_;  // a default part -> what the skin shows instead
    std::vector<int> setupParts_;
    std::vector<Color> tints_;

    // Posed on demand, sized once per figure so posing never allocates.
    mutable PendingPose pending_ = PendingPose::None;
    mutable std::vector<BonePose> bonePoses_;
    mutable std::vector<Affine> boneWorld_;
    mutable std::vector<int> shownParts_;
    mutable std::vector<SlotPose> slotPoses_;
};

}  // namespace engine
