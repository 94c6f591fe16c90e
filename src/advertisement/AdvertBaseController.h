#pragma once
// One ad unit of one network for one ad kind, behind a uniform face: load, the loaded test
// (with the unit's freshness limit in seconds), show, load-and-show and close, and the eight
// events a network's callbacks turn into. Every event goes to the listener (the placement) and
// is reported to the host under "<source>-<type name>". The concrete classes do the network's
// part; this one keeps the state and the bookkeeping they share.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"

namespace engine {
class Node;
}

namespace Nolt::advertisement {

class AdvertContext;
class AdvertControllerListener;

class AdvertBaseController {
public:
    static constexpr std::string_view TAG = "AdvertBaseController";

    static constexpr std::string_view EVENT_TAG_ADID = "ad-id";
    static constexpr std::string_view EVENT_TAG_NAME = "event-name";
    static constexpr std::string_view EVENT_TAG_VALUE = "event-value";

    static constexpr std::string_view CFG_TAG_ADID = "adid";
    static constexpr std::string_view CFG_TAG_ADLOADSECOND = "loadSecond";
    static constexpr std::string_view CFG_TAG_ADSHOWTIMES = "showTimes";

    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_LOADING = 1;
    static constexpr int STATE_LOADED = 2;
    static constexpr int STATE_ERROR = -1;

    static constexpr int ADTYPE_SPLASH = 1;
    static constexpr int ADTYPE_BANNER = 2;
    static constexpr int ADTYPE_INTERSTITIAL = 3;
    static constexpr int ADTYPE_REWARDVIDEO = 5;
    static constexpr int ADTYPE_FULLVIDEO = 6;

    // "Splash", "Banner", "Interstitial", "RewardVideo", "FullVideo"; "UnknowType" otherwise.
    static std::string_view AdTypeName(int type);

    virtual ~AdvertBaseController() = default;
    AdvertBaseController(const AdvertBaseController&) = delete;
    AdvertBaseController& operator=(const AdvertBaseController&) = delete;

    // The owner is the caller's scene object, carried but never looked into. A null owner or
    // listener keeps the one stored.
    virtual bool load(engine::Node* owner, AdvertControllerListener* listener);
    // An expired ad starts reloading here and reads false.
    virtual bool Loaded();
    virtual bool show(engine::Node* owner, AdvertControllerListener* listener);
    virtual bool loadAndShow(engine::Node* owner, AdvertControllerListener* listener);
    virtual bool close();
    // Same type, source and unit id.
    virtual bool Equals(const AdvertBaseController& other) const;
    // The test unit in debug mode when the class has one, else the configured unit.
    virtual const std::string& ID() const;
    virtual bool ifLoadAndShow() const { return m_ifLoadAndShow; }

    virtual void baseOnRequest();
    virtual void baseOnLoaded();
    virtual void baseOnShowed();
    virtual void baseOnClicked();
    virtual void baseOnRewarded(const std::string& message);
    virtual void baseOnError(const std::string& error);
    virtual void baseOnFinish(const std::string& info);
    virtual void baseOnDislike(const std::optional<std::string>& info);

    const std::string& Name() const { return m_controllerName; }
    // Source + "-" + type name, e.g. "TopOn-RewardVideo".
    std::string EventTagName() const;

    int Type() const { return m_type; }
    const std::string& Source() const { return m_source; }
    int State() const { return m_state; }
    engine::Node* Owner() const { return m_gameObject; }
    AdvertControllerListener* Listener() const { return m_listener; }

protected:
    // What a concrete class is: set once, in its constructor.
    struct Identity {
        int type = ADTYPE_SPLASH;
        std::string_view source;
        std::string_view controllerName;
        std::string_view testId;  // empty: no test unit
    };

    // Reads "adid", "loadSecond" and "showTimes" from the entry; a missing or mistyped one
    // reads as empty or 0 (never expires, never reloads), with one error line.
    AdvertBaseController(const nlohmann::ordered_json& entry, std::string appName,
                         std::string appDesc, bool ifDebug, const Identity& identity);

    // One line under this class's tag: log name, ID and source, then `suffix`.
    void logBase(int type, std::string_view suffix) const;
    // One line under the concrete class's tag.
    void logOwn(int type, std::string_view message) const;

    // Keeps a given owner and listener.
    void keep(engine::Node* owner, AdvertControllerListener* listener);

    // Wraps a network callback so that it does nothing once this controller is gone: an ad
    // object's callbacks may still be queued, or its ad still on screen, when we are.
    template <class Callback>
    auto whileAlive(Callback callback) const {
        return [alive = std::weak_ptr<const bool>(m_alive),
                callback = std::move(callback)](auto&&... args) {
            if (!alive.expired()) {
                callback(std::forward<decltype(args)>(args)...);
            }
        };
    }

    AdvertContext& m_context;

    std::string m_controllerName;
    nlohmann::ordered_json m_cfgObj;
    engine::Node* m_gameObject = nullptr;
    std::string m_appName;
    std::string m_appDesc;
    int m_type = ADTYPE_SPLASH;
    std::string m_source;
    std::string m_id;
    std::string m_testid;
    int m_validShowTimes = 0;
    int m_validLoadSeconds = 0;
    bool m_ifDebug = false;
    AdvertControllerListener* m_listener = nullptr;
    bool m_ifLoadAndShow = false;
    // The zero time until the first completed load, so an unloaded ad reads as expired.
    engine::WallTime m_loadDate{};
    int m_showTimes = 0;
    int m_state = STATE_IDLE;

private:
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);

    void readEntry();
    void report(std::string_view eventName,
                const std::optional<std::string>& eventValue = std::nullopt) const;
    bool isBannerOrSplash() const { return m_type == ADTYPE_SPLASH || m_type == ADTYPE_BANNER; }
    // Whole seconds since the last completed load; never negative.
    int64_t secondsSinceLoad() const;
};

}  // namespace Nolt::advertisement
