// The game's frames while it asks a TLS server for its configurations and the time, as at
// every start with servers set: the real headless game scene, settings.json naming a server on
// loopback with a certificate made here, trusted in a bundle as large as the system's (the
// system's certificates and this one). Each frame is timed on the wall clock from the game's
// start until all three answers are in and a few frames past; the figure is the worst frame.
// Target: bench/targets.json.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/GameScene.h"
#include "engine/FakeClock.h"
#include "engine/Log.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "services/ServerSettings.h"

namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

constexpr const char* kSystemBundle = "/etc/ssl/certs/ca-certificates.crt";

// Owns a temporary folder for the length of a scope. If it cannot be made the path stays empty,
// and the destructor then removes nothing.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "kt-bench-https-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A file that cannot be opened gives an empty string, with no error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A TLS server on loopback answering the three requests of a start.
class TlsServer {
public:
    // Does the whole setup in order: certificate, trust bundle, handlers, port, listening thread.
    // If openssl fails it returns before the thread exists, which is what Running reports.
    explicit TlsServer(const fs::path& folder) {
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
            "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            (folder / "key.pem").string() + "' -out '" + (folder / "cert.pem").string() +
            "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            return;
        }
        // The temporary stream closes at the end of this statement, so the bundle is complete on
        // disk before a client reads it.
        std::ofstream(folder / "bundle.pem")
            << ReadFile(kSystemBundle) << ReadFile(folder / "cert.pem");
        server_ = std::make_unique<httplib::SSLServer>((folder / "cert.pem").c_str(),
                                                       (folder / "key.pem").c_str());
        const std::string gbcfg = ReadFile(fs::path(KT_DEFAULT_CONTENT_DIR) / "gbcfg.json");
        const std::string adcfg = ReadFile(fs::path(KT_DEFAULT_CONTENT_DIR) / "adcfg.json");
        // The handlers hold their own copies of the answer texts, read once up front, so no file
        // is read while a request is served.
        server_->Post(std::string(Nolt::ServerSettings::GBCONFIG_PATH),
                      [this, gbcfg](const httplib::Request&, httplib::Response& response) {
                          ++answered;
                          response.set_content(gbcfg, "application/json");
                      });
        server_->Post(std::string(Nolt::ServerSettings::ADCONFIG_PATH),
                      [this, adcfg](const httplib::Request&, httplib::Response& response) {
                          ++answered;
                          response.set_content(adcfg, "application/json");
                      });
        server_->Get("/index.php", [this](const httplib::Request&, httplib::Response& response) {
            ++answered;
            response.set_content("1798733510.626\n", "text/plain");
        });
        // The port is bound before the thread starts, so its number is known and Origin can be
        // used as soon as the constructor ends.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // Waits for the listening thread to come up, so the first game does not ask before the
        // server accepts.
        while (!server_->is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~TlsServer() {
        // When setup gave up early there is neither thread nor server to stop. Otherwise stop
        // makes listen_after_bind return, without which the join would wait for good.
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }
    bool Running() const { return thread_.joinable(); }
    std::string Origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

    // Atomic because the handlers raise it on the server's threads while the frame loop reads it.
    std::atomic<int> answered{0};

private:
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

void BM_FramesDuringHttpsRequests(benchmark::State& state) {
    // Declared before the server, so the key, certificate and bundle are removed only after it has
    // stopped.
    Folder serverFolder;
    TlsServer server(serverFolder.Path());
    if (!server.Running()) {
        state.SkipWithError("no TLS server (openssl?)");
        return;
    }
    engine::Log log{engine::Log::Echo::Quiet};
    engine::RunContext run{log};
    double worstMs = 0.0;
    int frames = 0;
    for (auto _ : state) {
        Folder data;
        // Written in one statement so the file is closed before the game starts and reads it. Both
        // services point at the same origin, and the bundle path makes the new certificate
        // acceptable to the client.
        std::ofstream(data.Path() / "settings.json")
            << R"({"configServer": ")" << server.Origin() << R"(", "timeService": ")"
            << server.Origin() << R"(", "caBundle": ")"
            << (serverFolder.Path() / "bundle.pem").string() << "\"}";
        // The server outlives the iterations, so its count restarts for each game; otherwise the
        // second game would seem answered from its first frame.
        server.answered = 0;
        engine::FakeClock clock{std::chrono::system_clock::now()};
        engine::RecordingAudio audio;
        app::GameOptions options{engine::Paths(KT_DEFAULT_CONTENT_DIR, data.Path()), "en"};
        options.headlessAds = true;
        options.adSeed = 7;
        options.randomSeed = 11;
        options.autosaveSeconds = 1e9;
        auto game = std::make_unique<app::GameScene>(options, clock, audio);
        if (!game->Start()) {
            state.SkipWithError(game->Error().c_str());
            return;
        }
        game->Loop().Time().SetFixedStep(1.0 / 60.0);
        // Bounds the wait, so a request that is not answered ends in the error below instead of an
        // endless loop.
        const auto deadline = WallClock::now() + std::chrono::seconds(10);
        int after = 0;
        // A few frames past the last answer, for the game to take it in.
        while (after < 30 && WallClock::now() < deadline) {
            // Only the step lies between the two clock readings; the sleep at the end of the loop
            // is left out of the figure.
            const auto before = WallClock::now();
            game->Step(1.0 / 60.0);
            const double ms =
                std::chrono::duration<double, std::milli>(WallClock::now() - before).count();
            worstMs = std::max(worstMs, ms);
            ++frames;
            // Stays at 0 until the third answer is counted, then grows by one a frame, so the loop
            // ends after 30 such frames. The handlers count before the response is sent, so the
            // game may still be receiving it on the first of them.
            after += server.answered >= 3 ? 1 : 0;
            // Gives the requests wall time to progress, as the steps alone could run through many
            // frames before an answer arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (server.answered < 3) {
            state.SkipWithError("the server was not asked all three requests");
            return;
        }
        game->Quit();
    }
    // The maximum is kept over all iterations, so a single slow frame in any of the five games
    // sets it.
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["frames"] = frames;
}
// The time the library reports covers whole iterations, with the game's start and the sleeps, so
// the counters are the figures to read.
BENCHMARK(BM_FramesDuringHttpsRequests)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
