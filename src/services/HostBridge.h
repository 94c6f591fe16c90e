#pragma once
// The host application as the framework sees it: static methods of a host class called by
// name with an ordered argument list, fire-and-forget. On a phone that is the engine's Java
// bridge; here the desktop host serves it, and tests record the calls.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Nolt {

// One argument of a host call: a null object reference, a text, a null text or a 32-bit int.
// A null reference and a null text are kept apart so a call can be checked against the
// parameter kinds of the host method it names.
class HostArgument {
public:
    struct NullReference {
        bool operator==(const NullReference&) const = default;
    };
    struct NullText {
        bool operator==(const NullText&) const = default;
    };

    HostArgument(NullReference) : value_(NullReference{}) {}
    HostArgument(std::string text) : value_(std::move(text)) {}
    HostArgument(std::string_view text) : value_(std::string(text)) {}
    // A null pointer is a null text.
    HostArgument(const char* text);
    // Say which null is meant: Null() for a reference, std::nullopt for a text.
    HostArgument(std::nullptr_t) = delete;
    // An absent text travels as a null text.
    HostArgument(const std::optional<std::string>& text);
    HostArgument(int32_t number) : value_(number) {}

    static HostArgument Null() { return HostArgument(NullReference{}); }

    bool IsNullReference() const { return std::holds_alternative<NullReference>(value_); }
    bool IsNullText() const { return std::holds_alternative<NullText>(value_); }
    bool IsText() const { return std::holds_alternative<std::string>(value_); }
    bool IsInt() const { return std::holds_alternative<int32_t>(value_); }

    // The text, or nothing for a null text or any other kind.
    std::optional<std::string> Text() const;
    // The number, or nothing for any other kind.
    std::optional<int32_t> Int() const;

    // For log lines: null, (null text), "quoted text" (long texts cut short) or the number.
    std::string Describe() const;

    bool operator==(const HostArgument&) const = default;

private:
    std::variant<NullReference, std::string, NullText, int32_t> value_;
};

class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Calls `method` of the host class `className`. Nothing comes back and nothing is
    // awaited; a call the host cannot take is dropped by the host.
    virtual void CallStatic(std::string_view className, std::string_view method,
                            const std::vector<HostArgument>& arguments) = 0;

    // "(null, "umeng", 5)": an argument list for log lines.
    static std::string Describe(const std::vector<HostArgument>& arguments);
};

}  // namespace Nolt
