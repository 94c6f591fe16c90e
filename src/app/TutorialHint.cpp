/*
 * Moves the hand picture inside the hint's node, never the node itself, so the node keeps marking
 * the tip. Attach records the resting place, OnShown returns to it, and Update adds a smooth
 * offset below it.
 */
#include "app/TutorialHint.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "app/Widgets.h"

namespace app {

namespace {

// The finger tip lies at (32, 16) of the 72 x 96 hand, so its middle is this far from the tip.
constexpr engine::Vec3 kTipToMiddle{4.0f, 32.0f, 0.0f};

}  // namespace

engine::Node& TutorialHint::Build(engine::Node& parent, std::string name, engine::Vec3 tip) {
    engine::Node& node = Widgets::Place(parent, std::move(name), tip, {});
    Widgets::Image(node, "Hand", "world/tutorial_hand", kTipToMiddle, kHandSize);
    node.Hide();
    return Attach(node);
}

engine::Node& TutorialHint::Attach(engine::Node& node) {
    auto& hint = node.AddComponent<TutorialHint>();
    hint.hand = node.Find("Hand");
    if (hint.hand) {
        hint.rest = hint.hand->position;
    }
    return node;
}

void TutorialHint::OnShown() {
    phase_ = 0.0;
    if (hand) {
        hand->position = rest;
    }
}

void TutorialHint::Update(double dt) {
    // Written as a negation so that a NaN period is refused along with zero and negative ones.
    if (!hand || !(period > 0.0f)) {
        return;
    }
    phase_ = std::fmod(phase_ + dt / static_cast<double>(period), 1.0);
    // Runs 0, 1, 0 over one period: at phase 0.5 the hand is a full amplitude below its rest.
    const double dip = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * phase_));
    hand->position.y = rest.y + amplitude * static_cast<float>(dip);
}

}  // namespace app
