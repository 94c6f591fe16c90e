/*
 * Drives the skeleton code from JSON text to posed slots and checks what comes out. Most tests
 * start from the small document in Figure(), which SkeletonLoader turns into a shared Skeleton; a
 * SkeletonAnimation then plays clips and wears skins on it, and the tests read the result back
 * from Slots(). The loader tests damage one place in the same document and look for that place's
 * path in the error, so its names and the order of its entries matter to both groups. The library
 * tests read files from a temporary folder, and the last group loads the shipped figures and looks
 * for their art. Refusals are counted as lines in a quiet Log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/AnimationClip.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonLibrary.h"
#include "engine/SkeletonLoader.h"

namespace engine {
namespace {

using nlohmann::json;

// Set by a build definition. Only the tests of shipped figures read it; the others bring their own
// data.
const std::filesystem::path kContent = KT_DEFAULT_CONTENT_DIR;

// An arm that swings from the root, a hand at its end that can hold a tray or a pot.
json Figure() {
    // Parsed anew on each call, so a test may change its copy freely. Positions add up down the
    // bones, with y growing downwards: the arm sits at -10 and the hand at -10 + 10 = 0. The item
    // slot names no attachment, so it starts empty although it has two parts. Other tests reach in
    // by index, for example clips[0] for Swing and bones[1] for the arm, so new entries belong at
    // the end of their lists.
    return json::parse(R"({
      "bones": [
        {"name": "root"},
        {"name": "arm", "parent": "root", "y": -10},
        {"name": "hand", "parent": "arm", "y": 10, "scaleX": 2}
      ],
      "slots": [
        {"name": "arm", "bone": "arm", "attachment": "sleeve",
         "attachments": [{"name": "sleeve", "sprite": "t/sleeve", "y": 10, "width": 4, "height": 20}]},
        {"name": "item", "bone": "hand", "tint": "#FF000080",
         "attachments": [{"name": "tray", "sprite": "t/tray", "width": 10, "height": 2},
                         {"name": "pot", "sprite": "t/pot", "width": 6, "height": 6}]}
      ],
      "skins": [
        {"name": "Gold", "slots": [
          {"slot": "arm", "tint": "#FFC83D"},
          {"slot": "item", "attachments": [
            {"name": "tray", "sprite": "t/gold_tray", "width": 12, "height": 2}]}]},
        {"name": "Cook", "slots": [{"slot": "item", "attachment": "pot"}]}
      ],
      "clips": [
        {"name": "Swing", "duration": 1,
         "bones": [{"bone": "arm", "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}],
         "slots": [{"slot": "item", "keys": [{"time": 0, "attachment": null},
                                             {"time": 0.5, "attachment": "tray"}]}]},
        {"name": "Hold", "duration": 2,
         "bones": [{"bone": "hand",
                    "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 4, "y": -2}],
                    "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 3, "y": 0.5}]}]}
      ]
    })");
}

// Returns null after recording a failure, because an ASSERT cannot be used in a function that
// returns a value. The result is not const so that the skeleton can be moved out of it. The name
// "fixture" turns up again in log lines, and the test for unknown clips looks for it there.
std::shared_ptr<const Skeleton> Load(const json& document) {
    SkeletonLoader::LoadResult result = SkeletonLoader::LoadText(document.dump(), "fixture");
    EXPECT_TRUE(result.value.has_value()) << result.error;
    return result.value ? std::make_shared<const Skeleton>(std::move(*result.value)) : nullptr;
}

// Slot poses stand in the same order as the skeleton's slots, which is why an index from FindSlot
// also fits Slots(). The figure must have a skeleton and the name must be one of its slots, as the
// index is used without a check.
const SkeletonAnimation::SlotPose& SlotOf(const SkeletonAnimation& figure, const char* name) {
    return figure.Slots()[static_cast<std::size_t>(figure.GetSkeleton()->FindSlot(name))];
}

// Gives an empty slot a printable name, so a test can compare it like a sprite and a failure stays
// readable.
std::string SpriteOf(const SkeletonAnimation& figure, const char* slot) {
    const auto* attachment = SlotOf(figure, slot).attachment;
    return attachment ? attachment->sprite : "(none)";
}

// The sizes are compared with ASSERT so that the loop cannot run past the shorter list. That
// leaves only this helper; the calling test goes on.
void ExpectSamePose(const SkeletonAnimation& actual, const SkeletonAnimation& expected) {
    ASSERT_EQ(actual.Slots().size(), expected.Slots().size());
    for (std::size_t i = 0; i < actual.Slots().size(); ++i) {
        const auto& a = actual.Slots()[i];
        const auto& e = expected.Slots()[i];
        // Compares pointers rather than sprite names, so both figures must be built on the same
        // Skeleton. Two loads of the same document would not match here.
        EXPECT_EQ(a.attachment, e.attachment) << "slot " << i;
        EXPECT_NEAR(a.x, e.x, 1e-4f) << "slot " << i;
        EXPECT_NEAR(a.y, e.y, 1e-4f) << "slot " << i;
        EXPECT_NEAR(a.rotation, e.rotation, 1e-3f) << "slot " << i;
        EXPECT_NEAR(a.scaleX, e.scaleX, 1e-4f) << "slot " << i;
        EXPECT_NEAR(a.scaleY, e.scaleY, 1e-4f) << "slot " << i;
        EXPECT_EQ(a.tint, e.tint) << "slot " << i;
    }
}

class SkeletonAnimationTest : public ::testing::Test {
protected:
    // Declared before run_, which is built on it. The figure is not handed a log itself, yet the
    // tests find its messages here, so run_ has to be alive while the figure is used.
    Log log_{Log::Echo::Quiet};
    engine::RunContext run_{log_};
    // Must stay above figure_, since members are initialised in the order they are declared and
    // the figure takes this pointer.
    std::shared_ptr<const Skeleton> skeleton_ = Load(Figure());
    SkeletonAnimation figure_{skeleton_};
};

TEST_F(SkeletonAnimationTest, SetupPoseCarriesPartsThroughTheBones) {
    const auto& arm = SlotOf(figure_, "arm");
    ASSERT_NE(arm.attachment, nullptr);
    EXPECT_EQ(arm.attachment->sprite, "t/sleeve");
    EXPECT_FLOAT_EQ(arm.x, 0.0f);
    EXPECT_FLOAT_EQ(arm.y, 0.0f);  // bone at y -10, its sleeve centred 10 below the bone
    EXPECT_EQ(SlotOf(figure_, "item").attachment, nullptr);
    // The last pair of hex digits is the alpha: 80 is 128, hence 128 / 255. The tint is present
    // even while the slot shows no part.
    EXPECT_EQ(SlotOf(figure_, "item").tint, (Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(figure_.ClipName(), "");
}

TEST_F(SkeletonAnimationTest, RotationTurnsClockwiseOnScreenAndCarriesChildren) {
    ASSERT_TRUE(figure_.Play("Swing"));
    // The two steps add up to 0.9999 s. A full second would wrap the looped clip back to 0 and the
    // arm with it. At this point the angle is 89.991, which is why the tolerance is 0.01.
    figure_.Update(1.0 / 3.0);
    figure_.Update(2.0 / 3.0 - 1e-4);  // just before the end: the arm points left
    const auto& arm = SlotOf(figure_, "arm");
    EXPECT_NEAR(arm.rotation, 90.0f, 0.01f);
    // The sleeve hangs 10 below the arm bone, which sits at (0, -10). A quarter turn clockwise
    // moves that offset from (0, 10) to (-10, 0), so the centre lands on (-10, -10).
    EXPECT_NEAR(arm.x, -10.0f, 0.01f);
    EXPECT_NEAR(arm.y, -10.0f, 0.01f);
    // The hand's own stretch of 2 along x turned with the arm.
    const auto& item = SlotOf(figure_, "item");
    // The hand hangs from the arm by the same offset as the sleeve, so it ends at the same point.
    EXPECT_NEAR(item.x, -10.0f, 0.01f);
    EXPECT_NEAR(item.y, -10.0f, 0.01f);
    EXPECT_NEAR(item.rotation, 90.0f, 0.01f);
    EXPECT_NEAR(item.scaleX, 2.0f, 1e-4f);
    EXPECT_NEAR(item.scaleY, 1.0f, 1e-4f);
}

TEST_F(SkeletonAnimationTest, LoopedClipWrapsAroundItsEnd) {
    ASSERT_TRUE(figure_.Play("Swing"));
    // Play loops unless told otherwise. The tray is switched on at 0.5 and is therefore showing at
    // 0.75.
    figure_.Update(0.75);
    EXPECT_EQ(SpriteOf(figure_, "item"), "t/tray");
    figure_.Update(0.5);
    // 0.75 + 0.5 = 1.25, which wraps to 0.25 in a clip of one second; a quarter of 90 degrees is
    // 22.5.
    EXPECT_NEAR(figure_.Time(), 0.25f, 1e-5f);
    EXPECT_NEAR(SlotOf(figure_, "arm").rotation, 22.5f, 1e-3f);
    // Back before the switch, so the tray is gone again.
    EXPECT_EQ(SpriteOf(figure_, "item"), "(none)");
    figure_.Update(3.5);  // several laps in one long frame
    // 0.25 + 3.5 = 3.75, so whole laps are dropped and 0.75 remains. Taking off just one lap would
    // leave 2.75.
    EXPECT_NEAR(figure_.Time(), 0.75f, 1e-4f);
}

TEST_F(SkeletonAnimationTest, ClipPlayedOnceStopsOnItsLastFrame) {
    ASSERT_TRUE(figure_.Play("Swing", false));
    figure_.Update(0.6);
    EXPECT_FALSE(figure_.IsComplete());
    // The total of 1.2 s is held at the clip's length instead of wrapping to 0.2, so the final
    // key's 90 degrees stay visible.
    figure_.Update(0.6);
    EXPECT_TRUE(figure_.IsComplete());
    EXPECT_FLOAT_EQ(figure_.Time(), 1.0f);
    EXPECT_NEAR(SlotOf(figure_, "arm").rotation, 90.0f, 1e-3f);
}

TEST_F(SkeletonAnimationTest, PlayingAnotherClipReplacesTheLastAndStartsFromZero) {
    ASSERT_TRUE(figure_.Play("Swing"));
    figure_.Update(0.75);
    ASSERT_TRUE(figure_.Play("Hold"));
    EXPECT_EQ(figure_.ClipName(), "Hold");
    // Play poses the figure at once: the values below are read without an Update in between.
    EXPECT_FLOAT_EQ(figure_.Time(), 0.0f);
    // What only the old clip moved is back in its setup pose.
    EXPECT_NEAR(SlotOf(figure_, "arm").rotation, 0.0f, 1e-4f);
    // Swing had the tray on at 0.75, but Hold has no timeline for the slot, so the slot falls back
    // to its empty setup state.
    EXPECT_EQ(SpriteOf(figure_, "item"), "(none)");
    ASSERT_TRUE(figure_.SetSkin("Cook"));  // shows the pot, so the hand can be followed
    figure_.Update(1.0);
    // Half way: shifted by (2, -1) and stretched by (2, 0.75) on top of the setup's 2 in x.
    const auto& pot = SlotOf(figure_, "item");
    // In the setup pose the hand rests at (0, 0), so the clip's shift is the pot's whole position.
    // Clip scale multiplies the setup scale: 2 * 2 = 4 in x and 1 * 0.75 in y.
    EXPECT_NEAR(pot.x, 2.0f, 1e-4f);
    EXPECT_NEAR(pot.y, -1.0f, 1e-4f);
    EXPECT_NEAR(pot.scaleX, 4.0f, 1e-4f);
    EXPECT_NEAR(pot.scaleY, 0.75f, 1e-4f);
}

TEST_F(SkeletonAnimationTest, PlayingTheClipThatPlaysKeepsItsTime) {
    ASSERT_TRUE(figure_.Play("Swing"));
    figure_.Update(0.4);
    // Asking again for the running clip does not restart it, so a caller may repeat the request
    // every frame. The loop setting is still taken from the new call.
    ASSERT_TRUE(figure_.Play("Swing", false));
    EXPECT_NEAR(figure_.Time(), 0.4f, 1e-6f);
    EXPECT_FALSE(figure_.IsLooping());
}

TEST_F(SkeletonAnimationTest, SpeedTwoAdvancesTwiceAsFast) {
    SkeletonAnimation normal(skeleton_);
    ASSERT_TRUE(normal.Play("Swing"));
    ASSERT_TRUE(figure_.Play("Swing"));
    figure_.SetSpeed(2.0f);
    EXPECT_FLOAT_EQ(figure_.Speed(), 2.0f);
    // 0.2 s at speed 2 covers 0.4 s of the clip, the same stretch the normal figure covers in one
    // step.
    figure_.Update(0.2);
    normal.Update(0.4);
    EXPECT_NEAR(figure_.Time(), 0.4f, 1e-6f);
    ExpectSamePose(figure_, normal);
}

TEST_F(SkeletonAnimationTest, SpeedThatIsNotAUsableNumberHoldsTheFigure) {
    ASSERT_TRUE(figure_.Play("Swing"));
    for (float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // Cleared on each turn so that the count below belongs to this one value.
        log_.ClearRecent();
        figure_.SetSpeed(bad);
        EXPECT_EQ(figure_.Speed(), 0.0f) << bad;
        EXPECT_EQ(log_.Recent().size(), 1u) << bad;
    }
    // The clip is still playing, but at speed 0 the frame adds no time. A NaN or infinity let
    // through here would have spoilt the clip time instead.
    figure_.Update(0.5);
    EXPECT_EQ(figure_.Time(), 0.0f);
}

TEST_F(SkeletonAnimationTest, UnknownClipIsRefusedWithOneLogLineAndTheLastOneGoesOn) {
    ASSERT_TRUE(figure_.Play("Swing"));
    figure_.Update(0.25);
    log_.ClearRecent();
    EXPECT_FALSE(figure_.Play("Run_03"));
    const auto lines = log_.Recent();
    ASSERT_EQ(lines.size(), 1u);
    // The message has to carry both the clip asked for, in quotes, and the skeleton's name, so the
    // log line alone tells which figure lacks which clip.
    EXPECT_NE(lines[0].text.find("\"Run_03\""), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("fixture"), std::string::npos) << lines[0].text;
    EXPECT_EQ(figure_.ClipName(), "Swing");
    EXPECT_NEAR(figure_.Time(), 0.25f, 1e-6f);
}

TEST_F(SkeletonAnimationTest, SkinSwapsPartsAndTintsAndDefaultTakesThemOff) {
    ASSERT_TRUE(figure_.Play("Swing"));
    figure_.Update(0.75);
    ASSERT_EQ(SpriteOf(figure_, "item"), "t/tray");
    // The new skin shows without an Update: SetSkin poses the figure again at the clip's present
    // time, 0.75, where the tray is on.
    ASSERT_TRUE(figure_.SetSkin("Gold"));
    EXPECT_EQ(figure_.SkinName(), "Gold");
    // The part the clip switched on is the skin's own now, and the arm takes the skin's tint.
    EXPECT_EQ(SpriteOf(figure_, "item"), "t/gold_tray");
    // C8 is 200 and 3D is 61. A tint with no fourth pair is fully opaque.
    EXPECT_EQ(SlotOf(figure_, "arm").tint, (Color{1.0f, 200.0f / 255.0f, 61.0f / 255.0f, 1.0f}));
    // Slots the skin leaves alone keep the default skin's look.
    EXPECT_EQ(SlotOf(figure_, "item").tint, (Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    ASSERT_TRUE(figure_.SetSkin("default"));
    EXPECT_EQ(SpriteOf(figure_, "item"), "t/tray");
    // The arm slot sets no tint of its own, so taking the skin off leaves a default Color.
    EXPECT_EQ(SlotOf(figure_, "arm").tint, Color{});
}

TEST_F(SkeletonAnimationTest, SkinCanShowAPartInTheSetupPose) {
    ASSERT_TRUE(figure_.SetSkin("Cook"));
    EXPECT_EQ(SpriteOf(figure_, "item"), "t/pot");
    // A clip that switches the slot still decides while it plays.
    ASSERT_TRUE(figure_.Play("Swing"));
    EXPECT_EQ(SpriteOf(figure_, "item"), "(none)");
}

TEST_F(SkeletonAnimationTest, UnknownSkinIsRefusedWithOneLogLineAndTheSkinStays) {
    ASSERT_TRUE(figure_.SetSkin("Gold"));
    log_.ClearRecent();
    EXPECT_FALSE(figure_.SetSkin("Manager05"));
    ASSERT_EQ(log_.Recent().size(), 1u);
    EXPECT_NE(log_.Recent()[0].text.find("\"Manager05\""), std::string::npos);
    // A refused skin must not leave the figure half changed, so the name and the tint are both
    // checked.
    EXPECT_EQ(figure_.SkinName(), "Gold");
    EXPECT_EQ(SlotOf(figure_, "arm").tint, (Color{1.0f, 200.0f / 255.0f, 61.0f / 255.0f, 1.0f}));
}

TEST_F(SkeletonAnimationTest, ResetPoseReturnsTheSetupPoseInTheCurrentSkin) {
    ASSERT_TRUE(figure_.SetSkin("Cook"));
    ASSERT_TRUE(figure_.Play("Swing"));
    figure_.Update(0.8);
    figure_.ResetPose();
    // A second figure that wears the skin but has played no clip is the reference. Before the
    // reset the arm stood at 72 degrees and the tray was showing.
    SkeletonAnimation fresh(skeleton_);
    ASSERT_TRUE(fresh.SetSkin("Cook"));
    ExpectSamePose(figure_, fresh);
    // The clip keeps its place and poses the figure again on the next frame.
    EXPECT_EQ(figure_.ClipName(), "Swing");
    // The clip time was kept at 0.8, so this frame reaches 0.9 and 0.9 * 90 = 81. A reset that
    // also rewound the clip would give 9.
    figure_.Update(0.1);
    EXPECT_NEAR(SlotOf(figure_, "arm").rotation, 81.0f, 1e-3f);
}

TEST_F(SkeletonAnimationTest, FigureWithoutDataShowsNothingAndRefusesClips) {
    // With no skeleton there are no slots to look up, so this test reads Slots() directly instead
    // of using SlotOf. The calls have to be harmless as well as refused.
    SkeletonAnimation empty;
    EXPECT_TRUE(empty.Slots().empty());
    EXPECT_FALSE(empty.Play("Idle_01"));
    EXPECT_FALSE(empty.SetSkin("Manager01"));
    empty.Update(0.5);
    empty.ResetPose();
    EXPECT_TRUE(empty.Slots().empty());
}

struct CurveCase {
    const char* curve;
    float expected;  // the value a quarter of the way from 0 to 8
};

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveTest, ShapesTheWayBetweenTwoKeys) {
    const CurveCase& c = GetParam();
    json figure = Figure();
    // Replaces the arm's timeline in Swing. The curve is written on the first key and shapes the
    // stretch from that key to the next one.
    figure["clips"][0]["bones"][0]["rotate"] =
        json::parse(R"([{"time": 0, "angle": 0, "curve": ")" + std::string(c.curve) + R"("},
            {"time": 1, "angle": 8}])");
    auto skeleton = Load(figure);
    ASSERT_NE(skeleton, nullptr);
    SkeletonAnimation animation(skeleton);
    ASSERT_TRUE(animation.Play("Swing"));
    animation.Update(0.25);
    EXPECT_NEAR(SlotOf(animation, "arm").rotation, c.expected, 1e-4f);
}

// At t = 0.25 linear gives 8 * 0.25 = 2. Ease gives 3t² - 2t³ = 0.15625, times 8 = 1.25. Stepped
// stays on the first key's value until the second is reached. The curve names also serve as test
// names, so they must be distinct and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Curves, CurveTest,
                         ::testing::Values(CurveCase{"linear", 2.0f}, CurveCase{"ease", 1.25f},
                                           CurveCase{"stepped", 0.0f}),
                         [](const auto& info) { return std::string(info.param.curve); });

TEST(AnimationClipTest, KeysHoldTheirEndsAndNothingBeforeTheFirst) {
    // The values in a key are its time, x and y. At 0.75, half way between these two, x is 3 and y
    // is 2.
    const std::vector<Keyframe> keys{{0.5f, 2.0f, 4.0f}, {1.0f, 4.0f, 0.0f}};
    AnimationClip::Sample value;
    // False means the keys have no value to offer at this time, which also holds for an empty
    // list. Past the last key the answer is true with that key's values.
    EXPECT_FALSE(AnimationClip::SampleKeys(keys, 0.25f, value));
    ASSERT_TRUE(AnimationClip::SampleKeys(keys, 0.75f, value));
    EXPECT_FLOAT_EQ(value.x, 3.0f);
    EXPECT_FLOAT_EQ(value.y, 2.0f);
    ASSERT_TRUE(AnimationClip::SampleKeys(keys, 2.0f, value));
    EXPECT_FLOAT_EQ(value.x, 4.0f);
    EXPECT_FALSE(AnimationClip::SampleKeys({}, 0.0f, value));
}

struct BrokenCase {
    // Becomes the test's name once other characters are replaced by underscores, so two cases must
    // still differ after that.
    const char* what;
    // Receives a fresh copy of the fixture and should spoil just one thing, or a different error
    // may be reported first.
    std::function<void(json&)> breakIt;
    const char* field;  // must appear in the message
};

// GoogleTest finds this through the argument's namespace, so it must stay beside the type. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.what;
}

class BrokenFigureTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFigureTest, IsRefusedNamingTheField) {
    const BrokenCase& c = GetParam();
    json figure = Figure();
    c.breakIt(figure);
    // The changed document goes back to text first, so the test takes the same way in as a real
    // file.
    const auto result = SkeletonLoader::LoadText(figure.dump(), "cook");
    EXPECT_FALSE(result.value.has_value());
    // rfind with position 0 matches only at the very start: the source name must open the message.
    EXPECT_EQ(result.error.rfind("cook: ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find(c.field), std::string::npos) << result.error;
}

// Indices in the expected paths count from 0 and refer to the document after the change. Swapping
// the arm and the hand puts the hand at bones[1]; its parent has not been read yet, so it counts
// as unknown. Parents must therefore come before their children. Two keys at the same time count
// as out of order too: both order cases set the second key to 0, equal to the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFigureTest,
    ::testing::Values(
        BrokenCase{"no bones", [](json& f) { f["bones"] = json::array(); }, "bones"},
        BrokenCase{"unknown parent", [](json& f) { f["bones"][1]["parent"] = "rooot"; },
                   "bones[1].parent: unknown bone \"rooot\""},
        BrokenCase{"parent after its child",
                   [](json& f) { std::swap(f["bones"][1], f["bones"][2]); },
                   "bones[1].parent: unknown bone \"arm\""},
        BrokenCase{"bone named twice", [](json& f) { f["bones"][2]["name"] = "arm"; },
                   "bones[2].name: bone \"arm\" is named twice"},
        BrokenCase{"bone without a name", [](json& f) { f["bones"][1].erase("name"); },
                   "bones[1]: the field \"name\" is missing"},
        BrokenCase{"position not a number", [](json& f) { f["bones"][1]["y"] = "ten"; },
                   "bones[1].y: expected a number, found string"},
        BrokenCase{"nested too deep",
                   [](json& f) {
                       // Twenty wraps around one empty array make 21 levels, already past the
                       // limit of 16 before the levels above the bone are counted.
                       json deep = json::array();
                       for (int i = 0; i < 20; ++i) {
                           // Calling json::array makes the wrapping explicit, so every turn adds
                           // exactly one level.
                           deep = json::array({deep});
                       }
                       f["bones"][1]["extra"] = deep;
                   },
                   "nested deeper than 16 levels"},
        BrokenCase{"slot named twice", [](json& f) { f["slots"][1]["name"] = "arm"; },
                   "slots[1].name: slot \"arm\" is named twice"},
        BrokenCase{"slot on an unknown bone", [](json& f) { f["slots"][0]["bone"] = "leg"; },
                   "slots[0].bone: unknown bone \"leg\""},
        BrokenCase{"slot shows an unknown part",
                   [](json& f) { f["slots"][0]["attachment"] = "glove"; },
                   "slots[0].attachment: unknown part \"glove\""},
        BrokenCase{"part of no size", [](json& f) { f["slots"][1]["attachments"][1]["width"] = 0; },
                   "slots[1].attachments[1]: width and height must be positive"},
        BrokenCase{"part without a sprite",
                   [](json& f) { f["slots"][1]["attachments"][0].erase("sprite"); },
                   "slots[1].attachments[0]: the field \"sprite\" is missing"},
        BrokenCase{"part named twice",
                   [](json& f) { f["slots"][1]["attachments"][1]["name"] = "tray"; },
                   "slots[1].attachments[1].name: part \"tray\" is named twice"},
        BrokenCase{"tint not a colour", [](json& f) { f["slots"][1]["tint"] = "red"; },
                   "slots[1].tint: not a colour"},
        BrokenCase{"skin named twice", [](json& f) { f["skins"][1]["name"] = "Gold"; },
                   "skins[1].name: skin \"Gold\" is named twice"},
        BrokenCase{"skin called default", [](json& f) { f["skins"][0]["name"] = "default"; },
                   "skins[0].name"},
        BrokenCase{"skin changes an unknown slot",
                   [](json& f) { f["skins"][0]["slots"][0]["slot"] = "leg"; },
                   "skins[0].slots[0].slot: unknown slot \"leg\""},
        BrokenCase{"skin shows an unknown part",
                   [](json& f) { f["skins"][1]["slots"][0]["attachment"] = "pan"; },
                   "skins[1].slots[0].attachment: unknown part \"pan\""},
        BrokenCase{"clip named twice", [](json& f) { f["clips"][1]["name"] = "Swing"; },
                   "clips[1].name: clip \"Swing\" is named twice"},
        BrokenCase{"clip without a duration", [](json& f) { f["clips"][0].erase("duration"); },
                   "clips[0]: the field \"duration\" is missing"},
        BrokenCase{"clip of no length", [](json& f) { f["clips"][0]["duration"] = 0; },
                   "clips[0].duration: must be positive"},
        BrokenCase{"keyframes out of order",
                   [](json& f) { f["clips"][0]["bones"][0]["rotate"][1]["time"] = 0; },
                   "clips[0].bones[0].rotate[1].time: keyframes out of order"},
        BrokenCase{"key after the clip's end",
                   [](json& f) { f["clips"][1]["bones"][0]["scale"][1]["time"] = 2.5; },
                   "clips[1].bones[0].scale[1].time: 2.5 is outside the clip"},
        BrokenCase{"turn without an angle",
                   [](json& f) { f["clips"][0]["bones"][0]["rotate"][0].erase("angle"); },
                   "clips[0].bones[0].rotate[0]: the field \"angle\" is missing"},
        BrokenCase{"unknown curve",
                   [](json& f) { f["clips"][0]["bones"][0]["rotate"][0]["curve"] = "bouncy"; },
                   "clips[0].bones[0].rotate[0].curve: expected one of"},
        BrokenCase{"timeline for an unknown bone",
                   [](json& f) { f["clips"][0]["bones"][0]["bone"] = "leg"; },
                   "clips[0].bones[0].bone: unknown bone \"leg\""},
        BrokenCase{"bone with two timelines",
                   [](json& f) {
                       // The inner pair makes json build the object {"bone": "arm"}. It has no
                       // keys, but a second entry for the same bone is enough to be refused.
                       f["clips"][0]["bones"].push_back({{"bone", "arm"}});
                   },
                   "clips[0].bones[1].bone: bone \"arm\" has two timelines"},
        BrokenCase{"switch to an unknown part",
                   [](json& f) { f["clips"][0]["slots"][0]["keys"][1]["attachment"] = "pan"; },
                   "clips[0].slots[0].keys[1].attachment: unknown part \"pan\""},
        BrokenCase{"switches out of order",
                   [](json& f) { f["clips"][0]["slots"][0]["keys"][1]["time"] = 0; },
                   "clips[0].slots[0].keys[1].time: keyframes out of order"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "key after the clip's
        // end" becomes key_after_the_clip_s_end.
        std::string name;
        for (const char ch : std::string(info.param.what)) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char may hold.
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST(SkeletonLoaderTest, TextThatIsNotJsonIsRefused) {
    // The text breaks off inside the list of bones. Even a syntax error names the place reached,
    // here bones[0].
    const auto result = SkeletonLoader::LoadText("{\"bones\": [", "waiter");
    EXPECT_FALSE(result.value.has_value());
    EXPECT_EQ(result.error.rfind("waiter: bones[0]: parse error", 0), 0u) << result.error;
}

class SkeletonLibraryTest : public ::testing::Test {
protected:
    // A folder of this test's own: tests run side by side in separate processes.
    void SetUp() override { folder_ = temp_.Path(); }

    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a library looks for it.
        std::ofstream(folder_ / (name + ".json")) << text;
    }

    Log log_{Log::Echo::Quiet};
    engine::RunContext run_{log_};
    TempFolder temp_{"kt-skeletons"};
    // Filled in by SetUp before the test body runs, so a library must be created in the body and
    // not as a member.
    std::filesystem::path folder_;
};

TEST_F(SkeletonLibraryTest, SharesOneLoadedFigurePerName) {
    Write("cook", Figure().dump());
    SkeletonLibrary library(folder_);
    const auto first = library.Get("cook");
    ASSERT_NE(first, nullptr);
    // The document has no name of its own; the skeleton takes the one it was asked for by.
    EXPECT_EQ(first->name, "cook");
    // Compares pointers: the second request must return the same object, not an equal copy loaded
    // again.
    EXPECT_EQ(library.Get("cook"), first);
    EXPECT_TRUE(log_.Recent().empty());
}

TEST_F(SkeletonLibraryTest, BrokenFileIsReportedOnceNamingFileAndFieldAndShowsNothing) {
    json figure = Figure();
    // A time of -1 is both before the first key and outside the clip, so the test checks only the
    // path and not which reason is given.
    figure["clips"][0]["bones"][0]["rotate"][1]["time"] = -1;
    Write("waiter", figure.dump());
    SkeletonLibrary library(folder_);
    EXPECT_EQ(library.Get("waiter"), nullptr);
    // The failure is remembered: the second request gives null again but adds no line, so code
    // that asks every frame does not flood the log.
    EXPECT_EQ(library.Get("waiter"), nullptr);
    const auto lines = log_.Recent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Log::Level::Error);
    EXPECT_NE(lines[0].text.find((folder_ / "waiter.json").string()), std::string::npos)
        << lines[0].text;
    EXPECT_NE(lines[0].text.find("clips[0].bones[0].rotate[1].time"), std::string::npos)
        << lines[0].text;
    // A null skeleton is a valid argument and behaves like a figure without data, so callers can
    // pass on what Get returned.
    SkeletonAnimation shown(library.Get("waiter"));
    EXPECT_TRUE(shown.Slots().empty());
}

TEST_F(SkeletonLibraryTest, MissingFileAndNamesOutsideTheFolderGiveNoFigure) {
    SkeletonLibrary library(folder_);
    // One name has no file and one leads out of the folder. Both must end in null and one log
    // line, not an exception.
    for (const char* name : {"ghost", "../cook", ""}) {
        log_.ClearRecent();
        EXPECT_EQ(library.Get(name), nullptr) << name;
        EXPECT_EQ(log_.Recent().size(), 1u) << name;
    }
}

// The figures the game ships, and every name the game asks them for.
struct ShippedFigure {
    // The file's name below the animations folder without its extension, used as the test's name
    // too.
    const char* figure;
    std::vector<std::string> clips;
    std::vector<std::string> skins;
};

void PrintTo(const ShippedFigure& c, std::ostream* out) {
    *out << c.figure;
}

class ShippedFigureTest : public ::testing::TestWithParam<ShippedFigure> {
protected:
    Log log_{Log::Echo::Quiet};
    engine::RunContext run_{log_};
};

TEST_P(ShippedFigureTest, LoadsWithEveryClipAndSkinTheGameUses) {
    const ShippedFigure& c = GetParam();
    SkeletonLibrary library(kContent / "animations");
    const auto skeleton = library.Get(c.figure);
    // Prints the last log line if the load failed, since Get itself returns only null.
    ASSERT_NE(skeleton, nullptr) << (log_.Recent().empty() ? "" : log_.Recent().back().text);
    SkeletonAnimation figure(skeleton);
    for (const std::string& clip : c.clips) {
        EXPECT_TRUE(figure.Play(clip)) << clip;
    }
    for (const std::string& skin : c.skins) {
        EXPECT_TRUE(figure.SetSkin(skin)) << skin;
    }
    // Standing, the figure is about as tall as the layout box it claims, feet on its origin.
    float top = 0.0f;
    // Starts far above the figure so that the first visible part replaces it. If no slot showed a
    // part, it would stay at -1000 and fail the check on the feet.
    float bottom = -1000.0f;
    // The loops above leave the last clip and skin in place. Both must be undone before measuring,
    // or the height would depend on the order of the lists.
    figure.SetSkin("default");
    figure.ResetPose();
    for (const auto& slot : figure.Slots()) {
        if (slot.attachment != nullptr) {
            // With y growing downwards the top edge is the smaller value. Rotation and scale are
            // ignored, so the result is an estimate and the checks below allow some slack.
            top = std::min(top, slot.y - slot.attachment->height / 2);
            bottom = std::max(bottom, slot.y + slot.attachment->height / 2);
        }
    }
    EXPECT_NEAR(bottom, 0.0f, 2.0f);
    EXPECT_GE(-top, 55.0f);
    EXPECT_LE(-top, 80.0f);
    EXPECT_NEAR(-top, skeleton->size.y, 4.0f);
}

TEST_P(ShippedFigureTest, EverySpriteItNamesIsInTheArtFolder) {
    SkeletonLibrary library(kContent / "animations");
    const auto skeleton = library.Get(GetParam().figure);
    ASSERT_NE(skeleton, nullptr);
    std::set<std::string> missing;
    // Goes through the skeleton's own parts rather than the posed slots, so parts hidden in the
    // standing pose are checked as well. The set keeps a sprite shared by several parts from being
    // listed twice.
    for (const Attachment& part : skeleton->attachments) {
        if (!std::filesystem::is_regular_file(kContent / "art" / (part.sprite + ".svg"))) {
            missing.insert(part.sprite);
        }
    }
    // The message is evaluated only when the check fails, so begin() is not dereferenced on an
    // empty set. It names the first missing sprite in sorted order.
    EXPECT_TRUE(missing.empty()) << *missing.begin();
}

// A clip or skin that the game starts to ask for has to be added here to be covered. An empty skin
// list simply skips that loop.
INSTANTIATE_TEST_SUITE_P(
    Figures, ShippedFigureTest,
    ::testing::Values(ShippedFigure{"cook",
                                    {"Run_01", "Run_02", "Idle_01", "Idle_02", "Making_01",
                                     "Making_02", "Making_03", "Making_04"},
                                    {}},
                      ShippedFigure{"waiter", {"Run_01", "Run_02", "Idle_01", "Idle_02"}, {}},
                      ShippedFigure{"manager",
                                    {"Idle_01", "Idle_02"},
                                    {"Manager01", "Manager02", "Manager03", "Manager04"}}),
    [](const auto& info) { return std::string(info.param.figure); });

}  // namespace
}  // namespace engine
