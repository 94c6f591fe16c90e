// Declared screens: the file reader's refusals, the binding checks between a file and its
// table, the live reload of a changed file, the declared paths, and a game that refuses to
// start on a screen that does not bind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "TempFolder.h"
#include "app/ScreenBuilder.h"
#include "app/ScreenFile.h"
#include "app/Screens.h"
#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/RunContext.h"
#include "engine/Template.h"
#include "localization/NOLTLocalization.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A popup with a window, a bound text, a picture and a button.
constexpr const char* kSmall = R"({
  "parent": "/Popups",
  "root": {"name": "Small", "kind": "popup", "children": [
    {"name": "Window", "kind": "window", "size": [400, 300], "children": [
      {"name": "Close", "kind": "closeButton", "action": "close"},
      {"name": "Note", "kind": "text", "position": [0, 20], "size": [300, 40], "fontSize": 20,
       "color": "gold", "bind": "note"},
      {"name": "Icon", "kind": "image", "sprite": "icons/star", "position": [0, -60],
       "size": [44, 44], "bind": "icon"},
      {"name": "Go", "kind": "captionButton", "sprite": "ui/button_green", "position": [0, 100],
       "bind": "go", "action": "go"}
    ]}
  ]}
})";

// The stream is a temporary, so it is flushed and closed by the end of the statement; a caller may
// read the file or set its time straight after. Truncating means a shorter text leaves no tail of
// the old one.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Edits the first occurrence only, so a pattern that stands several times in the text must carry
// enough around it to hit the right one. A pattern that is not found fails the test and gives the
// text back unchanged; without that check a case could go on with a file nobody edited.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Takes one valid file and spoils it in a single place per case, so the refusal can come from that
// change alone.
TEST(ScreenFileTest, RefusalsNameTheFileAndTheField) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // Indexes in the messages count from zero. In kSmall, root.children[0] is Window, and its
    // children are Close [0], Note [1], Icon [2] and Go [3], so an unknown kind on Icon is
    // reported at root.children[0].children[2].kind. The "Title" case names a node the file never
    // declares: a window makes that part itself, so a declared child may not take its name.
    const Case cases[] = {
        {R"("kind": "image")", R"("kind": "picture")",
         "root.children[0].children[2].kind: expected one of"},
        {R"("sprite": "icons/star", )", "", "image \"Icon\" needs a sprite"},
        {R"("color": "gold")", R"("color": "teal")", "\"teal\" is no house colour"},
        {R"("name": "Icon")", R"("name": "Note")", "\"Note\" is in \"Window\" twice"},
        {R"("name": "Icon")", R"("name": "Title")", "is a part the window makes"},
        {R"("fontSize": 20)", R"("fontSize": "big")", "children[1].fontSize: expected"},
        {R"("bind": "icon")", R"("bind": "icon", "action": "x")", "is no button"},
        {R"("size": [44, 44])", R"("size": [44])", "children[2].size: expected [x, y]"},
        {R"("name": "Small")", R"("name": "Big")", "differs from the file's name"},
    };
    for (const Case& c : cases) {
        // The second argument is more than a label for messages: the root's name must match it
        // without the extension, which is why renaming the root to "Big" is refused under
        // "Small.json".
        const auto read = app::ScreenFile::Parse(Replaced(kSmall, c.from, c.to), "Small.json");
        // Stops at the first text that is accepted, since there would be no error to compare; c.to
        // tells which case it was.
        ASSERT_FALSE(read) << c.to;
        EXPECT_THAT(read.error, HasSubstr("screens/Small.json: ")) << c.to;
        EXPECT_THAT(read.error, HasSubstr(c.message)) << c.to;
    }
}

// Holds one parsed file, the parent its screen is built under, and the variables a binding table
// fills. A test calls Build first and then Bind with the same file, because Bind matches the
// file's declarations against the nodes made from them.
class ScreenBindingTest : public ::testing::Test {
protected:
    // Keeps the parsed file in the fixture so the test can hand it to Bind afterwards; each call
    // replaces the one before. A text that does not parse is reported and an empty file is built
    // in its place, so use this for texts the reader accepts and leave refusals to Parse.
    engine::Node& Build(const std::string& text) {
        auto read = app::ScreenFile::Parse(text, "Small.json");
        EXPECT_TRUE(read) << read.error;
        file = read ? std::move(*read.value) : app::ScreenFile{};
        return app::ScreenBuilder::Build(file, popups);
    }

    // Gives a new table on every call, so a case can chain a field or action onto it without
    // touching another case's table. The fields refer to the fixture's pointers, which Bind fills
    // later, and the actions capture this, so a table must not be used after the fixture is gone.
    app::ScreenBindings Table() {
        return app::ScreenBindings()
            .Field("note", note)
            .Field("icon", icon)
            .Field("go", go)
            .Action("close", [this] { ++closes; })
            .Action("go", [this] { ++goes; });
    }

    engine::Node popups{"Popups"};
    app::ScreenFile file;
    engine::Label* note = nullptr;
    engine::Picture* icon = nullptr;
    engine::Label* go = nullptr;
    int closes = 0;
    int goes = 0;
};

