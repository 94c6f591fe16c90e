/*
 * Turns the window's placement into a small JSON record and back. Read goes through a size-capped
 * load, a parse and a check of the fields, and gives up with a log line at the first of these
 * steps that fails. Write puts the whole record into a neighbouring file and then renames it over
 * the target, so a failed write does not touch the old record.
 */
#include "engine/desktop/WindowSettings.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/JsonReader.h"
#include "engine/Log.h"

namespace engine::desktop {

namespace {

// A record of five fields; anything much bigger is not one of ours.
constexpr std::size_t kLargestFile = 4096;
// No screen is this big; a larger number is a damaged file.
constexpr int kLargestSide = 1 << 15;

void Refuse(const std::filesystem::path& file, const std::string& why) {
    Log::Current().Info(fmt::format("Window settings: {} ignored: {}", file.string(), why));
}

// Stops at the first field that fails, so `out` may be half filled when this returns false and
// must then be dropped, as Read does.
bool ReadRecord(JsonReader& in, const JsonReader::Json& record, WindowSettings& out) {
    ScreenRect& rect = out.windowed;
    return in.Record(
        record,
        [&](const JsonReader::Json& r) {
            // A position may be negative, as on a screen left of or above the main one; a side
            // starts at 1, so a zero width is refused.
            return in.Int(r, "x", rect.x, -kLargestSide, kLargestSide) &&
                   in.Int(r, "y", rect.y, -kLargestSide, kLargestSide) &&
                   in.Int(r, "width", rect.width, 1, kLargestSide) &&
                   in.Int(r, "height", rect.height, 1, kLargestSide) &&
                   in.Bool(r, "fullscreen", out.fullscreen);
        },
        JsonReader::Unknown::Ignore);
}

}  // namespace

std::optional<WindowSettings> WindowSettings::Read(const std::filesystem::path& file) {
    std::error_code error;
    // With the error_code overload a failing check does not throw; it counts as a missing file and
    // is not logged.
    if (!std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    const Result<std::string> text = JsonReader::ReadFile(file, kLargestFile);
    if (!text) {
        Refuse(file, text.error);
        return std::nullopt;
    }
    const Result<JsonReader::Json> record =
        JsonReader::Parse(*text.value, {kLargestFile, JsonReader::Limits{}.maxDepth, false});
    WindowSettings settings;
    JsonReader in;
    if (!record || !ReadRecord(in, *record.value, settings)) {
        Refuse(file, record ? in.Error() : record.error);
        return std::nullopt;
    }
    return settings;
}

bool WindowSettings::Write(const std::filesystem::path& file) const {
    const nlohmann::ordered_json record{{"x", windowed.x},
                                        {"y", windowed.y},
                                        {"width", windowed.width},
                                        {"height", windowed.height},
                                        {"fullscreen", fullscreen}};
    std::filesystem::path fresh = file;
    // Appends to the name itself, so "window.json" becomes "window.json.new" in the same folder
    // and the rename need not cross file systems.
    fresh += ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << record.dump(2) << '\n';
        // Closing flushes the buffer, so a full disk shows in the stream state tested next.
        out.close();
        if (!out) {
            Log::Current().Error("Window settings: cannot write " + fresh.string());
            std::error_code ignored;
            std::filesystem::remove(fresh, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(fresh, file, error);
    if (error) {
        Log::Current().Error("Window settings: cannot replace " + file.string() + ": " +
                             error.message());
        std::filesystem::remove(fresh, error);
        return false;
    }
    return true;
}

}  // namespace engine::desktop
