#include "engine/desktop/BackgroundRasters.h"

#include <librsvg/rsvg.h>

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
                                Vec2 naturalSize, int width, int height) {
    {
        std::lock_guard lock(mutex_);
        if (failed_) {
            return false;
        }
        if (Known(name, width, height)) {
            return true;
        }
        queue_.push_back({std::string(name), file, naturalSize, width, height});
    }
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread(&BackgroundRasters::Run, this);
        } catch (const std::system_error&) {
            std::lock_guard lock(mutex_);
            failed_ = true;
            queue_.clear();
            return false;
        }
    }
    wake_.notify_one();
    return true;
}

bool BackgroundRasters::Known(std::string_view name, int width, int height) const {
    const auto same = [&](const auto& item) {
        return item.width == width && item.height == height && item.name == name;
    };
    if (current_ && same(*current_)) {
        return true;
    }
    for (const Job& job : queue_) {
        if (same(job)) {
            return true;
        }
    }
    for (const Finished& done : finished_) {
        if (same(done)) {
            return true;
        }
    }
    return false;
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
        current_ = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        Finished done = Rasterise(*current_);
        lock.lock();
        finished_.push_back(std::move(done));
        current_.reset();
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
}

BackgroundRasters::Finished BackgroundRasters::Rasterise(const Job& job) {
    Finished done{job.name, job.width, job.height, {}, {}};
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
