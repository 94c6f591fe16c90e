/*
 * Keeps a map of pending video requests, keyed by placement name, and settles each from the ad
 * events that carry the same name. PlayDelegateRewardVideo enters the callback before it asks the
 * framework for a show. A reward event only marks the entry; the finish or error event then goes
 * through endRequest, which removes the entry and calls back. Awake comes first, since it
 * initialises the framework and registers the shared instance.
 */
#include "advertisement/AdsControl.h"

#include "advertisement/AdvertManager.h"
#include "advertisement/AdvertPlacement.h"
#include "advertisement/NOLTManager.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "services/NOLTUtil.h"

namespace advertisement {

using Nolt::NOLTManager;
using Nolt::NOLTUtil;
using Nolt::advertisement::AdvertManager;
using Nolt::advertisement::AdvertPlacement;

namespace {

// The one that woke first; cleared when it goes, so no test sees another's.
AdsControl* s_instance = nullptr;

}  // namespace

AdsControl::AdsControl(engine::TaskScheduler& tasks) : m_tasks(tasks) {}

AdsControl::~AdsControl() {
    // A second object, turned away in Awake, also comes through here and must not clear the
    // pointer to the first.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

AdsControl* AdsControl::Instance() {
    return s_instance;
}

void AdsControl::log(std::string_view message) {
    NOLTUtil::NOLTLog(NOLTUtil::LOG_TYPE_DEBUG, TAG, message);
}

void AdsControl::Awake() {
    // Has to precede ifLocal, which reads the configuration; a local configuration skips the
    // server refresh.
    NOLTManager::init();
    if (!NOLTManager::ifLocal()) {
        m_tasks.Start(NOLTManager::updateRemoteConfig());
    } else {
        NOLTManager::noteRefreshSkipped();
    }
    if (s_instance != nullptr && s_instance != this) {
        if (engine::Scene* scene = GetNode().GetScene()) {
            scene->Destroy(GetNode());
        }
        // Returns straight after Destroy without touching another member, and leaves the first
        // object registered. With no scene the node stays, but this object still does not become
        // the instance.
        return;
    }
    s_instance = this;
    m_onVideoPlayList.clear();
    // No owner yet, so no listener is bound until a request comes.
    NOLTManager::loadAdvertmentIfNot(AD_PLACENAME_REWARDHINT);
}

bool AdsControl::GetRewardAvailable() {
    // A placement that refuses the show would turn a ready video into a silent tap.
    if (!showAllowed(AD_PLACENAME_REWARDHINT)) {
        log("GetRewardAvailable " + std::string(AD_PLACENAME_REWARDHINT) + " would not show");
        return false;
    }
    return NOLTManager::loadAdvertmentIfNot(AD_PLACENAME_REWARDHINT, &GetNode());
}

// A missing manager or an unknown placement counts as not allowed, so callers need no null check
// of their own.
bool AdsControl::showAllowed(std::string_view placement) {
    AdvertManager* manager = NOLTManager::AdManager();
    const AdvertPlacement* found = manager != nullptr ? manager->getPlacement(placement) : nullptr;
    return found != nullptr && found->showAllowed();
}

void AdsControl::say(std::string_view id) {
    log("notice " + std::string(id));
    if (notice) {
        notice(id);
    }
}

bool AdsControl::ShowRewardVideo(std::string_view placement) {
    bool showStarted = false;
    // The answer comes back through the out parameter, which starts as false, so a call that
    // merely begins a load reads as no show.
    NOLTManager::showOrLoadAdvertment(placement, &GetNode(), &showStarted);
    return showStarted;
}

void AdsControl::PlayDelegateRewardVideo(std::function<void(bool)> onVideoPlayed,
                                         std::optional<std::string> placement) {
    const std::string key = placement.value_or(std::string(AD_PLACENAME_REWARDHINT));
    // The entry must exist before the show, so that an event arriving during that call finds it.
    // When the key is taken, try_emplace leaves both the pending callback and the new one
    // untouched.
    const auto [block, added] = m_onVideoPlayList.try_emplace(key, std::move(onVideoPlayed));
    if (!added) {
        log("PlayDelegateRewardVideo refused, a video is pending for " + key);
        return;
    }
    if (!ShowRewardVideo(key)) {
        // Nothing will finish: end the request now, without a reward.
        log("PlayDelegateRewardVideo no video shown for " + key);
        endRequest(key, false);
        say(NOTICE_NO_VIDEO);
    }
}

bool AdsControl::IsPending(std::string_view placement) const {
    return m_onVideoPlayList.find(placement) != m_onVideoPlayList.end();
}

// Every path that settles a request ends here. Once the entry is gone a repeated event finds
// nothing and gets false, so the callback cannot run twice.
bool AdsControl::endRequest(const std::string& placement, bool ifReward) {
    const auto found = m_onVideoPlayList.find(placement);
    if (found == m_onVideoPlayList.end()) {
        return false;
    }
    // Moved out first because erase destroys the block that holds it. Erasing before the call
    // matters too: a callback that requests the same placement again would otherwise be refused as
    // pending.
    std::function<void(bool)> onVideoPlay = std::move(found->second.onVideoPlay);
    m_onVideoPlayList.erase(found);
    if (onVideoPlay) {
        onVideoPlay(ifReward);
    }
    return true;
}

void AdsControl::onAdLoaded(int, const std::string&) {
    log("onAdLoaded");
}

void AdsControl::onAdShowed(int, const std::string&) {
    log("onAdShowed");
}

void AdsControl::onAdClicked(int, const std::string&) {
    log("onAdClicked");
}

void AdsControl::onAdRewarded(int, const std::string& position) {
    const auto found = m_onVideoPlayList.find(position);
    if (found != m_onVideoPlayList.end()) {
        // Only sets a flag; the callback waits for the finish event, so a repeated reward event
        // still pays once.
        found->second.reward();
    }
}

void AdsControl::onAdError(int, const std::string& position, const std::string&) {
    log("onAdError");
    // A video that failed grants nothing, whatever it reported before.
    if (endRequest(position, false)) {
        say(NOTICE_NO_VIDEO);
    }
}

void AdsControl::onAdFinished(int, const std::string& position) {
    log("onAdFinished");
    const auto found = m_onVideoPlayList.find(position);
    if (found == m_onVideoPlayList.end()) {
        return;
    }
    // Copied out because endRequest erases the block, after which `found` is no longer valid.
    const bool ifReward = found->second.ifReward;
    endRequest(position, ifReward);
    if (!ifReward) {
        say(NOTICE_CLOSED_EARLY);
    }
}

}  // namespace advertisement
