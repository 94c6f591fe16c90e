#pragma once
// Rasterises art on a thread of its own, so that a frame which wants a piece of art at a new
// size (the window was resized) does not wait for it: the frame draws a raster of another size
// meanwhile and a later one takes the finished pixels. The thread opens the SVG files itself
// and shares no handle with its caller. It starts with the first request and sleeps while
// there is nothing to do.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Vec2.h"

typedef struct _RsvgHandle RsvgHandle;

namespace engine::desktop {

class BackgroundRasters {
public:
    struct Finished {
        std::string name;
        int width = 0;
        int height = 0;
        // Straight-alpha ARGB8888 rows; empty when the art could not be drawn.
        std::vector<std::uint32_t> pixels;
        std::string error;
        // The caller's count (a frame) when it was last asked for.
        std::uint64_t asked = 0;
    };

    BackgroundRasters() = default;
    // Waits for the raster under way; what is still queued is dropped.
    ~BackgroundRasters();
    BackgroundRasters(const BackgroundRasters&) = delete;
    BackgroundRasters& operator=(const BackgroundRasters&) = delete;

    // Queues the art `name` (the SVG `file`, of `naturalSize`) at width x height, unless it is
    // queued, under way or finished already, and notes that it was asked for at `asked` (a
    // frame, say). False when no thread can be started for it.
    bool Request(std::string_view name, const std::filesystem::path& file, Vec2 naturalSize,
                 int width, int height, std::uint64_t asked);
    // Drops what is queued and was last asked for before `since`: a window dragged to a new
    // size every frame wants none of the sizes it passed through.
    void DropAskedBefore(std::uint64_t since);
    // What was finished since the last call, in the order it was asked for.
    std::vector<Finished> TakeFinished();
    // Until nothing is queued or under way.
    void WaitUntilIdle();

private:
    struct Job {
        std::string name;
        std::filesystem::path file;
        Vec2 naturalSize;
        int width = 0;
        int height = 0;
        std::uint64_t asked = 0;
    };
    // Notes the new ask on what is queued, under way or finished; false when none is.
    bool AskedAgain(std::string_view name, int width, int height, std::uint64_t asked);
    void Run();
    Finished Rasterise(const Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::optional<Job> current_;
    std::vector<Finished> finished_;
    bool stopping_ = false;
    bool failed_ = false;
    // Opened and used by the thread alone.
    std::unordered_map<std::string, RsvgHandle*> handles_;
    std::thread thread_;
};

}  // namespace engine::desktop