TEST_F(ScreenBindingTest, EveryFieldAndActionReachesItsNode) {
    engine::Node& root = Build(kSmall);
    // Bind reports by its return value: an empty string is success, anything else is the message
    // for the whole screen.
    EXPECT_EQ(app::ScreenBuilder::Bind(file, root, Table()), "");
    ASSERT_NE(note, nullptr);
    // Compares addresses with the node found by path, so a label on some other node with the same
    // look would not pass.
    EXPECT_EQ(&note->GetNode(), root.Find("Window/Note"));
    EXPECT_EQ(note->fontSize, 20.0f);
    EXPECT_EQ(icon, root.Find("Window/Icon")->GetComponent<engine::Picture>());
    // A caption button's label is its caption.
    EXPECT_EQ(&go->GetNode(), root.Find("Window/Go/Caption"));
    EXPECT_FALSE(root.IsShown());  // a popup layer starts hidden
    root.Show();
    root.Find("Window/Go")->GetComponent<engine::Button>()->Click();
    root.Find("Window/Close")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(goes, 1);
    EXPECT_EQ(closes, 1);
}

// Binding is checked from both sides: what a node names must be in the table, and what the table
// lists must be on a node, with a matching kind. Each case breaks one of these rules and expects
// the message to name the node's path or the field or action at fault.
TEST_F(ScreenBindingTest, EitherSideMissingOrAWrongKindStopsTheScreen) {
    struct Case {
        const char* name;
        std::string text;
        app::ScreenBindings table;
        const char* message;
    };
    // Targets of types or names the fixture lacks. They come before the cases because the tables
    // in those cases refer to them.
    engine::Label* title = nullptr;
    engine::Button* button = nullptr;
    engine::Node* spot = nullptr;
    // The "iconn" case leaves two things unmatched, the node's binding and the icon field; the
    // expected message is the node's. The "spot" case has its own table because its text no longer
    // binds "note" or "icon", and Table() would demand both. A Node field accepts the text and the
    // picture alike, so what stops that case is the second node, Icon, claiming a field that Note
    // already took.
    Case cases[] = {
        {"a binding no field takes", Replaced(kSmall, R"("bind": "icon")", R"("bind": "iconn")"),
         Table(), "Small/Window/Icon: binds \"iconn\", which no field of the screen takes"},
        {"a field no node binds", kSmall, Table().Field("title", title),
         "field \"title\" is bound to no node"},
        {"a label field on a picture", Replaced(kSmall, R"("bind": "note")", R"("bind": "x")"),
         Table().Field("x", icon).Field("note", title),
         "Small/Window/Note: field \"x\" takes a picture"},
        {"a button field on a text", Replaced(kSmall, R"("bind": "note")", R"("bind": "b")"),
         Table().Field("b", button), "Small/Window/Note: field \"b\" takes a button"},
        {"one field bound by two nodes",
         Replaced(Replaced(kSmall, R"("bind": "note")", R"("bind": "spot")"), R"("bind": "icon")",
                  R"("bind": "spot")"),
         app::ScreenBindings()
             .Field("spot", spot)
             .Field("go", go)
             .Action("close", [] {})
             .Action("go", [] {}),
         "Small/Window/Icon: field \"spot\" is bound twice"},
        {"an action no button takes", kSmall, Table().Action("later", [] {}),
         "action \"later\" is on no button"},
        {"a button's action the table lacks",
         Replaced(kSmall, R"("action": "close")", R"("action": "shut")"), Table(),
         "Small/Window/Close: action \"shut\" is none of the screen's"},
    };
    for (Case& c : cases) {
        engine::Node& root = Build(c.text);
        // Cleared right before Bind, so the check at the end of the loop speaks of this case
        // alone.
        note = nullptr;
        const std::string error = app::ScreenBuilder::Bind(file, root, c.table);
        EXPECT_THAT(error, HasSubstr("screens/Small.json: ")) << c.name;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.name;
        // Binding is all or nothing. In the case with the extra "title" field, Note itself matches
        // its field, yet the pointer must stay null because another field has no node. A game that
        // gets an error therefore holds no half-filled table.
        EXPECT_EQ(note, nullptr) << c.name << ": nothing is bound when a binding fails";
    }
}

// A floor the game makes many copies of: a stage in world units, a tap area and two arrows
// that share a binding.
constexpr const char* kFloor = R"({
  "parent": "/Kitchens",
  "root": {"name": "Floor", "kind": "node", "size": [540, 150], "children": [
    {"name": "Back", "kind": "image", "sprite": "world/kitchen_floor", "size": [540, 150]},
    {"name": "Stage", "kind": "node", "position": [0, 43], "scale": [75, 75], "children": [
      {"name": "Stove", "kind": "node", "position": [2.8, 0], "bind": "stove"}
    ]},
    {"name": "Start", "kind": "tapArea", "size": [440, 150], "action": "start"},
    {"name": "Up1", "kind": "image", "sprite": "a", "hidden": true, "bind": "up"},
    {"name": "Up2", "kind": "image", "sprite": "b", "hidden": true, "bind": "up"}
  ]}
})";

// A row of three, declared out of their order along it, the middle one hidden at first.
constexpr const char* kRow = R"({
  "parent": "/",
  "root": {"name": "Bar", "kind": "node", "size": [300, 90], "layout": "row", "children": [
    {"name": "Right", "kind": "tapArea", "position": [100, 4], "size": [60, 60]},
    {"name": "Left", "kind": "tapArea", "position": [-100, 4], "size": [60, 60]},
    {"name": "Middle", "kind": "tapArea", "position": [0, 4], "size": [60, 60], "hidden": true}
  ]}
})";

