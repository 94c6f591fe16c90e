#pragma once
// One web request started by the WebClient, and its outcome once Done(): the HTTP status,
// the body as text or bytes, and whether it failed on the way (network error) or was answered
// with an error status (HTTP error). A frame task waits for it with co_await Finished(request).

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/TaskWaits.h"

namespace engine {

class WebRequest {
public:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // A request that ended before it started, as a network error.
    static std::shared_ptr<WebRequest> Failed(std::string url, std::string error);

    // Resumes the awaiting frame task once the request is done.
    static Until Finished(std::shared_ptr<WebRequest> request);

    const std::string& Url() const { return url_; }
    bool Done() const { return done_; }
    // No answer came: refused, unreachable, timed out, too large, cancelled...
    bool IsNetworkError() const { return networkError_; }
    // Answered with a status of 400 or more.
    bool IsHttpError() const { return status_ >= 400; }
    // The last answer's HTTP status; 0 when none came.
    long Status() const { return status_; }
    // Why it failed, e.g. "HTTP 404"; empty when it did not.
    const std::string& Error() const { return error_; }
    // The body of the answer; empty after a network error.
    const std::string& Text() const { return body_; }
    std::span<const std::byte> Bytes() const {
        return std::as_bytes(std::span<const char>(body_.data(), body_.size()));
    }

    // Ends the request now as a network error; the client drops the transfer at its next
    // poll. Does nothing once it is done.
    void Cancel();

private:
    friend class WebClient;

    void Answer(long status, std::string body);
    void Fail(long status, std::string error);

    std::string url_;
    bool done_ = false;
    bool networkError_ = false;
    long status_ = 0;
    std::string error_;
    std::string body_;
};

}  // namespace engine
