/*
 * Packs a save's text into one line of dash-separated fields (mark, format version, checksum,
 * Base64 text) and unpacks it again. Import takes the fields off the front in that order and gives
 * up at the first that fails, so the save is parsed only once its checksum has matched. A save
 * that parses is then mended against the balancing configuration and handed back as a new record,
 * together with the list of mends.
 */
#include "state/SaveTransfer.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "state/DatabaseJson.h"
#include "state/SaveRepair.h"

namespace state {

namespace {

// A character's position is its 6-bit value: encoding indexes this string, decoding searches it.
// "=" is not in it and is handled apart as padding.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// The next "-"-separated field of `rest`, taken off its front.
std::string_view NextField(std::string_view& rest) {
    const auto dash = rest.find('-');
    // Without a dash the whole remainder is the field and `rest` becomes empty, so a line cut
    // short yields empty fields, which the later checks refuse.
    const std::string_view field = rest.substr(0, dash);
    rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
    return field;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text, int base) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops quietly at the first character it can't use, so "12x" would read as 12;
    // comparing `end` with the end of the text refuses it. A number too large for the type is
    // refused through `error`.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

uint32_t SaveTransfer::Checksum(std::string_view text) {
    // CRC-32 (the zip and PNG one), bit by bit: a save is a few kilobytes.
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : text) {
        // The cast keeps bytes above 0x7F from being sign-extended into the upper bits where char
        // is signed.
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1u) is all ones when the outgoing bit is 1 and zero otherwise, so the
            // polynomial is applied only for a 1 bit.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

std::string SaveTransfer::Base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            group = (group << 8) | (i < count ? static_cast<uint8_t>(bytes[at + i]) : 0u);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            // A group of `count` bytes gives count + 1 characters, then padding. The single byte
            // "M" (0x4D) fills the group as 0x4D0000 and comes out as "TQ==".
            out += i <= count ? kAlphabet[(group >> (18 - 6 * i)) & 0x3Fu] : '=';
        }
    }
    return out;
}

std::optional<std::string> SaveTransfer::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    // Up to two "=" close the last group, and nowhere else.
    std::size_t padding = 0;
    // An "=" anywhere else is not counted here and fails the alphabet search below. Empty text
    // passes and decodes to an empty string.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        uint32_t group = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const bool padded = at + i >= text.size() - padding;
            const auto value = padded ? 0 : kAlphabet.find(text[at + i]);
            if (value == std::string_view::npos) {
                return std::nullopt;
            }
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        // Padding shortens only the last group: "TQ==" has two, so one byte is taken from it.
        const std::size_t bytes = at + 4 == text.size() ? 3 - padding : 3;
        for (std::size_t i = 0; i < bytes; ++i) {
            out += static_cast<char>((group >> (16 - 8 * i)) & 0xFFu);
        }
    }
    return out;
}

std::string SaveTransfer::Export(const std::string& saveText) {
    // The checksum is padded to eight digits because Import accepts no other length.
    return fmt::format("{}-{}-{:08x}-{}", kMark, kVersion, Checksum(saveText), Base64(saveText));
}

// Import's failures all leave through here, so a refusal carries both a message id and a reason.
SaveTransfer::Imported SaveTransfer::Refused(const char* messageId, std::string why) {
    Imported imported;
    imported.read = engine::Result<Database>::Refused(std::move(why));
    imported.messageId = messageId;
    return imported;
}

SaveTransfer::Imported SaveTransfer::Import(std::string_view line,
                                            const economy::Configuration& configuration,
                                            const Database& defaults) {
    std::string_view rest = Trimmed(line);
    // Base64 makes four characters of three bytes; a line past that is no save.
    if (rest.size() > DatabaseJson::kMaxTextBytes / 3 * 4 + 64) {
        return Refused(kDamagedMessage, "the line is far too long for a save");
    }
    if (NextField(rest) != kMark) {
        return Refused(kDamagedMessage, "the line is not a save of this game");
    }
    const std::optional<int> version = ParseNumber<int>(NextField(rest), 10);
    if (!version || *version < 1) {
        return Refused(kDamagedMessage, "the line has no version");
    }
    // Tested before the later fields are judged, so a newer save gets its own message even if
    // those fields would not read here.
    if (*version > kVersion) {
        return Refused(
            kNewerMessage,
            fmt::format("the save is of format {}, newer than this game's {}", *version, kVersion));
    }
    const std::string_view checksumText = NextField(rest);
    // A checksum that lost a digit would still parse as a hex number; the length test catches it.
    const std::optional<uint32_t> checksum =
        checksumText.size() == 8 ? ParseNumber<uint32_t>(checksumText, 16) : std::nullopt;
    const std::optional<std::string> text = FromBase64(rest);
    if (!checksum || !text) {
        return Refused(kDamagedMessage, "the line is cut short or mistyped");
    }
    if (Checksum(*text) != *checksum) {
        return Refused(kDamagedMessage, "the checksum does not match the save");
    }
    DatabaseJson::ReadResult read = DatabaseJson::FromText(*text, defaults);
    if (!read.value) {
        return Refused(kDamagedMessage, "the save does not read: " + read.error);
    }
    Imported imported;
    // Mending works in place, so it has to happen before `read` is moved into the result.
    imported.mends = SaveRepair(configuration).Mend(*read.value);
    imported.read = std::move(read);
    return imported;
}

}  // namespace state
