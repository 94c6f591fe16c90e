#pragma once
// The window's own settings file in the data folder: where the window was, how big, and
// whether it was fullscreen, so the next start opens it the same way. It holds nothing of the
// player's game: a missing or unreadable file just means the window fits itself anew.

#include <filesystem>
#include <optional>

#include "engine/desktop/WindowPlacement.h"

namespace engine::desktop {

struct WindowSettings {
    // The window's last size and position out of fullscreen, in screen points.
    ScreenRect windowed;
    bool fullscreen = false;

    bool operator==(const WindowSettings&) const = default;

    // Nothing when the file is missing; nothing, with a log line, when it cannot be read,
    // is not the window's record or holds a size no window has.
    static std::optional<WindowSettings> Read(const std::filesystem::path& file);
    // Replaces the file whole (a new file moved over the old one). False, with a log line,
    // when it cannot be written; the old file is then left as it was.
    bool Write(const std::filesystem::path& file) const;
};

}  // namespace engine::desktop
