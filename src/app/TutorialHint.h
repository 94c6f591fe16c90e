#pragma once
// A tutorial pointer: a gloved hand whose finger tip bobs just below what the player should
// tap next. The station shows and hides it; it moves only while it is shown.

#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"

namespace app {

class TutorialHint : public engine::Component {
public:
    static constexpr engine::Vec2 kHandSize{72.0f, 96.0f};

    // A hidden hint named `name` whose finger tip rests at `tip`, in `parent`'s pixels.
    static engine::Node& Build(engine::Node& parent, std::string name, engine::Vec3 tip);
    // Makes a declared hint bob: `node` sits at the finger tip and holds the picture "Hand".
    static engine::Node& Attach(engine::Node& node);

    // The hand picture and where it rests; it bobs downwards from there and back.
    engine::Node* hand = nullptr;
    engine::Vec3 rest;
    float amplitude = 10.0f;
    float period = 0.9f;

    void OnShown() override;
    void Update(double dt) override;

private:
    double phase_ = 0.0;
};

}  // namespace app
