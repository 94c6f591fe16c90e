/*
 * Splits a path into steps, a string for a name and a number for an index, and follows them down a
 * JSON document. "barrier[2].unlockDuration" becomes "barrier", 2, "unlockDuration". Parsing gives
 * up at the first character that does not fit, and the search at the first step the document
 * cannot follow.
 */
#include "tool/FieldPath.h"

#include <cctype>
#include <charconv>

namespace tool {

namespace {

// The cast is needed because isalnum is undefined for a negative char, which a byte above 127 may
// be.
bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

}  // namespace

std::optional<FieldPath> FieldPath::Parse(std::string_view text) {
    FieldPath path;
    path.text_ = std::string(text);
    std::size_t at = 0;
    while (true) {
        const std::size_t start = at;
        while (at < text.size() && IsNameCharacter(text[at])) {
            ++at;
        }
        // Every turn of the loop needs a name, which refuses an empty text, a leading dot, "a..b"
        // and a dot at the end.
        if (at == start) {
            return std::nullopt;
        }
        path.steps_.emplace_back(std::string(text.substr(start, at - start)));
        while (at < text.size() && text[at] == '[') {
            const std::size_t close = text.find(']', at);
            if (close == std::string_view::npos || close == at + 1) {
                return std::nullopt;
            }
            std::size_t index = 0;
            const char* first = text.data() + at + 1;
            const char* last = text.data() + close;
            const auto [end, problem] = std::from_chars(first, last, index);
            // from_chars reports an index too large for size_t, and stopping short of the bracket
            // refuses "[2x]".
            if (problem != std::errc() || end != last) {
                return std::nullopt;
            }
            path.steps_.emplace_back(index);
            at = close + 1;
        }
        if (at == text.size()) {
            return path;
        }
        if (text[at] != '.') {
            return std::nullopt;
        }
        ++at;
    }
}

const nlohmann::ordered_json* FieldPath::Find(const nlohmann::ordered_json& root) const {
    const nlohmann::ordered_json* node = &root;
    for (const Step& step : steps_) {
        if (const auto* name = std::get_if<std::string>(&step)) {
            if (!node->is_object()) {
                return nullptr;
            }
            const auto found = node->find(*name);
            if (found == node->end()) {
                return nullptr;
            }
            node = &*found;
        } else {
            const std::size_t index = std::get<std::size_t>(step);
            if (!node->is_array() || index >= node->size()) {
                return nullptr;
            }
            node = &(*node)[index];
        }
    }
    return node;
}

nlohmann::ordered_json* FieldPath::Find(nlohmann::ordered_json& root) const {
    // The cast only gives back the write access the caller's own root already had.
    return const_cast<nlohmann::ordered_json*>(
        Find(static_cast<const nlohmann::ordered_json&>(root)));
}

}  // namespace tool
