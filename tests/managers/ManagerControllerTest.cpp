/*
 * Tests the slot that seats a manager and runs the skill through its boost and its cooldown.
 * Assign restores the phase from the profile's state, remainingTime and lastActive;
 * ManagerActivate starts a boost; Play lets the timers tick; ManagerUnassign ends the effect and
 * empties the seat. Results are read from three places: the profile, which the slot updates in
 * place, the BoostController that receives the skill's figure, and the nodes shown on screen. The
 * fixture's clock is fake and moves just when a test moves it, so lastActive can be compared
 * exactly.
 */
#include "engine/RunContext.h"
#include "managers/slot/ManagerController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/ManagerSlotView.h"
#include "economy/Configuration.h"
#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "engine/AudioClip.h"
#include "engine/FakeClock.h"
#include "engine/GameLoop.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Picture.h"
#include "engine/RecordingAudio.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonLibrary.h"
#include "engine/TimeText.h"
#include "localization/NOLTLocalization.h"
#include "managers/slot/BoostController.h"
#include "shell/SoundManager.h"
#include "state/Database.h"
#include "state/GameManager.h"

namespace {

using economy::Experience;
using economy::ManagerSkill;
using economy::ManagerState;
using managers::BoostController;
using managers::ManagerController;
using state::ManagerProfile;
using namespace std::chrono_literals;

// These two lengths are the basis of the expected numbers below: a boost and its cooldown last 30
// + 60 = 90 s, after which the manager is Ready again.
constexpr int32_t kDuration = 30;
constexpr int32_t kCooldown = 60;
// No test changes the cash, so each recorded announcement carries this value and differs just in
// the discount.
constexpr double kCash = 1234.0;

// The shipped balancing file with skill figures small enough to check by hand: every Junior
// skill lasts 30 s and cools down 60 s; the other grades have no rows at all.
economy::Configuration TestConfiguration() {
    auto loaded = economy::ConfigurationLoader::LoadFile(
        std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
    // EXPECT because the function returns a value and cannot use a fatal assertion; after a failed
    // load the next line goes on with a default configuration.
    EXPECT_TRUE(loaded.value) << loaded.error;
    economy::Configuration c = loaded.value.value_or(economy::Configuration{});
    // Each skill below gets a different figure, so an effect written to the wrong field shows up
    // as a wrong number.
    auto row = [](ManagerSkill skill, int32_t effective) {
        return economy::Configuration::SkillEffective{.effective = effective,
                                                      .cooldown = kCooldown,
                                                      .remaining = kDuration,
                                                      .skill = skill,
                                                      .experience = Experience::Junior};
    };
    // Replaces the loaded rows completely. The 20 of UpgradeCost arrives in the holder as an
    // integer discount, the others as factors from 2.0f to 6.0f.
    c.skillEffective = {row(ManagerSkill::UpgradeCost, 20),  row(ManagerSkill::WalkingSpeed, 2),
                        row(ManagerSkill::CookingSpeed, 3),  row(ManagerSkill::LoadingSpeed, 4),
                        row(ManagerSkill::MovementSpeed, 5), row(ManagerSkill::LoadExpansion, 6)};
    return c;
}

// A seated-ready profile without a running phase. Tests that restore a phase set state,
// remainingTime and lastActive themselves before Assign.
ManagerProfile Junior(ManagerSkill skill) {
    ManagerProfile profile;
    profile.assign = true;
    profile.experience = Experience::Junior;
    profile.skill = skill;
    return profile;
}

// Builds one slot with its surroundings for each test: hub, database, sound, clock and game loop.
// Time stands still unless a test calls Play, which moves clock and frames together, or advances
// the clock alone to stand for time with the game closed.
class ManagerSlotTest : public ::testing::Test {
protected:
    ManagerSlotTest() {
        hub = &scene.Root().AddChild("GameManager").AddComponent<state::GameManager>();
        // The hub gets pointers to the fixture's own members, so what a test reads from them is
        // what the code under test works on.
        hub->configuration = &configuration;
        hub->process = &process;
        hub->database = &database;
        database.cash = kCash;
        // Stores the discount next to the cash at the moment of the call. That proves the order: a
        // listener that recalculates prices must find the holder already changed.
        cashChanges = hub->onCashChange.Add([this](double cash) {
            announced.push_back({cash, holder.upgradeCostReduced});
        });

        auto& sound = scene.Root().AddChild("SoundManager").AddComponent<shell::SoundManager>();
        sound.audio = &audio;
        // The clip's name is what the activation test looks for among the recorded effects.
        sound.soundtrack.push_back({1.0f, std::make_shared<engine::AudioClip>(
                                              engine::AudioClip{"Boost", 44100, {0, 100, 0}})});

        // The slot's timers run as tasks of this loop and take the time from the fake clock, which
        // is why tests can count leftover tasks and why Play has to move both.
        slot = &app::ManagerSlotView::Build(scene.Root(), "Seat", {},
                                            {loop.Tasks(), clock, holder, {}, &figures});
        // Counts how often the slot tells its station to start.
        slot->managerAssign = [this] { ++stationStarts; };
    }

    // `seconds` of game time, frame by frame, with the wall clock moving along (a hair ahead,
    // never behind, so a whole second of play reads as a whole second on the clock too).
    void Play(double seconds) {
        // Sixty frames make a second, so 0.5 s is 30 frames. Rounding to the nearest keeps a
        // difference such as 29.5 - 2.5 from losing a frame to floating-point error.
        const auto frames = std::lround(seconds * 60.0);
        for (long i = 0; i < frames; ++i) {
            // Sixty of these steps add up to 1,000,000,020 ns, 20 ns more than a second. The clock
            // moves before the frame runs, so code in the frame reads the new time.
            clock.Advance(std::chrono::nanoseconds(16666667));
            loop.RunFixedFrames(1);
        }
    }

    // Writes a moment in the text form of lastActive, counted back from the clock's present time.
    // A negative span gives a moment in the future, and the same call gives another text once the
    // clock has moved.
    std::string Ago(std::chrono::seconds ago) const {
        return engine::TimeText::Format(clock.Now() - ago);
    }

    bool Shown(const engine::Node* node) const { return node->IsShown(); }
    std::string TimeLabel() const { return slot->timeText->Text(); }
    // Neutral means 0 for the discount and 1 for the factors. A new boost field has to be added
    // here and in SameHolder, or a leftover effect would go unnoticed.
    bool HolderNeutral() const {
        return holder.upgradeCostReduced == 0 && holder.walkingSpeedBoost == 1.0f &&
               holder.cookingSpeedBoost == 1.0f && holder.loadingSpeedBoost == 1.0f &&
               holder.loadExpansionBoost == 1.0f && holder.movementSpeedBoost == 1.0f;
    }

    // Quiet, yet tests still read Recent() to count what was reported.
    engine::Log log{engine::Log::Echo::Quiet};
    engine::GameLoop loop{scene};
    engine::Scene scene;
    // The skill timers write their durations in the player's language.
    engine::Paths contentOnly{KT_DEFAULT_CONTENT_DIR, std::filesystem::temp_directory_path()};
    // Answers every variable as unset, so the settings of the machine running the tests cannot
    // change the language of labels such as "30s".
    engine::Paths::Environment english = [](const char*) { return std::optional<std::string>(); };
    Nolt::NOLTLocalization strings{contentOnly, english};
    // Members are initialised in the order of their declaration, so log, scene and strings must
    // stay above this line.
    engine::RunContext run{log, scene, strings};
    // A fixed start time makes each run see the same moments.
    engine::FakeClock clock{
        engine::WallTime{std::chrono::sys_days{std::chrono::March / 12 / 2024} + 12h}};
    engine::RecordingAudio audio;
    engine::SkeletonLibrary figures{std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "animations"};
    economy::Configuration configuration = TestConfiguration();
    // Built from configuration, which therefore has to be declared before it.
    economy::GameProcess process{configuration};
    state::Database database;
    state::GameManager* hub = nullptr;
    engine::ListenerId cashChanges = 0;
    std::vector<std::pair<double, int32_t>> announced;  // cash, discount at that moment
    BoostController holder;
    ManagerController* slot = nullptr;
    int stationStarts = 0;
};

// ---- assigning and restoring

TEST_F(ManagerSlotTest, AssigningFillsTheSeatShowsTheSkillAndStartsTheStation) {
    ManagerProfile profile = Junior(ManagerSkill::CookingSpeed);
    slot->Assign(profile);

    EXPECT_TRUE(slot->HasManager());
    // The slot keeps the caller's object and not a copy. That is why tests can follow the timers
    // through their own profile, and why a profile in a loop is unassigned before it goes out of
    // scope.
    EXPECT_EQ(slot->managerProfile, &profile);
    EXPECT_FALSE(Shown(slot->emptyManager));
    EXPECT_TRUE(Shown(slot->targetManager));
    EXPECT_TRUE(Shown(slot->activeButton));
    EXPECT_EQ(slot->skillSprite->Sprite(), "skill_cooking_on");
    // A Ready manager has no time to show, so the label is empty.
    EXPECT_EQ(TimeLabel(), "");
    EXPECT_EQ(stationStarts, 1);
    // Taking the seat applies no effect; that waits for ManagerActivate.
    EXPECT_TRUE(HolderNeutral());
    EXPECT_EQ(profile.state, ManagerState::Ready);
}

TEST_F(ManagerSlotTest, FigureWearsTheSkinOfItsGrade) {
    // Junior comes first and last, so the final case shows that the skin also changes back from a
    // higher grade.
    const std::pair<Experience, const char*> cases[] = {{Experience::Junior, "Manager01"},
                                                        {Experience::Senior, "Manager02"},
                                                        {Experience::Expert, "Manager03"},
                                                        {Experience::Master, "Manager04"},
                                                        {Experience::Junior, "Manager01"}};
    // Without a loaded skeleton there would be no skin to compare, so the test stops here.
    ASSERT_NE(slot->skeletonGraphic->GetSkeleton(), nullptr);
    for (const auto& [experience, skin] : cases) {
        ManagerProfile profile = Junior(ManagerSkill::UpgradeCost);
        profile.experience = experience;
        slot->Assign(profile);
        EXPECT_EQ(slot->skeletonGraphic->SkinName(), skin);
        slot->ManagerUnassign();
    }
    // Checked after all grades, so a complaint about any of the skins fails the test.
    EXPECT_TRUE(log.Recent().empty());
}

// One saved phase and what Assign must make of it: the first fields describe the save, the ones
// from restored on the expected result.
struct RestoreCase {
    std::string name;
    ManagerState state;
    int32_t stored;                           // the save's time left
    // A negative span puts lastActive in the future, as after the clock was set back.
    std::optional<std::chrono::seconds> ago;  // none: lastActive cannot be read
    ManagerState restored;
    int32_t remaining;
    bool effect;  // the skill applied and its glow on
    std::string label;
};

// GoogleTest finds this function by its argument type and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const RestoreCase& k, std::ostream* out) {
    *out << k.name;
}

class ManagerRestoreTest : public ManagerSlotTest,
                           public ::testing::WithParamInterface<RestoreCase> {};

// The time left is the smaller of what was saved and what the clock leaves. Saved 30 s started 10
// s ago gives 20; saved 12 s started 10 s ago stays 12. When the boost ended during the absence,
// the rest counts against the cooldown: 50 s ago means it ended 20 s ago, so 60 - 20 = 40 s
// remain, and from 90 s on the manager is Ready.
TEST_P(ManagerRestoreTest, TimersCatchUpWithTheTimeAway) {
    const RestoreCase& k = GetParam();
    ManagerProfile profile = Junior(ManagerSkill::WalkingSpeed);
    profile.state = k.state;
    profile.remainingTime = k.stored;
    // Without a span the field gets text that is no time. The restore then falls back on the saved
    // seconds alone, so 30 stays 30.
    profile.lastActive = k.ago ? Ago(*k.ago) : "yesterday-ish";
    slot->Assign(profile);

    EXPECT_EQ(profile.state, k.restored);
    EXPECT_EQ(profile.remainingTime, k.remaining);
    // An effect still running must be applied again on Assign, since the holder starts out
    // neutral.
    EXPECT_EQ(holder.walkingSpeedBoost, k.effect ? 2.0f : 1.0f);
    EXPECT_EQ(Shown(slot->boostEffect), k.effect);
    EXPECT_EQ(Shown(slot->activeButton), k.restored == ManagerState::Ready);
    EXPECT_EQ(TimeLabel(), k.label);
    // An unreadable time is reported once; a time in the future is accepted without a word.
    EXPECT_EQ(log.Recent().size(), k.ago ? 0u : 1u);
}

// Saves written as the phase began hold its whole length; the wall clock then says how much
// is left. A save holding less than the clock leaves played on after the clock was set back,
// and keeps what it had; one holding nothing has ended its phase.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManagerRestoreTest,
    ::testing::Values(RestoreCase{"Boost10sAgo", ManagerState::Boosting, 30, 10s,
                                  ManagerState::Boosting, 20, true, "20s"},
                      RestoreCase{"Boost29sAgo", ManagerState::Boosting, 30, 29s,
                                  ManagerState::Boosting, 1, true, "1s"},
                      RestoreCase{"Boost30sAgo", ManagerState::Boosting, 30, 30s,
                                  ManagerState::Cooldown, 60, false, "1m"},
                      RestoreCase{"Boost50sAgo", ManagerState::Boosting, 30, 50s,
                                  ManagerState::Cooldown, 40, false, "40s"},
                      RestoreCase{"Boost89sAgo", ManagerState::Boosting, 30, 89s,
                                  ManagerState::Cooldown, 1, false, "1s"},
                      RestoreCase{"Boost90sAgo", ManagerState::Boosting, 30, 90s,
                                  ManagerState::Ready, 0, false, ""},
                      RestoreCase{"BoostDaysAgo", ManagerState::Boosting, 30, 72h,
                                  ManagerState::Ready, 0, false, ""},
                      RestoreCase{"BoostInTheFuture", ManagerState::Boosting, 25, -100s,
                                  ManagerState::Boosting, 25, true, "25s"},
                      RestoreCase{"BoostPlayedPastTheClock", ManagerState::Boosting, 12, 10s,
                                  ManagerState::Boosting, 12, true, "12s"},
                      RestoreCase{"BoostUnreadable", ManagerState::Boosting, 30, std::nullopt,
                                  ManagerState::Boosting, 30, true, "30s"},
                      RestoreCase{"BoostWithNothingLeft", ManagerState::Boosting, 0, 10s,
                                  ManagerState::Cooldown, 60, false, "1m"},
                      RestoreCase{"BoostWithNothingLeftDaysAgo", ManagerState::Boosting, 0, 72h,
                                  ManagerState::Ready, 0, false, ""},
                      RestoreCase{"Cooldown20sAgo", ManagerState::Cooldown, 60, 20s,
                                  ManagerState::Cooldown, 40, false, "40s"},
                      RestoreCase{"Cooldown60sAgo", ManagerState::Cooldown, 60, 60s,
                                  ManagerState::Ready, 0, false, ""},
                      RestoreCase{"CooldownInTheFuture", ManagerState::Cooldown, 45, -5s,
                                  ManagerState::Cooldown, 45, false, "45s"},
                      RestoreCase{"CooldownWithNothingLeft", ManagerState::Cooldown, 0, 0s,
                                  ManagerState::Ready, 0, false, ""},
                      RestoreCase{"CooldownBelowNothing", ManagerState::Cooldown, -3, 0s,
                                  ManagerState::Ready, 0, false, ""},
                      RestoreCase{"ReadyStaysReady", ManagerState::Ready, 7, 10s,
                                  ManagerState::Ready, 7, false, ""}),
    [](const auto& info) { return info.param.name; });

