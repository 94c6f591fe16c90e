#include "app/ScenarioRunner.h"

#include <fmt/format.h>

#include <utility>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace app {

namespace {

using Command = ScenarioScript::Command;

constexpr double kDefaultFrameSeconds = 1.0 / 60.0;
// Sums of frame times land a hair under round numbers; that still counts as there.
constexpr double kTimeTolerance = 1e-9;

// Says how far a missing path gets: the last node found and the child it lacks.
std::string Missing(engine::Scene& scene, const std::string& path) {
    std::string found = "/";
    std::size_t start = path.front() == '/' ? 1 : 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string next = path.substr(0, end);
        if (!scene.Find(next)) {
            return fmt::format("no node has this path ({} has no child \"{}\")", found,
                               path.substr(start, end - start));
        }
        found = scene.Find(next)->Path();
        start = end + 1;
    }
    return "no node has this path";
}

// The outermost node that hides `node`, or null when it is shown.
const engine::Node* HiddenBy(const engine::Node& node) {
    const engine::Node* hiding = nullptr;
    for (const engine::Node* at = &node; at; at = at->Parent()) {
        if (!at->IsShown()) {
            hiding = at;
        }
    }
    return hiding;
}

std::string Hidden(const engine::Node& node) {
    const engine::Node* hiding = HiddenBy(node);
    if (!hiding || hiding == &node) {
        return "the node is hidden";
    }
    return fmt::format("the node is hidden (by {})", hiding->Path());
}

}  // namespace

ScenarioRunner::ScenarioRunner(Host host) : host_(std::move(host)) {}

ScenarioRunner::RunResult ScenarioRunner::Run(const std::vector<ScenarioScript::Step>& steps) {
    for (const ScenarioScript::Step& step : steps) {
        std::string problem;
        if (quitLine_ != 0 && step.command != Command::Restart) {
            problem = fmt::format("the game quit at line {}; only a restart can follow", quitLine_);
        } else {
            problem = Perform(step);
        }
        if (!problem.empty()) {
            return {false, step.line,
                    fmt::format("line {}: {}: {}", step.line, step.source, problem)};
        }
        if (quitLine_ == 0 && host_.game().QuitRequested()) {
            quitLine_ = step.line;  // quit by the game itself too, e.g. Escape on the main screen
        }
    }
    return {};
}

std::string ScenarioRunner::Perform(const ScenarioScript::Step& step) {
    GameScene& game = host_.game();
    switch (step.command) {
        case Command::Click:
            return Click(step.path);
        case Command::Tap:
            Tap(step.point);
            return {};
        case Command::Frames:
            Frames(step.frames);
            return {};
        case Command::Wait:
            return Wait(step.seconds);
        case Command::Clock:
            host_.moveClock(step.seconds);
            return {};
        case Command::Background:
            game.SendToBackground();
            return {};
        case Command::Foreground:
            game.ReturnToForeground();
            return {};
        case Command::Back:
            // A key press, like a click, is followed by the frame that shows its effect.
            game.BackKey();
            Frames(1);
            return {};
        case Command::Quit:
            game.Quit();
            return {};
        case Command::Restart:
            return Restart();
        case Command::Restaurant:
            return SwitchRestaurant(step.restaurant);
        case Command::ExpectText:
            return ExpectText(step.path, step.text);
        case Command::ExpectShown:
            return ExpectShown(step.path, true);
        case Command::ExpectHidden:
            return ExpectShown(step.path, false);
    }
    return "unknown command";
}

std::string ScenarioRunner::Click(const std::string& path) {
    engine::Scene& scene = host_.game().Scene();
    engine::Node* node = scene.Find(path);
    if (!node) {
        return Missing(scene, path);
    }
    auto* button = node->GetComponent<engine::Button>();
    if (!button) {
        return "the node has no button";
    }
    if (!node->IsShownInHierarchy()) {
        return Hidden(*node);
    }
    if (!button->interactable) {
        return "the button is not interactable";
    }
    if (!button->Click()) {
        return "the button has no action";
    }
    Frames(1);
    return {};
}

// Unlike a click, a tap checks nothing: whatever is drawn there gets it, and on an empty spot
// (or one a popup covers) nothing happens, as for a player.
void ScenarioRunner::Tap(engine::Vec2 point) {
    host_.tap(point);
    Frames(1);
}

void ScenarioRunner::Frames(uint64_t count) {
    // A quit game runs no more frames: the window would have closed.
    for (uint64_t i = 0; i < count && !host_.game().QuitRequested(); ++i) {
        host_.frame();
    }
}

std::string ScenarioRunner::Wait(double seconds) {
    double waited = 0.0;
    while (waited + kTimeTolerance < seconds && !host_.game().QuitRequested()) {
        host_.frame();
        const engine::LoopTime& time = host_.game().Loop().Time();
        // In the background game time stands still; its frames count at the nominal rate so
        // the wait still ends.
        const double delta = time.DeltaTime();
        waited += delta > 0.0 ? delta : time.FixedStep().value_or(kDefaultFrameSeconds);
    }
    return {};
}

// The switch saves; the game then starts again on the restaurant, as the program does after
// the frame that asked for it.
std::string ScenarioRunner::SwitchRestaurant(int index) {
    // Already there: nothing to play again, as a tap on the one in view does nothing.
    if (host_.game().Playing() && host_.game().Data().database.targetRestaurant == index) {
        return {};
    }
    if (!host_.game().SwitchRestaurant(index)) {
        return fmt::format(
            "restaurant {} cannot be played now (not open, already in view, or "
            "the save could not be written)",
            index);
    }
    return Restart();
}

std::string ScenarioRunner::Restart() {
    std::string problem = host_.restart();
    if (!problem.empty()) {
        return "the game did not start again: " + problem;
    }
    quitLine_ = 0;
    return {};
}

std::string ScenarioRunner::ExpectText(const std::string& path, const std::string& expected) {
    engine::Scene& scene = host_.game().Scene();
    engine::Node* node = scene.Find(path);
    if (!node) {
        return Missing(scene, path);
    }
    // Hidden labels are read too: a closed popup keeps its texts.
    const auto* label = node->GetComponent<engine::Label>();
    if (!label) {
        return "the node has no label";
    }
    if (label->Text() != expected) {
        return fmt::format("expected \"{}\", found \"{}\"", expected, label->Text());
    }
    return {};
}

std::string ScenarioRunner::ExpectShown(const std::string& path, bool shown) {
    engine::Scene& scene = host_.game().Scene();
    engine::Node* node = scene.Find(path);
    if (!node) {
        return Missing(scene, path);
    }
    if (node->IsShownInHierarchy() == shown) {
        return {};
    }
    return shown ? Hidden(*node) : "the node is shown";
}

}  // namespace app