// The row divides its width evenly among the shown children and centres each one in its share.
// Their order along the row comes from the declared x (-100, 0, 100), not from their order in the
// file, and the sharing is done again on every show, hide and restyle.
TEST(ScreenRowTest, TheShownChildrenShareTheWidthInTheirDeclaredOrderAfterEveryChange) {
    auto read = app::ScreenFile::Parse(kRow, "Bar.json");
    ASSERT_TRUE(read) << read.error;
    engine::Node top("top");
    engine::Node& bar = app::ScreenBuilder::Build(*read.value, top);
    // Reads the positions left to right by name, whatever the order of the children. The middle
    // value is not checked while that child is hidden, as a hidden child takes no share.
    auto xs = [&bar] {
        return std::vector<float>{bar.Find("Left")->position.x, bar.Find("Middle")->position.x,
                                  bar.Find("Right")->position.x};
    };
    // Two children share 300, so each gets 150 and their centres lie at -75 and 75.
    EXPECT_EQ(xs()[0], -75.0f);
    EXPECT_EQ(xs()[2], 75.0f);
    EXPECT_EQ(bar.Find("Left")->position.y, 4.0f) << "the height stays the child's";
    // Showing the child is enough to lay the row out again, with no call from the game: three
    // shares of 100 put the centres at -100, 0 and 100.
    bar.Find("Middle")->Show();
    EXPECT_EQ(xs(), (std::vector<float>{-100.0f, 0.0f, 100.0f}));
    EXPECT_EQ(bar.Child(0)->Name(), "Right") << "the drawing order stays the file's";

    // A watched change lays the file's looks over the row as the game shows it.
    auto changed = app::ScreenFile::Parse(Replaced(kRow, "[300, 90]", "[600, 90]"), "Bar.json");
    ASSERT_TRUE(changed) << changed.error;
    // The file still says Middle is hidden, but the game has shown it and Restyle leaves that
    // alone. So three children share the new width of 600, 200 each, with centres at -200, 0 and
    // 200.
    app::ScreenBuilder::Restyle(*changed.value, bar);
    EXPECT_EQ(xs(), (std::vector<float>{-200.0f, 0.0f, 200.0f}));
    // Two are left on 600, so each share is 300 and the centres move to -150 and 150.
    bar.Find("Left")->Hide();
    EXPECT_EQ(bar.Find("Middle")->position.x, -150.0f);
    EXPECT_EQ(bar.Find("Right")->position.x, 150.0f);

    // A layout the reader does not know is refused at parsing, not ignored.
    EXPECT_FALSE(app::ScreenFile::Parse(Replaced(kRow, "\"row\"", "\"column\""), "Bar.json"));
}

// Dress fills a node the caller already has, where Build makes the root itself. The same parsed
// file serves both floors, and each floor is bound with a table of its own.
TEST(ScreenDressTest, EveryCopyIsMadeInItsOwnNodeKeepsWhatItHasAndBindsOnItsOwn) {
    auto read = app::ScreenFile::Parse(kFloor, "Floor.json");
    ASSERT_TRUE(read) << read.error;
    engine::Node kitchens("Kitchens");
    // The copy's name may differ from the root's name in the file, "Floor"; Dress and Bind work
    // from the node they are given.
    engine::Node& first = kitchens.AddChild("Floor1");
    // The owner placed one of the declared nodes already: it is kept, in its declared place.
    engine::Node& placed = first.AddChild("Up2");
    engine::Node& second = kitchens.AddChild("Floor2");
    int starts = 0;
    for (engine::Node* floor : {&first, &second}) {
        app::ScreenBuilder::Dress(*read.value, *floor);
        // Declared inside the loop so each floor starts from empty targets and cannot pass on what
        // the other one bound.
        engine::Node* stove = nullptr;
        std::vector<engine::Node*> arrows;
        // Nodes calls its function for each node with that binding, so Up1 and Up2 may share "up".
        // A plain Field would refuse the second one as bound twice.
        EXPECT_EQ(app::ScreenBuilder::Bind(
                      *read.value, *floor,
                      app::ScreenBindings()
                          .Field("stove", stove)
                          .Nodes("up", [&arrows](engine::Node& up) { arrows.push_back(&up); })
                          .Action("start", [&starts] { ++starts; })),
                  "");
        EXPECT_EQ(floor->size, (engine::Vec2{540, 150}));
        EXPECT_EQ(stove, floor->Find("Stage/Stove"));
        EXPECT_EQ(floor->Find("Stage")->scale, (engine::Vec2{75, 75}));
        // The order is the file's, also on the first floor, where Up2 existed before Up1 was made.
        EXPECT_THAT(arrows, ::testing::ElementsAre(floor->Find("Up1"), floor->Find("Up2")));
        EXPECT_FALSE(arrows[0]->IsShown());
    }
    // Five and not six: the Up2 that was there is used instead of a second one being added. It
    // began as the only child, at index 0, and ends at index 4, its place in the file, so the
    // drawing order is as declared.
    EXPECT_EQ(first.ChildCount(), 5);
    EXPECT_EQ(first.Find("Up2"), &placed);
    EXPECT_EQ(placed.IndexInParent(), 4);
    ASSERT_NE(second.Find("Start")->GetComponent<engine::Button>(), nullptr);
    second.Find("Start")->GetComponent<engine::Button>()->Click();
    // Both floors count into the same variable, so a total of one shows that a click on the second
    // floor does not also run the first floor's action.
    EXPECT_EQ(starts, 1);
}