// A phase whose start the clock was set back past starts again where its time left puts it,
// so that a later absence counts against what is left.
TEST_F(ManagerSlotTest, RestoreAfterTheClockWentBackCountsTheNextAbsence) {
    ManagerProfile profile = Junior(ManagerSkill::WalkingSpeed);
    profile.state = ManagerState::Boosting;
    profile.remainingTime = 20;
    // In the future by the present clock, so it cannot say how much of the boost has passed; the
    // 20 s saved decide.
    profile.lastActive = Ago(-100s);
    slot->Assign(profile);
    EXPECT_EQ(profile.remainingTime, 20);
    // With 20 of 30 s left, the start is moved to 10 s ago, which makes the two values agree
    // again.
    EXPECT_EQ(profile.lastActive, Ago(10s));

    // Copied before unassigning, because ManagerUnassign turns a running boost into a cooldown in
    // the original profile.
    ManagerProfile saved = profile;  // as the quit stores it
    slot->ManagerUnassign();
    clock.Advance(15s);
    slot->Assign(saved);
    EXPECT_EQ(saved.state, ManagerState::Boosting);
    // The moved start is now 10 + 15 = 25 s back, which leaves 5 of the 30 s.
    EXPECT_EQ(saved.remainingTime, 5);
}

TEST_F(ManagerSlotTest, BoostEndedAwayRecordsItsEndSoALaterRestoreCountsFromThere) {
    ManagerProfile profile = Junior(ManagerSkill::WalkingSpeed);
    profile.state = ManagerState::Boosting;
    // The saved 12 s do not keep the boost alive: it began 50 s ago and lasts 30 s.
    profile.remainingTime = 12;
    profile.lastActive = Ago(50s);
    slot->Assign(profile);
    ASSERT_EQ(profile.state, ManagerState::Cooldown);
    // The boost ended 20 s ago, and that moment replaces the activation time as the start of the
    // cooldown.
    EXPECT_EQ(profile.lastActive, Ago(20s));  // activation + 30 s

    slot->ManagerUnassign();
    clock.Advance(30s);  // the game closed again: 50 s since the boost ended
    slot->Assign(profile);
    EXPECT_EQ(profile.state, ManagerState::Cooldown);
    // 20 + 30 = 50 s of the 60 s cooldown have passed. Had lastActive kept the activation time,
    // the count would start 30 s too early.
    EXPECT_EQ(profile.remainingTime, 10);
}

