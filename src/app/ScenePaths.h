#pragma once
// What a script can reach on the screen right now: every shown button (to click) and every
// shown label (to read), by path, in tree order. Printed one per line in a form that pastes
// into a scenario.

#include <string>
#include <vector>

#include "engine/Scene.h"

namespace app {

class ScenePaths {
public:
    enum class Kind { Clickable, Readable };

    struct Entry {
        Kind kind = Kind::Clickable;
        std::string path;
        std::string text;          // a label's current text
        bool interactable = true;  // a button that ignores clicks right now is listed too
        bool reachable = true;     // false when an earlier sibling's name takes the path
    };

    // A node with both a button and a label gives both entries, the button first.
    static std::vector<Entry> List(engine::Scene& scene);

    // One line per entry: "click /BottomBar/Settings", "text /HUD/Cash/Value = 50". Entries a
    // click would not reach come out as comments saying why.
    static std::string Format(const std::vector<Entry>& entries);
};

}  // namespace app
