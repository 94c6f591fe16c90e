#pragma once
// Which language the desktop asks for, read the way gettext does: LANGUAGE, LC_ALL,
// LC_MESSAGES, then LANG; the first that is set and not empty decides. LANGUAGE may list
// several languages separated by colons, and its first entry decides.

#include <optional>
#include <string>
#include <string_view>

#include "engine/Paths.h"

namespace Nolt {

class SystemLanguage {
public:
    SystemLanguage() = delete;

    // The locale name that decides, e.g. "zh_CN.UTF-8"; nothing when none is set.
    static std::optional<std::string> Locale(const engine::Paths::Environment& environment);
    // Whether a locale name names Chinese of any script or region: "zh", "zh_TW", "zh-Hans".
    static bool NamesChinese(std::string_view locale);
    static bool IsChinese(const engine::Paths::Environment& environment);
};

}  // namespace Nolt
