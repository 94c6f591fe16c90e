/*
 * Turns time away into cash owed and pays it on closing. Show measures the absence, adds GainFor's
 * result to the unpaid total and fills the labels. Close takes that total, clears it and pays it
 * times a factor: 1 for a plain collect, 2 after a rewarded video. KeepUnpaid adds the same total
 * to a save copy without clearing it. The helpers that read the database or config rely on Bind
 * having succeeded, which Show checks first.
 */
#include "rewards/OfflinePopup.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "economy/GameUtilities.h"
#include "localization/NOLTLocalization.h"
#include "production/CoinItemPool.h"
#include "rewards/BoostManager.h"
#include "shell/Notification.h"
#include "shell/Popup.h"
#include "shell/Tracking.h"
#include "state/GameManager.h"

namespace rewards {

namespace {

constexpr const char* kOfflinePack = "offlinepack";

using Currencies = economy::GameUtilities::Currencies;

bool Owns(const state::Database& database, const std::string& pack) {
    return std::find(database.nonConsume.begin(), database.nonConsume.end(), pack) !=
           database.nonConsume.end();
}

// Boost items add up, they do not multiply: x2 and x3 give 5.
double ItemFactor(const state::BoostData& boost) {
    // An empty list sums to 0, which would wipe out the whole gain, so that case counts as a
    // factor of 1.
    double sum = 0.0;
    for (const state::Boost& item : boost.boosts) {
        sum += item.effective;
    }
    return sum == 0.0 ? 1.0 : sum;
}

}  // namespace

OfflinePopup::OfflinePopup(const engine::Clock& clock) : clock_(clock) {}

void OfflinePopup::Follow(BoostManager& boosts) {
    // The listener's id is not kept, so the callback itself has to find out whether the popup
    // still exists before it touches it.
    boosts.onTimeAwayTaken.Add([alive = std::weak_ptr<bool>(alive_), this] {
        if (alive.lock()) {
            Show();
        }
    });
}

state::Restaurant& OfflinePopup::CurrentRestaurant() const {
    return database->restaurant[static_cast<std::size_t>(database->targetRestaurant)];
}

int32_t OfflinePopup::SecondsAway() const {
    return economy::GameUtilities::DateTime::SecondsAway(CurrentRestaurant().dateTime, clock_);
}

// Only the time is capped, not the factors. With 10 idle cash, 5000 seconds away, a cap of 3600,
// no pack, running items of x2 and x3 and an ad factor of 2, the gain is 10 * 3600 * 1 * 5 * 2 =
// 360000.
double OfflinePopup::GainFor(int32_t seconds) const {
    const state::Restaurant& restaurant = CurrentRestaurant();
    const int32_t counted = std::min(seconds, config->general.maxOfflineTime);
    const double offlineFactor =
        Owns(*database, kOfflinePack) ? config->boost.offlineBoostEffective : 1.0;
    const double adFactor =
        restaurant.boost.boostRemaining != 0 ? config->boost.boostIncomeEffective : 1.0;
    // In this order, in double precision: every running boost counts for the whole absence.
    return restaurant.idleCash * counted * offlineFactor * ItemFactor(restaurant.boost) * adFactor;
}

bool OfflinePopup::Bind() {
    state::GameManager& game = state::GameManager::Instance();
    if (!database) {
        database = game.database;
    }
    if (!config) {
        config = game.configuration;
    }
    return database && config;
}

void OfflinePopup::Show() {
    if (!Bind()) {
        return;
    }
    const int32_t away = SecondsAway();
    const double idleCash = CurrentRestaurant().idleCash;
    // An absence below the minimum is dropped whole, and an unpaid total from before stays as it
    // was.
    if (away == 0 || idleCash == 0.0 || away < config->general.minOfflineTime) {
        return;
    }
    // An unpaid amount from an earlier absence (the player went away again without
    // collecting) is added to: each absence was earned once and is paid once.
    const double gain = offlineCashGain + GainFor(away);
    offlineCashGain = gain;
    awaySeconds += away;
    // Once one absence has run past the cap the flag stays set until Close, because the total
    // still contains that shortened absence.
    awayCapped = awayCapped || away > config->general.maxOfflineTime;
    economy::GameUtilities::String::ToText(offlineCash, Currencies::Convert(gain));
    economy::GameUtilities::String::ToText(rewardedCash, Currencies::Convert(gain + gain));
    ShowAway();
    // Backing out of the earnings still pays them.
    shell::Popup::Show(popup, [this] { Collect(); });
}

void OfflinePopup::ShowAway() {
    // Several absences can add up beyond 32 bits, so the sum is cut to the largest value that
    // fits.
    const int32_t away =
        static_cast<int32_t>(std::min<int64_t>(awaySeconds, std::numeric_limits<int32_t>::max()));
    const std::string time = Nolt::NOLTLocalization::getDuration(away);
    if (awayCapped) {
        economy::GameUtilities::String::ToText(
            awayText,
            Nolt::NOLTLocalization::getFormatted(
                "offlineawaycap",
                {time, Nolt::NOLTLocalization::getDuration(config->general.maxOfflineTime)}));
    } else {
        economy::GameUtilities::String::ToText(
            awayText, Nolt::NOLTLocalization::getFormatted("offlineaway", {time}));
    }
}

void OfflinePopup::Close(int32_t factor) {
    const double amount = offlineCashGain * factor;
    // Cleared before anything is paid: a total of 500 closed with factor 2 pays 1000, and a
    // further Close finds 0.
    offlineCashGain = 0.0;
    awaySeconds = 0;
    awayCapped = false;
    if (popup) {
        popup->Hide();
    }
    // A second close (a late video after the collect) has nothing left to pay.
    if (amount > 0.0) {
        Pay(amount);
    }
}

void OfflinePopup::KeepUnpaid(state::Database& stored) const {
    // The plain total goes in, never a doubled one, since no video has been earned at this point.
    stored.cash += offlineCashGain;
}

void OfflinePopup::Pay(double amount) {
    // The coins need both the pool and a label to fly to; if either is missing, the amount goes
    // straight to the game manager.
    if (coinItemPool && targetCoinLabel) {
        coinItemPool->Pool(*targetCoinLabel, amount);
    } else {
        state::GameManager::Instance().SetCash(amount);
    }
}

void OfflinePopup::DoubleReward() {
    if (!video.Available()) {
        shell::Notification::Instance().WarningWithSound(
            Nolt::NOLTLocalization::getString("noavatm"));
        return;
    }
    video.Play([alive = std::weak_ptr<bool>(alive_), this](bool rewarded) {
        // A video closed before its end earns nothing; the popup stays for a plain collect.
        if (!rewarded || !alive.lock()) {
            return;
        }
        Close(2);
        shell::Tracking::Instance().Ads_Impress("reward", "DoubleOfflineCoin");
    });
}

}  // namespace rewards
