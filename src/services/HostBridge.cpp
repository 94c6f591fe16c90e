/*
 * Turns C strings and optional texts into typed call arguments, reads them back by kind and
 * renders them for logs; a getter asked for the wrong kind answers nothing instead of throwing.
 */
#include "services/HostBridge.h"

namespace Nolt {

namespace {

// Enough to tell texts apart in a log line without copying a whole configuration into it.
constexpr std::size_t kDescribedTextLength = 64;

}  // namespace

// The pointer is tested first because building a std::string from null is undefined. Both branches
// name the variant type so that the conditional has a single type.
HostArgument::HostArgument(const char* text)
    : value_(text ? decltype(value_)(std::string(text)) : decltype(value_)(NullText{})) {}

HostArgument::HostArgument(const std::optional<std::string>& text)
    : value_(text ? decltype(value_)(*text) : decltype(value_)(NullText{})) {}

std::optional<std::string> HostArgument::Text() const {
    if (const auto* text = std::get_if<std::string>(&value_)) {
        return *text;
    }
    return std::nullopt;
}

std::optional<int32_t> HostArgument::Int() const {
    if (const auto* number = std::get_if<int32_t>(&value_)) {
        return *number;
    }
    return std::nullopt;
}

std::string HostArgument::Describe() const {
    if (IsNullReference()) {
        return "null";
    }
    if (IsNullText()) {
        return "(null text)";
    }
    if (const auto* number = std::get_if<int32_t>(&value_)) {
        return std::to_string(*number);
    }
    const std::string& text = std::get<std::string>(value_);
    if (text.size() > kDescribedTextLength) {
        // A text of 64 bytes is still shown whole. One of 200 bytes shows its first 64, then the
        // dots and "(200 bytes)".
        return "\"" + text.substr(0, kDescribedTextLength) + "...\" (" +
               std::to_string(text.size()) + " bytes)";
    }
    return "\"" + text + "\"";
}

std::string HostBridge::Describe(const std::vector<HostArgument>& arguments) {
    std::string text = "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += arguments[i].Describe();
    }
    return text + ")";
}

}  // namespace Nolt
