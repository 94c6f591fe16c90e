#include "production/JumpCash.h"

#include <algorithm>

#include "economy/GameUtilities.h"
#include "production/ObjectPool.h"

namespace production {

namespace {

// Game time is a sum of frame times: a clip of exactly n frames must not end one frame late.
constexpr double kTimeSlack = 1e-9;

}  // namespace

void JumpCash::Init(double cash) {
    if (cashText) {
        economy::GameUtilities::String::ToText(*cashText,
                                               economy::GameUtilities::Currencies::Convert(cash));
    }
    Restart();
    returning_ = true;
}

void JumpCash::OnShown() {
    Restart();
}

void JumpCash::Update(double dt) {
    elapsed_ += dt;
    Pose();
    if (returning_ && elapsed_ + kTimeSlack >= static_cast<double>(clipLength)) {
        returning_ = false;
        ObjectPool::Despawn(GetNode());
    }
}

void JumpCash::Restart() {
    if (cashText && !captured_) {
        // The label's rest place and colours as the template made them: the clip starts there.
        start_ = cashText->GetNode().position;
        color_ = cashText->color;
        outline_ = cashText->outlineColor;
        captured_ = true;
    }
    elapsed_ = 0.0;
    Pose();
}

void JumpCash::Pose() {
    if (!cashText) {
        return;
    }
    const float t = clipLength > 0.0f
                        ? std::clamp(static_cast<float>(elapsed_) / clipLength, 0.0f, 1.0f)
                        : 1.0f;
    // Quick at first, settling at the top: 1 - (1 - t)^2.
    const float lift = 1.0f - (1.0f - t) * (1.0f - t);
    engine::Node& node = cashText->GetNode();
    node.position = {start_.x, start_.y - rise * lift, start_.z};

    const float fadeFrom = 1.0f - fadeShare;
    const float alpha =
        t <= fadeFrom || fadeShare <= 0.0f ? 1.0f : std::max(0.0f, (1.0f - t) / fadeShare);
    cashText->color.a = color_.a * alpha;
    cashText->outlineColor.a = outline_.a * alpha;
}

}  // namespace production
