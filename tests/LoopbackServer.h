#pragma once
// A real HTTP server on 127.0.0.1 for the tests of the web client and of what uses it. Set
// the routes on Routes(), Start() it, and it serves from a thread of its own on a free port
// until it is stopped or goes away. Handlers that must stall wait with Stall(), which ends
// early when the server stops, so a test never waits for a sleeping handler.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class LoopbackServer {
public:
    // Plain HTTP.
    LoopbackServer() : LoopbackServer(std::make_unique<httplib::Server>(), "http") {}
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // HTTPS with the certificate and key in these PEM files.
    static std::unique_ptr<LoopbackServer> Https(const std::string& certFile,
                                                 const std::string& keyFile) {
        return std::unique_ptr<LoopbackServer>(new LoopbackServer(
            std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str()), "https"));
    }

    httplib::Server& Routes() { return *server_; }

    // False when the server cannot be made or bound.
    bool Start() {
        if (!server_->is_valid()) {
            return false;
        }
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ < 0) {
            return false;
        }
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // A stop before the server runs would be lost and the thread never end.
        while (!server_->is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }

    int Port() const { return port_; }
    // e.g. "http://127.0.0.1:41234"
    std::string Origin() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }
    std::string Url(std::string_view path) const { return Origin() + std::string(path); }

    // Sleeps for `duration`, or less when the server stops first.
    void Stall(std::chrono::milliseconds duration) {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, duration, [this] { return stopping_; });
    }

private:
    LoopbackServer(std::unique_ptr<httplib::Server> server, std::string scheme)
        : server_(std::move(server)), scheme_(std::move(scheme)) {
        server_->set_keep_alive_timeout(1);
    }

    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
};