// ---- activating and the two timers

TEST_F(ManagerSlotTest, ActivatingStartsTheBoostAndPlaysItsSound) {
    ManagerProfile profile = Junior(ManagerSkill::LoadExpansion);
    slot->Assign(profile);
    slot->ManagerActivate();

    EXPECT_EQ(profile.state, ManagerState::Boosting);
    EXPECT_EQ(profile.remainingTime, kDuration);
    EXPECT_EQ(profile.lastActive, Ago(0s));
    EXPECT_EQ(holder.loadExpansionBoost, 6.0f);
    EXPECT_FALSE(Shown(slot->activeButton));
    EXPECT_TRUE(Shown(slot->boostEffect));
    EXPECT_EQ(TimeLabel(), "30s");
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(audio.Effects().size(), 1u);
    EXPECT_EQ(audio.Effects()[0].name, "Boost");

    slot->ManagerActivate();  // not Ready any more: refused
    // The count of sounds stays at one, which shows that the second call stopped before starting
    // anything.
    EXPECT_EQ(audio.Effects().size(), 1u);
}

// Follows one skill through both phases without a restore, so the countdown comes from the frames
// alone.
TEST_F(ManagerSlotTest, TimersCountDownOncePerSecondOfGameTime) {
    ManagerProfile profile = Junior(ManagerSkill::MovementSpeed);
    slot->Assign(profile);
    slot->ManagerActivate();

    // Moments lie half a second away from the ticks, so a frame more or less at a boundary cannot
    // change the result.
    struct Step {
        double at;  // game seconds since the activation
        ManagerState state;
        int32_t remaining;
        std::string label;
        float boost;
    };
    // The boost counts from 30 down to 1, and at 30 s the cooldown begins with its full 60. It
    // reaches Ready at 30 + 60 = 90 s and stays there, as the last two rows show.
    const Step steps[] = {
        {0.5, ManagerState::Boosting, 30, "30s", 5.0f},
        {1.5, ManagerState::Boosting, 29, "29s", 5.0f},
        {2.5, ManagerState::Boosting, 28, "28s", 5.0f},
        {29.5, ManagerState::Boosting, 1, "1s", 5.0f},
        {30.5, ManagerState::Cooldown, 60, "1m", 1.0f},
        {31.5, ManagerState::Cooldown, 59, "59s", 1.0f},
        {89.5, ManagerState::Cooldown, 1, "1s", 1.0f},
        {90.5, ManagerState::Ready, 0, "", 1.0f},
        {120.5, ManagerState::Ready, 0, "", 1.0f},
    };
    double now = 0.0;
    for (const Step& step : steps) {
        // The times count from the activation, so just the difference to the previous step is
        // played.
        Play(step.at - now);
        now = step.at;
        SCOPED_TRACE(testing::Message() << "at " << step.at << " s");
        EXPECT_EQ(profile.state, step.state);
        EXPECT_EQ(profile.remainingTime, step.remaining);
        EXPECT_EQ(TimeLabel(), step.label);
        EXPECT_EQ(holder.movementSpeedBoost, step.boost);
        EXPECT_EQ(Shown(slot->boostEffect), step.state == ManagerState::Boosting);
        EXPECT_EQ(Shown(slot->activeButton), step.state == ManagerState::Ready);
    }
    // Both timers must have ended by themselves and left no task running.
    EXPECT_EQ(loop.Tasks().Count(), 0u);
}

