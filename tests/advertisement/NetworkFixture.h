/*
 * Runs simulated ad networks in game time and turns their callbacks into plain texts that a test
 * can compare. A test calls Start, makes its ad objects and attaches a recorder or Record to them,
 * then steps the loop; callbacks that arrive during those frames end up in the journal. TopOn and
 * Unity Ads report through listener interfaces, so they get recorder classes, while the AdMob
 * objects expose events and are served by the Record overloads. What they all share is the
 * Journal, which has to outlive whatever writes to it.
 */
#pragma once
// The simulated networks of one test: a scene stepped by a fixed-step loop in quarter seconds
// (exact in binary, so due times land on frames), a quiet log, deterministic networks
// held in the test's run context, and a journal of callbacks with the game time and frame each
// came in. The recorders below write to it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/BannerView.h"
#include "advertisement/networks/InterstitialAd.h"
#include "advertisement/networks/RewardedAd.h"
#include "advertisement/networks/TopOnBannerListener.h"
#include "advertisement/networks/TopOnInterstitialListener.h"
#include "advertisement/networks/TopOnRewardedVideoListener.h"
#include "advertisement/networks/UnityAdsListener.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"

namespace networks_test {

using namespace Nolt::advertisement::networks;

class Journal {
public:
    // frame lets a test tell apart, or tie together, callbacks that the time alone would leave
    // unclear.
    struct Entry {
        double time;
        uint64_t frame;
        std::string text;
    };

    explicit Journal(const engine::LoopTime& time) : time_(time) {}

    void Note(std::string text) {
        // Time and frame are read at the moment of the call, so a note has to be made inside the
        // callback itself to carry the right stamp.
        entries_.push_back({time_.Now(), time_.Frame(), std::move(text)});
    }
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& Entries() const { return entries_; }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Entry& entry : entries_) {
            texts.push_back(entry.text);
        }
        return texts;
    }

    // The first entry with this text.
    const Entry* Find(std::string_view text) const {
        // Gives null when nothing matches. The pointer leads into entries_, so a later Note, which
        // may move the vector's storage, or a Clear makes it invalid.
        for (const Entry& entry : entries_) {
            if (entry.text == text) {
                return &entry;
            }
        }
        return nullptr;
    }

private:
    const engine::LoopTime& time_;
    std::vector<Entry> entries_;
};

// Every kind of every network: a 1 s load that always fills, a 10 s video whose close button
// appears at 2 s and whose reward comes at 6 s, 0.5 s to initialise, no refreshes; the headless
// presenter watches to the end.
inline NetworkSettings TestSettings() {
    NetworkSettings settings = NetworkSettings::Defaults();
    for (NetworkSettings::Network* network : {&settings.admob, &settings.topOn, &settings.unity}) {
        network->initSeconds = 0.5;
        for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::RewardedVideo}) {
            NetworkSettings::Kind& behaviour = network->For(kind);
            // Starting from a blank Kind drops whatever Defaults() had set, so a change to the
            // defaults of a network does not leak into the tests' timing.
            behaviour = NetworkSettings::Kind{};
            behaviour.loadSecondsMin = 1.0;
            // Equal bounds leave no spread, so a load takes exactly 1 s, which is four frames of
            // 0.25 s.
            behaviour.loadSecondsMax = 1.0;
            behaviour.videoSeconds = 10.0;
            behaviour.closeEarly = true;
            behaviour.closeButtonSeconds = 2.0;
        }
        // This has to come after the loop, which resets every kind. The 6 s lie between the close
        // button at 2 s and the end at 10 s, so a video closed at 3 s, for example, ends before
        // its reward is due.
        network->rewardedVideo.rewardAtSeconds = 6.0;
    }
    settings.headless = NetworkSettings::Headless{};
    return settings;
}

class NetworkFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 0.25;

    // Builds the networks into the run context; call before making any ad object.
    void Start(NetworkSettings settings = TestSettings()) {
        // The fixed argument keeps the simulation the same from run to run. The fixture owns the
        // networks, and run makes them available to the code under test.
        networks = std::make_unique<AdNetworks>(loop.Tasks(), std::move(settings),
                                                NetworkSimulation::Options::Deterministic(7));
        run.Hold(*networks);
    }

    void Frames(int count) { loop.RunFixedFrames(static_cast<uint64_t>(count), kStep); }
    // Rounds to the nearest whole frame: 2.0 s gives 8.5, cut to 8 frames, and 0.4 s gives 2.1,
    // cut to 2. Less than half a step, such as 0.1 s, runs no frame at all.
    void RunSeconds(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5)); }
    double Now() const { return loop.Time().Now(); }
    uint64_t Frame() const { return loop.Time().Frame(); }

    // The order of these members matters, as each may use those above it: run takes log, loop
    // takes scene, journal reads the loop's time, and the networks run on the loop's tasks.
    // Destruction goes the other way, so the networks go first, while the loop still exists.
    engine::Log log{engine::Log::Echo::Quiet};
    engine::RunContext run{log};
    engine::Scene scene;
    engine::GameLoop loop{scene};
    Journal journal{loop.Time()};
    std::unique_ptr<AdNetworks> networks;
};

// Notes every TopOn callback, prefixed with its name when it has one.
class TopOnRecorder : public TopOnBannerListener,
                      public TopOnInterstitialListener,
                      public TopOnRewardedVideoListener {
public:
    // A name matters when several recorders share a journal: with the name a, a load is noted as
    // "a: onAdLoad unit", and without one as "onAdLoad unit". The recorder keeps a reference to
    // the journal and does not own it.
    TopOnRecorder(Journal& journal, std::string name = "")
        : journal_(journal), prefix_(name.empty() ? "" : name + ": ") {}

    void onAdLoad(const std::string& unit) override { Note("onAdLoad " + unit); }
    void onAdLoadFail(const std::string& unit, const std::string& code,
                      const std::string& message) override {
        // Failures are written as callback, unit, code and message with single spaces between
        // them. Tests match these texts whole, so a change in the wording or the spacing breaks
        // them.
        Note("onAdLoadFail " + unit + " " + code + " " + message);
    }
    void onAdImpress(const std::string& unit) override { Note("onAdImpress " + unit); }
    void onAdClick(const std::string& unit) override { Note("onAdClick " + unit); }
    void onAdAutoRefresh(const std::string& unit) override { Note("onAdAutoRefresh " + unit); }
    void onAdAutoRefreshFail(const std::string& unit, const std::string& code,
                             const std::string& message) override {
        Note("onAdAutoRefreshFail " + unit + " " + code + " " + message);
    }
    void onAdClose(const std::string& unit) override { Note("onAdClose " + unit); }
    void onAdCloseButtonTapped(const std::string& unit) override {
        Note("onAdCloseButtonTapped " + unit);
    }

    void onInterstitialAdLoad(const std::string& unit) override {
        Note("onInterstitialAdLoad " + unit);
    }
    void onInterstitialAdLoadFail(const std::string& unit, const std::string& code,
                                  const std::string& message) override {
        Note("onInterstitialAdLoadFail " + unit + " " + code + " " + message);
    }
    void onInterstitialAdShow(const std::string& unit) override {
        Note("onInterstitialAdShow " + unit);
    }
    void onInterstitialAdFailedToShow(const std::string& unit) override {
        Note("onInterstitialAdFailedToShow " + unit);
    }
    void onInterstitialAdStartPlayingVideo(const std::string& unit) override {
        Note("onInterstitialAdStartPlayingVideo " + unit);
    }
    void onInterstitialAdEndPlayingVideo(const std::string& unit) override {
        Note("onInterstitialAdEndPlayingVideo " + unit);
    }
    void onInterstitialAdFailedToPlayVideo(const std::string& unit, const std::string& code,
                                           const std::string& message) override {
        Note("onInterstitialAdFailedToPlayVideo " + unit + " " + code + " " + message);
    }
    void onInterstitialAdClick(const std::string& unit) override {
        Note("onInterstitialAdClick " + unit);
    }
    void onInterstitialAdClose(const std::string& unit) override {
        Note("onInterstitialAdClose " + unit);
    }

    void onRewardedVideoAdLoaded(const std::string& unit) override {
        Note("onRewardedVideoAdLoaded " + unit);
    }
    void onRewardedVideoAdLoadFail(const std::string& unit, const std::string& code,
                                   const std::string& message) override {
        Note("onRewardedVideoAdLoadFail " + unit + " " + code + " " + message);
    }
    void onRewardedVideoAdPlayStart(const std::string& unit) override {
        Note("onRewardedVideoAdPlayStart " + unit);
    }
    void onRewardedVideoAdPlayEnd(const std::string& unit) override {
        Note("onRewardedVideoAdPlayEnd " + unit);
    }
    void onRewardedVideoAdPlayFail(const std::string& unit, const std::string& code,
                                   const std::string& message) override {
        Note("onRewardedVideoAdPlayFail " + unit + " " + code + " " + message);
    }
    void onRewardedVideoAdPlayClosed(const std::string& unit, bool isReward) override {
        // The flag is spelled out, so a test that expects "rewarded" cannot pass by accident on a
        // close that brought no reward.
        Note("onRewardedVideoAdPlayClosed " + unit + (isReward ? " rewarded" : " not rewarded"));
    }
    void onRewardedVideoAdPlayClicked(const std::string& unit) override {
        Note("onRewardedVideoAdPlayClicked " + unit);
    }
    void onReward(const std::string& unit) override { Note("onReward " + unit); }

private:
    // Each callback of this class goes through here, so the prefix is applied in one place.
    void Note(const std::string& text) { journal_.Note(prefix_ + text); }

    Journal& journal_;
    std::string prefix_;
};

