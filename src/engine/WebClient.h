#pragma once
// The game's web requests: GET and form POST over libcurl's multi interface. The transfers run
// on a thread of the client's own (name lookups, TLS handshakes, loading the trusted
// certificates once), so no request can hold up a frame; Poll(), once a frame, only hands
// requests over and collects the ones that ended. Addresses are checked before anything is
// sent (HTTPS anywhere, plain HTTP only to this machine), every redirect is checked the same
// way and may not leave the first host, and timeouts and a size cap bound what a server can
// do. Called from the main thread only: requests finish inside Poll(), never behind the
// game's back.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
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

    // Whom the client believes.
    struct Trust {
        // A PEM file of the certificates to trust in place of the system's; empty: the system's.
        std::string caBundle;
        // A redirect to another host than the request's is refused unless this is set.
        bool redirectsToOtherHosts = false;
    };

    WebClient();
    explicit WebClient(Limits limits);
    WebClient(Limits limits, Trust trust);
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


    // name=value&... with both sides percent-encoded.
    static std::string EncodeForm(const WebForm& form);

private:
    struct Transfer;
    struct Multi;

    std::shared_ptr<WebRequest> Start(std::string_view method, std::string_view url,
                                      std::string postFields);
    bool ConfigureHop(Transfer& transfer, std::string_view url);
    void HandOver(Transfer& transfer);
    void Finish(Transfer& transfer, int curlCode);
    bool FollowRedirect(Transfer& transfer, long status);
    std::optional<std::string> RedirectRefusal(const Transfer& transfer,
                                               const std::string& next) const;
    void Fail(Transfer& transfer, long status, const std::string& error);
    void CleanUp(Transfer& transfer);
    void RunTransfers();

    Limits limits_;
    Trust trust_;
    std::unique_ptr<Multi> multi_;
};

}  // namespace engine
