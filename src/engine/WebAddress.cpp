/*
 * Splits a URL with libcurl and decides whether it may be used: HTTPS to any host, plain HTTP only
 * to a loopback host. Refusal gives the reason as text, or nothing when the address is accepted.
 * Loopback is judged by the host as written; no name is looked up.
 */
#include "engine/WebAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/CurlLibrary.h"

namespace engine {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// One part of a parsed URL; empty when the URL has none.
std::string Part(CURLU* url, CURLUPart part) {
    // libcurl allocates the string, so it is copied and then released with curl_free.
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) {
        return {};
    }
    std::string value(text);
    curl_free(text);
    return value;
}

bool HasPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    const bool has = curl_url_get(url, part, &text, 0) == CURLUE_OK && text != nullptr;
    // Also reached when the part is missing; curl_free accepts null.
    curl_free(text);
    return has;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsLoopbackIPv4(const std::string& host) {
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) {
        return false;
    }
    return (ntohl(address.s_addr) >> 24) == 127;
}

bool IsLoopbackIPv6(const std::string& host) {
    // The brackets belong to the URL form of an IPv6 host, and inet_pton takes the address without
    // them: "[::1]" is tested as "::1". The length check comes first because front and back need a
    // non-empty string.
    if (host.size() < 2 || host.front() != '[' || host.back() != ']') {
        return false;
    }
    in6_addr address{};
    const std::string inner = host.substr(1, host.size() - 2);
    if (inet_pton(AF_INET6, inner.c_str(), &address) != 1) {
        return false;
    }
    if (IN6_IS_ADDR_LOOPBACK(&address)) {
        return true;
    }
    // ::ffff:127.x.x.x reaches the IPv4 loopback.
    return IN6_IS_ADDR_V4MAPPED(&address) && address.s6_addr[12] == 127;
}

}  // namespace

std::optional<WebAddress> WebAddress::Parse(std::string_view url) {
    StartCurlOnce();
    UrlHandle handle(curl_url());
    const std::string text(url);
    // A NUL inside the text would end the C string early, and libcurl would then parse only the
    // part before it.
    if (!handle || text.find('\0') != std::string::npos ||
        curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    WebAddress address;
    // Lowered here so that Refusal can compare schemes exactly; the host keeps its spelling and
    // IsLoopback lowers it for itself.
    address.scheme = Lower(Part(handle.get(), CURLUPART_SCHEME));
    address.host = Part(handle.get(), CURLUPART_HOST);
    address.port = Part(handle.get(), CURLUPART_PORT);
    address.path = Part(handle.get(), CURLUPART_PATH);
    address.query = Part(handle.get(), CURLUPART_QUERY);
    address.hasUserInfo =
        HasPart(handle.get(), CURLUPART_USER) || HasPart(handle.get(), CURLUPART_PASSWORD);
    address.hasFragment = HasPart(handle.get(), CURLUPART_FRAGMENT);
    if (address.path.empty()) {
        address.path = "/";
    }
    return address;
}

std::optional<std::string> WebAddress::Refusal(std::string_view url) {
    std::optional<WebAddress> address = Parse(url);
    if (!address) {
        return "not a web address";
    }
    return address->Refusal();
}

bool WebAddress::IsLoopback() const {
    return Lower(host) == "localhost" || IsLoopbackIPv4(host) || IsLoopbackIPv6(host);
}

std::optional<std::string> WebAddress::Refusal() const {
    if (host.empty()) {
        return "no host";
    }
    if (scheme == "https") {
        return std::nullopt;
    }
    if (scheme == "http") {
        if (IsLoopback()) {
            return std::nullopt;
        }
        return "plain HTTP only to this machine; use HTTPS";
    }
    return "only HTTPS is allowed, not " + scheme;
}

std::string WebAddress::Origin() const {
    std::string origin = scheme + "://" + host;
    // The port is present only if the URL named one, so no default is added.
    if (!port.empty()) {
        origin += ":" + port;
    }
    return origin;
}

}  // namespace engine
