#pragma once
// What the framework's static services work on: the folders, the preference store, the
// application id, the machine-id sources, the environment, the string table, the host
// application, the web client and the servers to ask. The game holds one in each run's
// RunContext and every test its own, with its string table beside it
// (`engine::RunContext run{log, context, context.localization}`), so no framework state
// outlives a test and nothing global needs resetting.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Paths.h"
#include "localization/NOLTLocalization.h"
#include "services/ServerSettings.h"

namespace engine {
class PreferenceStore;
class WebClient;
}  // namespace engine

namespace Nolt {

class HostBridge;

class NOLTContext {
public:
    static constexpr std::string_view kDefaultApplicationId = "com.kitchentower.game";

    // `preferences` is not owned and may be null; it must outlive the context.
    NOLTContext(engine::Paths paths, engine::PreferenceStore* preferences,
                std::string applicationId = std::string(kDefaultApplicationId));
    NOLTContext(const NOLTContext&) = delete;
    NOLTContext& operator=(const NOLTContext&) = delete;

    // The content folder doubles as the streaming-assets folder.
    engine::Paths paths;
    engine::PreferenceStore* preferences;
    // The package name sent to the configuration server and mixed into the device id.
    std::string applicationId;
    // Read in order for the machine id; the first readable, non-empty one wins.
    std::vector<std::filesystem::path> machineIdFiles = {"/etc/machine-id",
                                                         "/var/lib/dbus/machine-id"};
    // Where the system language is read from.
    engine::Paths::Environment environment = engine::Paths::ProcessEnvironment;

    // The host application events and requests go to; not owned, must outlive the context.
    // With none, host calls are dropped with a log line.
    HostBridge* host = nullptr;

    // The client every framework web request goes through; not owned, must outlive the
    // context. With none, requests fail with a log line.
    engine::WebClient* web = nullptr;
    // The servers the framework may ask; none unless the settings or the command line say.
    ServerSettings servers;

    // This context's string table, read from its folders and environment; empty until the
    // first lookup. The run context holds it beside the context.
    NOLTLocalization localization;

    // Worked out on first use and kept for the run.
    std::optional<std::string> deviceId;

    // The run context's framework context.
    static NOLTContext& Current();
};

}  // namespace Nolt
