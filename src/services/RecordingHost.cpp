/*
 * Stores its own copies of the class and method names, so a record outlives the views passed in;
 * CallsTo copies out the matches by method name, whatever the class.
 */
#include "services/RecordingHost.h"

namespace Nolt {

void RecordingHost::CallStatic(std::string_view className, std::string_view method,
                               const std::vector<HostArgument>& arguments) {
    calls_.push_back({std::string(className), std::string(method), arguments});
}

std::vector<RecordingHost::Call> RecordingHost::CallsTo(std::string_view method) const {
    std::vector<Call> matching;
    for (const Call& call : calls_) {
        if (call.method == method) {
            matching.push_back(call);
        }
    }
    return matching;
}

}  // namespace Nolt
