/*
 * Calls a desktop host by class name, method name and argument list, and checks what reaches the
 * outside: lines in the analytics log, and callbacks for the clipboard, toasts, links, mail and
 * quitting. The fixture supplies those callbacks as recorders that write to its own members, and
 * two flags let a test make the clipboard or the link opener fail. The analytics log is a real
 * file in a temporary folder, stamped from a fake clock. Warnings are read back from the engine
 * log, which is emptied between cases where each case expects its own line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/FakeClock.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/RunContext.h"
#include "engine/TimeText.h"
#include "services/DesktopHost.h"
#include "services/HostBridge.h"
#include "services/NOLTContext.h"
#include "services/NOLTReport.h"

namespace {

using engine::Log;
using Nolt::DesktopHost;
using Nolt::HostArgument;
using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::string_view kHostClass = "com.pelvane.tosker.PLVInterfManager";

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    // A file that cannot be opened gives an empty list, not an error. Binary mode leaves a
    // carriage return, if there is one, in its line.
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> EventNames(const std::filesystem::path& file) {
    std::vector<std::string> names;
    for (const std::string& line : ReadLines(file)) {
        // Each line has to stand on its own: parse throws on broken JSON and at() on a missing
        // event, so a damaged line fails the test instead of being passed over.
        names.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    }
    return names;
}

class DesktopHostTest : public testing::Test {
protected:
    // The lambdas hold `this`, so a host built with them must not outlive the fixture. The two
    // that report success record their text first and answer afterwards, so a refused copy or link
    // still shows up in the vectors.
    DesktopHost::Callbacks Recording() {
        return {
            .setClipboard =
                [this](std::string text) {
                    clipboard.push_back(text);
                    return clipboardWorks;
                },
            .showToast = [this](std::string text) { toasts.push_back(text); },
            .openUrl =
                [this](std::string url) {
                    opened.push_back(url);
                    return urlsOpen;
                },
            .showUnopenedMail = [this](std::string address) { unopened.push_back(address); },
            .quit = [this] { ++quits; },
        };
    }

    // Every host made here shares the folder, the clock and the recorders, so a second one carries
    // on with the log file that the first one wrote.
    DesktopHost MakeHost(DesktopHost::Settings settings = {}) {
        return DesktopHost(paths, clock, Recording(), settings);
    }

    // An empty optional as payload stands for a null String. That is a different argument from
    // HostArgument::Null(), the null Object that goes first.
    void Report(DesktopHost& host, HostArgument name, HostArgument payload) {
        host.CallStatic(kHostClass, "reportEvent",
                        {HostArgument::Null(), "umeng", std::move(name), std::move(payload)});
    }

    void Mail(HostArgument address, HostArgument subject, HostArgument body) {
        host.CallStatic(
            kHostClass, "mailString",
            {HostArgument::Null(), std::move(address), std::move(subject), std::move(body)});
    }

    std::filesystem::path AnalyticsLog() const { return folder / "data" / "analytics.jsonl"; }
    std::filesystem::path RotatedLog() const { return folder / "data" / "analytics.1.jsonl"; }

    // The order of the members matters from here on: they are built from top to bottom and
    // destroyed in reverse. The run context needs the log, the paths need the folder, and the host
    // at the end needs the paths, the clock and the recorders.
    Log log{Log::Echo::Quiet};
    engine::RunContext run{log};
    TempFolder folder{"kt-host"};
    engine::Paths paths{folder / "content", folder / "data"};
    engine::FakeClock clock{std::chrono::system_clock::from_time_t(1'700'000'000)};

    std::vector<std::string> clipboard;
    bool clipboardWorks = true;
    std::vector<std::string> toasts;
    std::vector<std::string> opened;
    bool urlsOpen = true;
    std::vector<std::string> unopened;
    int quits = 0;

    DesktopHost host = MakeHost();
};

TEST_F(DesktopHostTest, EachEventIsOneJsonLineInTheDataFolder) {
    Report(host, "Admob-Interstitial", "reporter,unity|ad-id,u1|event-name,request");
    // Moves the time on, so the second line must carry its own timestamp and not repeat the first
    // one's.
    clock.Advance(std::chrono::seconds(61));
    // Quotes and line breaks stay inside their line; broken UTF-8 is replaced, not fatal.
    Report(host, "odd", "say \"hi\"\nnext|\xff end");
    Report(host, "no payload", std::optional<std::string>());

    const auto lines = ReadLines(AnalyticsLog());
    ASSERT_THAT(lines, SizeIs(3));
    // ordered_json keeps the keys as they stand in the file, where plain json would sort them.
    // Comparing the dumps therefore also checks the order time, channel, event, payload.
    const auto first = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(first.dump(),
              nlohmann::ordered_json(
                  {
                      {"time", engine::TimeText::Format(
                                   std::chrono::system_clock::from_time_t(1'700'000'000))},
                      {"channel", "umeng"},
                      {"event", "Admob-Interstitial"},
                      {"payload", "reporter,unity|ad-id,u1|event-name,request"},
                  })
                  .dump());
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second.at("time"), engine::TimeText::Format(clock.Now()));
    // The lone \xff is not valid UTF-8 and comes back as EF BF BD, the replacement character
    // U+FFFD. The quotes and the line break return unchanged.
    EXPECT_EQ(second.at("payload"), "say \"hi\"\nnext|\xEF\xBF\xBD end");
    // A null payload is written as JSON null, so it stays distinct from an empty string.
    EXPECT_TRUE(nlohmann::json::parse(lines[2]).at("payload").is_null());
}

TEST_F(DesktopHostTest, AFullLogIsRotatedAndReplacesTheOlderOne) {
    Report(host, "e1", "reporter,unity");
    // The unit for the limit: the clock is not advanced and the names e1 to e5 are equally long,
    // so each of their lines takes this many bytes, line break included.
    const auto lineSize = std::filesystem::file_size(AnalyticsLog());
    // Two lines fit exactly; a third starts a new log.
    DesktopHost small = MakeHost({.analyticsLogLimit = 2 * lineSize});

    Report(small, "e2", "reporter,unity");
    // e1 was written by the other host, and e2 brings the file to 2 * lineSize, which is at the
    // limit but not over it.
    EXPECT_FALSE(std::filesystem::exists(RotatedLog()));
    Report(small, "e3", "reporter,unity");
    // e3 would have made three lines, so the two earlier ones move aside and e3 opens a new log.
    // This also shows that the second host counts the bytes it found in the file.
    EXPECT_THAT(EventNames(RotatedLog()), ElementsAre("e1", "e2"));
    EXPECT_THAT(EventNames(AnalyticsLog()), ElementsAre("e3"));

    Report(small, "e4", "reporter,unity");
    Report(small, "e5", "reporter,unity");
    // Only one older log is kept: e3 and e4 take the place of e1 and e2, which are gone for good.
    EXPECT_THAT(EventNames(RotatedLog()), ElementsAre("e3", "e4"));
    EXPECT_THAT(EventNames(AnalyticsLog()), ElementsAre("e5"));

    // A line bigger than the limit still gets written, alone in its log.
    Report(small, "big", std::string(3 * lineSize, 'x'));
    // The payload alone is three lines long against a limit of two, so no rotation could make room
    // for it. The log still rotates just once, which keeps e5 instead of replacing it with an
    // empty file.
    EXPECT_THAT(EventNames(RotatedLog()), ElementsAre("e5"));
    EXPECT_THAT(EventNames(AnalyticsLog()), ElementsAre("big"));
}

TEST_F(DesktopHostTest, SharingCopiesSubjectAndBodyAndShowsAToast) {
    struct Case {
        HostArgument subject;
        HostArgument body;
        std::optional<std::string> copied;
    };
    // A line break joins subject and body only when both have text, so an empty body leaves
    // nothing after "only subject". With both null there is nothing to copy, which the empty
    // `copied` marks.
    const Case cases[] = {
        {"Kitchen Tower", "Build your tower!", "Kitchen Tower\nBuild your tower!"},
        {std::optional<std::string>(), "only body", "only body"},
        {"only subject", "", "only subject"},
        {std::optional<std::string>(), std::optional<std::string>(), std::nullopt},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so what the previous case recorded has to go before exact
        // lists are compared.
        clipboard.clear();
        toasts.clear();
        log.ClearRecent();
        host.CallStatic(kHostClass, "shareString", {HostArgument::Null(), c.subject, c.body});
        if (c.copied) {
            EXPECT_THAT(clipboard, ElementsAre(*c.copied));
            EXPECT_THAT(toasts, ElementsAre(*c.copied));
        } else {
            EXPECT_THAT(clipboard, IsEmpty());
            EXPECT_THAT(toasts, IsEmpty());
            EXPECT_THAT(log.Recent(), ElementsAre(Log::Line{Log::Level::Warning,
                                                            "DesktopHost: nothing to share"}));
        }
    }
}

TEST_F(DesktopHostTest, NoToastWhenTheClipboardRefuses) {
    clipboardWorks = false;
    host.CallStatic(kHostClass, "shareString", {HostArgument::Null(), "s", "b"});
    // The recorder notes the text before it refuses, so this shows that the copy was tried. The
    // toast depends on the copy's success, and the refusal leaves one log line instead.
    EXPECT_THAT(clipboard, ElementsAre("s\nb"));
    EXPECT_THAT(toasts, IsEmpty());
    EXPECT_THAT(log.Recent(), SizeIs(1));
}

TEST_F(DesktopHostTest, MailOpensAMailtoLinkWithEncodedSubjectAndBody) {
    struct Case {
        HostArgument subject;
        HostArgument body;
        std::string url;
    };
    const std::optional<std::string> none;
    // The ? appears only when a subject or body follows, and the & only between the two; an empty
    // subject counts as absent. A space becomes %20 and a literal + becomes %2B, so the two cannot
    // be confused. The characters - . _ ~ stay unescaped.
    const Case cases[] = {
        {"Feedback", none, "mailto:help@kitchentower.example?subject=Feedback"},
        {"Hi there & more? 100%", "a=b+c\nline 2#end",
         "mailto:help@kitchentower.example?subject=Hi%20there%20%26%20more%3F%20100%25"
         "&body=a%3Db%2Bc%0D%0Aline%202%23end"},
        // UTF-8 escaped byte by byte; every kind of line break becomes CR LF in a body and a
        // space in the one-line subject.
        {"\xE5\x8F\x8D\xE9\xA6\x88\r\nnow", "1\r\n2\r3\n",
         "mailto:help@kitchentower.example?subject=%E5%8F%8D%E9%A6%88%20now"
         "&body=1%0D%0A2%0D%0A3%0D%0A"},
        {none, "body only", "mailto:help@kitchentower.example?body=body%20only"},
        {"", none, "mailto:help@kitchentower.example"},
        {"keep-._~", none, "mailto:help@kitchentower.example?subject=keep-._~"},
    };
    for (const Case& c : cases) {
        opened.clear();
        Mail("help@kitchentower.example", c.subject, c.body);
        EXPECT_THAT(opened, ElementsAre(c.url));
    }
    // The log is not cleared inside the loop, so this covers all the cases: an accepted address
    // leaves no warning.
    EXPECT_THAT(log.Recent(), IsEmpty());
}

TEST_F(DesktopHostTest, MailToAnAddressThatCouldChangeTheLinkIsRefused) {
    // An address needs exactly one @ with text on both sides. The characters ?, & and # would
    // begin other parts of the link, a comma would add a second recipient, and % could bring in an
    // escaped character. Spaces, control characters and non-ASCII bytes are refused too. An
    // underscore is refused after the @ but passes before it, as the accepted address below shows.
    const char* const refused[] = {"",
                                   "nobody",
                                   "@kitchentower.example",
                                   "help@",
                                   "a@b@c.example",
                                   "help@x.example?cc=boss@x.example",
                                   "help@x.example&body=spam",
                                   "help@x.example#top",
                                   "help me@x.example",
                                   "help@x.example\n",
                                   "he\tlp@x.example",
                                   "he\x01lp@x.example",
                                   "he%40lp@x.example",
                                   "a@x.example,b@y.example",
                                   "h\xC3\xA9@x.example",
                                   "help@x_y.example"};
    for (const char* address : refused) {
        log.ClearRecent();
        Mail(address, "subject", "body");
        EXPECT_THAT(log.Recent(),
                    ElementsAre(Field(&Log::Line::text, HasSubstr("mail address refused"))))
            << address;
    }
    Mail(std::optional<std::string>(), "subject", "body");
    // Nothing empties this list during the test, so it speaks for every address in the loop and
    // for the null one.
    EXPECT_THAT(opened, IsEmpty());
    // The plain characters an address may carry pass.
    Mail("first.o'neil+tower!$*_~-@mail-1.example", std::optional<std::string>(),
         std::optional<std::string>());
    // The address enters the link unescaped, so the check on its characters is what preserves the
    // link's shape.
    EXPECT_THAT(opened, ElementsAre("mailto:first.o'neil+tower!$*_~-@mail-1.example"));
    EXPECT_THAT(unopened, IsEmpty());
}

// Without a mail program the player is handed the bare address, not the mailto link.
TEST_F(DesktopHostTest, MailNoProgramOpensHandsTheAddressOn) {
    urlsOpen = false;
    Mail("help@kitchentower.example", "Feedback", std::optional<std::string>());
    EXPECT_THAT(opened, ElementsAre("mailto:help@kitchentower.example?subject=Feedback"));
    // The link is tried first, and its failure is what leads to this callback.
    EXPECT_THAT(unopened, ElementsAre("help@kitchentower.example"));
    Mail("not an address", "Feedback", std::optional<std::string>());
    // A refused address is neither opened nor handed on, so the count stays at the one entry from
    // the call before.
    EXPECT_THAT(unopened, SizeIs(1));
}

TEST_F(DesktopHostTest, UnknownClassesMethodsAndArgumentListsAreIgnoredWithOneLine) {
    struct Case {
        std::string className;
        std::string method;
        std::vector<HostArgument> arguments;
        std::string logged;
    };
    // A well-formed list for reportEvent, so in the first two cases only the class or the method
    // name can be the reason for the refusal.
    const std::vector<HostArgument> report = {HostArgument::Null(), "umeng", "e", "p"};
    // Method names are case-sensitive, and arguments must match in number and kind without
    // conversion: the string "3" is no int, the number 3 is no String, and a text does not pass
    // for an Object. `logged` needs to be only a part of the line, so an entry may stop before the
    // arguments are listed.
    const Case cases[] = {
        {"com.other.Host", "reportEvent", report, "no host class com.other.Host"},
        {std::string(kHostClass), "reportevent", report, "unknown method reportevent"},
        {std::string(kHostClass),
         "reportEvent",
         {HostArgument::Null(), "umeng", "e"},
         "reportEvent takes (Object, String, String, String), got (null, \"umeng\", \"e\")"},
        {std::string(kHostClass), "reportEvent", {"ctx", "umeng", "e", "p"}, "reportEvent takes"},
        {std::string(kHostClass),
         "shareString",
         {HostArgument::Null(), "s", 3},
         "shareString takes"},
        {std::string(kHostClass), "mailString", {"a@b.example", "s", "b"}, "mailString takes"},
        {std::string(kHostClass), "setAppRunCount", {"3"}, "setAppRunCount takes (int)"},
        {std::string(kHostClass), "Quit", {HostArgument::Null()}, "Quit takes (String)"},
        {std::string(kHostClass), "setGBConfig", {"{}"}, "setGBConfig takes (Object, String)"},
    };
    for (const Case& c : cases) {
        log.ClearRecent();
        host.CallStatic(c.className, c.method, c.arguments);
        EXPECT_THAT(
            log.Recent(),
            ElementsAre(AllOf(Field(&Log::Line::level, Log::Level::Warning),
                              Field(&Log::Line::text, HasSubstr("DesktopHost: " + c.logged)))));
    }
    // Checked once after all the cases: a refused call has no effect beyond its warning, and the
    // log file is not even created.
    EXPECT_FALSE(std::filesystem::exists(AnalyticsLog()));
    EXPECT_THAT(clipboard, IsEmpty());
    EXPECT_THAT(opened, IsEmpty());
    EXPECT_EQ(quits, 0);
    // nullopt means that no count was ever set, which a stored 0 would not say.
    EXPECT_EQ(host.AppRunCount(), std::nullopt);
    EXPECT_EQ(host.GBConfig(), std::nullopt);
}

TEST_F(DesktopHostTest, QuitRunCountAndConfigurationAreServed) {
    host.CallStatic(kHostClass, "setAppRunCount", {12});
    host.CallStatic(kHostClass, "setGBConfig", {HostArgument::Null(), "{\"uselocal\":1}"});
    // Checked before the Quit call, so the single quit counted below cannot have come from either
    // setter.
    EXPECT_EQ(quits, 0);
    host.CallStatic(kHostClass, "Quit", {"MainScreen"});

    EXPECT_EQ(quits, 1);
    EXPECT_EQ(host.AppRunCount(), 12);
    EXPECT_EQ(host.GBConfig(), "{\"uselocal\":1}");
}

TEST_F(DesktopHostTest, FrameworkReportsReachTheAnalyticsLog) {
    Nolt::NOLTContext context(paths, nullptr);
    // reportBuy is static and is given no host, so it has to find this one through the current
    // context.
    context.host = &host;
    // Hides the fixture's `run`, which stays alive beneath it and still holds the log. It is
    // declared after the context, so it is gone before the context is destroyed.
    engine::RunContext run{context, context.localization};

    Nolt::NOLTReport::reportBuy("boost", 2, "40", "3", "1");

    const auto lines = ReadLines(AnalyticsLog());
    ASSERT_THAT(lines, SizeIs(1));
    const auto event = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(event.at("event"), "um_plus_game_buy");
    // A comma joins each name to its value and a | separates the pairs. The arguments keep their
    // order: "40" lands in game_coin, "3" in game_level and "1" in game_user_level.
    EXPECT_EQ(event.at("payload"),
              "reporter,unity|game_item,boost|game_amount,2|game_coin,40|game_level,3|"
              "game_user_level,1");
}

}  // namespace