// Sets up Screens over a temporary folder, with a log the tests can read back. Members are made in
// the order they are declared: the folder has to exist before Screens is given its path, and the
// log before the run context that refers to it.
class ScreenWatchTest : public ::testing::Test {
protected:
    // The members are ready before this body runs, so Screens exists before its folder holds any
    // file. Tests can likewise add more files later, as long as they do so before asking for the
    // screen.
    ScreenWatchTest() { Write(folder / "Small.json", kSmall); }

    // Changes the file the way an editor does, with a time of its own.
    void Edit(const std::string& text, const char* name = "Small.json") {
        const fs::path file = folder / name;
        // Two writes may fall within one tick of the file system's clock and leave the same time,
        // which would hide the change. Setting the old time plus one second makes every edit newer
        // than the last, also when a test edits the same file several times in a row.
        const auto before = fs::last_write_time(file);
        Write(file, text);
        fs::last_write_time(file, before + std::chrono::seconds(1));
    }

    // Hands over what was logged since the last call and clears it, so each check sees the lines
    // of its own step. Call it once per step and keep the result if it is needed twice.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& line : log.Recent()) {
            lines.push_back(line.text);
        }
        log.ClearRecent();
        return lines;
    }

    TempFolder folder{"screens"};
    engine::Log log{engine::Log::Echo::Quiet};
    engine::RunContext run{log};
    engine::Node popups{"Popups"};
    app::Screens screens{folder.Path()};
};

// A parts file, a screen that uses its part twice and one of its own, and a row the game
// copies itself.
constexpr const char* kParts = R"({"templates": [
  {"name": "Badge", "kind": "imageButton", "sprite": "{face}", "size": [60, 40], "children": [
    {"name": "Caption", "kind": "outlinedText", "size": [50, 30], "bind": "{name}Caption"}]}
]})";
// "Parts/Badge" is the template Badge in Parts.json, while "Box" has no file part and is looked up
// in this one. "{face}" is filled from the node's "with" and "{name}" from the node's own name, so
// the Badge used as Plus binds its caption as "PlusCaption" and the one used as Minus as
// "MinusCaption". No node here uses Row; it is there to be copied through Screens::Template.
constexpr const char* kList = R"({
  "parent": "/Popups",
  "root": {"name": "List", "kind": "popup", "children": [
    {"name": "Plus", "use": "Parts/Badge", "position": [10, 0], "text": "+", "action": "up",
     "with": {"face": "ui/button_blue"}},
    {"name": "Minus", "use": "Parts/Badge", "hidden": true, "action": "down",
     "with": {"face": "ui/button_red"}},
    {"name": "Rows", "use": "Box", "children": [{"name": "End", "kind": "node"}]}
  ]},
  "templates": [
    {"name": "Box", "kind": "node", "size": [300, 200], "bind": "rows"},
    {"name": "Row", "kind": "node", "size": [300, 40], "sprite": "ui/card", "children": [
      {"name": "Title", "kind": "text", "size": [200, 30], "bind": "title"}]}
  ]
})";

TEST_F(ScreenWatchTest, TemplatesAreMadeWhereTheyAreUsedAndCopiedForTheGame) {
    Write(folder / "Parts.json", kParts);
    Write(folder / "List.json", kList);
    engine::Node& root = screens.Build("List", popups);
    engine::Label* plus = nullptr;
    engine::Label* minus = nullptr;
    engine::Node* rows = nullptr;
    int ups = 0;
    // The table lists the names after filling in: "PlusCaption" and "MinusCaption" appear nowhere
    // in the files as such. "rows" comes from the Box template, not from the node that uses it.
    ASSERT_TRUE(screens.Bind(root, app::ScreenBindings()
                                       .Field("PlusCaption", plus)
                                       .Field("MinusCaption", minus)
                                       .Field("rows", rows)
                                       .Action("up", [&ups] { ++ups; })
                                       .Action("down", [] {})))
        << screens.Error();
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->Text(), "+");  // a button's text goes on its caption
    EXPECT_EQ(root.Find("Plus")->position.x, 10.0f);
    EXPECT_EQ(root.Find("Plus")->GetComponent<engine::Picture>()->Sprite(), "ui/button_blue");
    EXPECT_EQ(root.Find("Minus")->GetComponent<engine::Picture>()->Sprite(), "ui/button_red");
    // "hidden" stands on the use and not in the template, so one of two nodes made from Badge can
    // be hidden while the other is shown.
    EXPECT_FALSE(root.Find("Minus")->IsShown());
    // The node's children come after the template's.
    EXPECT_EQ(rows, root.Find("Rows"));
    EXPECT_NE(root.Find("Rows/End"), nullptr);
    root.Show();
    root.Find("Plus")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(ups, 1);

    std::vector<engine::Label*> titles;
    // The last argument makes a table for each copy, given that copy's node, since copies cannot
    // share one set of targets. It also runs once right here, on a trial copy, so a mismatch turns
    // up now and not when the game makes its first row.
    const engine::Template row = screens.Template("List", "Row", [&titles](engine::Node&) {
        return app::ScreenBindings().Nodes("title", [&titles](engine::Node& title) {
            titles.push_back(title.GetComponent<engine::Label>());
        });
    });
    ASSERT_EQ(screens.Error(), "");
    titles.clear();  // the copy made to check the bindings
    engine::Node& made = row.Instantiate(*rows);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(&titles[0]->GetNode(), made.Find("Title"));
    EXPECT_EQ(made.GetComponent<engine::Picture>()->Sprite(), "ui/card");

    // A copy whose table disagrees with the template stops the start.
    screens.Template("List", "Row", [](engine::Node&) { return app::ScreenBindings(); });
    EXPECT_THAT(screens.Error(), HasSubstr("template Row: Row/Title: binds \"title\""));
}

