/*
 * Finds the locale name that the environment variables ask for and tests whether its language is
 * Chinese. IsChinese passes the result of Locale to NamesChinese and is false when no variable
 * gives a name.
 */
#include "localization/SystemLanguage.h"

#include <array>

namespace Nolt {

namespace {

constexpr std::array<const char*, 4> kVariables = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// LANGUAGE="zh_CN:en" asks for Chinese first; empty entries are no request.
std::string FirstListed(const std::string& list) {
    std::size_t start = 0;
    // An empty piece moves the start past its colon: ":en" skips the piece at 0 and returns "en".
    // An empty list ends after one pass.
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        if (end > start) {
            return list.substr(start, end - start);
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

std::optional<std::string> SystemLanguage::Locale(const engine::Paths::Environment& environment) {
    for (const char* name : kVariables) {
        std::optional<std::string> value = environment(name);
        if (!value) {
            continue;
        }
        std::string locale = std::string_view(name) == "LANGUAGE" ? FirstListed(*value) : *value;
        if (!locale.empty()) {
            return locale;
        }
    }
    return std::nullopt;
}

bool SystemLanguage::NamesChinese(std::string_view locale) {
    // With no separator the end is npos and the whole name is compared, so "zh" matches and "zho"
    // does not.
    const std::size_t end = locale.find_first_of("_-.@");
    return locale.substr(0, end) == "zh";
}

bool SystemLanguage::IsChinese(const engine::Paths::Environment& environment) {
    std::optional<std::string> locale = Locale(environment);
    return locale && NamesChinese(*locale);
}

}  // namespace Nolt
