#pragma once
// The host application of the desktop build. It answers to the phone host's class name and
// serves its methods with what a desktop has: analytics events go to a JSON-lines log in the
// data folder, shares to the clipboard, mail to the system's mailto: handler.
//
// The window, clipboard, toast and quit are the program's: they come in as callbacks, so
// the host runs headless and in tests.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Paths.h"
#include "services/HostBridge.h"

namespace engine {
class Clock;
}

namespace Nolt {

class DesktopHost final : public HostBridge {
public:
    static constexpr std::string_view kClassName = "com.pelvane.tosker.PLVInterfManager";

    // What the host does outside itself. An empty callback makes that request a logged no-op.
    struct Callbacks {
        // Puts text on the system clipboard; false when it could not.
        std::function<bool(std::string)> setClipboard;
        // Tells the player that the text was copied; gets the copied text.
        std::function<void(std::string)> showToast;
        // Opens a URL with the system's handler; false when it could not.
        std::function<bool(std::string)> openUrl;
        // Tells the player a mail address no mail program could take; gets the address.
        std::function<void(std::string)> showUnopenedMail;
        // Ends the game loop.
        std::function<void()> quit;
    };

    struct Settings {
        // In the data folder.
        std::string analyticsLogName = "analytics.jsonl";
        // A full log is moved here, replacing the older one.
        std::string rotatedLogName = "analytics.1.jsonl";
        // A line that would take the log past this size starts a new log first.
        std::uintmax_t analyticsLogLimit = 1024 * 1024;
    };

    // `clock` stamps the events and must outlive the host.
    DesktopHost(engine::Paths paths, const engine::Clock& clock, Callbacks callbacks);
    DesktopHost(engine::Paths paths, const engine::Clock& clock, Callbacks callbacks,
                Settings settings);

    void CallStatic(std::string_view className, std::string_view method,
                    const std::vector<HostArgument>& arguments) override;

    // The last framework configuration handed over, if any (a null text counts as none).
    const std::optional<std::string>& GBConfig() const { return gbConfig_; }
    // The last run count handed over, if any.
    std::optional<int32_t> AppRunCount() const { return appRunCount_; }

    // Opens a web page (a store page, say) with the system's link handler; false, with a log
    // line, when there is none or it could not open the page.
    bool OpenWebAddress(const std::string& url) const;

    // Nothing when the address is refused.
    static std::optional<std::string> MailtoUrl(std::string_view address,
                                                const std::optional<std::string>& subject,
                                                const std::optional<std::string>& body);

private:
    void reportEvent(const std::vector<HostArgument>& arguments);
    void setGBConfig(const std::vector<HostArgument>& arguments);
    void shareString(const std::vector<HostArgument>& arguments);
    void mailString(const std::vector<HostArgument>& arguments);
    void setAppRunCount(const std::vector<HostArgument>& arguments);
    void Quit(const std::vector<HostArgument>& arguments);

    void AppendAnalyticsLine(const std::string& line);
    void RotateIfFull(const std::filesystem::path& log, std::uintmax_t incoming);

    engine::Paths paths_;
    const engine::Clock& clock_;
    Callbacks callbacks_;
    Settings settings_;
    std::optional<std::string> gbConfig_;
    std::optional<int32_t> appRunCount_;
};

}  // namespace Nolt
