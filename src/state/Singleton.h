#pragma once
// The base of every component that exists once per game (DataManager, GameManager, ...).
// Instance() resolves through the run context's scene, so each test's scene has its own
// instances and nothing outlives it.

#include "engine/Component.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"

namespace state {

template <class T>
class Singleton : public engine::Component {
public:
    // The running scene's T; a default-constructible T is created when the scene has none.
    static T& Instance() {
        return engine::RunContext::Current().Get<engine::Scene>().template Shared<T>();
    }
};

}  // namespace state
