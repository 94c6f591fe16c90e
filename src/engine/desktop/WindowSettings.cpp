#include "engine/desktop/WindowSettings.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

namespace engine::desktop {

namespace {

// A record of five fields; anything much bigger is not one of ours.
constexpr std::uintmax_t kLargestFile = 4096;
// No screen is this big; a larger number is a damaged file.
constexpr int kLargestSide = 1 << 15;

void Refuse(const std::filesystem::path& file, const std::string& why) {
    Log::Current().Info(fmt::format("Window settings: {} ignored: {}", file.string(), why));
}

std::optional<int> Number(const nlohmann::json& record, const char* key, int low) {
    const auto it = record.find(key);
    if (it == record.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    const auto value = it->get<long long>();
    if (value < low || value > kLargestSide) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace

std::optional<WindowSettings> WindowSettings::Read(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kLargestFile) {
        Refuse(file, error ? error.message() : "too large");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json record = nlohmann::json::parse(text.str(), nullptr, false);
    if (!record.is_object()) {
        Refuse(file, "not a record");
        return std::nullopt;
    }
    const auto x = Number(record, "x", -kLargestSide);
    const auto y = Number(record, "y", -kLargestSide);
    const auto width = Number(record, "width", 1);
    const auto height = Number(record, "height", 1);
    const auto fullscreen = record.find("fullscreen");
    if (!x || !y || !width || !height || fullscreen == record.end() || !fullscreen->is_boolean()) {
        Refuse(file, "a field is missing or out of range");
        return std::nullopt;
    }
    return WindowSettings{{*x, *y, *width, *height}, fullscreen->get<bool>()};
}

bool WindowSettings::Write(const std::filesystem::path& file) const {
    const nlohmann::ordered_json record{{"x", windowed.x},
                                        {"y", windowed.y},
                                        {"width", windowed.width},
                                        {"height", windowed.height},
                                        {"fullscreen", fullscreen}};
    std::filesystem::path fresh = file;
    fresh += ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << record.dump(2) << '\n';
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
