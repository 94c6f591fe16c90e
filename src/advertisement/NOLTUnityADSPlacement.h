#pragma once
// One Unity Ads placement served by name by the Unity Ads manager: the name the game uses,
// the network's placement id, the ad type (3 interstitial, 5 rewarded) and the listener the
// last load or show bound to it.

#include <memory>
#include <string>
#include <utility>

#include "advertisement/NOLTAdvertListener.h"

namespace Nolt::advertisement {

struct NOLTUnityADSPlacement {
    NOLTUnityADSPlacement(std::string name, std::string id, int type)
        : Name(std::move(name)), Id(std::move(id)), Type(type) {}

    std::string Name;
    std::string Id;
    int Type = 0;

    // Null, or gone, when no listener is bound.
    NOLTAdvertListener* Listener() const {
        return m_listenerAlive.expired() ? nullptr : m_listener;
    }
    void setListener(NOLTAdvertListener& listener) {
        m_listener = &listener;
        m_listenerAlive = listener.Alive();
    }

    // What the listener is told: Name + "|" + Type.
    std::string CallbackParam() const { return Name + "|" + std::to_string(Type); }

private:
    NOLTAdvertListener* m_listener = nullptr;
    std::weak_ptr<const bool> m_listenerAlive;
};

}  // namespace Nolt::advertisement