// A part made from a template (a station's manager seat) binds to a table of its own, made for
// its node; its faults name its path in the screen.
TEST_F(ScreenWatchTest, APartBindsToATableOfItsOwnMadeForItsNode) {
    // Binding Plus itself as "plus" turns it into a part: its caption's binding and its action are
    // then matched against the part's own table and no longer against the screen's.
    Write(folder / "Parts.json", kParts);
    Write(folder / "List.json",
          Replaced(kList, R"("text": "+",)", R"("text": "+", "bind": "plus",)"));
    engine::Label* minus = nullptr;
    engine::Node* rows = nullptr;
    engine::Node* part = nullptr;
    engine::Label* caption = nullptr;
    int ups = 0;
    // Makes the screen's table, with the part's table complete or lacking "PlusCaption". The outer
    // table lists neither "PlusCaption" nor "up", as both now belong to the part.
    auto table = [&](bool whole) {
        // The inner function is called later, by Bind, when the parameter whole no longer exists;
        // that is why it is captured by value while the test's variables are captured by
        // reference.
        return app::ScreenBindings()
            .Field("MinusCaption", minus)
            .Field("rows", rows)
            .Action("down", [] {})
            .Inner("plus", [&, whole](engine::Node& node) {
                part = &node;
                app::ScreenBindings own;
                if (whole) {
                    own.Field("PlusCaption", caption);
                }
                return own.Action("up", [&ups] { ++ups; });
            });
    };
    engine::Node& root = screens.Build("List", popups);
    ASSERT_TRUE(screens.Bind(root, table(true))) << screens.Error();
    EXPECT_EQ(part, root.Find("Plus"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(&caption->GetNode(), root.Find("Plus/Caption"));
    root.Show();
    root.Find("Plus")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(ups, 1);

    // A second Screens keeps the failed bind and its error apart from the first, which already
    // bound well.
    app::Screens other(folder.Path());
    EXPECT_FALSE(other.Bind(other.Build("List", popups), table(false)));
    EXPECT_THAT(other.Error(), HasSubstr("screens/List.json: List/Plus/Caption: binds "
                                         "\"PlusCaption\", which no field of the screen takes"));
}

TEST(ScreenTemplateTest, AUseOfNoTemplateIsRefusedNamingIt) {
    TempFolder folder{"screens"};
    // Changes the use and not the template's name, so Box is still declared but nothing called
    // Crate is. Parts.json is written too, so that the other uses resolve and the refusal can be
    // about Crate alone.
    Write(folder.Path() / "List.json", Replaced(kList, R"("use": "Box")", R"("use": "Crate")"));
    Write(folder.Path() / "Parts.json", kParts);
    app::Screens screens(folder.Path());
    EXPECT_FALSE(screens.Read("List"));
    EXPECT_THAT(screens.Error(), HasSubstr("screens/List.json: \"Rows\" uses \"Crate\""));
}

// Follows one live screen through three edits: a change of looks, which is applied; a change of
// structure, which is only reported; and a file that does not parse, which is reported as well. In
// the last two the screen has to keep the looks of the first.
TEST_F(ScreenWatchTest, ALayoutChangeShowsAtOnceAndOtherChangesAreOnlyReported) {
    engine::Node& root = screens.Build("Small", popups);
    engine::Label* note = nullptr;
    engine::Picture* icon = nullptr;
    engine::Label* go = nullptr;
    ASSERT_TRUE(screens.Bind(root, app::ScreenBindings()
                                       .Field("note", note)
                                       .Field("icon", icon)
                                       .Field("go", go)
                                       .Action("close", [] {})
                                       .Action("go", [] {})));
    note->SetText("what the game wrote");
    screens.Watch(0.5);  // nothing looked at before a second
    // Position, size, font size, colour and sprite change in one save, and the log is expected to
    // hold a single line for all of it.
    Edit(Replaced(
        Replaced(Replaced(kSmall, R"("position": [0, 20], "size": [300, 40], "fontSize": 20)",
                          R"("position": [5, 25], "size": [310, 44], "fontSize": 26)"),
                 R"("color": "gold")", R"("color": "cream")"),
        R"("sprite": "icons/star")", R"("sprite": "icons/diamond")"));
    // The half seconds add up: 0.5 and 0.5 make the full second after which the files are looked
    // at.
    screens.Watch(0.5);
    EXPECT_EQ(note->fontSize, 26.0f);
    EXPECT_EQ(note->GetNode().position.x, 5.0f);
    EXPECT_EQ(note->GetNode().size.y, 44.0f);
    EXPECT_EQ(note->color.b, app::Widgets::kCream.b);
    EXPECT_EQ(icon->Sprite(), "icons/diamond");
    EXPECT_EQ(note->Text(), "what the game wrote");  // no caption: the game's own text stays
    EXPECT_THAT(Lines(), ::testing::ElementsAre(HasSubstr("new layout applied")));

    // A renamed node needs a restart; the screen keeps what it had.
    Edit(Replaced(kSmall, R"("name": "Icon")", R"("name": "Star")"));
    // Poll looks at once, without waiting for a second to pass as Watch does.
    screens.Poll();
    EXPECT_THAT(Lines(), ::testing::ElementsAre("screens/Small.json: its nodes or bindings "
                                                "changed; restart the game to see them"));
    // The edit started from kSmall, so this file also carries the old sprite "icons/star". That
    // the picture still shows the diamond proves that no part of a file with changed nodes is
    // applied.
    EXPECT_EQ(root.Find("Window/Icon")->GetComponent<engine::Picture>()->Sprite(), "icons/diamond");

    // A broken file says what the reader found and changes nothing.
    Edit(Replaced(kSmall, R"("fontSize": 20)", R"("fontSize": -3)"));
    screens.Poll();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("screens/Small.json: root.children[0].children[1].fontSize"));
    EXPECT_THAT(lines[0], HasSubstr("the screen stays as it is"));
    // Still the 26 of the first edit, neither the 20 of the second file nor the refused -3.
    EXPECT_EQ(note->fontSize, 26.0f);
    // The broken file is still there but has not changed since the last look, so nothing more is
    // logged.
    screens.Poll();
    EXPECT_THAT(Lines(), ::testing::IsEmpty()) << "each change is told once";
}

TEST_F(ScreenWatchTest, AChangeSkipsTheScreensThatAreGoneAndReachesTheOthers) {
    engine::Node& kept = screens.Build("Small", popups);
    {
        // These two nodes die at the end of the block while Screens lives on. One screen was made
        // by Build and the other by Dress, as both ways must cope with a node that is destroyed; a
        // later change may not write to either.
        engine::Node lifted("Lifted");
        screens.Build("Small", lifted);
        engine::Node dressed("Small");
        ASSERT_TRUE(screens.Dress("Small", dressed));
    }
    Edit(Replaced(kSmall, R"("position": [0, 20])", R"("position": [7, 20])"));
    screens.Poll();
    EXPECT_EQ(kept.Find("Window/Note")->position.x, 7.0f);
    EXPECT_THAT(Lines(), ::testing::ElementsAre(HasSubstr("new layout applied")));
}

// A screen that uses templates is compared with what they make, so moving a node made from one
// shows at once like any other layout change.
TEST_F(ScreenWatchTest, ALayoutChangeOfAScreenThatUsesTemplatesShowsAtOnce) {
    Write(folder / "Parts.json", kParts);
    Write(folder / "List.json", kList);
    engine::Node& root = screens.Build("List", popups);
    // Only the screen's own file changes here. The position belongs to the use of Badge, and it
    // has to reach the node the template made.
    Edit(Replaced(kList, R"("position": [10, 0])", R"("position": [30, 0])"), "List.json");
    screens.Poll();
    EXPECT_EQ(root.Find("Plus")->position.x, 30.0f);
    EXPECT_THAT(Lines(), ::testing::ElementsAre(HasSubstr("new layout applied")));
}

TEST_F(ScreenWatchTest, ATemplateMakesBoundCopiesOrStopsAtOnceOnATableThatDoesNotFit) {
    // A file without templates can be copied whole: its root then serves as the template.
    Write(folder / "Card.json", R"({"parent": "/Popups/Small", "root": {
        "name": "Card", "kind": "node", "sprite": "ui/card", "size": [120, 60], "children": [
          {"name": "Value", "kind": "text", "size": [100, 30], "bind": "value"}]}})");
    std::vector<engine::Label*> values;
    // "Slot" is no template in Card.json but the name the copies get, unlike "Row" in List.json,
    // which picks a declared template.
    const engine::Template card = screens.Template("Card", "Slot", [&values](engine::Node&) {
        return app::ScreenBindings().Nodes("value", [&values](engine::Node& node) {
            values.push_back(node.GetComponent<engine::Label>());
        });
    });
    EXPECT_EQ(screens.Error(), "");
    values.clear();  // the trial copy's
    engine::Node& copy = card.Instantiate(popups);
    EXPECT_EQ(copy.Name(), "Slot");
    EXPECT_EQ(copy.size.x, 120.0f);
    EXPECT_EQ(copy.GetComponent<engine::Picture>()->Sprite(), "ui/card");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], copy.Find("Value")->GetComponent<engine::Label>());

    engine::Label* value = nullptr;
    engine::Label* count = nullptr;
    // The value field fits and the count field has no node. One bad field is enough: the template
    // comes back without a builder, so the game has nothing to make unbound copies from.
    const engine::Template broken = screens.Template("Card", "Slot", [&](engine::Node&) {
        return app::ScreenBindings().Field("value", value).Field("count", count);
    });
    EXPECT_FALSE(broken.HasBuilder());
    EXPECT_EQ(screens.Error(), "screens/Card.json: field \"count\" is bound to no node");
}

