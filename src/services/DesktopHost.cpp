/*
 * Serves host calls made by name. CallStatic finds the method in a fixed table and checks the
 * arguments against the kinds listed there before running the handler, so the handlers index their
 * arguments without checking again. A call that does not match is logged and dropped. Events
 * become JSON lines in a log that is rotated by size, while shares, mail and quitting leave
 * through the callbacks, each tested for being set before use. The last configuration and run
 * count are kept for the getters.
 */
#include "services/DesktopHost.h"

#include <array>
#include <fstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/TimeText.h"

namespace Nolt {

namespace {

// The Java parameter kinds of the host methods: an object (only null is ever passed), a
// String (text or null) and an int.
enum class Kind { Object, String, Int };

// The two nulls are not interchangeable: a null text does not fit Object, and a null reference
// does not fit String.
bool Fits(const HostArgument& argument, Kind kind) {
    switch (kind) {
        case Kind::Object:
            return argument.IsNullReference();
        case Kind::String:
            return argument.IsText() || argument.IsNullText();
        case Kind::Int:
            return argument.IsInt();
    }
    return false;
}

bool Fits(const std::vector<HostArgument>& arguments, const std::vector<Kind>& kinds) {
    // Comparing the counts first keeps arguments[i++] in range in the loop below.
    if (arguments.size() != kinds.size()) {
        return false;
    }
    std::size_t i = 0;
    for (Kind kind : kinds) {
        if (!Fits(arguments[i++], kind)) {
            return false;
        }
    }
    return true;
}

std::string DescribeKinds(const std::vector<Kind>& kinds) {
    std::string text = "(";
    for (Kind kind : kinds) {
        // The text starts as "(", so a size above 1 means a kind is already written and needs a
        // comma after it.
        if (text.size() > 1) {
            text += ", ";
        }
        text += kind == Kind::Object ? "Object" : kind == Kind::String ? "String" : "int";
    }
    return text + ")";
}

void Say(engine::Log::Level level, const std::string& text) {
    engine::Log::Current().Write(level, "DesktopHost: " + text);
}

// A null text becomes JSON null, while an empty text stays an empty string, so the log keeps them
// apart.
nlohmann::ordered_json JsonText(const HostArgument& argument) {
    if (auto text = argument.Text()) {
        return *text;
    }
    return nullptr;
}

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsUnreserved(char c) {
    return IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Only characters that stand for themselves in a mailto: URL, so an address can neither
// add headers or recipients nor hide them behind escapes.
bool IsPlainAddress(std::string_view address) {
    const auto at = address.find('@');
    // Refuses a missing at sign, an empty part on either side of it, and a second at sign.
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    // The part before the at sign may be "a.b+c" but not "a,b" or "a%2Cb". The part after it is
    // narrower: letters, digits, hyphens and points.
    constexpr std::string_view kLocalExtras = "!$'*+";
    for (char c : address.substr(0, at)) {
        if (!IsUnreserved(c) && kLocalExtras.find(c) == std::string_view::npos) {
            return false;
        }
    }
    for (char c : address.substr(at + 1)) {
        if (!IsAsciiAlnum(c) && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

// The byte must be unsigned: a negative char shifted right would index outside kHex. Byte 0xE9
// becomes "%E9", the high half first.
void AppendEscaped(std::string& url, unsigned char byte) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    url += '%';
    url += kHex[byte >> 4];
    url += kHex[byte & 0x0F];
}

// Every byte but the unreserved ones escaped (UTF-8 stays UTF-8, byte by byte). A mail body
// breaks lines as CR LF; a subject is one line, so its breaks become spaces.
std::string EncodeField(std::string_view text, bool keepLineBreaks) {
    std::string encoded;
    // An escaped byte takes three characters. A lone line feed in a body takes six, so the string
    // may still grow past this.
    encoded.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break, so the LF is skipped; otherwise a body would gain an
            // empty line and a subject a second space.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            encoded += keepLineBreaks ? "%0D%0A" : "%20";
        } else if (IsUnreserved(c)) {
            encoded += c;
        } else {
            AppendEscaped(encoded, static_cast<unsigned char>(c));
        }
    }
    return encoded;
}

// Absent and empty texts are treated alike, so the line break appears only between two texts that
// both have content.
std::string JoinPresent(const std::optional<std::string>& first,
                        const std::optional<std::string>& second) {
    const bool hasFirst = first && !first->empty();
    const bool hasSecond = second && !second->empty();
    if (hasFirst && hasSecond) {
        return *first + "\n" + *second;
    }
    return hasFirst ? *first : hasSecond ? *second : std::string();
}

}  // namespace

DesktopHost::DesktopHost(engine::Paths paths, const engine::Clock& clock, Callbacks callbacks)
    : DesktopHost(std::move(paths), clock, std::move(callbacks), Settings{}) {}

DesktopHost::DesktopHost(engine::Paths paths, const engine::Clock& clock, Callbacks callbacks,
                         Settings settings)
    : paths_(std::move(paths)),
      clock_(clock),
      callbacks_(std::move(callbacks)),
      settings_(std::move(settings)) {}

void DesktopHost::CallStatic(std::string_view className, std::string_view method,
                             const std::vector<HostArgument>& arguments) {
    using Serve = void (DesktopHost::*)(const std::vector<HostArgument>&);
    struct Method {
        std::string_view name;
        std::vector<Kind> parameters;
        Serve serve;
    };
    using enum Kind;
    // Built once, on the first call. Each kind list must cover every index its handler reads:
    // reportEvent reads up to arguments[3], so it lists four. A new method needs its entry here to
    // be reachable.
    static const std::array<Method, 6> kMethods = {{
        {"reportEvent", {Object, String, String, String}, &DesktopHost::reportEvent},
        {"setGBConfig", {Object, String}, &DesktopHost::setGBConfig},
        {"shareString", {Object, String, String}, &DesktopHost::shareString},
        {"mailString", {Object, String, String, String}, &DesktopHost::mailString},
        {"setAppRunCount", {Int}, &DesktopHost::setAppRunCount},
        {"Quit", {String}, &DesktopHost::Quit},
    }};

    if (className != kClassName) {
        Say(engine::Log::Level::Warning,
            "no host class " + std::string(className) + ", " + std::string(method) + " ignored");
        return;
    }
    for (const Method& known : kMethods) {
        if (known.name != method) {
            continue;
        }
        if (!Fits(arguments, known.parameters)) {
            Say(engine::Log::Level::Warning, std::string(method) + " takes " +
                                                 DescribeKinds(known.parameters) + ", got " +
                                                 HostBridge::Describe(arguments) + ": ignored");
            return;
        }
        (this->*known.serve)(arguments);
        return;
    }
    Say(engine::Log::Level::Warning, "unknown method " + std::string(method) + " ignored");
}

// The leading object argument is always null and is not recorded. The ordered JSON type keeps the
// keys in the order they are set here, and dumping with indent -1 escapes line breaks inside
// texts, so an event stays on one line.
void DesktopHost::reportEvent(const std::vector<HostArgument>& arguments) {
    nlohmann::ordered_json event = nlohmann::ordered_json::object();
    event["time"] = engine::TimeText::Format(clock_.Now());
    event["channel"] = JsonText(arguments[1]);
    event["event"] = JsonText(arguments[2]);
    event["payload"] = JsonText(arguments[3]);
    // Payloads are not checked texts: broken UTF-8 is replaced rather than refused.
    AppendAnalyticsLine(
        event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void DesktopHost::setGBConfig(const std::vector<HostArgument>& arguments) {
    // A null text gives nullopt here, which clears a configuration received earlier.
    gbConfig_ = arguments[1].Text();
    Say(engine::Log::Level::Info,
        gbConfig_
            ? "framework configuration received, " + std::to_string(gbConfig_->size()) + " bytes"
            : std::string("framework configuration received, null"));
}

void DesktopHost::shareString(const std::vector<HostArgument>& arguments) {
    const std::string text = JoinPresent(arguments[1].Text(), arguments[2].Text());
    if (text.empty()) {
        Say(engine::Log::Level::Warning, "nothing to share");
        return;
    }
    if (!callbacks_.setClipboard) {
        Say(engine::Log::Level::Warning, "no clipboard, share ignored");
        return;
    }
    if (!callbacks_.setClipboard(text)) {
        Say(engine::Log::Level::Warning, "the clipboard did not take the shared text");
        return;
    }
    // Reached only after the clipboard took the text, so the player is never told of a copy that
    // failed.
    if (callbacks_.showToast) {
        callbacks_.showToast(text);
    }
}

void DesktopHost::mailString(const std::vector<HostArgument>& arguments) {
    const auto address = arguments[1].Text();
    // A null address and one MailtoUrl refuses both leave url empty and end in the same warning.
    const auto url =
        address ? MailtoUrl(*address, arguments[2].Text(), arguments[3].Text()) : std::nullopt;
    if (!url) {
        Say(engine::Log::Level::Warning, "mail address refused: " + arguments[1].Describe());
        return;
    }
    if (!callbacks_.openUrl) {
        // A missing handler and a failed open both go on to the fallback below; only a successful
        // open returns early.
        Say(engine::Log::Level::Warning, "no URL handler, mail not opened");
    } else if (callbacks_.openUrl(*url)) {
        return;
    } else {
        Say(engine::Log::Level::Warning, "the system could not open " + *url);
    }
    // Without a mail program the player can still write to the address by hand.
    if (callbacks_.showUnopenedMail) {
        // The address is present here, since url could not have been built without it.
        callbacks_.showUnopenedMail(std::string(*address));
    }
}

bool DesktopHost::OpenWebAddress(const std::string& url) const {
    if (!callbacks_.openUrl) {
        Say(engine::Log::Level::Warning, "no URL handler, not opened: " + url);
        return false;
    }
    if (!callbacks_.openUrl(url)) {
        Say(engine::Log::Level::Warning, "the system could not open " + url);
        return false;
    }
    return true;
}

void DesktopHost::setAppRunCount(const std::vector<HostArgument>& arguments) {
    // The kind check in CallStatic has already ensured an int, so this stores a number.
    appRunCount_ = arguments[0].Int();
    Say(engine::Log::Level::Info, "run count " + arguments[0].Describe());
}

void DesktopHost::Quit(const std::vector<HostArgument>& arguments) {
    // The text argument serves only this log line, written before the callback ends the game loop.
    Say(engine::Log::Level::Info, "Quit from " + arguments[0].Describe());
    if (callbacks_.quit) {
        callbacks_.quit();
    }
}

std::optional<std::string> DesktopHost::MailtoUrl(std::string_view address,
                                                  const std::optional<std::string>& subject,
                                                  const std::optional<std::string>& body) {
    if (!IsPlainAddress(address)) {
        return std::nullopt;
    }
    std::string url = "mailto:" + std::string(address);
    // The first field present takes '?' and a second one '&'. A body alone gives
    // "?body=Hi%20there"; with a subject before it, "?subject=Hello&body=Hi%20there".
    char separator = '?';
    if (subject && !subject->empty()) {
        url.append(1, separator).append("subject=").append(EncodeField(*subject, false));
        separator = '&';
    }
    if (body && !body->empty()) {
        url.append(1, separator).append("body=").append(EncodeField(*body, true));
    }
    return url;
}

void DesktopHost::AppendAnalyticsLine(const std::string& line) {
    // DataFile says why when it has no file to give.
    const auto log = paths_.DataFile(settings_.analyticsLogName);
    if (!log) {
        return;
    }
    // The extra 1 is the line break written after the line. Rotation has to come before the stream
    // opens, or the line would go into the file being moved away.
    RotateIfFull(*log, line.size() + 1);
    // Binary mode keeps the line break one byte on every platform, matching the count given to
    // RotateIfFull.
    std::ofstream out(*log, std::ios::binary | std::ios::app);
    out << line << '\n';
    // Flushing brings a write failure out before the check below, which also catches a failed
    // open.
    out.flush();
    if (!out) {
        Say(engine::Log::Level::Error, "cannot write the analytics log " + log->string());
    }
}

void DesktopHost::RotateIfFull(const std::filesystem::path& log, std::uintmax_t incoming) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(log, error);
    // An error here includes a log that does not exist yet. An empty log is never rotated, so a
    // single line over the limit is still written. With the default limit of 1048576 bytes, a log
    // of 1048000 takes 576 more and stays, while 577 rotates it.
    if (error || size == 0 || size + incoming <= settings_.analyticsLogLimit) {
        return;
    }
    const auto rotated = paths_.DataFile(settings_.rotatedLogName);
    if (!rotated) {
        return;
    }
    std::filesystem::rename(log, *rotated, error);
    // After a failed rename the caller still appends to the full log, so the event is kept and the
    // log grows past its limit.
    if (error) {
        Say(engine::Log::Level::Warning,
            "cannot rotate the analytics log " + log.string() + ": " + error.message());
    }
}

}  // namespace Nolt
