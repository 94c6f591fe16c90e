/*
 * Parses JSON after a size check, with a parser callback that enforces the depth cap and no
 * exceptions for malformed text.
 */
#include "services/CappedJson.h"

namespace Nolt {

std::optional<nlohmann::ordered_json> CappedJson::Parse(std::string_view text, std::size_t maxBytes,
                                                        int maxDepth, std::string& whyNot) {
    using Json = nlohmann::ordered_json;
    if (text.size() > maxBytes) {
        whyNot = "the text is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    bool tooDeep = false;
    // The parser calls the outermost container depth 0.
    const Json::parser_callback_t depthCap = [&tooDeep, maxDepth](
                                                 int depth, Json::parse_event_t event, Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        // With maxDepth 1 the outer object arrives at depth 0 and passes, while an array inside it
        // arrives at depth 1 and is dropped.
        if (opens && depth >= maxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    Json document = Json::parse(text.begin(), text.end(), depthCap, /*allow_exceptions=*/false);
    // Tested first, because dropping an inner container can still leave a valid document that
    // would otherwise be returned with a piece gone.
    if (tooDeep) {
        whyNot = "the text nests deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    if (document.is_discarded()) {
        whyNot = "the text is not JSON";
        return std::nullopt;
    }
    return document;
}

}  // namespace Nolt