TEST_F(ManagerSlotTest, CooldownStartRecordsTheMomentTheBoostEnded) {
    ManagerProfile profile = Junior(ManagerSkill::WalkingSpeed);
    slot->Assign(profile);
    slot->ManagerActivate();
    // Copied now, because the start of the cooldown overwrites lastActive.
    const std::string activated = profile.lastActive;
    Play(30.5);
    ASSERT_EQ(profile.state, ManagerState::Cooldown);
    // Expects exactly 30 s after the activation, although the test looks half a second later.
    EXPECT_EQ(profile.lastActive,
              engine::TimeText::Format(*engine::TimeText::Parse(activated) + 30s));
}

// Compares all six effect fields, so that a skill writing to a second field is caught, not just
// one missing its own.
bool SameHolder(const BoostController& a, const BoostController& b) {
    return a.upgradeCostReduced == b.upgradeCostReduced &&
           a.walkingSpeedBoost == b.walkingSpeedBoost &&
           a.cookingSpeedBoost == b.cookingSpeedBoost &&
           a.loadingSpeedBoost == b.loadingSpeedBoost &&
           a.loadExpansionBoost == b.loadExpansionBoost &&
           a.movementSpeedBoost == b.movementSpeedBoost;
}

// Starts from a default holder, which is neutral, and lets the caller change the field under test;
// the rest of the holder then states what must stay untouched.
BoostController With(const std::function<void(BoostController&)>& set) {
    BoostController holder;
    set(holder);
    return holder;
}

