#pragma once
// The engine log: error, warning and ordinary lines, to stderr and, once the data folder is
// known, to a file there. Every log also remembers its last lines, so a test can check that a
// failure was reported.
//
// Code reaches the log through Log::Current(), the log of the current RunContext: main() gives
// the run its real log and a test its own quiet one.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace engine {

class Log {
public:
    enum class Level { Info, Warning, Error };

    struct Line {
        Level level;
        std::string text;
        bool operator==(const Line&) const = default;
    };

    // Echo decides whether lines also go to stderr; a test log usually stays quiet.
    enum class Echo { Stderr, Quiet };

    explicit Log(Echo echo = Echo::Stderr, std::size_t keepLines = 200);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Appends every later line to `file` as well. False (with an error line) when the file
    // cannot be opened; the log keeps its other outputs.
    bool AddFile(const std::filesystem::path& file);

    void Error(std::string_view text) { Write(Level::Error, text); }
    void Warning(std::string_view text) { Write(Level::Warning, text); }
    void Info(std::string_view text) { Write(Level::Info, text); }
    void Write(Level level, std::string_view text);

    // The remembered lines, oldest first.
    std::vector<Line> Recent() const;
    void ClearRecent();

    // The current run context's log.
    static Log& Current();

private:
    void Remember(Level level, std::string_view text);

    mutable std::mutex mutex_;
    std::shared_ptr<spdlog::logger> logger_;
    std::deque<Line> recent_;
    std::size_t keepLines_;
};

}  // namespace engine
