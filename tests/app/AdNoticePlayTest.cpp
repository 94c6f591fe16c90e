// A rewarded video as the player meets it on the boost screen's Watch button: whatever the
// request ends with, the player sees the ad or a toast saying there was no video, and a video
// closed before its reward says so too. The networks are deterministic and the overlay
// presents, as in the window, so the player's close tap decides.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "AdGameFixture.h"
#include "Declared.h"
#include "advertisement/AdsControl.h"
#include "engine/PreferenceStore.h"
#include "localization/NOLTLocalization.h"
#include "rewards/BoostManager.h"
#include "services/NOLTUtil.h"

namespace {

using advertisement::AdsControl;

const std::string kFullScreen = Declared("AdOverlay", "FullScreen");
const std::string kClose = Declared("AdOverlay", "FullScreen/Close");
const std::string kRewardNote = Declared("AdOverlay", "FullScreen/Card/Reward");
const std::string kBoostButton = Declared("BottomBar", "Boost/Button");
const std::string kWatch = Declared("BoostPopup", "Window/Watch");
const std::string kToast = Declared("Toast");
const std::string kToastText = Declared("Toast", "Text");

std::string Text(std::string_view id) {
    return Nolt::NOLTLocalization::getString(id);
}

class AdNoticePlayTest : public AdGameFixture {
protected:
    AdNoticePlayTest() : AdGameFixture("kt-adnotice") {}

    // The shipped ad configuration with the rewarded placement changed by `edit`, kept in the
    // data folder as a configuration the server sent, for the next start.
    void KeepAdConfig(const std::function<void(nlohmann::ordered_json&)>& edit) {
        game.reset();
        std::ifstream shipped(std::string(KT_DEFAULT_CONTENT_DIR) + "/adcfg.json");
        nlohmann::ordered_json config = nlohmann::ordered_json::parse(shipped);
        for (auto& place : config["placeList"]) {
            if (place["name"] == AdsControl::AD_PLACENAME_REWARDHINT) {
                edit(place);
            }
        }
        auto store = engine::PreferenceStore::Open(folder / "preferences.db");
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetText(Nolt::NOLTUtil::PREFERENCE_TAG_ADCONFIG, config.dump()));
    }

    // The boost screen's Watch button, as the player taps it.
    void TapWatch() {
        if (!Shown(Declared("BoostPopup"))) {
            ASSERT_TRUE(Click(kBoostButton));
        }
        ASSERT_TRUE(Click(kWatch));
    }

    std::string Toast() { return Shown(kToast) ? TextAt(kToastText) : std::string(); }

    int32_t BoostLeft() {
        const auto& boosts = game->Data().database.restaurant[0].boost;
        return boosts.boostRemaining;
    }
};

// A placement that would refuse the show must not leave the tap without an answer, however
// long the networks had to get a video ready.
TEST_F(AdNoticePlayTest, APlacementThatRefusesToShowAnswersTheTapWithTheNoVideoToast) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> edit;
    };
    const Case cases[] = {
        {"switched off", [](nlohmann::ordered_json& place) { place["show"] = false; }},
        {"not started often enough yet",
         [](nlohmann::ordered_json& place) { place["launchTime"] = 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeepAdConfig(c.edit);
        LaunchGame();
        Play(30.0);
        EXPECT_FALSE(AdsControl::Instance()->GetRewardAvailable()) << "a show it would refuse";
        const int32_t before = BoostLeft();
        for (int tap = 0; tap < 2; ++tap) {
            SCOPED_TRACE(tap == 0 ? "first tap" : "the same tap again");
            TapWatch();
            Play(0.1);
            EXPECT_EQ(Toast(), Text("noavatm"));
            Play(3.0);
            EXPECT_FALSE(Shown(kFullScreen));
            EXPECT_FALSE(AdsControl::Instance()->IsPending(AdsControl::AD_PLACENAME_REWARDHINT));
        }
        EXPECT_EQ(BoostLeft(), before);
    }
}

// Closing the video as soon as its close button shows ends the request without a reward, and
// the toast says why; one watched to its reward gets no such toast.
TEST_F(AdNoticePlayTest, AVideoClosedBeforeItsRewardSaysSoOnceAndAWatchedOneDoesNot) {
    for (const bool untilReward : {false, true}) {
        SCOPED_TRACE(untilReward ? "watched to its reward" : "closed as soon as allowed");
        LaunchGame();
        ASSERT_TRUE(PlayUntil([] { return AdsControl::Instance()->GetRewardAvailable(); }, 60.0));
        const int32_t before = BoostLeft();
        TapWatch();
        ASSERT_TRUE(PlayUntil([&] { return Shown(kFullScreen); }, 0.5));
        ASSERT_TRUE(PlayUntil([&] { return Shown(kClose); }, 10.0));
        if (untilReward) {
            ASSERT_TRUE(PlayUntil([&] { return TextAt(kRewardNote) == Text("adrewarded"); }, 60.0));
        }
        ASSERT_TRUE(Click(kClose));
        Play(0.2);
        EXPECT_FALSE(Shown(kFullScreen));
        if (untilReward) {
            EXPECT_NE(Toast(), Text("adclosedearly"));
            EXPECT_GT(BoostLeft(), before);
        } else {
            EXPECT_EQ(Toast(), Text("adclosedearly"));
            EXPECT_NE(Text("adclosedearly"), "adclosedearly") << "an id the table lacks";
            EXPECT_EQ(BoostLeft(), before);
            // Short: gone after a few seconds, and not raised again.
            Play(3.0);
            EXPECT_FALSE(Shown(kToast));
            Play(3.0);
            EXPECT_FALSE(Shown(kToast));
        }
    }
}

}  // namespace