TEST_F(ManagerSlotTest, EachSkillWritesItsOwnHolderFieldOnly) {
    const std::pair<ManagerSkill, BoostController> cases[] = {
        {ManagerSkill::UpgradeCost, With([](auto& h) { h.upgradeCostReduced = 20; })},
        {ManagerSkill::WalkingSpeed, With([](auto& h) { h.walkingSpeedBoost = 2.0f; })},
        {ManagerSkill::CookingSpeed, With([](auto& h) { h.cookingSpeedBoost = 3.0f; })},
        {ManagerSkill::LoadingSpeed, With([](auto& h) { h.loadingSpeedBoost = 4.0f; })},
        {ManagerSkill::MovementSpeed, With([](auto& h) { h.movementSpeedBoost = 5.0f; })},
        {ManagerSkill::LoadExpansion, With([](auto& h) { h.loadExpansionBoost = 6.0f; })},
    };
    // The same slot and holder serve all the skills, so each round must leave the holder neutral
    // for the next.
    for (const auto& [skill, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << static_cast<int>(skill));
        ManagerProfile profile = Junior(skill);
        slot->Assign(profile);
        slot->ManagerActivate();
        EXPECT_TRUE(SameHolder(holder, expected));
        // Ends the effect, and also lets go of the profile before this round's local object
        // disappears.
        slot->ManagerUnassign();
        EXPECT_TRUE(HolderNeutral());
    }
}

