#pragma once
// The game's web requests: GET and form POST over libcurl's multi interface, advanced by
// Poll() once a frame without ever waiting, so no request can hold up a frame. Addresses are
// checked before anything is sent (HTTPS anywhere, plain HTTP only to this machine), every
// redirect is checked the same way, and timeouts and a size cap bound what a server can do.
// Main thread only: requests finish inside Poll(), never behind the game's back.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/WebRequest.h"

namespace engine {

// Ordered name/value text fields of a form POST, sent URL-encoded.
using WebForm = std::vector<std::pair<std::string, std::string>>;

class WebClient {
public:
    struct Limits {
        std::chrono::milliseconds connectTimeout{5000};
        // For the whole request, redirects included.
        std::chrono::milliseconds totalTimeout{15000};
        // Slower than this for lowSpeedTime gives up.
        long lowSpeedBytesPerSecond = 100;
        std::chrono::seconds lowSpeedTime{10};
        int maxRedirects = 3;
        std::size_t maxResponseBytes = 1024 * 1024;
    };

    WebClient();
    explicit WebClient(Limits limits);
    // Requests still in flight end as cancelled.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Never null. A refused address gives a request that is already done, with a network
    // error and a log line; nothing is sent.
    std::shared_ptr<WebRequest> Get(std::string_view url);
    std::shared_ptr<WebRequest> Post(std::string_view url, const WebForm& form);

    // Moves every request on as far as it can go without waiting; finished ones become Done.
    void Poll();

    // Requests started and not yet done.
    std::size_t InFlight() const;

    const Limits& GetLimits() const { return limits_; }

    // name=value&... with both sides percent-encoded.
    static std::string EncodeForm(const WebForm& form);

private:
    struct Transfer;
    struct Multi;

    std::shared_ptr<WebRequest> Start(std::string_view method, std::string_view url,
                                      std::string postFields);
    bool ConfigureHop(Transfer& transfer, std::string_view url);
    void Finish(Transfer& transfer, int curlCode);
    bool FollowRedirect(Transfer& transfer, long status);
    void Fail(Transfer& transfer, long status, const std::string& error);
    void Remove(Transfer& transfer);

    Limits limits_;
    std::unique_ptr<Multi> multi_;
};

}  // namespace engine
