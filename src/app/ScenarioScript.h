#pragma once
// A scenario for scripted runs of the game (end-to-end tests, bug reports): plain lines, one
// command each, read into steps before anything runs so a typo is found before the game
// starts. Blank lines and lines starting with `#` are skipped.
//
//   click PATH              clicks the button at PATH, then runs one frame
//   tap X Y                 taps the 540 x 960 canvas at (X, Y) like a finger (origin top-left,
//                           y down), then runs one frame; a tap on no button is no error
//   frames N                runs N frames
//   wait SECONDS            runs frames until SECONDS of game time have passed
//   clock +SECONDS          moves the wall clock (time spent away); -SECONDS sets it back
//   background, foreground  the window loses or regains the focus
//   back                    the Escape key, then one frame
//   quit                    quits (and saves)
//   restart                 quits with a save and starts again on the same data folder
//   restaurant N            plays restaurant N (from 0) as its button on the restaurants
//                           screen does: saves, and the game starts again on it; nothing
//                           when it is the one in view
//   expect-text PATH TEXT   the label at PATH reads TEXT (the rest of the line, exactly)
//   expect-shown PATH       the node at PATH is shown, its parents too
//   expect-hidden PATH      the node at PATH is hidden (by itself or by a parent)

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vec2.h"

namespace app {

class ScenarioScript {
public:
    enum class Command {
        Click,
        Tap,
        Frames,
        Wait,
        Clock,
        Background,
        Foreground,
        Back,
        Quit,
        Restart,
        Restaurant,
        ExpectText,
        ExpectShown,
        ExpectHidden,
    };

    struct Step {
        Command command = Command::Frames;
        int line = 0;        // 1-based, in the script as written
        std::string source;  // the line as written, for messages
        std::string path;    // click and expect-*
        std::string text;    // expect-text
        engine::Vec2 point;  // tap, in canvas units
        uint64_t frames = 0;
        int restaurant = 0;    // restaurant
        double seconds = 0.0;  // wait (never negative) and clock (either sign)
    };

    // Either steps, or the first bad line with what is wrong with it.
    struct Parsed {
        std::vector<Step> steps;
        int errorLine = 0;
        std::string error;  // "line 3: frames -2: the frame count cannot be negative"
        bool Ok() const { return error.empty(); }
    };

    static Parsed Parse(std::string_view text);
    // The same for a file; a file that cannot be read is an error on line 0.
    static Parsed Read(const std::filesystem::path& file);

    // The command's word in a script.
    static std::string_view Name(Command command);
};

}  // namespace app
