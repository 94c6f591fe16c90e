#pragma once
// What a scene object hears from the Unity Ads manager: each event with one text, the
// placement's name and ad type joined by "|" (e.g. "gethint_rv|5").
//
// A listener that goes away is simply no longer called: the manager holds it through Alive().

#include <memory>
#include <string>

namespace Nolt::advertisement {

class NOLTAdvertListener {
public:
    NOLTAdvertListener() = default;
    // A copy is a listener of its own, with its own lifetime.
    NOLTAdvertListener(const NOLTAdvertListener&) : NOLTAdvertListener() {}
    NOLTAdvertListener& operator=(const NOLTAdvertListener&) { return *this; }
    virtual ~NOLTAdvertListener() = default;

    virtual void onAdLoaded(const std::string& param) = 0;
    virtual void onAdShowed(const std::string& param) = 0;
    virtual void onAdClicked(const std::string& param) = 0;
    virtual void onAdRewarded(const std::string& param) = 0;
    virtual void onAdError(const std::string& param) = 0;
    virtual void onAdFinished(const std::string& param) = 0;

    // Expires when this listener goes.
    std::weak_ptr<const bool> Alive() const { return m_alive; }

private:
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

}  // namespace Nolt::advertisement