TEST_F(ManagerSlotTest, UpgradeCostAnnouncesTheCashWhenItStartsAndWhenItEnds) {
    ManagerProfile profile = Junior(ManagerSkill::UpgradeCost);
    slot->Assign(profile);
    EXPECT_TRUE(announced.empty());

    slot->ManagerActivate();
    // The recorded 20 shows that the discount was in place before the listeners were told.
    EXPECT_EQ(announced, (std::vector<std::pair<double, int32_t>>{{kCash, 20}}));
    Play(29.5);
    EXPECT_EQ(announced.size(), 1u);
    // Goes from 29.5 to 30.5 s, across the end of the boost, where the discount returns to 0.
    Play(1.0);
    EXPECT_EQ(announced, (std::vector<std::pair<double, int32_t>>{{kCash, 20}, {kCash, 0}}));
    // Runs to 90.5 s, so the return to Ready is covered as well as the cooldown itself.
    Play(60.0);  // the cooldown changes no price
    EXPECT_EQ(announced.size(), 2u);
}

TEST_F(ManagerSlotTest, OtherSkillsLeaveThePricesAlone) {
    ManagerProfile profile = Junior(ManagerSkill::LoadingSpeed);
    slot->Assign(profile);
    slot->ManagerActivate();
    // Longer than the 90 s of boost and cooldown, so neither the start nor the end of a phase may
    // announce the cash.
    Play(95.0);
    slot->ManagerUnassign();
    EXPECT_TRUE(announced.empty());
}

