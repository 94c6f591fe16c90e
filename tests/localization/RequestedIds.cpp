#include "localization/RequestedIds.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <system_error>

namespace localization {
namespace {

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Index just past the literal that opens at `start` with `quote`, escapes honoured.
size_t SkipQuoted(std::string_view text, size_t start, char quote) {
    size_t i = start + 1;
    while (i < text.size() && text[i] != quote && text[i] != '\n') {
        i += text[i] == '\\' ? 2 : 1;
    }
    return i < text.size() ? i + 1 : text.size();
}

// Index just past a raw literal R"delim(...)delim" whose quote sits at `quote`.
size_t SkipRaw(std::string_view text, size_t quote) {
    const size_t open = text.find('(', quote);
    if (open == std::string_view::npos) {
        return text.size();
    }
    const std::string closing = ")" + std::string(text.substr(quote + 1, open - quote - 1)) + "\"";
    const size_t end = text.find(closing, open);
    return end == std::string_view::npos ? text.size() : end + closing.size();
}

bool StartsRawLiteral(std::string_view text, size_t quote) {
    if (quote == 0 || text[quote - 1] != 'R') {
        return false;
    }
    // R, u8R, uR, UR, LR: the letters before the quote must not be the tail of a longer name.
    size_t begin = quote - 1;
    while (begin > 0 && IsIdentifierChar(text[begin - 1])) {
        --begin;
    }
    const std::string_view prefix = text.substr(begin, quote - begin);
    return prefix == "R" || prefix == "u8R" || prefix == "uR" || prefix == "UR" || prefix == "LR";
}

// A quote between two hex digits is a digit separator (1'000), not a character literal.
bool IsDigitSeparator(std::string_view text, size_t i) {
    return i > 0 && i + 1 < text.size() && IsHexDigit(text[i - 1]) && IsHexDigit(text[i + 1]);
}

void Blank(std::string& out, std::string_view text, size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
        out += text[k] == '\n' ? '\n' : ' ';
    }
}

void CollectMatches(const std::string& text, const std::regex& pattern,
                    std::set<std::string>& ids) {
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it) {
        ids.insert((*it)[1].str());
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

}  // namespace

std::string RequestedIds::WithoutComments(std::string_view source) {
    std::string out;
    out.reserve(source.size());
    size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : '\0';
        size_t end = i + 1;
        if (c == '/' && next == '/') {
            end = source.find('\n', i);
            end = end == std::string_view::npos ? source.size() : end;
            Blank(out, source, i, end);
            i = end;
            continue;
        }
        if (c == '/' && next == '*') {
            end = source.find("*/", i + 2);
            end = end == std::string_view::npos ? source.size() : end + 2;
            Blank(out, source, i, end);
            i = end;
            continue;
        }
        if (c == '"') {
            end = StartsRawLiteral(source, i) ? SkipRaw(source, i) : SkipQuoted(source, i, '"');
        } else if (c == '\'' && !IsDigitSeparator(source, i)) {
            end = SkipQuoted(source, i, '\'');
        }
        out.append(source.substr(i, end - i));
        i = end;
    }
    return out;
}

std::set<std::string> RequestedIds::InSource(std::string_view source, bool labelComponent) {
    // getString("id"), and the injected text lookups of the game's components: text("id"),
    // Text(muted ? "off" : "on"). The argument list may hold literals but no nested call.
    // A qualified Text (Widgets::Text, label.Text) is some other function, not a lookup.
    static const std::regex kLookup(
        R"((?:\bgetString|(?:^|[^:.>\w])[Tt]ext)\s*\(([^()]*)\))");
    static const std::regex kLiteral(R"("((?:[^"\\\n]|\\.)*)\")");
    // getFormatted("id", {values...}): the id is the first argument, the values may be calls.
    static const std::regex kFormatted(R"(\bgetFormatted\s*\(\s*"((?:[^"\\\n]|\\.)*)\")");
    // {&m_title, "setting"}, {m_title, "setting"}, {&Screen::m_title, "setting"} ...
    static const std::regex kBraceEntry(R"(\{\s*[^{},"\s][^{},"]*,\s*"((?:[^"\\\n]|\\.)*)\"\s*\})");

    std::set<std::string> ids;
    const bool mayLookUp = source.find("getString") != std::string_view::npos ||
                           source.find("getFormatted") != std::string_view::npos ||
                           source.find("ext(") != std::string_view::npos;
    if (!mayLookUp && !labelComponent) {
        return ids;  // spares the regex most files, which ask for nothing
    }
    const std::string code = WithoutComments(source);
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kLookup);
         it != std::sregex_iterator(); ++it) {
        CollectMatches((*it)[1].str(), kLiteral, ids);
    }
    CollectMatches(code, kFormatted, ids);
    if (labelComponent) {
        CollectMatches(code, kBraceEntry, ids);
    }
    return ids;
}

bool RequestedIds::IsLabelComponent(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    const bool named = stem.size() > 6 && stem.ends_with("String");
    return named && file.parent_path().filename() == "localization";
}

RequestedIds::Requests RequestedIds::InTree(const std::filesystem::path& sourceDir) {
    Requests requests;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(sourceDir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::filesystem::path& file = it->path();
        const std::string extension = file.extension().string();
        if (!it->is_regular_file() || (extension != ".h" && extension != ".cpp")) {
            continue;
        }
        const std::string where = file.lexically_relative(sourceDir).generic_string();
        // The platform layer and the designer's tool show no player texts.
        if (where.starts_with("engine/") || where.starts_with("tool/")) {
            continue;
        }
        for (const std::string& id : InSource(ReadFile(file), IsLabelComponent(file))) {
            requests[id].insert(where);
        }
    }
    return requests;
}

}  // namespace localization
