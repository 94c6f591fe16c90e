/*
 * Translates between the names the game uses and the network's placement ids, in both directions.
 * init fills the placement list that the other calls search: isLoad and show go from a name to an
 * id and on to the network, while ready, start and finish events come back with an id that leads
 * to the placement and its bound listener. load and show do the binding, so an event for a
 * placement with no live listener is logged and goes no further. Until init has run the list is
 * empty and no name is found.
 */
#include "advertisement/NOLTUnityADSManager.h"

#include "advertisement/AdvertContext.h"
#include "advertisement/networks/AdNetworks.h"
#include "advertisement/networks/UnityAds.h"
#include "engine/Node.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "services/NOLTUtil.h"

namespace Nolt::advertisement {

namespace {

// Like a scene search by name: the first shown node so named, in tree order. A name with a
// "/" in it is a path.
engine::Node* FindShownNode(engine::Node& node, std::string_view name) {
    if (node.Name() == name && node.IsShownInHierarchy()) {
        return &node;
    }
    // Depth first: a match deep under the first child wins over one that is itself the second
    // child. A hidden node with the right name does not end the search.
    for (int i = 0; i < node.ChildCount(); ++i) {
        if (engine::Node* found = FindShownNode(*node.Child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

engine::Node* FindObject(std::string_view objectName) {
    engine::Scene* scene = engine::Scene::Running();
    if (scene == nullptr || objectName.empty()) {
        return nullptr;
    }
    // The shown check applies to plain names only; a path goes to the scene's own lookup as it is.
    if (objectName.find('/') != std::string_view::npos) {
        return scene->Find(objectName);
    }
    return FindShownNode(scene->Root(), objectName);
}

}  // namespace

std::mutex NOLTUnityADSManager::s_creationLock;

NOLTUnityADSManager::~NOLTUnityADSManager() {
    if (m_unity != nullptr) {
        m_unity->RemoveListener(this);
    }
}

NOLTUnityADSManager& NOLTUnityADSManager::Instance() {
    // Held across both the search and the making, so two callers cannot both find nothing and each
    // make an instance.
    std::lock_guard lock(s_creationLock);
    engine::RunContext& run = engine::RunContext::Current();
    if (NOLTUnityADSManager* made = run.Find<NOLTUnityADSManager>()) {
        return *made;
    }
    return run.Make<NOLTUnityADSManager>();
}

void NOLTUnityADSManager::log(int type, std::string_view message) {
    NOLTUtil::NOLTLog(type, TAG, message);
}

void NOLTUnityADSManager::init(std::string appId, const PlacementIds& interstitialList,
                               const PlacementIds& rewardList, bool ifDebug) {
    // Clearing also drops the bound listeners and invalidates placement pointers handed out
    // earlier, so each placement needs a new load or show to bind again.
    m_placementList.clear();
    for (const auto& [name, id] : interstitialList) {
        m_placementList.push_back(NOLTUnityADSPlacement{name, id, ADTYPE_INTERSITITAL});
    }
    // Lookups return the first match, so a name or id present in both lists resolves to the
    // interstitial added above.
    for (const auto& [name, id] : rewardList) {
        m_placementList.push_back(NOLTUnityADSPlacement{name, id, ADTYPE_REWARD});
    }
    networks::UnityAds& unity = AdvertContext::Current().Networks().Unity();
    // After a change of networks, the earlier one must stop reporting here, as its events would be
    // matched against the new list.
    if (m_unity != nullptr && m_unity != &unity) {
        m_unity->RemoveListener(this);
    }
    m_unity = &unity;
    // Registered before Initialize, so an event raised during it already finds this manager.
    m_unity->AddListener(this);
    m_unity->Initialize(std::move(appId), ifDebug);
}

NOLTUnityADSPlacement* NOLTUnityADSManager::getPlacementByName(std::string_view name) {
    for (NOLTUnityADSPlacement& placement : m_placementList) {
        if (placement.Name == name) {
            return &placement;
        }
    }
    return nullptr;
}

NOLTUnityADSPlacement* NOLTUnityADSManager::getPlacementById(std::string_view id) {
    for (NOLTUnityADSPlacement& placement : m_placementList) {
        if (placement.Id == id) {
            return &placement;
        }
    }
    return nullptr;
}

bool NOLTUnityADSManager::isLoad(std::string_view name) {
    NOLTUnityADSPlacement* placement = getPlacementByName(name);
    if (placement == nullptr || m_unity == nullptr) {
        return false;
    }
    const bool ready = m_unity->IsReady(placement->Id);
    log(NOLTUtil::LOG_TYPE_DEBUG, "isLoad name " + std::string(name) + " id " + placement->Id +
                                      " isLoad " + (ready ? "true" : "false"));
    return ready;
}

NOLTAdvertListener* NOLTUnityADSManager::listenerOf(std::string_view objectName) {
    engine::Node* object = FindObject(objectName);
    return object != nullptr ? object->GetComponent<NOLTAdvertListener>() : nullptr;
}

// Changes the binding only when a listener is really found: an unknown placement, an empty object
// name or an object without the component leaves the earlier listener in place.
void NOLTUnityADSManager::bindListener(std::string_view objectName, std::string_view name) {
    NOLTUnityADSPlacement* placement = getPlacementByName(name);
    if (placement == nullptr || objectName.empty()) {
        return;
    }
    if (NOLTAdvertListener* listener = listenerOf(objectName)) {
        placement->setListener(*listener);
    }
}

// True even when nothing was bound, so the result says nothing about the name or about readiness;
// isLoad answers that.
bool NOLTUnityADSManager::load(std::string_view objectName, std::string_view name) {
    bindListener(objectName, name);
    return true;
}

bool NOLTUnityADSManager::show(std::string_view objectName, std::string_view name) {
    NOLTUnityADSPlacement* placement = getPlacementByName(name);
    if (placement == nullptr || m_unity == nullptr) {
        log(NOLTUtil::LOG_TYPE_ERROR, "show can not find placement name " + std::string(name));
        return false;
    }
    // Bound before Show, so the start and finish events of this ad go to the new listener. The
    // true below means the request was passed on, not that an ad appeared.
    bindListener(objectName, name);
    m_unity->Show(placement->Id);
    return true;
}

void NOLTUnityADSManager::OnUnityAdsReady(const std::string& placementId) {
    log(NOLTUtil::LOG_TYPE_DEBUG, "NOLTUnityADSManager adver ready id " + placementId);
    if (NOLTUnityADSPlacement* placement = getPlacementById(placementId)) {
        if (NOLTAdvertListener* listener = placement->Listener()) {
            listener->onAdLoaded(placement->CallbackParam());
        }
    }
}

// The event carries no placement id, so no listener can be picked and the message is only logged.
void NOLTUnityADSManager::OnUnityAdsDidError(const std::string& message) {
    log(NOLTUtil::LOG_TYPE_ERROR, "NOLTUnityADSManager adver error " + message);
}

void NOLTUnityADSManager::OnUnityAdsDidStart(const std::string& placementId) {
    log(NOLTUtil::LOG_TYPE_DEBUG, "NOLTUnityADSManager adver start id " + placementId);
    if (NOLTUnityADSPlacement* placement = getPlacementById(placementId)) {
        if (NOLTAdvertListener* listener = placement->Listener()) {
            listener->onAdShowed(placement->CallbackParam());
        }
    }
}

void NOLTUnityADSManager::OnUnityAdsDidFinish(const std::string& placementId,
                                              networks::ShowResult result) {
    log(NOLTUtil::LOG_TYPE_DEBUG, "NOLTUnityADSManager adver finish id " + placementId +
                                      " result " + std::string(networks::ShowResultName(result)));
    NOLTUnityADSPlacement* placement = getPlacementById(placementId);
    if (placement == nullptr) {
        return;
    }
    // Looked up before each call: a listener may go away while it handles the one before.
    const std::string param = placement->CallbackParam();
    // For a rewarded placement named "gift", a full view calls onAdRewarded and then onAdFinished,
    // both with "gift|5". An interstitial gets onAdFinished alone, a skipped ad ends without a
    // reward, and a failed one reports only onAdError.
    switch (result) {
        case networks::ShowResult::Finished:
            if (placement->Type == ADTYPE_REWARD) {
                if (NOLTAdvertListener* listener = placement->Listener()) {
                    listener->onAdRewarded(param);
                }
            }
            if (NOLTAdvertListener* listener = placement->Listener()) {
                listener->onAdFinished(param);
            }
            break;
        case networks::ShowResult::Skipped:
            if (NOLTAdvertListener* listener = placement->Listener()) {
                listener->onAdFinished(param);
            }
            break;
        case networks::ShowResult::Failed:
            if (NOLTAdvertListener* listener = placement->Listener()) {
                listener->onAdError(param);
            }
            break;
    }
}

}  // namespace Nolt::advertisement