// Activating a grade and skill without a row has no lengths to run: the profile is back at Ready
// within the call, with no effect and no timer.
TEST_F(ManagerSlotTest, APairWithoutFiguresEndsAtOnce) {
    ManagerProfile profile = Junior(ManagerSkill::CookingSpeed);
    profile.experience = Experience::Senior;  // no Senior rows
    slot->Assign(profile);
    slot->ManagerActivate();

    EXPECT_EQ(profile.state, ManagerState::Ready);
    EXPECT_EQ(profile.remainingTime, 0);
    EXPECT_TRUE(HolderNeutral());
    EXPECT_TRUE(Shown(slot->activeButton));
    EXPECT_FALSE(Shown(slot->boostEffect));
    EXPECT_EQ(TimeLabel(), "");
    EXPECT_EQ(loop.Tasks().Count(), 0u);
}

// ---- unassigning

TEST_F(ManagerSlotTest, UnassigningDuringABoostStartsAFullCooldownNowAndNeutralisesAtOnce) {
    ManagerProfile profile = Junior(ManagerSkill::WalkingSpeed);
    slot->Assign(profile);
    slot->ManagerActivate();
    Play(5.0);
    ASSERT_EQ(holder.walkingSpeedBoost, 2.0f);

    slot->ManagerUnassign();
    EXPECT_TRUE(HolderNeutral());
    EXPECT_FALSE(slot->HasManager());
    EXPECT_EQ(slot->managerProfile, nullptr);
    EXPECT_EQ(profile.state, ManagerState::Cooldown);
    EXPECT_EQ(profile.remainingTime, kCooldown);
    // Taken at the unassignment and not at the boost's planned end, so a later Assign can count
    // from here.
    EXPECT_EQ(profile.lastActive, Ago(0s));
    EXPECT_TRUE(Shown(slot->emptyManager));
    EXPECT_FALSE(Shown(slot->targetManager));
    EXPECT_FALSE(Shown(slot->boostEffect));
    EXPECT_EQ(TimeLabel(), "");

    Play(3.0);  // no timer runs on
    // While unseated the profile keeps the full length; the time passed is worked out from
    // lastActive when it is seated again.
    EXPECT_EQ(profile.remainingTime, kCooldown);
    EXPECT_EQ(loop.Tasks().Count(), 0u);

    // Seated again 20 s later: the cooldown counts from the unassignment.
    clock.Advance(17s);
    slot->Assign(profile);
    EXPECT_EQ(profile.state, ManagerState::Cooldown);
    // 3 s played and 17 s on the clock alone make 20, so 40 of the 60 s remain.
    EXPECT_EQ(profile.remainingTime, kCooldown - 20);
}

TEST_F(ManagerSlotTest, UnassigningKeepsACooldownAsItIs) {
    ManagerProfile profile = Junior(ManagerSkill::WalkingSpeed);
    profile.state = ManagerState::Cooldown;
    profile.remainingTime = 40;
    profile.lastActive = Ago(20s);
    slot->Assign(profile);
    Play(4.0);
    // Copied after the cooldown has ticked for a while, so the comparison covers the state, the
    // time left and lastActive as they stood just before the unassignment.
    const ManagerProfile before = profile;

    slot->ManagerUnassign();
    EXPECT_EQ(profile, before);
    // More play must not tick the profile down, because the slot no longer has it.
    Play(2.0);
    EXPECT_EQ(profile, before);
}

TEST_F(ManagerSlotTest, UnassigningAnUpgradeCostManagerAnnouncesTheRestoredPrices) {
    ManagerProfile profile = Junior(ManagerSkill::UpgradeCost);
    slot->Assign(profile);
    slot->ManagerActivate();
    Play(2.0);
    // Comes 2 s into the boost, so the second announcement, with discount 0, stems from this call
    // and not from the timer.
    slot->ManagerUnassign();
    EXPECT_EQ(announced, (std::vector<std::pair<double, int32_t>>{{kCash, 20}, {kCash, 0}}));
}

}  // namespace