// Does for Unity Ads what TopOnRecorder does for TopOn, with the same prefix rule. The error
// callback brings a message and no placement id, so its text cannot say which ad it concerns.
class UnityRecorder : public UnityAdsListener {
public:
    UnityRecorder(Journal& journal, std::string name = "")
        : journal_(journal), prefix_(name.empty() ? "" : name + ": ") {}

    void OnUnityAdsReady(const std::string& id) override { Note("OnUnityAdsReady " + id); }
    void OnUnityAdsDidError(const std::string& message) override {
        Note("OnUnityAdsDidError " + message);
    }
    void OnUnityAdsDidStart(const std::string& id) override { Note("OnUnityAdsDidStart " + id); }
    void OnUnityAdsDidFinish(const std::string& id, ShowResult result) override {
        // The result is written by name, as in "OnUnityAdsDidFinish video Skipped". ShowResultName
        // is wrapped in a string so that it can be joined to one.
        Note("OnUnityAdsDidFinish " + id + " " + std::string(ShowResultName(result)));
    }

private:
    void Note(const std::string& text) { journal_.Note(prefix_ + text); }

    Journal& journal_;
    std::string prefix_;
};

// Notes the events of AdMob ad objects by their short names.
inline void Record(BannerView& ad, Journal& journal) {
    // The handlers hold the journal by reference for as long as the ad keeps them, so the journal
    // must outlive the ad. The texts carry no name, so two ads recorded into one journal can be
    // told apart only by when their entries came.
    ad.OnAdLoaded().Add([&journal] { journal.Note("loaded"); });
    ad.OnAdFailedToLoad().Add([&journal](const std::string& m) { journal.Note("failed " + m); });
    ad.OnAdOpening().Add([&journal] { journal.Note("opening"); });
    // A banner passes a text along when it closes, and it is kept in the note; the other two
    // overloads write a bare "closed".
    ad.OnAdClosed().Add([&journal](const std::string& t) { journal.Note("closed " + t); });
    ad.OnAdLeavingApplication().Add([&journal] { journal.Note("leaving"); });
}

inline void Record(InterstitialAd& ad, Journal& journal) {
    ad.OnAdLoaded().Add([&journal] { journal.Note("loaded"); });
    ad.OnAdFailedToLoad().Add([&journal](const std::string& m) { journal.Note("failed " + m); });
    ad.OnAdOpening().Add([&journal] { journal.Note("opening"); });
    ad.OnAdClosed().Add([&journal] { journal.Note("closed"); });
    ad.OnAdLeavingApplication().Add([&journal] { journal.Note("leaving"); });
}

inline void Record(RewardedAd& ad, Journal& journal) {
    ad.OnAdLoaded().Add([&journal] { journal.Note("loaded"); });
    ad.OnAdFailedToLoad().Add([&journal](const std::string& m) { journal.Note("failed " + m); });
    ad.OnAdOpening().Add([&journal] { journal.Note("opening"); });
    // A failed load and a failed show both begin with "failed ", so a test that looks at the start
    // of an entry has to include "to show" to tell them apart.
    ad.OnAdFailedToShow().Add(
        [&journal](const std::string& m) { journal.Note("failed to show " + m); });
    // The reward is noted through its own ToString, separately from the closing, so the order of
    // the two entries can be checked.
    ad.OnUserEarnedReward().Add(
        [&journal](const Reward& reward) { journal.Note("reward " + reward.ToString()); });
    ad.OnAdClosed().Add([&journal] { journal.Note("closed"); });
}

}  // namespace networks_test
