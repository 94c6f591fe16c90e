#include "rewards/GetFreeCoin.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "economy/GameUtilities.h"
#include "engine/Log.h"
#include "engine/TaskWaits.h"
#include "engine/TimeText.h"
#include "engine/WebClient.h"
#include "engine/WebRequest.h"
#include "localization/NOLTLocalization.h"
#include "rewards/TimeServiceAnswer.h"
#include "shell/Notification.h"
#include "shell/Popup.h"
#include "shell/SoundManager.h"
#include "shell/Tracking.h"
#include "state/GameManager.h"

namespace rewards {

namespace {

constexpr std::size_t kDateLength = 10;  // "YYYY-MM-DD" of a time text

// Whole seconds from `from` to `to`, the fraction dropped.
double WholeSecondsBetween(engine::WallTime from, engine::WallTime to) {
    return std::trunc(engine::TimeText::SecondsBetween(from, to));
}

}  // namespace

GetFreeCoin::GetFreeCoin(engine::TaskScheduler& scheduler, const engine::Clock& clock,
                         engine::WebClient& web)
    : clock_(clock), web_(web), tasks_(scheduler) {}

void GetFreeCoin::Start() {
    state::GameManager& game = state::GameManager::Instance();
    if (!database) {
        database = game.database;
    }
    if (!config) {
        config = game.configuration;
    }
    if (!database || !config) {
        return;
    }
    freeCoinData = &database->freeCashData;
    ReturnToForeground();
}

void GetFreeCoin::ReturnToForeground() {
    if (!freeCoinData) {
        return;
    }
    // One answer at a time: a return before the last answer came asks afresh.
    SendToBackground();
    initializing_ = tasks_.Start(Initialize());
}

void GetFreeCoin::SendToBackground() {
    if (cooldown) {
        cooldown = false;
        cooldowing.Stop();
    }
    initializing_.Stop();
    if (request_) {
        request_->Cancel();
        request_.reset();
    }
}

engine::Task GetFreeCoin::Initialize() {
    std::optional<engine::WallTime> now;
    if (timeUrl) {
        request_ = web_.Get(*timeUrl);
        const std::shared_ptr<engine::WebRequest> request = request_;
        co_await engine::WebRequest::Finished(request);
        request_.reset();
        now = ServiceTime(*request);
    } else {
        now = clock_.Now();
    }
    // Without a time neither the day nor the cool-down is checked; the buttons still follow
    // the record, and a running cool-down still ends by the device clock.
    if (now) {
        currentTime = now;
        RenewDailyClaim(*now);
        EndElapsedSeries(*now);
    }
    FreeCashValidate();
}

std::optional<engine::WallTime> GetFreeCoin::ServiceTime(const engine::WebRequest& request) {
    // The client has logged why the request failed.
    if (request.IsNetworkError() || request.IsHttpError()) {
        return std::nullopt;
    }
    const std::optional<int64_t> seconds = TimeServiceAnswer::Parse(request.Text());
    if (!seconds) {
        engine::Log::Current().Warning(
            "GetFreeCoin: the time service did not answer with a time; the daily claim waits");
        return std::nullopt;
    }
    return engine::WallTime(std::chrono::seconds(*seconds));
}

void GetFreeCoin::RenewDailyClaim(engine::WallTime now) {
    if (freeCoinData->free) {
        return;
    }
    const std::string today = engine::TimeText::Format(now);
    if (today.empty()) {
        return;
    }
    // A claim stamped in the future (the clock was set back) counts as made just now.
    if (Stamp(freeCoinData->lastTimeGetFree, now) > now) {
        return;
    }
    // The whole calendar date, year included: 5 May and 5 May a year later are two days.
    if (freeCoinData->lastTimeGetFree.compare(0, kDateLength, today, 0, kDateLength) != 0) {
        freeCoinData->free = true;
    }
}

void GetFreeCoin::EndElapsedSeries(engine::WallTime now) {
    if (!SeriesFull()) {
        return;
    }
    const engine::WallTime watched = Stamp(freeCoinData->lastTimeWatchAd, now);
    if (WholeSecondsBetween(watched, now) >= config->freeCash.cooldownPerAds) {
        freeCoinData->watchAds = 0;
    }
}

engine::WallTime GetFreeCoin::Stamp(std::string& stamp, engine::WallTime now) const {
    if (!stamp.empty()) {
        if (const std::optional<engine::WallTime> read = engine::TimeText::Parse(stamp)) {
            return *read;
        }
        engine::Log::Current().Warning("GetFreeCoin: unreadable time text \"" +
                                       stamp.substr(0, 40) + "\", counted as now");
    }
    // Written as now, so the next day and the next cool-down can come.
    stamp = engine::TimeText::Format(now);
    return now;
}

bool GetFreeCoin::SeriesFull() const {
    // At or past the limit: a save from a game with a longer series must not run forever.
    return freeCoinData->watchAds >= config->freeCash.watchAdLimited;
}

void GetFreeCoin::FreeCashValidate() {
    if (!freeCoinData || !config) {
        return;
    }
    const bool free = freeCoinData->free;
    engine::Node::SetShownIfPresent(freeCashButton, free);
    engine::Node::SetShownIfPresent(watchAdsButton, !free);
    for (engine::Node* badge : notification) {
        engine::Node::SetShownIfPresent(badge, free);
    }
    const bool full = SeriesFull();
    engine::Node::SetShownIfPresent(watchAdsLabel, !full);
    engine::Node::SetShownIfPresent(watchAdsRemaining ? &watchAdsRemaining->GetNode() : nullptr,
                                    full);
    if (full && !cooldown) {
        cooldowing = tasks_.Start(Cooldown());
    }
}

engine::Task GetFreeCoin::Cooldown() {
    cooldown = true;
    const engine::WallTime now = clock_.Now();
    const double limit = config->freeCash.cooldownPerAds;
    const double since = WholeSecondsBetween(Stamp(freeCoinData->lastTimeWatchAd, now), now);
    // A stamp in the future gives the whole cool-down, never more.
    auto left = static_cast<int32_t>(std::clamp(limit - since, 0.0, std::max(limit, 0.0)));
    while (left >= 1) {
        economy::GameUtilities::String::ToText(watchAdsRemaining,
                                               Nolt::NOLTLocalization::getDuration(left));
        co_await engine::Seconds(1.0);
        --left;
    }
    cooldown = false;
    engine::Node::SetShownIfPresent(watchAdsLabel, true);
    engine::Node::SetShownIfPresent(watchAdsRemaining ? &watchAdsRemaining->GetNode() : nullptr,
                                    false);
    freeCoinData->watchAds = 0;
}

void GetFreeCoin::GetFreeCash() {
    if (!freeCoinData || !config || !freeCoinData->free) {
        return;
    }
    freeCoinData->free = false;
    freeCoinData->lastTimeGetFree = engine::TimeText::Format(clock_.Now());
    GiveDiamonds();
    FreeCashValidate();
}

void GetFreeCoin::WatchAdsFreeCash() {
    if (!freeCoinData || !config) {
        return;
    }
    // A full series waits for its cool-down even before the countdown has started again
    // (just back from the background, the time not told yet).
    if (cooldown || SeriesFull()) {
        Warn(Nolt::NOLTLocalization::getString("wfcd"));
        return;
    }
    if (!video.Available()) {
        Warn(Nolt::NOLTLocalization::getString("noavatm"));
        return;
    }
    video.Play([alive = std::weak_ptr<bool>(alive_), this](bool rewarded) {
        if (alive.lock()) {
            OnVideoPlayed(rewarded);
        }
    });
}

void GetFreeCoin::OnVideoPlayed(bool rewarded) {
    // A video closed before its end earns nothing, and a full series pays no more.
    if (!rewarded || SeriesFull()) {
        return;
    }
    freeCoinData->watchAds += 1;
    if (SeriesFull()) {
        freeCoinData->lastTimeWatchAd = engine::TimeText::Format(clock_.Now());
    }
    GiveDiamonds();
    FreeCashValidate();
    shell::Tracking::Instance().Ads_Impress("reward", "GetFreeDiamond");
}

void GetFreeCoin::GiveDiamonds() {
    const int32_t bonus = config->freeCash.diamondBonus;
    state::GameManager::Instance().SetDiamond(bonus);
    shell::Notification::Instance().Warning(Nolt::NOLTLocalization::getString("gadiamond") +
                                            std::to_string(bonus) +
                                            Nolt::NOLTLocalization::getString("gadiamonds"));
    shell::SoundManager::Instance().Play("Rewarded");
}

void GetFreeCoin::Warn(std::string text) {
    shell::Notification::Instance().WarningWithSound(std::move(text));
}

void GetFreeCoin::ShowPopup(bool value) {
    if (!popup) {
        return;
    }
    if (value) {
        shell::Popup::Open(popup, [this] { ShowPopup(false); });
    } else {
        popup->Hide();
    }
}

}  // namespace rewards
