/*
 * Exercises the node tree, the components on it and the scene that drives them. The tests build
 * small trees and check order, lookup, visibility and world placement. Many put components on the
 * nodes that write into a shared journal, so the order of hooks, updates and destructors can be
 * compared as a list of strings. Destruction has two steps: Destroy hides a subtree and takes it
 * out of lookups, and FlushDestroyed deletes it later, outside Update. Templates and pictures are
 * tested at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Panel.h"
#include "engine/Picture.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace {

using engine::Button;
using engine::Component;
using engine::Label;
using engine::Node;
using engine::Picture;
using engine::Scene;
using engine::Template;
using engine::Vec2;
using engine::Vec3;
using ::testing::ElementsAre;

// Lists the names in child order, so one comparison covers both which children there are and where
// they stand.
std::vector<std::string> ChildNames(const Node& node) {
    std::vector<std::string> names;
    for (int i = 0; i < node.ChildCount(); ++i) {
        names.push_back(node.Child(i)->Name());
    }
    return names;
}

// Writes what happens to it into a shared journal, tagged with its name.
class Probe : public Component {
public:
    Probe(std::vector<std::string>* journal, std::string tag)
        : journal_(journal), tag_(std::move(tag)) {}
    // Writes through the pointer while the tree is torn down, so the journal must be declared
    // before the tree and thus outlive it.
    ~Probe() override { journal_->push_back(tag_ + " destroyed"); }

    void OnShown() override { journal_->push_back(tag_ + " shown"); }
    void OnHidden() override { journal_->push_back(tag_ + " hidden"); }

private:
    std::vector<std::string>* journal_;
    std::string tag_;
};

// Records each update in the journal and adds up the frame time. An optional action lets a test
// change the scene in the middle of a frame.
class Ticker : public Component {
public:
    explicit Ticker(std::vector<std::string>* journal, std::string tag = "tick")
        : journal_(journal), tag_(std::move(tag)) {}
    void Update(double dt) override {
        journal_->push_back(tag_);
        total += dt;
        if (onUpdate) {
            // Setting onUpdate to null destroys the function stored there along with its captures;
            // the copy keeps the running one alive until it returns.
            const std::function<void()> action = onUpdate;  // it may clear itself
            action();
        }
    }

    double total = 0.0;
    std::function<void()> onUpdate;

private:
    std::vector<std::string>* journal_;
    std::string tag_;
};

// A base and a derived component, so that lookups can ask for the base and must find the derived
// one.
class Station : public Component {};
class Kitchen : public Station {};

// --- tree structure ---------------------------------------------------------------------

struct InsertCase {
    int index;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter in its
// output.
void PrintTo(const InsertCase& c, std::ostream* out) { *out << "index " << c.index; }

class InsertAtIndexTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertAtIndexTest, InsertsBeforeTheIndexOrAppends) {
    Node list("List");
    list.AddChild("a");
    list.AddChild("b");
    list.AddChild("c");
    Node& added = list.AddChild("new", GetParam().index);
    EXPECT_EQ(ChildNames(list), GetParam().expected);
    EXPECT_EQ(added.Parent(), &list);
    // IndexInParent and Child must agree with each other after the insert.
    EXPECT_EQ(list.Child(added.IndexInParent()), &added);
}

// Index 3 equals the number of children and so appends. An index below zero or too large appends
// as well; unlike in SetIndex, a negative one does not mean the front.
INSTANTIATE_TEST_SUITE_P(Cases, InsertAtIndexTest,
                         ::testing::Values(InsertCase{0, {"new", "a", "b", "c"}},
                                           InsertCase{2, {"a", "b", "new", "c"}},
                                           InsertCase{3, {"a", "b", "c", "new"}},
                                           InsertCase{-1, {"a", "b", "c", "new"}},
                                           InsertCase{99, {"a", "b", "c", "new"}}));

TEST(NodeTest, SetIndexMovesAmongSiblingsAndClamps) {
    Node list("List");
    Node& a = list.AddChild("a");
    list.AddChild("b");
    Node& c = list.AddChild("c");
    list.AddChild("d");

    // The index counts positions after the node has been taken out: without "a" the list is b, c,
    // d, and place 2 lies between c and d.
    EXPECT_TRUE(a.SetIndex(2));
    EXPECT_THAT(ChildNames(list), ElementsAre("b", "c", "a", "d"));
    // Below zero is clamped to the front, and 40 below is clamped to the last place, 3.
    EXPECT_TRUE(c.SetIndex(-5));
    EXPECT_THAT(ChildNames(list), ElementsAre("c", "b", "a", "d"));
    EXPECT_TRUE(c.SetIndex(40));
    EXPECT_THAT(ChildNames(list), ElementsAre("b", "a", "d", "c"));
    EXPECT_EQ(c.IndexInParent(), 3);

    // A node without a parent has no siblings to move among: the call is refused and its index
    // reads -1.
    EXPECT_FALSE(list.SetIndex(0));
    EXPECT_EQ(list.IndexInParent(), -1);
    EXPECT_EQ(list.Child(4), nullptr);
    EXPECT_EQ(list.Child(-1), nullptr);
}

TEST(NodeTest, FindFollowsRelativeAbsoluteAndParentSteps) {
    Node root("root");
    Node& hud = root.AddChild("HUD");
    Node& cash = hud.AddChild("Cash");
    // Two siblings share this name on purpose; Find must return the one that comes first.
    Node& firstIcon = hud.AddChild("Icon");
    hud.AddChild("Icon");
    Node& popup = root.AddChild("Popup");

    EXPECT_EQ(root.Find("HUD/Cash"), &cash);
    EXPECT_EQ(hud.Find("Cash"), &cash);
    // A leading slash starts at the top of the tree, whichever node is asked.
    EXPECT_EQ(cash.Find("/Popup"), &popup);
    EXPECT_EQ(cash.Find("/"), &root);
    EXPECT_EQ(cash.Find("../Icon"), &firstIcon);
    EXPECT_EQ(cash.Find("../../Popup"), &popup);
    EXPECT_EQ(cash.Path(), "/HUD/Cash");
    EXPECT_EQ(root.Path(), "/");

    // Empty steps are not skipped, so a doubled slash, a slash at the end and an empty path find
    // nothing. "../HUD" fails because the root has no parent to step up to.
    for (const char* missing :
         {"HUD/Gold", "Gold", "HUD//Cash", "HUD/", "", "../HUD", "HUD/Cash/x"}) {
        EXPECT_EQ(root.Find(missing), nullptr) << missing;
    }
}

// --- visibility ---------------------------------------------------------------------------

TEST(NodeTest, ShownInHierarchyNeedsEveryAncestorShown) {
    Node root("root");
    Node& popup = root.AddChild("Popup");
    Node& body = popup.AddChild("Body");
    EXPECT_TRUE(body.IsShownInHierarchy());

    // Hiding changes only the popup's own flag. The body keeps its flag and is hidden just through
    // its parent.
    popup.Hide();
    EXPECT_TRUE(body.IsShown());
    EXPECT_FALSE(body.IsShownInHierarchy());
    EXPECT_FALSE(popup.IsShownInHierarchy());
    EXPECT_TRUE(root.IsShownInHierarchy());

    popup.Show();
    body.SetShown(false);
    EXPECT_TRUE(popup.IsShownInHierarchy());
    EXPECT_FALSE(body.IsShownInHierarchy());
}

TEST(NodeTest, HooksFollowTheEffectiveVisibilityOfEachNode) {
    std::vector<std::string> journal;
    Node root("root");
    Node& popup = root.AddChild("Popup");
    popup.AddComponent<Probe>(&journal, "popup");
    Node& title = popup.AddChild("Title");
    title.AddComponent<Probe>(&journal, "title");
    Node& tip = popup.AddChild("Tip");
    tip.AddComponent<Probe>(&journal, "tip");
    tip.Hide();
    EXPECT_THAT(journal, ElementsAre("tip hidden"));
    journal.clear();

    // "tip" stays silent: it was already hidden by its own flag, so nothing changes for it.
    popup.Hide();
    EXPECT_THAT(journal, ElementsAre("popup hidden", "title hidden"));
    journal.clear();

    popup.Hide();
    tip.Show();  // the parent is still hidden: nothing changes on screen
    EXPECT_TRUE(journal.empty());

    // "tip" joins in now because its own flag was set while the popup was hidden.
    popup.Show();
    EXPECT_THAT(journal, ElementsAre("popup shown", "title shown", "tip shown"));
    journal.clear();

    // The root has no probe itself, but the change runs down to the nodes below it. The journal is
    // not cleared in between, so three lines for hiding are followed by three for showing.
    root.Hide();
    root.Show();
    EXPECT_THAT(journal, ElementsAre("popup hidden", "title hidden", "tip hidden", "popup shown",
                                     "title shown", "tip shown"));
}

// --- components ---------------------------------------------------------------------------

TEST(NodeTest, ComponentsAreFoundByTheirTypeOrABaseType) {
    Node root("root");
    Node& hidden = root.AddChild("Hidden");
    hidden.Hide();
    Node& deep = hidden.AddChild("Deep");
    Kitchen& firstKitchen = deep.AddComponent<Kitchen>();
    Node& second = root.AddChild("Second");
    Kitchen& secondKitchen = second.AddComponent<Kitchen>();
    Label& label = second.AddComponent<Label>("12K");

    EXPECT_EQ(&label.GetNode(), &second);
    EXPECT_EQ(label.Text(), "12K");
    EXPECT_EQ(second.GetComponent<Label>(), &label);
    // Asks for the base type and gets the Kitchen.
    EXPECT_EQ(second.GetComponent<Station>(), &secondKitchen);
    EXPECT_EQ(second.GetComponent<Picture>(), nullptr);
    EXPECT_EQ(root.GetComponent<Kitchen>(), nullptr);

    EXPECT_EQ(root.GetComponentInChildren<Station>(), &firstKitchen) << "depth first, hidden too";
    EXPECT_EQ(second.GetComponentInChildren<Kitchen>(), &secondKitchen) << "includes itself";
    EXPECT_EQ(root.GetComponentInChildren<Button>(), nullptr);
    EXPECT_THAT(root.GetComponentsInChildren<Station>(),
                ElementsAre(&firstKitchen, &secondKitchen));
    // Two kitchens and one label, since each of them is a Component.
    EXPECT_EQ(root.GetComponentsInChildren<Component>().size(), 3u);
}

TEST(NodeTest, TearDownDestroysNewestComponentsFirstWhileAllNodesExist) {
    std::vector<std::string> journal;
    {
        Node root("root");
        Node& caption = root.AddChild("Caption");
        Label& label = caption.AddComponent<Label>("Level 3");
        // A screen built after its label reads it while going away.
        struct Screen : Component {
            Screen(Label* l, std::vector<std::string>* j) : label(l), journal(j) {}
            ~Screen() override { journal->push_back("screen saw " + label->Text()); }
            Label* label;
            std::vector<std::string>* journal;
        };
        root.AddComponent<Probe>(&journal, "early");
        root.AddComponent<Screen>(&label, &journal);
        caption.AddComponent<Probe>(&journal, "late");
    }
    // The components were made in the order label, early, screen, late, and go in reverse across
    // the whole tree, not node by node. "late" on the caption therefore goes before the screen on
    // the root, and the label is still there when the screen reads it. Deleting the child node
    // with its components first would leave the screen with a dangling pointer.
    EXPECT_THAT(journal, ElementsAre("late destroyed", "screen saw Level 3", "early destroyed"));
}

// --- world placement ----------------------------------------------------------------------

struct PlacementCase {
    const char* what;
    Vec3 parentPosition;
    Vec2 parentScale;
    float parentYaw;
    Vec3 local;
    Vec3 world;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.what; }

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, WorldPositionComposesParentsAndMapsBack) {
    const PlacementCase& c = GetParam();
    Node root("root");
    // The root has an offset of its own, so the world position has to add up three levels and not
    // just parent and child.
    root.position = {100, 200, 0};
    Node& floor = root.AddChild("Floor");
    floor.position = c.parentPosition;
    floor.scale = c.parentScale;
    floor.yaw = c.parentYaw;
    Node& worker = floor.AddChild("Worker");
    worker.position = c.local;

    const Vec3 world = worker.WorldPosition();
    EXPECT_FLOAT_EQ(world.x, c.world.x) << c.what;
    EXPECT_FLOAT_EQ(world.y, c.world.y) << c.what;
    EXPECT_FLOAT_EQ(world.z, c.world.z) << c.what;

    // Clears the local position, so that SetWorldPosition has to work it out again from the world
    // position.
    worker.position = {};
    worker.SetWorldPosition(c.world);
    EXPECT_NEAR(worker.position.x, c.local.x, 1e-4) << c.what;
    EXPECT_NEAR(worker.position.y, c.local.y, 1e-4) << c.what;
    EXPECT_NEAR(worker.position.z, c.local.z, 1e-4) << c.what;
}

// The root adds (100, 200) to each case. "scale stretches" gives x = 100 + 10 + 3 * 2 = 116 and y
// = 200 + 20 + 4 * 0.5 = 222. A yaw of 180 flips the sign of x: 100 + 10 - 3 = 107. With both, x =
// 100 - (-5 * 2) = 110 and y = 200 + 1 * 2 = 202.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(
        PlacementCase{"offsets add up", {10, 20, 1}, {1, 1}, 0, {3, 4, 2}, {113, 224, 3}},
        PlacementCase{"scale stretches", {10, 20, 0}, {2, 0.5f}, 0, {3, 4, 0}, {116, 222, 0}},
        PlacementCase{"turned round mirrors x", {10, 20, 0}, {1, 1}, 180, {3, 4, 0}, {107, 224, 0}},
        PlacementCase{"mirror and scale", {0, 0, 0}, {2, 2}, 180, {-5, 1, 0}, {110, 202, 0}}));

TEST(NodeTest, WorldPositionOfADegenerateParentMapsBackToZero) {
    Node root("root");
    Node& flat = root.AddChild("Flat");
    // With an x scale of zero, no local x could lead to the world x of 5. It must become 0 and not
    // infinity or NaN, while y still maps back as usual.
    flat.scale = {0, 1};
    Node& child = flat.AddChild("Child");
    child.SetWorldPosition({5, 6, 0});
    EXPECT_EQ(child.position.x, 0.0f);
    EXPECT_FLOAT_EQ(child.position.y, 6.0f);
}

// --- scene: lookups, frames, destruction --------------------------------------------------

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        Node& hud = scene.Root().AddChild("HUD");
        cash = &hud.AddChild("Cash").AddComponent<Label>("0");
        popup = &scene.Root().AddChild("Popup");
        popup->AddComponent<Probe>(&journal, "popup");
        Node& close = popup->AddChild("Close");
        close.AddComponent<Probe>(&journal, "close");
        closeButton = &close.AddComponent<Button>();
    }

    // Members are destroyed in reverse order, so the scene goes first, while the journal its
    // probes write to and the run context are still there.
    engine::RunContext run;
    std::vector<std::string> journal;
    Scene scene;
    // The scene owns what these pointers refer to. Once the popup has been flushed, popup and
    // closeButton must not be used again.
    Label* cash = nullptr;
    Node* popup = nullptr;
    Button* closeButton = nullptr;
};

TEST_F(SceneTest, FindTakesAbsolutePathsAndFindComponentTheFirstInTreeOrder) {
    EXPECT_EQ(scene.Find("/HUD/Cash"), &cash->GetNode());
    // A path given to the scene starts at the root with or without the leading slash.
    EXPECT_EQ(scene.Find("HUD/Cash"), &cash->GetNode());
    EXPECT_EQ(scene.Find("/"), &scene.Root());
    EXPECT_EQ(scene.Find("/HUD/Gold"), nullptr);
    EXPECT_EQ(scene.Find("/Popup/Close/Missing"), nullptr);
    EXPECT_EQ(cash->GetNode().GetScene(), &scene);

    popup->Hide();
    EXPECT_EQ(scene.FindComponent<Button>(), closeButton) << "hidden popups still count";
    EXPECT_EQ(scene.FindComponent<Label>(), cash);
    EXPECT_EQ(scene.FindComponent<Kitchen>(), nullptr);
}

struct ClickCase {
    const char* what;
    bool hidePopup;
    bool hideButton;
    bool interactable;
    bool hasAction;
    // What Click() must return: true just when the button is shown, interactable and has an action
    // to run.
    bool runs;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.what; }

// SceneTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ButtonClickTest : public SceneTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickTest, ClickRunsTheActionOnlyWhenShownAndInteractable) {
    const ClickCase& c = GetParam();
    int clicks = 0;
    if (c.hasAction) {
        closeButton->onClick = [&] { ++clicks; };
    }
    closeButton->interactable = c.interactable;
    popup->SetShown(!c.hidePopup);
    closeButton->GetNode().SetShown(!c.hideButton);

    EXPECT_EQ(scene.Find("/Popup/Close")->GetComponent<Button>()->Click(), c.runs) << c.what;
    EXPECT_EQ(clicks, c.runs && c.hasAction ? 1 : 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClickTest,
    ::testing::Values(ClickCase{"shown", false, false, true, true, true},
                      ClickCase{"parent hidden", true, false, true, true, false},
                      ClickCase{"own node hidden", false, true, true, true, false},
                      ClickCase{"not interactable", false, false, false, true, false},
                      ClickCase{"no action", false, false, true, false, false}));

TEST_F(SceneTest, ButtonDestroysItsOwnPopupFromItsClickAction) {
    // The action asks for the removal of the very button that is running it. This works because
    // Destroy does not delete at once: the button lives on until FlushDestroyed.
    closeButton->onClick = [this] {
        closeButton->onClick = nullptr;  // replacing the running action is safe
        EXPECT_TRUE(scene.Destroy(*popup));
    };

    EXPECT_TRUE(closeButton->Click());
    // The hidden hooks run within Destroy; the "destroyed" lines come only with the flush.
    EXPECT_THAT(journal, ElementsAre("popup hidden", "close hidden"));
    EXPECT_EQ(scene.Find("/Popup"), nullptr);
    EXPECT_EQ(scene.Find("/Popup/Close"), nullptr);
    EXPECT_EQ(scene.FindComponent<Button>(), nullptr);
    // Only HUD is left, so the popup has already been taken out of the root's children.
    EXPECT_EQ(scene.Root().ChildCount(), 1);
    // Counts the subtree handed to Destroy once, not its two nodes separately.
    EXPECT_EQ(scene.PendingDestroyCount(), 1u);

    // Until the end of the frame the popup still exists, but it can no longer act.
    closeButton->onClick = [] {};
    EXPECT_FALSE(closeButton->Click());
    // Showing a node that is on its way out does not bring it back.
    popup->Show();
    EXPECT_FALSE(closeButton->GetNode().IsShownInHierarchy());
    EXPECT_FALSE(scene.Destroy(*popup)) << "already going";
    EXPECT_FALSE(scene.Destroy(closeButton->GetNode())) << "inside a subtree already going";

    journal.clear();
    scene.FlushDestroyed();
    // The probe on "Close" was made after the popup's, so it goes first.
    EXPECT_THAT(journal, ElementsAre("close destroyed", "popup destroyed"));
    EXPECT_EQ(scene.PendingDestroyCount(), 0u);
}

TEST_F(SceneTest, DestroyRefusesTheRootAndNodesOfAnotherTree) {
    // A node that belongs to no scene at all, next to the case of a node from another scene.
    Node elsewhere("elsewhere");
    Scene other;
    EXPECT_FALSE(scene.Destroy(scene.Root()));
    EXPECT_FALSE(scene.Destroy(elsewhere));
    EXPECT_FALSE(scene.Destroy(other.Root().AddChild("x")));
    EXPECT_EQ(scene.PendingDestroyCount(), 0u);
    // Destroy hides what it accepts, so a root that is still shown proves the refusal came before
    // that step.
    EXPECT_TRUE(scene.Root().IsShown());
}

TEST_F(SceneTest, UpdateVisitsShownComponentsInTreeOrderWithTheFrameTime) {
    // Index 0 puts this node ahead of HUD. The tree order is then First, HUD, Popup with its List,
    // and Last, which gives a, b, c.
    Node& first = scene.Root().AddChild("First", 0);
    Ticker& a = first.AddComponent<Ticker>(&journal, "a");
    Ticker& b = popup->AddChild("List").AddComponent<Ticker>(&journal, "b");
    Ticker& c = scene.Root().AddChild("Last").AddComponent<Ticker>(&journal, "c");

    scene.Update(0.25);
    EXPECT_THAT(journal, ElementsAre("a", "b", "c"));
    journal.clear();

    popup->Hide();
    // Hiding the popup wrote the lines of its two probes; they are dropped so that only updates
    // are compared.
    journal.clear();
    scene.Update(0.5);
    EXPECT_THAT(journal, ElementsAre("a", "c"));
    // a and c got both frames, 0.25 + 0.5; b missed the second because its parent was hidden.
    EXPECT_DOUBLE_EQ(a.total, 0.75);
    EXPECT_DOUBLE_EQ(b.total, 0.25);
    EXPECT_DOUBLE_EQ(c.total, 0.75);
}

TEST_F(SceneTest, ChangesMadeDuringUpdateTakeEffectSafely) {
    // Placed at the front, so that its update runs before the turn of "Doomed" in the same frame.
    Node& spawner = scene.Root().AddChild("Spawner", 0);
    Ticker& spawn = spawner.AddComponent<Ticker>(&journal, "spawner");
    Node& doomed = scene.Root().AddChild("Doomed");
    doomed.AddComponent<Ticker>(&journal, "doomed");
    doomed.AddComponent<Probe>(&journal, "doomed probe");
    spawn.onUpdate = [&] {
        spawn.onUpdate = nullptr;
        scene.Root().AddChild("Spawned").AddComponent<Ticker>(&journal, "spawned");
        scene.Destroy(doomed);
        scene.FlushDestroyed();  // too early: the frame is still running
    };

    scene.Update(0.1);
    // The new node waits for the next frame, and the doomed one is hidden before its turn, so its
    // ticker stays silent. The flush inside the frame deleted nothing, which is why one subtree is
    // still pending.
    EXPECT_THAT(journal, ElementsAre("spawner", "doomed probe hidden"));
    EXPECT_EQ(scene.PendingDestroyCount(), 1u);
    journal.clear();

    scene.FlushDestroyed();
    // Ticker has no destructor that writes, so the probe's line is the only one.
    EXPECT_THAT(journal, ElementsAre("doomed probe destroyed"));
    journal.clear();

    scene.Update(0.1);
    EXPECT_THAT(journal, ElementsAre("spawner", "spawned"));
}

TEST_F(SceneTest, DestructorsMayDestroyMoreNodes) {
    Node& other = scene.Root().AddChild("Other");
    other.AddComponent<Probe>(&journal, "other");
    struct TakesOtherAlong : Component {
        explicit TakesOtherAlong(Node* n) : other(n) {}
        // Needs the node and its scene to be reachable while the component is being destroyed.
        ~TakesOtherAlong() override { GetNode().GetScene()->Destroy(*other); }
        Node* other;
    };
    popup->AddComponent<TakesOtherAlong>(&other);

    scene.Destroy(*popup);
    // Drops the hidden lines written by Destroy, leaving just what happens in the flush.
    journal.clear();
    scene.FlushDestroyed();
    // The newest component goes first, so the other node is hidden before the popup's own.
    EXPECT_THAT(journal, ElementsAre("other hidden", "close destroyed", "popup destroyed",
                                     "other destroyed"));
    // One flush also deals with nodes that are handed over while it runs, so nothing is left
    // pending.
    EXPECT_EQ(scene.Find("/Other"), nullptr);
    EXPECT_EQ(scene.PendingDestroyCount(), 0u);
}

// --- templates ------------------------------------------------------------------------------

TEST_F(SceneTest, TemplateBuildsIndependentCopiesIntoAContainer) {
    Node& content = scene.Root().AddChild("Content");
    content.AddChild("Header");
    int built = 0;
    // Captures the counter by reference and puts it in the label, so the text tells which call of
    // the builder made a copy.
    const Template row("Row", [&built](Node& root) {
        ++built;
        root.size = {300, 80};
        root.AddComponent<engine::Panel>(engine::Color{0.2f, 0.2f, 0.2f, 1.0f});
        root.AddChild("Name").AddComponent<Label>("row " + std::to_string(built));
        root.AddChild("Buy").AddComponent<Button>();
    });

    Node& first = row.Instantiate(content);
    // Without an index a copy is appended, giving Header, Row. Index 0 puts this one in front, so
    // the second copy becomes the first child.
    Node& second = row.Instantiate(content, 0);
    EXPECT_THAT(ChildNames(content), ElementsAre("Row", "Header", "Row"));
    EXPECT_EQ(content.Child(0), &second);
    EXPECT_EQ(first.Find("Name")->GetComponent<Label>()->Text(), "row 1");
    EXPECT_EQ(second.Find("Name")->GetComponent<Label>()->Text(), "row 2");
    EXPECT_NE(first.Find("Buy")->GetComponent<Button>(),
              second.Find("Buy")->GetComponent<Button>());
    EXPECT_EQ(second.size, (Vec2{300, 80}));
    EXPECT_NE(second.GetComponent<engine::Panel>(), nullptr);

    scene.Destroy(first);
    scene.FlushDestroyed();
    // The remaining label belongs to the second copy: destroying the first did not touch it.
    EXPECT_EQ(content.GetComponentsInChildren<Label>().size(), 1u);
}

TEST(TemplateTest, TemplateWithoutBuilderGivesAnEmptyNode) {
    engine::RunContext run;
    Node parent("parent");
    const Template blank;
    EXPECT_FALSE(blank.HasBuilder());
    Node& made = blank.Instantiate(parent);
    EXPECT_EQ(made.Parent(), &parent);
    EXPECT_EQ(made.ChildCount(), 0);
    // Asking for the common base type finds a component of whatever kind, so null means there is
    // none.
    EXPECT_EQ(made.GetComponent<Component>(), nullptr);
}

// --- pictures --------------------------------------------------------------------------------

TEST(PictureTest, FillAmountIsClampedToZeroToOne) {
    Node node("bar");
    Picture& bar = node.AddComponent<Picture>();
    EXPECT_EQ(bar.FillAmount(), 1.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // Infinity is clamped like other numbers. NaN needs care, since each comparison with it is
    // false and a plain clamp could let it through; it must become 0.
    const std::vector<std::pair<float, float>> cases = {
        {0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f},
        {1.5f, 1.0f},   {inf, 1.0f},  {-inf, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& [given, kept] : cases) {
        bar.SetFillAmount(given);
        EXPECT_EQ(bar.FillAmount(), kept) << given;
    }
}

TEST(PictureTest, ResizeToNaturalSizeGivesTheNodeTheSpriteSize) {
    Node node("icon");
    node.size = {10, 10};
    Picture& icon = node.AddComponent<Picture>("boost_x2", Vec2{64, 32});
    icon.SetSprite("boost_x3", {48, 40});
    EXPECT_EQ(node.size, (Vec2{10, 10})) << "a new sprite alone keeps the layout";
    // Takes the size that came with the latest sprite, 48 by 40, not the 64 by 32 given at
    // construction.
    icon.ResizeToNaturalSize();
    EXPECT_EQ(icon.Sprite(), "boost_x3");
    EXPECT_EQ(node.size, (Vec2{48, 40}));
}

}  // namespace