// A path is the file's parent, the root's name and then the path inside the screen. Parts that a
// kind makes count as declared, so a button's Caption and a window's Title have paths although the
// file does not list them. Anything else gives an empty string, also when the screen itself is
// unknown.
TEST_F(ScreenWatchTest, DeclaredPathsAreScenePathsAndUndeclaredOnesAreEmpty) {
    EXPECT_EQ(screens.Path("Small"), "/Popups/Small");
    EXPECT_EQ(screens.Path("Small", "Window/Go"), "/Popups/Small/Window/Go");
    EXPECT_EQ(screens.Path("Small", "Window/Go/Caption"), "/Popups/Small/Window/Go/Caption");
    EXPECT_EQ(screens.Path("Small", "Window/Title"), "/Popups/Small/Window/Title");
    EXPECT_EQ(screens.Path("Small", "Window/Gone"), "");
    EXPECT_EQ(screens.Path("Small", "Window/Title/More"), "");
    EXPECT_EQ(screens.Path("Nothing", "Window"), "");
}

// The copy's name takes the place of the root's name, so "Small2" gives /Popups/Small2, and the
// rest is still checked against the file. The name must be a single one: an empty name, or one
// with a slash such as "Small2/Window", is refused with an empty path.
TEST_F(ScreenWatchTest, CopyPathsNameTheCopyAndRefuseWhatTheFileDoesNotDeclare) {
    EXPECT_EQ(screens.CopyPath("Small", "Small2"), "/Popups/Small2");
    EXPECT_EQ(screens.CopyPath("Small", "Small2", "Window/Go"), "/Popups/Small2/Window/Go");
    EXPECT_EQ(screens.CopyPath("Small", "Small2", "Window/Gone"), "");
    EXPECT_EQ(screens.CopyPath("Small", "", "Window/Go"), "");
    EXPECT_EQ(screens.CopyPath("Small", "Small2/Window", "Go"), "");
    EXPECT_EQ(screens.CopyPath("Nothing", "Nothing1"), "");
}

