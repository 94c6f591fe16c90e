/*
 * Moves nodes between parents in a tree and checks the child order, the refused moves and the
 * effect on components. Plain trees are enough for the structure tests. The last test uses a
 * scene, because it also needs updates: a small component records when it becomes shown or hidden
 * and counts its updates, which shows whether both follow the node's new ancestors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"

namespace {

using engine::Component;
using engine::Node;
using engine::Scene;
using engine::Vec3;
using ::testing::ElementsAre;

std::vector<std::string> ChildNames(const Node& node) {
    std::vector<std::string> names;
    for (int i = 0; i < node.ChildCount(); ++i) {
        names.push_back(node.Child(i)->Name());
    }
    return names;
}

// The journal belongs to the test and the counter to the component, so the order of hooks and the
// number of updates can be checked apart.
class Watcher : public Component {
public:
    explicit Watcher(std::vector<std::string>* journal) : journal_(journal) {}
    void OnShown() override { journal_->push_back("shown"); }
    void OnHidden() override { journal_->push_back("hidden"); }
    void Update(double) override { ++updates; }

    int updates = 0;

private:
    std::vector<std::string>* journal_;
};

TEST(NodeParentTest, MovesTheSubtreeToItsPlaceAmongTheNewSiblings) {
    Node root("root");
    Node& from = root.AddChild("From");
    Node& to = root.AddChild("To");
    to.AddChild("A");
    to.AddChild("B");
    Node& view = from.AddChild("View");
    view.AddChild("Label");
    view.position = {3, 4, 0};

    // Index 1 is the place among the new siblings, between A and B.
    ASSERT_TRUE(view.SetParent(to, 1));
    EXPECT_EQ(view.Parent(), &to);
    EXPECT_THAT(ChildNames(to), ElementsAre("A", "View", "B"));
    EXPECT_EQ(from.ChildCount(), 0);
    EXPECT_EQ(view.position, (Vec3{3, 4, 0}));  // local placement kept
    // The label is found by its new path, which shows that the subtree came along.
    EXPECT_EQ(root.Find("To/View/Label")->Parent(), &view);

    ASSERT_TRUE(view.SetParent(from));
    // An index past the end puts the node last.
    ASSERT_TRUE(view.SetParent(to, 99));
    EXPECT_THAT(ChildNames(to), ElementsAre("A", "B", "View"));
    // The index counts in the final order: the view leaves the end and becomes the first child.
    ASSERT_TRUE(view.SetParent(to, 0));  // within the same parent
    EXPECT_THAT(ChildNames(to), ElementsAre("View", "A", "B"));
}

TEST(NodeParentTest, RefusesRootsCyclesAndOtherTrees) {
    Node root("root");
    Node& view = root.AddChild("View");
    Node& inner = view.AddChild("Inner");
    Node other("other");
    Node& stranger = other.AddChild("Stranger");

    // The root has no parent to leave, and its new parent would be its own descendant.
    EXPECT_FALSE(root.SetParent(view));
    EXPECT_FALSE(view.SetParent(view));
    // Accepting this would make a loop cut off from the root.
    EXPECT_FALSE(view.SetParent(inner));
    // Both directions between the two trees are refused, and the checks below confirm that the
    // refusals changed nothing.
    EXPECT_FALSE(view.SetParent(stranger));
    EXPECT_FALSE(stranger.SetParent(view));
    EXPECT_EQ(view.Parent(), &root);
    EXPECT_EQ(inner.Parent(), &view);
    EXPECT_EQ(stranger.Parent(), &other);
}

TEST(NodeParentTest, HooksAndUpdatesFollowTheNewAncestors) {
    std::vector<std::string> journal;
    Scene scene;
    Node& shownBox = scene.Root().AddChild("Shown");
    Node& hiddenBox = scene.Root().AddChild("Hidden");
    // Hidden before the view exists, so the journal starts empty and records just the moves.
    hiddenBox.Hide();
    Node& view = shownBox.AddChild("View");
    Watcher& watcher = view.AddComponent<Watcher>(&journal);

    ASSERT_TRUE(view.SetParent(hiddenBox));
    // The view's own state did not change; moving below a hidden parent is enough to fire the
    // hook.
    EXPECT_THAT(journal, ElementsAre("hidden"));
    scene.Update(0.1);
    EXPECT_EQ(watcher.updates, 0);

    ASSERT_TRUE(view.SetParent(shownBox));
    EXPECT_THAT(journal, ElementsAre("hidden", "shown"));
    scene.Update(0.1);
    EXPECT_EQ(watcher.updates, 1);

    // A hidden view stays quiet wherever it goes.
    view.Hide();
    journal.clear();
    // The view passes through a hidden and a shown parent, but it is hidden itself, so its
    // effective state does not change.
    ASSERT_TRUE(view.SetParent(hiddenBox));
    ASSERT_TRUE(view.SetParent(shownBox));
    EXPECT_TRUE(journal.empty());

    // The old parent's subtree no longer counts the view's updater: hiding the new parent
    // stops it, hiding the old one does not.
    view.Show();
    hiddenBox.Show();
    ASSERT_TRUE(view.SetParent(hiddenBox));
    // The old parent is hidden while the new one is shown, so the count must still go from 1 to 2.
    shownBox.Hide();
    scene.Update(0.1);
    EXPECT_EQ(watcher.updates, 2);
    hiddenBox.Hide();
    scene.Update(0.1);
    EXPECT_EQ(watcher.updates, 2);
}

}  // namespace
