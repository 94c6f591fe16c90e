#pragma once
// The address of one value in a balancing file, as the loader names it in its messages:
// "kitchen.upgradePriceFactor", "barrier[2].unlockDuration". Finds that value in a JSON
// document so a sweep can read or replace it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace tool {

class FieldPath {
public:
    // Names of letters, digits and underscores joined by dots, each followed by any number of
    // [index]. Null for anything else.
    static std::optional<FieldPath> Parse(std::string_view text);

    // The value at the path, or null when the document has none there.
    const nlohmann::ordered_json* Find(const nlohmann::ordered_json& root) const;
    nlohmann::ordered_json* Find(nlohmann::ordered_json& root) const;

    const std::string& Text() const { return text_; }

private:
    using Step = std::variant<std::string, std::size_t>;

    std::string text_;
    std::vector<Step> steps_;
};

}  // namespace tool