// The shipped content with one screen file of the test's own.
class OwnScreensTest : public PlayerFixture {
protected:
    // Links every entry of the shipped content except the screens, which are copied as real files.
    // Change writes into that folder, and through a link it would alter the shipped screens. The
    // copy takes the files directly in the folder and no subfolders.
    OwnScreensTest() : PlayerFixture("broken-screen") {
        for (const auto& entry : fs::directory_iterator(KT_DEFAULT_CONTENT_DIR)) {
            if (entry.path().filename() != "screens") {
                fs::create_directory_symlink(entry.path(), content / entry.path().filename());
            }
        }
        fs::copy(fs::path(KT_DEFAULT_CONTENT_DIR) / "screens", content / "screens");
    }

    // Edits a screen's file (the rating popup's unless named), with a time of its own as an
    // editor gives it.
    void Change(const std::string& from, const std::string& to,
                const std::string& screen = "Rating") {
        // Works on the file as it stands now, so edits add up: a later call in the same test must
        // look for the text an earlier one left behind.
        const fs::path file = content / "screens" / (screen + ".json");
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const auto before = fs::last_write_time(file);
        Write(file, Replaced(text, from, to));
        fs::last_write_time(file, before + std::chrono::seconds(1));
    }

    app::GameOptions Options() {
        app::GameOptions options{engine::Paths(content.Path(), folder.Path()), "en"};
        options.headlessAds = true;
        return options;
    }

    // Makes a new scene on every call, so the files are read afresh after each Change. The error
    // is returned as a copy because the scene ends with this function.
    std::string StartError() {
        app::GameScene scene(Options(), clock, audio);
        EXPECT_FALSE(scene.Start());
        return scene.Error();
    }

    TempFolder content{"content"};
};

TEST_F(OwnScreensTest, TheGameRefusesToStartNamingTheFileAndTheNode) {
    Change(R"("action": "rate")", R"("action": "rateNow")");
    EXPECT_EQ(StartError(),
              "screens/Rating.json: Rating/Window/Rate: action \"rateNow\" is none of the "
              "screen's");
    Change(R"("kind": "captionButton", "sprite": "ui/button_green")", R"("kind": "captionButton")");
    // The wrong action from the first edit is still in the file, but the reader refuses the file
    // before any binding is checked, so the message names a field's place and not a node's path.
    // children[9] is the tenth child, counted from zero.
    EXPECT_THAT(StartError(), HasSubstr("screens/Rating.json: root.children[0].children[9]"));
}

