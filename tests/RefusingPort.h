#pragma once
// Loopback ports for tests of servers that cannot be reached. A refusing port is bound, so
// nothing else takes it, but never listens: every connection is refused. A silent port
// listens, so a connection is made, but never accepts it: the server never answers.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <string_view>

class LoopbackPort {
public:
    ~LoopbackPort() {
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    // 0 when no port could be had.
    int Port() const { return port_; }
    std::string Url(std::string_view path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

protected:
    explicit LoopbackPort(bool listening) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (socket_ >= 0 &&
            ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            (!listening || ::listen(socket_, 8) == 0) &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }

private:
    int socket_;
    int port_ = 0;
};

class RefusingPort : public LoopbackPort {
public:
    RefusingPort() : LoopbackPort(false) {}
};

class SilentPort : public LoopbackPort {
public:
    SilentPort() : LoopbackPort(true) {}
};
