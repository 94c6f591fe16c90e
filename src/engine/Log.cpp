/*
 * Sends each line to a spdlog logger and to a bounded queue in memory. Error, Warning and Info all
 * go through Write, which holds mutex_ while it logs and remembers; adding a file and reading or
 * clearing the queue take the same mutex. It is not recursive, so code that holds it must not log.
 */
#include "engine/Log.h"

#include <exception>

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "engine/RunContext.h"

namespace engine {

namespace {

constexpr const char* kLinePattern = "%Y-%m-%d %H:%M:%S.%e [%l] %v";

spdlog::level::level_enum ToSpdlog(Log::Level level) {
    switch (level) {
        case Log::Level::Error:
            return spdlog::level::err;
        case Log::Level::Warning:
            return spdlog::level::warn;
        case Log::Level::Info:
            break;
    }
    return spdlog::level::info;
}

void AddSink(spdlog::logger& logger, spdlog::sink_ptr sink) {
    // Set per sink, because a pattern set on the logger reaches only the sinks it already has.
    sink->set_pattern(kLinePattern);
    logger.sinks().push_back(std::move(sink));
}

}  // namespace

Log::Log(Echo echo, std::size_t keepLines)
    : logger_(std::make_shared<spdlog::logger>("engine")), keepLines_(keepLines) {
    logger_->set_level(spdlog::level::trace);
    // A crash must not take the last lines with it.
    logger_->flush_on(spdlog::level::trace);
    if (echo == Echo::Stderr) {
        AddSink(*logger_, std::make_shared<spdlog::sinks::stderr_sink_mt>());
    }
}

Log::~Log() = default;

bool Log::AddFile(const std::filesystem::path& file) {
    std::string failure;
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string());
        // Write walks the sink list under this mutex, so the list may grow only while it is held.
        std::lock_guard lock(mutex_);
        AddSink(*logger_, std::move(sink));
        return true;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // The lock is released by now, so Error can take mutex_ again through Write.
    Error("Log: cannot write the log file " + file.string() + ": " + failure);
    return false;
}

void Log::Write(Level level, std::string_view text) {
    std::lock_guard lock(mutex_);
    // Passed as a plain message: braces in the text are not a format string.
    logger_->log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
    Remember(level, text);
}

// The caller holds mutex_. With keepLines_ at 200, the 201st line pushes out the first; 0
// remembers nothing.
void Log::Remember(Level level, std::string_view text) {
    if (keepLines_ == 0) {
        return;
    }
    if (recent_.size() == keepLines_) {
        recent_.pop_front();
    }
    recent_.push_back(Line{level, std::string(text)});
}

std::vector<Log::Line> Log::Recent() const {
    std::lock_guard lock(mutex_);
    return {recent_.begin(), recent_.end()};
}

void Log::ClearRecent() {
    std::lock_guard lock(mutex_);
    recent_.clear();
}

Log& Log::Current() {
    return RunContext::Current().TheLog();
}

}  // namespace engine
