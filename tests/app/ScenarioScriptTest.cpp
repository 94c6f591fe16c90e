/*
 * Feeds script text to ScenarioScript::Parse and script files to ScenarioScript::Read, then
 * compares the steps or the error with what a table or a short literal expects. A good script
 * gives one step for each command line, carrying the command, its line number and its arguments. A
 * bad one gives no steps, only the number of the failing line and a message that quotes it. Parse
 * works on text in memory, so the disk is touched in the last test alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Declared.h"
#include "app/ScenarioScript.h"

namespace {

namespace fs = std::filesystem;
using app::ScenarioScript;
using Command = ScenarioScript::Command;

// Each row compares all four argument fields, so a command must also leave the fields it does not
// use empty or zero.
TEST(ScenarioScriptTest, ReadsEveryCommandWithItsArguments) {
    struct Case {
        const char* line;
        Command command;
        // Compared as written in the script: the row with "Popups/Settings" expects no leading
        // slash to be added.
        std::string path;
        std::string text;
        uint64_t frames;
        double seconds;
    };
    // Blanks and tabs around words are dropped. The count 18446744073709551615 is 2^64 - 1, the
    // largest uint64_t, so it would be lost on the way through a signed or floating type. The text
    // of expect-text runs to the end of the line: the blanks before it go, but a '#' and a
    // trailing blank inside it stay.
    const Case cases[] = {
        {"click /BottomBar/Settings", Command::Click, Declared("BottomBar", "Settings"), "", 0, 0},
        {"  click\t/BottomBar/Settings  ", Command::Click, Declared("BottomBar", "Settings"), "", 0,
         0},
        {"frames 0", Command::Frames, "", "", 0, 0},
        {"frames 18446744073709551615", Command::Frames, "", "", 18446744073709551615ull, 0},
        {"wait 2.5", Command::Wait, "", "", 0, 2.5},
        {"wait 0", Command::Wait, "", "", 0, 0},
        {"clock +3600", Command::Clock, "", "", 0, 3600},
        {"clock -86400", Command::Clock, "", "", 0, -86400},
        {"clock 90", Command::Clock, "", "", 0, 90},
        {"clock +1.5e3", Command::Clock, "", "", 0, 1500},
        {"background", Command::Background, "", "", 0, 0},
        {"foreground", Command::Foreground, "", "", 0, 0},
        {"back", Command::Back, "", "", 0, 0},
        {"quit", Command::Quit, "", "", 0, 0},
        {"restart", Command::Restart, "", "", 0, 0},
        {"expect-shown /Popups/Settings", Command::ExpectShown, Declared("Settings"), "", 0, 0},
        {"expect-hidden Popups/Settings", Command::ExpectHidden, "Popups/Settings", "", 0, 0},
        {"expect-text /HUD/Cash/Value 50", Command::ExpectText, Declared("HUD", "Cash/Value"), "50",
         0, 0},
        {"expect-text /S/Status   Sound: Off", Command::ExpectText, "/S/Status", "Sound: Off", 0,
         0},
        {"expect-text /S/Status 音乐: 开 # not a comment ", Command::ExpectText, "/S/Status",
         "音乐: 开 # not a comment ", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed = ScenarioScript::Parse(c.line);
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        // Fatal, because front() on an empty vector is undefined.
        ASSERT_EQ(parsed.steps.size(), 1u);
        const auto& step = parsed.steps.front();
        EXPECT_EQ(step.command, c.command);
        EXPECT_EQ(step.line, 1);
        EXPECT_EQ(step.path, c.path);
        EXPECT_EQ(step.text, c.text);
        EXPECT_EQ(step.frames, c.frames);
        EXPECT_DOUBLE_EQ(step.seconds, c.seconds);
    }
}

TEST(ScenarioScriptTest, ReadsTheRestaurantToPlay) {
    for (const auto& [line, index] : {std::pair{"restaurant 0", 0}, std::pair{"restaurant 2", 2}}) {
        SCOPED_TRACE(line);
        const auto parsed = ScenarioScript::Parse(line);
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        ASSERT_EQ(parsed.steps.size(), 1u);
        EXPECT_EQ(parsed.steps[0].command, Command::Restaurant);
        EXPECT_EQ(parsed.steps[0].restaurant, index);
    }
}

TEST(ScenarioScriptTest, ReadsATapPointAnywhereOnTheCanvas) {
    struct Case {
        const char* line;
        float x;
        float y;
    };
    // The canvas edges count as inside: both 0 0 and 540 960 are accepted, while 541 and 960.5 are
    // refused in the table of bad lines.
    const Case cases[] = {
        {"tap 56 904", 56, 904},   {"tap\t410.5   540 ", 410.5f, 540}, {"tap 0 0", 0, 0},
        {"tap 540 960", 540, 960}, {"tap +2.7e2 4.8e2", 270, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed = ScenarioScript::Parse(c.line);
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        ASSERT_EQ(parsed.steps.size(), 1u);
        EXPECT_EQ(parsed.steps[0].command, Command::Tap);
        EXPECT_FLOAT_EQ(parsed.steps[0].point.x, c.x);
        EXPECT_FLOAT_EQ(parsed.steps[0].point.y, c.y);
    }
}

TEST(ScenarioScriptTest, SkipsBlanksAndCommentsButCountsTheirLines) {
    const auto parsed = ScenarioScript::Parse(
        "\xEF\xBB\xBF# open the settings\r\n"
        "\r\n"
        "click /BottomBar/Settings\r\n"
        "   # indented comment\n"
        "\t\n"
        "expect-text /A/B Sound: Off\r\n"
        "frames 3");  // no newline at the end
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    ASSERT_EQ(parsed.steps.size(), 3u);
    EXPECT_EQ(parsed.steps[0].line, 3);
    EXPECT_EQ(parsed.steps[0].source, "click /BottomBar/Settings");
    EXPECT_EQ(parsed.steps[1].line, 6);
    EXPECT_EQ(parsed.steps[1].text, "Sound: Off") << "the line end is not part of the text";
    EXPECT_EQ(parsed.steps[2].line, 7);
    EXPECT_EQ(parsed.steps[2].frames, 3u);

    // A script without commands is valid and simply has no steps.
    EXPECT_TRUE(ScenarioScript::Parse("").Ok());
    EXPECT_TRUE(ScenarioScript::Parse("# nothing to do\n\n").steps.empty());
}

TEST(ScenarioScriptTest, ABadLineIsNamedWithItsNumberAndNothingIsKept) {
    struct Case {
        const char* bad;
        const char* problem;
    };
    // Command names are case-sensitive and must end at a blank, so "frames10" is an unknown
    // command and not a count of 10. A '#' after a command's arguments is no comment but an
    // unexpected word. "56,904" has no blank inside, so it is read whole as the x coordinate.
    const Case cases[] = {
        {"clik /BottomBar/Settings", "unknown command \"clik\""},
        {"Click /BottomBar/Settings", "unknown command \"Click\""},
        {"frames10", "unknown command \"frames10\""},
        {"click", "missing the node path"},
        {"expect-shown", "missing the node path"},
        {"expect-text", "missing the node path"},
        {"expect-text /HUD/Cash/Value", "missing the expected text"},
        {"expect-text /HUD/Cash/Value   ", "missing the expected text"},
        {"click /A /B", "unexpected \"/B\" after the path"},
        {"expect-hidden /A # closed", "unexpected \"# closed\" after the path"},
        {"frames", "missing the frame count"},
        {"frames ten", "the frame count \"ten\" is not a whole number"},
        {"frames 2.5", "the frame count \"2.5\" is not a whole number"},
        {"frames -2", "the frame count cannot be negative"},
        {"frames 99999999999999999999", "the frame count 99999999999999999999 is too large"},
        {"frames 3 4", "unexpected \"4\" after the frame count"},
        {"wait", "missing the seconds"},
        {"wait soon", "the seconds \"soon\" are not a number"},
        {"wait 1s", "the seconds \"1s\" are not a number"},
        {"wait nan", "the seconds \"nan\" are not a number"},
        {"wait -1", "the time to wait cannot be negative"},
        {"clock", "missing the seconds"},
        {"clock +inf", "the seconds \"+inf\" are not a number"},
        {"clock +-5", "the seconds \"+-5\" are not a number"},
        {"clock +1e12", "the clock can move at most a hundred years at a time"},
        {"tap", "missing the x coordinate"},
        {"tap 56", "missing the y coordinate"},
        {"tap left 904", "the x coordinate \"left\" is not a number"},
        {"tap 56 904px", "the y coordinate \"904px\" is not a number"},
        {"tap 56,904", "the x coordinate \"56,904\" is not a number"},
        {"tap -1 904", "the point (-1, 904) lies outside the 540 x 960 canvas"},
        {"tap 56 960.5", "the point (56, 960.5) lies outside the 540 x 960 canvas"},
        {"tap 541 0", "the point (541, 0) lies outside the 540 x 960 canvas"},
        {"tap 56 904 2", "unexpected \"2\" after the point"},
        {"background now", "background takes no argument"},
        {"restart please", "restart takes no argument"},
        {"restaurant", "missing the restaurant's number"},
        {"restaurant -1", "the restaurant \"-1\" is not a number from 0"},
        {"restaurant two", "the restaurant \"two\" is not a number from 0"},
        {"restaurant 1 2", "unexpected \"2\" after the restaurant's number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        // The bad line is the fourth, after a comment, a good command and an empty line. The good
        // "frames 1" before it shows that steps already read are dropped too.
        const std::string script = std::string("# a good start\nframes 1\n\n") + c.bad + "\nquit\n";
        const auto parsed = ScenarioScript::Parse(script);
        EXPECT_FALSE(parsed.Ok());
        EXPECT_EQ(parsed.errorLine, 4);
        // The message quotes the line without its trailing blanks. For "expect-text
        // /HUD/Cash/Value   " the last other character is the final 'e', and its index plus one is
        // the length kept.
        const std::string source =
            std::string(c.bad).substr(0, std::string(c.bad).find_last_not_of(' ') + 1);
        EXPECT_EQ(parsed.error, "line 4: " + source + ": " + c.problem);
        EXPECT_TRUE(parsed.steps.empty()) << "a script with a bad line runs nothing";
    }
}

TEST(ScenarioScriptTest, ReadsAFileAndSaysWhenItCannot) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("kt-script-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is on disk before Read
    // opens the file.
    std::ofstream(dir / "good.txt") << "frames 2\nwait 1\n";

    const auto good = ScenarioScript::Read(dir / "good.txt");
    EXPECT_TRUE(good.Ok()) << good.error;
    EXPECT_EQ(good.steps.size(), 2u);
    // A directory exists but has no text to read, so it must fail just as a missing file does.
    for (const fs::path& unreadable : {dir / "missing.txt", dir}) {
        SCOPED_TRACE(unreadable.string());
        const auto parsed = ScenarioScript::Read(unreadable);
        EXPECT_FALSE(parsed.Ok());
        // Zero means that no line is to blame, since real lines count from 1.
        EXPECT_EQ(parsed.errorLine, 0);
        EXPECT_EQ(parsed.error, "the scenario " + unreadable.string() + " cannot be read");
    }
    // The checks above are all non-fatal, so a failed one still reaches this cleanup.
    fs::remove_all(dir);
}

}  // namespace