TEST_F(OwnScreensTest, AWatchingGameMovesAndRecaptionsTheLiveScreen) {
    app::GameOptions options = Options();
    options.watchScreens = true;
    app::GameScene scene(options, clock, audio);
    ASSERT_TRUE(scene.Start()) << scene.Error();
    app::Screens& screens = scene.DeclaredScreens();
    // Looked up once before the edits and used after them: a change of looks is laid over the
    // living nodes, so these pointers stay good.
    engine::Node* rate = scene.Scene().Find(screens.Path("Rating", "Window/Rate"));
    engine::Node* later = scene.Scene().Find(screens.Path("Rating", "Window/Later/Caption"));
    ASSERT_NE(rate, nullptr);
    ASSERT_NE(later, nullptr);

    Change(R"("position": [100, 154], "caption": "ratenow")",
           R"("position": [90, 150], "caption": "ratelater")");
    // Half a second is too soon for a look, so the node is still at x 100; the next half completes
    // the second and moves it to 90.
    scene.Step(0.5);
    EXPECT_EQ(rate->position.x, 100.0f) << "looked at only once a second";
    scene.Step(0.5);
    EXPECT_EQ(rate->position.x, 90.0f);
    EXPECT_EQ(rate->position.y, 150.0f);
    // "ratelater" is a key and not the text shown, so the caption is compared with what the Later
    // button shows in the same language.
    EXPECT_EQ(rate->Find("Caption")->GetComponent<engine::Label>()->Text(),
              later->GetComponent<engine::Label>()->Text());

    // The new caption is the one another language shows.
    for (const std::string& path : {screens.Path("BottomBar", "Settings"),
                                    screens.Path("Settings", "Window/Language/Chinese")}) {
        // The order counts: the first click is on the bottom bar's Settings button, and the second
        // is on the language button inside the Settings screen.
        engine::Node* node = scene.Scene().Find(path);
        ASSERT_NE(node, nullptr) << path;
        ASSERT_TRUE(node->GetComponent<engine::Button>()->Click()) << path;
    }
    EXPECT_EQ(rate->Find("Caption")->GetComponent<engine::Label>()->Text(),
              Nolt::NOLTLocalization::getString("ratelater"));
    // Guards the check above: had the language not changed, both sides would read the English
    // "Later" and agree without proving anything.
    EXPECT_NE(Nolt::NOLTLocalization::getString("ratelater"), "Later");
}

// The loading screen is destroyed as the game starts; its file may still change.
TEST_F(OwnScreensTest, AWatchingGameLeavesTheLiftedLoadingScreenAlone) {
    app::GameOptions options = Options();
    options.watchScreens = true;
    // Kept short so that the loading screen lifts within a few simulated frames.
    options.loadingSeconds = 0.05f;
    app::GameScene scene(options, clock, audio);
    ASSERT_TRUE(scene.Start()) << scene.Error();
    app::Screens& screens = scene.DeclaredScreens();
    const std::string loading = screens.Path("Loading");
    // Steps until the screen is gone, but for at most 600 frames of 1/60 second, ten simulated
    // seconds, so a loading screen that stays fails the test and does not hang it.
    for (int frame = 0; frame < 600 && scene.Scene().Find(loading); ++frame) {
        scene.Step(1.0 / 60.0);
    }
    ASSERT_EQ(scene.Scene().Find(loading), nullptr) << "the loading screen never lifted";
    engine::Node* rate = scene.Scene().Find(screens.Path("Rating", "Window/Rate"));
    ASSERT_NE(rate, nullptr);

    Change(R"("position": [0, -122])", R"("position": [0, -120])", "Loading");
    // The second edit is the proof that a look took place: once the rating button has moved, the
    // changed loading file was there for the same look, and the check that no loading node came
    // back means something.
    Change(R"("position": [100, 154])", R"("position": [90, 154])");
    scene.Step(1.0);
    EXPECT_EQ(rate->position.x, 90.0f);
    EXPECT_EQ(scene.Scene().Find(loading), nullptr);
}

TEST_F(OwnScreensTest, AWatchingGameLaysAChangedTemplateOverEveryScreenMadeWithIt) {
    app::GameOptions options = Options();
    options.watchScreens = true;
    app::GameScene scene(options, clock, audio);
    ASSERT_TRUE(scene.Start()) << scene.Error();
    app::Screens& screens = scene.DeclaredScreens();
    std::vector<engine::Node*> levels;
    // These three popups each have a Level node that comes from UpgradePanel. Their starting
    // height is checked first, so that the later -230 can only come from the edit.
    for (const char* panel : {"KitchenPopup", "ElevatorPopup", "RestaurantPopup"}) {
        levels.push_back(scene.Scene().Find(screens.Path(panel, "Window/Level")));
        ASSERT_NE(levels.back(), nullptr) << panel;
        ASSERT_EQ(levels.back()->position.y, -236.0f) << panel;
    }

    // Edits the template's file alone; the files of the three popups stay untouched, yet their
    // nodes must follow.
    Change(R"("name": "Level", "kind": "node", "position": [0, -236])",
           R"("name": "Level", "kind": "node", "position": [0, -230])", "UpgradePanel");
    scene.Step(1.0);
    for (engine::Node* level : levels) {
        EXPECT_EQ(level->position.y, -230.0f) << level->Path();
    }

    // A template given another node is a restart's business: the screens stay as they are.
    Change(R"("name": "Level", "kind": "node", "position": [0, -230])",
           R"("name": "Levels", "kind": "node", "position": [0, -220])", "UpgradePanel");
    scene.Step(1.0);
    // The file now says -220 under the new name, so a height of -230 shows that nothing of that
    // edit was applied.
    EXPECT_EQ(levels[0]->position.y, -230.0f);
}

}  // namespace
