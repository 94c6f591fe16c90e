/*
 * Records how a request ended: Answer stores a status and body, Fail and Cancel a network error
 * without a body, and each sets done_, which the wait from Finished looks at.
 */
#include "engine/WebRequest.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::Failed(std::string url, std::string error) {
    auto request = std::make_shared<WebRequest>(std::move(url));
    request->Fail(0, std::move(error));
    return request;
}

Until WebRequest::Finished(std::shared_ptr<WebRequest> request) {
    // A null request counts as done, so the waiting task goes on instead of hanging.
    return Until([request = std::move(request)] { return !request || request->Done(); });
}

void WebRequest::Cancel() {
    if (done_) {
        return;
    }
    Fail(status_, "cancelled");
}

void WebRequest::Answer(long status, std::string body) {
    done_ = true;
    status_ = status;
    body_ = std::move(body);
    if (IsHttpError()) {
        error_ = "HTTP " + std::to_string(status);
    }
}

void WebRequest::Fail(long status, std::string error) {
    done_ = true;
    networkError_ = true;
    status_ = status;
    error_ = std::move(error);
    body_.clear();
}

}  // namespace engine
