// The framework configuration text as the server or the preference store may hand it over.
// A text is accepted exactly when its members have their kinds, within the size and depth
// caps; an accepted one survives printing and reading back, and applying it sets the
// framework's state from its members.

#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "advertisement/NOLTManager.h"
#include "engine/Log.h"
#include "engine/RunContext.h"

namespace {

using Json = nlohmann::ordered_json;
using Nolt::NOLTManager;

// Counts container levels: a scalar is 0, and an object or array is one more than its deepest
// child. For {"a":[1]} the 1 gives 0, the array 1 and the object 2. It recurses once per level, so
// the stack it needs grows with the nesting.
int DepthOf(const Json& value) {
    int deepest = 0;
    if (value.is_structured()) {
        for (const Json& child : value) {
            deepest = std::max(deepest, DepthOf(child) + 1);
        }
        // Only matters for an empty object or array, whose loop never ran: it still counts as one
        // level.
        deepest = std::max(deepest, 1);
    }
    return deepest;
}

// An absent member passes, so these members are optional. Testing contains first is required,
// because operator[] on a const object must not be given a missing key.
bool KindIf(const Json& config, const char* name, bool (Json::*kind)() const noexcept) {
    return !config.contains(name) || (config[name].*kind)();
}

// An absent member reads as empty text. get throws on any other kind, so CheckShape has to have
// passed first.
std::string TextOf(const Json& config, const char* name) {
    return config.contains(name) ? config[name].get<std::string>() : "";
}

// An "advertparam..." member read as the framework reads it: an int-sized integer, or a text
// that is one in plain decimal; 0 for anything else.
int ExpectedParam(const Json& value) {
    if (value.is_number_integer()) {
        // Unsigned values are compared as uint64_t, since one above the int64_t range would turn
        // negative in the signed read below and could slip under INT_MAX.
        if (value.is_number_unsigned()) {
            return value.get<uint64_t>() <= INT_MAX ? static_cast<int>(value.get<uint64_t>()) : 0;
        }
        const int64_t number = value.get<int64_t>();
        return number >= INT_MIN && number <= INT_MAX ? static_cast<int>(number) : 0;
    }
    // Whatever is not an integer must be a text by now, which CheckShape has established; get
    // would throw otherwise.
    const std::string text = value.get<std::string>();
    const std::size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
    // The first test refuses "" and a lone "-", the second anything but digits after the sign:
    // "-12" goes on, while "+5", " 5" and "1e2" give 0.
    if (text.size() == digitsFrom ||
        text.find_first_not_of("0123456789", digitsFrom) != std::string::npos) {
        return 0;
    }
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Two limits apply: from_chars reports digits too long for long long, and the comparisons
    // catch what fits there but not in an int, so "2147483648" gives 0.
    if (error != std::errc{} || end != text.data() + text.size() || number < INT_MIN ||
        number > INT_MAX) {
        return 0;
    }
    return static_cast<int>(number);
}

// Runs before the other checks, which read members with typed getters and rely on the kinds
// established here.
void CheckShape(const Json& config, std::string_view text) {
    KT_FUZZ_CHECK(text.size() <= NOLTManager::MAX_CONFIG_BYTES, "within the size cap");
    KT_FUZZ_CHECK(DepthOf(config) <= NOLTManager::MAX_CONFIG_DEPTH, "within the depth cap");
    KT_FUZZ_CHECK(config.is_object(), "an object");
    for (const char* name : {"appname", "appdesc", "channel"}) {
        KT_FUZZ_CHECK(KindIf(config, name, &Json::is_string), "names are texts");
    }
    for (const char* name : {"debug", "uselocal"}) {
        KT_FUZZ_CHECK(KindIf(config, name, &Json::is_boolean), "switches are bools");
    }
    KT_FUZZ_CHECK(KindIf(config, "unityads", &Json::is_object), "unityads is an object");
    for (const auto& [name, value] : config.items()) {
        if (name.starts_with(NOLTManager::ADVERTPARAM_PREFIX)) {
            KT_FUZZ_CHECK(value.is_number_integer() || value.is_string(),
                          "ad parameters are integers or texts");
        }
    }
}

void CheckRoundTrip(const Json& config) {
    const std::string printed = config.dump();
    // Printing can lengthen a text ("1e2" prints as "100.0"), past the cap near it.
    if (printed.size() > NOLTManager::MAX_CONFIG_BYTES) {
        return;
    }
    const engine::Result<Json> again = NOLTManager::parseGbConfig(printed);
    KT_FUZZ_CHECK(again.value.has_value(), "the printed configuration reads back");
    // ordered_json keeps its members in sequence, so this comparison covers their order as well as
    // their values.
    KT_FUZZ_CHECK(*again.value == config, "and reads back the same");
}

void CheckApplied(const Json& config, std::string_view text) {
    engine::RunContext run;
    // Hands over the original text, not the parsed value, so the framework parses it again itself.
    // The getters below read what this call has set, so it must come first.
    KT_FUZZ_CHECK(NOLTManager::readGbConfig(std::string(text)), "an accepted text applies");
    KT_FUZZ_CHECK(NOLTManager::appname() == TextOf(config, "appname"), "appname taken");
    KT_FUZZ_CHECK(NOLTManager::appdesc() == TextOf(config, "appdesc"), "appdesc taken");
    KT_FUZZ_CHECK(NOLTManager::channel() == TextOf(config, "channel"), "channel taken");
    KT_FUZZ_CHECK(NOLTManager::ifDebug() == config.value("debug", false), "debug taken");
    KT_FUZZ_CHECK(NOLTManager::ifLocal() == config.value("uselocal", false), "uselocal taken");
    for (const auto& [name, value] : config.items()) {
        if (name.starts_with(NOLTManager::ADVERTPARAM_PREFIX)) {
            // The lookup uses the full member name, prefix included.
            KT_FUZZ_CHECK(NOLTManager::getAdvertIntParam(name) == ExpectedParam(value),
                          "ad parameters read as plain decimal integers");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Built once per process and kept across inputs. The context is constructed from the log, so
    // the log is declared first and, both being static, destroyed last.
    static engine::Log quiet{engine::Log::Echo::Quiet, 1};
    static engine::RunContext run{quiet};

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Result<Json> parsed = NOLTManager::parseGbConfig(text);
    // Fails in both directions: a value that comes with an error text, and a refusal with an empty
    // one.
    KT_FUZZ_CHECK(parsed.value.has_value() == parsed.error.empty(),
                  "a refusal says why, only a refusal");
    const std::optional<Json>& config = parsed.value;
    if (!config) {
        // Hides the static context of the same name until the block ends. The channel check below
        // only means something if no earlier input's channel is still set.
        engine::RunContext run;
        KT_FUZZ_CHECK(!NOLTManager::readGbConfig(std::string(text)),
                      "a refused text changes nothing");
        KT_FUZZ_CHECK(NOLTManager::channel().empty(), "the channel stays unset");
        return 0;
    }
    CheckShape(*config, text);
    CheckRoundTrip(*config);
    CheckApplied(*config, text);
    return 0;
}
