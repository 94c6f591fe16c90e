#include "engine/Component.h"

namespace engine {

// Defined here so the class's vtable is emitted once, in the engine library.
Component::~Component() = default;

}  // namespace engine
