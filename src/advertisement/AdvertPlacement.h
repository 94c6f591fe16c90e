#pragma once
// A named spot where the game shows one kind of ad ("gethint_rv", "levelend_it"). It owns one
// controller per ad entry of its configuration, asks them all to load, and shows one that is
// loaded, chosen by its play model: priority, rotation (remembered across runs) or a random
// start. It can be switched off or held back until the game has been started often enough.
//
// It passes its controllers' events on to the caller's listener. Load failures stay inside;
// but once a show is accepted the caller always hears how it ended: onAdFinished, or onAdError
// when the ad could not be shown after all.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "advertisement/AdvertBaseController.h"
#include "advertisement/AdvertControllerListener.h"

namespace engine {
class Node;
}

namespace Nolt::advertisement {

class AdvertContext;
class AdvertListener;

class AdvertPlacement : public AdvertControllerListener {
public:
    static constexpr std::string_view TAG = "AdvertPlacement adver";

    static constexpr int SHOWTYPE_PRIORITY = 0;
    static constexpr int SHOWTYPE_ROTATE = 1;
    static constexpr int SHOWTYPE_RANDOM = 2;

    AdvertPlacement(int type, std::string position, int showType, int validLaunchTimes, bool ifShow,
                    bool ifDebug);
    AdvertPlacement(const AdvertPlacement&) = delete;
    AdvertPlacement& operator=(const AdvertPlacement&) = delete;

    virtual int ValidLaunchTime() const { return m_validLaunchTimes; }
    // Builds the controller of `source` for this placement's type from one ad entry.
    virtual void addAdvertController(const nlohmann::ordered_json& entry, std::string_view source);
    // Every controller's loaded test runs (expired ones start reloading); true when any is.
    virtual bool isLoaded();
    virtual bool show(engine::Node* owner, AdvertListener* listener);
    virtual bool close();
    // Whether load and show would go ahead now: switched on, and started often enough. Says
    // nothing of whether an ad is loaded.
    bool showAllowed() const;

    bool load(engine::Node* owner, AdvertListener* listener);
    bool loadAndShow(engine::Node* owner, AdvertListener* listener);
    // Index of the first controller that Equals `controller`; -1 when none does.
    int getControllerIndex(const AdvertBaseController& controller) const;

    // Appends a controller made elsewhere; addAdvertController ends here.
    void appendController(std::unique_ptr<AdvertBaseController> controller);

    void onAdLoaded(AdvertBaseController& controller) override;
    void onAdShowed(AdvertBaseController& controller) override;
    void onAdClicked(AdvertBaseController& controller) override;
    void onAdRewarded(AdvertBaseController& controller, const std::string& message) override;
    void onAdError(AdvertBaseController& controller, const std::string& error) override;
    void onAdFinish(AdvertBaseController& controller) override;

    int Type() const { return m_type; }
    const std::string& Position() const { return m_position; }
    int ShowType() const { return m_showType; }
    bool IfShow() const { return m_ifShow; }
    AdvertListener* Listener() const { return m_listener; }
    int LastIndex() const { return m_lastIndex; }
    const std::vector<std::unique_ptr<AdvertBaseController>>& Controllers() const {
        return m_controllerList;
    }

private:
    bool internalLoad(engine::Node* owner, AdvertListener* listener, bool loadAndShow);
    // Why load or show must refuse now (switched off, too early in the run count); logs the
    // refusal with `what` ("loadAndShow" or "show").
    bool refuses(std::string_view what) const;
    bool launchTimeReached(int32_t runCount) const;
    int CurrentShowIndexByShowType();
    int rotateIndex();
    std::string lastShowIndexKey() const;
    void log(int type, std::string_view message) const;
    void logEvent(int type, std::string_view event) const;

    // A show this placement accepted: the controllers it waits on until one opens, and then
    // the one that opened, until it finishes.
    void awaitShow(AdvertBaseController& controller);
    bool isAwaited(const AdvertBaseController& controller) const;
    void endShow();

    AdvertContext& m_context;

    int m_type;
    std::string m_position;
    int m_showType;
    int m_validLaunchTimes;
    bool m_ifShow;
    bool m_ifDebug;
    AdvertListener* m_listener = nullptr;
    int m_lastIndex = -1;
    std::vector<std::unique_ptr<AdvertBaseController>> m_controllerList;

    std::vector<const AdvertBaseController*> m_awaitedShows;
    const AdvertBaseController* m_openedShow = nullptr;
};

}  // namespace Nolt::advertisement
