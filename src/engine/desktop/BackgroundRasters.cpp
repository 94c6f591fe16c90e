/*
 * Renders SVG files to pixels on one thread of its own, started by the first request. Request adds
 * a job to the queue unless the same name and size is already known, Run works the queue off in
 * order, and the results wait in finished_ until TakeFinished collects them. mutex_ guards the
 * queue, the current job and the results. handles_ is used by the thread without the lock, and by
 * the destructor only after the join.
 */
#include "engine/desktop/BackgroundRasters.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/desktop/SvgRaster.h"

namespace engine::desktop {

BackgroundRasters::~BackgroundRasters() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    for (auto& [file, handle] : handles_) {
        if (handle != nullptr) {
            g_object_unref(handle);
        }
    }
}

bool BackgroundRasters::Request(std::string_view name, const std::filesystem::path& file,
                                Vec2 naturalSize, int width, int height, std::uint64_t asked) {
    {
        std::lock_guard lock(mutex_);
        if (failed_) {
            return false;
        }
        if (AskedAgain(name, width, height, asked)) {
            return true;
        }
        queue_.push_back({std::string(name), file, naturalSize, width, height, asked});
    }
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread(&BackgroundRasters::Run, this);
        } catch (const std::system_error&) {
            std::lock_guard lock(mutex_);
            // Lets later requests fail at once and keeps WaitUntilIdle from waiting for a thread
            // that does not exist.
            failed_ = true;
            queue_.clear();
            return false;
        }
    }
    wake_.notify_one();
    return true;
}

bool BackgroundRasters::AskedAgain(std::string_view name, int width, int height,
                                   std::uint64_t asked) {
    const auto note = [&](auto& item) {
        if (item.width != width || item.height != height || item.name != name) {
            return false;
        }
        // The newest asking counts: a queued job asked at 5 and again at 9 survives
        // DropAskedBefore(7).
        item.asked = std::max(item.asked, asked);
        return true;
    };
    if (current_ && note(*current_)) {
        return true;
    }
    for (Job& job : queue_) {
        if (note(job)) {
            return true;
        }
    }
    for (Finished& done : finished_) {
        if (note(done)) {
            return true;
        }
    }
    return false;
}

void BackgroundRasters::DropAskedBefore(std::uint64_t since) {
    std::lock_guard lock(mutex_);
    std::erase_if(queue_, [since](const Job& job) { return job.asked < since; });
    // With no job running, Run will not signal the idle state, so it is done here.
    if (queue_.empty() && !current_) {
        idle_.notify_all();
    }
}

std::vector<BackgroundRasters::Finished> BackgroundRasters::TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

void BackgroundRasters::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (queue_.empty() && !current_) || failed_; });
}

void BackgroundRasters::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        // Kept in current_ while the lock is released, so that AskedAgain still finds it and
        // WaitUntilIdle goes on waiting.
        current_ = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        Finished done = Rasterise(*current_);
        lock.lock();
        // Asked for again while it was made.
        done.asked = std::max(done.asked, current_->asked);
        finished_.push_back(std::move(done));
        current_.reset();
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
}

BackgroundRasters::Finished BackgroundRasters::Rasterise(const Job& job) {
    Finished done{job.name, job.width, job.height, {}, {}, job.asked};
    // Each file is parsed once and its handle kept for other sizes. A failed load leaves null in
    // the map, so the file is not tried again: the first job reports librsvg's message, later ones
    // "unreadable".
    auto [found, added] = handles_.try_emplace(job.file.string(), nullptr);
    if (added) {
        GError* error = nullptr;
        found->second = rsvg_handle_new_from_file(job.file.c_str(), &error);
        if (found->second == nullptr) {
            done.error = error != nullptr ? error->message : "unreadable";
        }
        g_clear_error(&error);
    }
    if (found->second == nullptr) {
        if (done.error.empty()) {
            done.error = "unreadable";
        }
        return done;
    }
    done.pixels =
        SvgRaster::Pixels(found->second, job.naturalSize, job.width, job.height, done.error);
    return done;
}

}  // namespace engine::desktop
