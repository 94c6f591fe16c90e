#pragma once
// A host that only remembers: every call with its class, method and arguments, in order.
// Tests install it in the framework context to see what the framework hands to the host.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "services/HostBridge.h"

namespace Nolt {

class RecordingHost final : public HostBridge {
public:
    struct Call {
        std::string className;
        std::string method;
        std::vector<HostArgument> arguments;
        bool operator==(const Call&) const = default;
    };

    void CallStatic(std::string_view className, std::string_view method,
                    const std::vector<HostArgument>& arguments) override;

    // Every call so far, oldest first.
    const std::vector<Call>& Calls() const { return calls_; }
    // The calls of one method, oldest first.
    std::vector<Call> CallsTo(std::string_view method) const;
    void Clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

// Readable arguments and calls in test failure messages, texts in full.
inline void PrintTo(const HostArgument& argument, std::ostream* out) {
    if (auto text = argument.Text()) {
        *out << '"' << *text << '"';
    } else {
        *out << argument.Describe();
    }
}

inline void PrintTo(const RecordingHost::Call& call, std::ostream* out) {
    *out << call.className << "." << call.method << "(";
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        *out << (i > 0 ? ", " : "");
        PrintTo(call.arguments[i], out);
    }
    *out << ")";
}

}  // namespace Nolt
