#pragma once
// Reads JSON that comes from outside (a server, a stored copy) within a size and a nesting
// cap. Containers past the depth cap are dropped as the parser meets them, so a hostile text
// never builds a deep tree and nothing walks one recursively.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Nolt {

class CappedJson {
public:
    // The document, or nullopt with `whyNot` saying which rule the text broke. Depth 1 is a
    // flat object or array.
    static std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::size_t maxBytes,
                                                       int maxDepth, std::string& whyNot);
};

}  // namespace Nolt
