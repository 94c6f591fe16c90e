/*
 * Keeps the income multiplier of the current restaurant in step with the boosts in its save
 * record. Initialize binds boostData, and nearly everything else does nothing until then. Whatever
 * changes the record (time away, a new item, a rewarded video, a finished boost) is followed by
 * TotalEffectiveCompute, which derives totalEffective and totalRemaining afresh, redraws the
 * displays and starts the Boosting countdown if needed. Boosting then takes seconds off the record
 * itself and calls TotalEffectiveCompute again when a boost ends. The two totals are thus derived
 * values, while boostData holds the real state.
 */
#include "rewards/BoostManager.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "advertisement/AdsControl.h"
#include "economy/GameUtilities.h"
#include "economy/Rounding.h"
#include "engine/Scene.h"
#include "engine/TaskScheduler.h"
#include "engine/TaskWaits.h"
#include "engine/TimeText.h"
#include "localization/NOLTLocalization.h"
#include "shell/Notification.h"
#include "shell/Popup.h"
#include "shell/Tracking.h"
#include "state/GameManager.h"

namespace rewards {

namespace {

using economy::GameUtilities;

// Boosting subtracts exactly 1 from each boost per wait, so this has to stay one second for the
// stored seconds to match game time.
constexpr double kCountdownPeriod = 1.0;

// Narrows a 64-bit result to the record's 32-bit fields by clamping instead of wrapping:
// 2147483647 + 60 stays 2147483647, where a plain cast would typically turn a long boost into a
// negative one.
int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

BoostManager::BoostManager(engine::TaskScheduler& scheduler, const engine::Clock& clock)
    : clock_(clock), tasks_(scheduler) {}

// Without a scene there is nothing to compare with, so the component stays. A false result means
// its node has been handed to the scene for destruction, so the caller should not go on setting it
// up.
bool BoostManager::Awake() {
    engine::Scene* scene = GetNode().GetScene();
    if (!scene || &scene->Shared<BoostManager>() == this) {
        return true;
    }
    scene->Destroy(GetNode());
    return false;
}

BoostManager* BoostManager::Live() {
    engine::Scene* scene = engine::Scene::Running();
    // Shared() cannot make one on its own; ask only when the scene has one.
    if (!scene || !scene->FindComponent<BoostManager>()) {
        return nullptr;
    }
    return &scene->Shared<BoostManager>();
}

// The order matters: the time away comes off first, so the multiplier is computed from what is
// left, and the event is raised last, so listeners read finished totals. With no current
// restaurant nothing is bound and no event is raised.
void BoostManager::Initialize() {
    state::Restaurant* restaurant = CurrentRestaurant();
    if (!restaurant) {
        return;
    }
    boostData = &restaurant->boost;
    OfflineTimeCalculate();
    TotalEffectiveCompute();
    AdBoostPopupDisplay();
    onTimeAwayTaken.Raise();
}

void BoostManager::SendToBackground() {
    // A repeated call while already in the background keeps the first moment, so the absence is
    // measured in full.
    if (!backgroundSince_) {
        backgroundSince_ = clock_.Now();
    }
}

void BoostManager::ReturnToForeground() {
    if (!backgroundSince_ || !boostData) {
        backgroundSince_.reset();
        return;
    }
    // Measured from the save the background wrote; never from further back than the moment
    // the game went, should that save not have been written.
    const double sinceLeaving = engine::TimeText::SecondsBetween(*backgroundSince_, clock_.Now());
    // Cleared before the catch-up, so a second return without a new trip to the background stops
    // at the check above.
    backgroundSince_.reset();
    const int32_t left = economy::Rounding::Trunc(economy::Rounding::RoundEven(sinceLeaving));
    // The smaller of the two spans counts. After 90 s in the background with a save 300 s old,
    // only 90 s are taken, because the countdown had already handled the time before leaving. A
    // clock set back gives a negative span, which the max turns into 0.
    TakeAway(std::min(SecondsSinceSave(), std::max(left, 0)));
    TotalEffectiveCompute();
    AdBoostPopupDisplay();
    onTimeAwayTaken.Raise();
}

void BoostManager::OfflineTimeCalculate() {
    if (boostData) {
        TakeAway(SecondsSinceSave());
    }
}

// With no current restaurant the answer is 0, so the callers take nothing off.
int32_t BoostManager::SecondsSinceSave() const {
    const state::Restaurant* restaurant = CurrentRestaurant();
    if (!restaurant) {
        return 0;
    }
    return GameUtilities::DateTime::SecondsAway(restaurant->dateTime, clock_);
}

// Needs boostData to be set; both callers check it. Taking 100 s from items with 40 s and 250 s
// drops the first and leaves 150 s on the second. The totals are not touched here, so
// TotalEffectiveCompute has to follow before they are read.
void BoostManager::TakeAway(int32_t seconds) {
    boostData->boostRemaining = std::max(boostData->boostRemaining - seconds, 0);
    for (state::Boost& boost : boostData->boosts) {
        boost.remaining = seconds < boost.remaining ? boost.remaining - seconds : 0;
    }
    RemoveFinishedItems();
}

void BoostManager::RemoveFinishedItems() {
    state::RecordList<state::Boost>& boosts = boostData->boosts;
    for (auto it = boosts.begin(); it != boosts.end();) {
        // Erasing returns the position after the removed item, so the iterator advances by hand
        // only when the item is kept; otherwise the neighbour of a removed item would be skipped.
        it = it->remaining <= 0 ? boosts.erase(it) : it + 1;
    }
}

bool BoostManager::HasFinishedItem() const {
    return std::any_of(boostData->boosts.begin(), boostData->boosts.end(),
                       [](const state::Boost& boost) { return boost.remaining <= 0; });
}

// The multiplier is (sum of items) x (online pack) x (video time). Items of 2 and 3 with both
// other factors at 2 give (2 + 3) x 2 x 2 = 20. An absent source counts as 1, so with no boost at
// all the result is 1. Items count as long as they are in the list, even at 0 s, which is how a
// boost keeps its effect through its last second.
void BoostManager::TotalEffectiveCompute() {
    if (!boostData) {
        return;
    }
    const economy::Configuration::Boost& settings = Settings();
    int64_t itemFactor = 0;
    for (const state::Boost& boost : boostData->boosts) {
        itemFactor += boost.effective;
    }
    // Items add up; they do not multiply each other.
    if (itemFactor == 0) {
        itemFactor = 1;
    }
    ShowItemIcons();

    const bool online = OwnsOnlinePack();
    const int64_t onlineFactor = online ? settings.onlineBoostEffective : 1;
    const int64_t adFactor = boostData->boostRemaining >= 1 ? settings.boostIncomeEffective : 1;
    engine::Node::SetShownIfPresent(boostBorder, boostData->boostRemaining > 0);
    engine::Node::SetShownIfPresent(boostVFX, boostData->boostRemaining > 0);

    // The factors are 64-bit so that the product is formed wide and clamped only at the end.
    totalEffective = Saturated(itemFactor * onlineFactor * adFactor);
    engine::Node* holder = mainScreenEffectiveHolder;
    if (!holder && mainScreenEffective) {
        holder = &mainScreenEffective->GetNode();
    }
    engine::Node::SetShownIfPresent(holder, totalEffective > 1);
    const std::string effective = "x" + std::to_string(totalEffective);
    GameUtilities::String::ToText(inventoryEffective, effective);
    GameUtilities::String::ToText(mainScreenEffective, effective);

    // Finds the shortest positive time, with 0 meaning none found yet. Items at 90, 0 and 30 s
    // with 45 s of video time give 30. The item at 0 must be skipped, or it would stop the
    // countdown for the others.
    int32_t next = 0;
    for (const state::Boost& boost : boostData->boosts) {
        if (boost.remaining > 0 && (next == 0 || boost.remaining < next)) {
            next = boost.remaining;
        }
    }
    if (boostData->boostRemaining > 0 && (next == 0 || boostData->boostRemaining < next)) {
        next = boostData->boostRemaining;
    }
    totalRemaining = next;

    // While something runs the countdown writes the times.
    if (totalRemaining == 0 && boostData->boostRemaining == 0) {
        GameUtilities::String::ToText(mainScreenRemaining,
                                      Nolt::NOLTLocalization::getString("boost"));
        if (online) {
            GameUtilities::String::ToText(inventoryRemaining,
                                          Nolt::NOLTLocalization::getString("unlimited"));
        }
    }
    // The flag keeps it to one countdown: a second one running beside it would take two seconds
    // off every boost per second. Boosting itself gets here with the flag still set and simply
    // carries on its loop.
    if (totalRemaining > 0 && !boosting) {
        tasks_.Start(Boosting());
    }
    ShowPopupTimes();
    // The permanent pack counts as running even when no timed boost does.
    ShowPanels(totalRemaining > 0 || online);
}

// Slots follow the order of the item list. Slots beyond the list are hidden, and items beyond the
// last slot get no icon though they still count in the multiplier.
void BoostManager::ShowItemIcons() {
    const std::size_t running = boostData->boosts.size();
    for (std::size_t i = 0; i < boostItem.size(); ++i) {
        engine::Node* slot = boostItem[i];
        if (!slot) {
            continue;
        }
        slot->SetShown(i < running);
        engine::Node* holder = slot->Child(1);
        engine::Picture* icon = holder ? holder->GetComponent<engine::Picture>() : nullptr;
        if (i >= running || !icon) {
            continue;
        }
        const int32_t effective = boostData->boosts[i].effective;
        const auto match = std::find_if(
            spriteBoost.begin(), spriteBoost.end(),
            [effective](const SpriteBoost& entry) { return entry.effective == effective; });
        // A multiplier without an icon shows an empty slot.
        if (match != spriteBoost.end()) {
            icon->SetSprite(match->sprite, match->size);
        } else {
            icon->SetSprite({}, {});
        }
        icon->ResizeToNaturalSize();
    }
}

void BoostManager::ShowPanels(bool running) {
    engine::Node::SetShownIfPresent(enablePanel, running);
    engine::Node::SetShownIfPresent(disablePanel, !running);
    engine::Node::SetShownIfPresent(inventoryEnablePanel, running);
    engine::Node::SetShownIfPresent(inventoryDisablePanel, !running);
}

// Subtracts first and waits afterwards, so a boost of 3 s shows 2, 1 and 0 for one second each and
// lasts three waits in total. When the shortest boost ends, TotalEffectiveCompute sets
// totalRemaining to the next one: of items with 10 s and 60 s, the second goes on with 50 s in the
// same loop.
engine::Task BoostManager::Boosting() {
    boosting = true;
    while (true) {
        // The one way out of the loop. The flag is cleared here so that the next
        // TotalEffectiveCompute with time left can start the countdown again.
        if (totalRemaining < 1) {
            boosting = false;
            co_return;
        }
        // Every running boost loses the same second; an item already at 0 waits to be
        // dropped instead of going below.
        if (boostData->boostRemaining > 0) {
            --boostData->boostRemaining;
        }
        for (state::Boost& boost : boostData->boosts) {
            if (boost.remaining > 0) {
                --boost.remaining;
            }
        }
        // Stays equal to the shortest running time without a new search, since every running boost
        // has just lost the same second.
        --totalRemaining;
        AdBoostPopupDisplay();
        ShowRemaining(totalRemaining);

        co_await engine::Seconds(kCountdownPeriod);

        // The multiplier holds for the boost's last second too; it changes only now. An item
        // can end while totalRemaining does not, when a boost started during its last second.
        if (totalRemaining == 0 || HasFinishedItem()) {
            RemoveFinishedItems();
            TotalEffectiveCompute();
        }
    }
}

void BoostManager::ShowRemaining(int32_t seconds) {
    const std::string text = Nolt::NOLTLocalization::getDuration(seconds);
    GameUtilities::String::ToText(inventoryRemaining, text);
    // The bar names the multiplier the time is for: a later boost may go on after it.
    GameUtilities::String::ToText(
        mainScreenRemaining,
        Nolt::NOLTLocalization::getFormatted("boostbar", {std::to_string(totalEffective), text}));
    ShowPopupTimes();
}

// With 30 s on an item and 120 s of video time, the next change is in 30 s and the total left is
// 120 s. Without timed boosts the first text is emptied and the second tells whether the online
// pack still applies.
void BoostManager::ShowPopupTimes() {
    if (totalRemaining > 0) {
        GameUtilities::String::ToText(
            nextChangeText,
            Nolt::NOLTLocalization::getFormatted(
                "boostnextchange", {Nolt::NOLTLocalization::getDuration(totalRemaining)}));
        GameUtilities::String::ToText(
            totalLeftText,
            Nolt::NOLTLocalization::getFormatted(
                "boosttotalleft", {Nolt::NOLTLocalization::getDuration(LongestRemaining())}));
        return;
    }
    GameUtilities::String::ToText(nextChangeText, "");
    GameUtilities::String::ToText(
        totalLeftText, OwnsOnlinePack()
                           ? Nolt::NOLTLocalization::getFormatted(
                                 "boosttotalleft", {Nolt::NOLTLocalization::getString("unlimited")})
                           : Nolt::NOLTLocalization::getString("noactiveboost"));
}

int32_t BoostManager::LongestRemaining() const {
    if (!boostData) {
        return 0;
    }
    int32_t longest = std::max(boostData->boostRemaining, 0);
    for (const state::Boost& boost : boostData->boosts) {
        longest = std::max(longest, boost.remaining);
    }
    return longest;
}

// Items are merged by multiplier: 50 s of x2 added to a running x2 with 100 s gives one item with
// 150 s, not a x4. An item at 0 that is waiting to be dropped is revived the same way. The refusal
// of multipliers below 1 keeps the item sum from being lowered by an entry.
void BoostManager::AddBoostItem(state::Boost boost) {
    if (!boostData || boost.remaining <= 0 || boost.effective < 1) {
        return;
    }
    for (state::Boost& running : boostData->boosts) {
        if (running.effective == boost.effective) {
            // The length it was first started with stays.
            running.remaining = Saturated(int64_t{running.remaining} + boost.remaining);
            TotalEffectiveCompute();
            return;
        }
    }
    boostData->boosts.push_back(boost);
    TotalEffectiveCompute();
}

void BoostManager::WatchAdBoost() {
    advertisement::AdsControl* ads = advertisement::AdsControl::Instance();
    if (!ads || !ads->GetRewardAvailable()) {
        shell::Notification::Instance().WarningWithSound(
            Nolt::NOLTLocalization::getString("noavatm"));
        return;
    }
    // Built before the call: the callback may come after this manager has gone.
    std::function<void(bool)> closed = [this, alive = std::weak_ptr<bool>(alive_)](bool earned) {
        if (!alive.expired()) {
            OnVideoClosed(earned);
        }
    };
    ads->PlayDelegateRewardVideo(std::move(closed));
    shell::Tracking::Instance().UI_Interaction("BoostPopup", "WatchAdsBoost");
}

void BoostManager::OnVideoClosed(bool rewarded) {
    // A video closed early, or one that failed, earns nothing.
    if (!rewarded || !boostData) {
        return;
    }
    const economy::Configuration::Boost& settings = Settings();
    // Added in 64 bits, then capped: with a duration of 100 and a cap of 250, 200 s left become
    // 250 rather than 300.
    const int64_t added = int64_t{boostData->boostRemaining} + settings.boostIncomeDuration;
    boostData->boostRemaining =
        Saturated(std::min<int64_t>(added, settings.boostIncomeMaxDuration));
    TotalEffectiveCompute();
    // TotalEffectiveCompute does not redraw the description and bars, so they are brought up to
    // date separately.
    AdBoostPopupDisplay();
    shell::Tracking::Instance().Ads_Impress("reward", "BoostIncome");
}

void BoostManager::ShowPopup(bool value) {
    if (!targetPopup) {
        return;
    }
    if (value) {
        // The close action handed to the popup comes back through this method with false, so
        // closing that way is hidden and tracked like a direct call.
        shell::Popup::Open(targetPopup, [this] { ShowPopup(false); });
    } else {
        targetPopup->Hide();
        shell::Tracking::Instance().UI_Interaction("BoostPopup", "ClosePopup");
    }
}

void BoostManager::AdBoostPopupDisplay() {
    if (!boostData) {
        return;
    }
    const economy::Configuration::Boost& settings = Settings();
    const int32_t remaining = boostData->boostRemaining;
    // The text promises only what still fits under the cap. With a duration of 100 and a cap of
    // 250, 200 s left give 50 and 250 s left give 0; the max keeps a record above the cap from
    // showing a negative time.
    const int64_t room = int64_t{settings.boostIncomeMaxDuration} - remaining;
    const int32_t add =
        Saturated(std::max<int64_t>(std::min<int64_t>(settings.boostIncomeDuration, room), 0));
    // "<color=#009FD6FF>x2 income</color> for additional 4h"
    GameUtilities::String::ToText(
        boostDescription, "<color=#009FD6FF>x" + std::to_string(settings.boostIncomeEffective) +
                              " " + Nolt::NOLTLocalization::getString("boostincome") + "</color> " +
                              Nolt::NOLTLocalization::getString("boostforadditional") + " " +
                              Nolt::NOLTLocalization::getDuration(add));
    // Bars over 1 show full; without a cap there is nothing to fill.
    const auto max = static_cast<float>(settings.boostIncomeMaxDuration);
    // Deliberately uncapped, unlike the text: the same numbers give 300 / 250 = 1.2 for the next
    // bar and 0.8 for the current one.
    const auto next = static_cast<float>(settings.boostIncomeDuration + int64_t{remaining});
    if (nextBoostFill) {
        nextBoostFill->SetFillAmount(max > 0.0f ? next / max : 0.0f);
    }
    if (currentBoostFill) {
        currentBoostFill->SetFillAmount(max > 0.0f ? static_cast<float>(remaining) / max : 0.0f);
    }
}

// Looked up in the save on each call, so a newly owned pack counts from the next
// TotalEffectiveCompute. Without a database the pack counts as not owned.
bool BoostManager::OwnsOnlinePack() const {
    const state::GameManager& game = state::GameManager::Instance();
    if (!game.database) {
        return false;
    }
    const std::vector<std::string>& owned = game.database->nonConsume;
    return std::find(owned.begin(), owned.end(), kOnlinePack) != owned.end();
}

const economy::Configuration::Boost& BoostManager::Settings() const {
    // Static because the method returns a reference, which has to stay valid after the call when
    // no configuration exists.
    static const economy::Configuration::Boost kNone{};
    const economy::Configuration* settings = configuration;
    if (!settings) {
        settings = state::GameManager::Instance().configuration;
    }
    return settings ? settings->boost : kNone;
}

// Null stands for no database or an index outside the list, and callers treat it as nothing to do.
// boostData is bound only in Initialize, so after a change of targetRestaurant it has to run
// again; until then the save time read would belong to a different restaurant than the boosts.
state::Restaurant* BoostManager::CurrentRestaurant() const {
    state::Database* database = state::GameManager::Instance().database;
    if (!database || database->targetRestaurant < 0 ||
        static_cast<std::size_t>(database->targetRestaurant) >= database->restaurant.size()) {
        return nullptr;
    }
    return &database->restaurant[static_cast<std::size_t>(database->targetRestaurant)];
}

}  // namespace rewards
