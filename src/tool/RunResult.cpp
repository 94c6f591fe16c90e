#include "tool/RunResult.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tool {

namespace {

// A result file holds a few dozen milestones and checks.
constexpr std::uintmax_t kMaxFileSize = 4u * 1024u * 1024u;

}  // namespace

RunResult RunResult::From(const app::AutoplayRun::Result& result) {
    RunResult out;
    out.played = result.played;
    out.elapsed = result.elapsed;
    out.wallSeconds = result.wallSeconds;
    out.maxFloor = result.maxFloor;
    out.milestones = result.milestones;
    out.pacing = result.pacing;
    out.longestUnaffordable = result.longestUnaffordable;
    out.longestWithoutPurchase = result.longestWithoutPurchase;
    out.violations = result.violations;
    return out;
}

nlohmann::json RunResult::ToJson() const {
    nlohmann::json json{{"played", played},
                        {"elapsed", elapsed},
                        {"wallSeconds", wallSeconds},
                        {"maxFloor", maxFloor},
                        {"longestUnaffordable", longestUnaffordable},
                        {"longestWithoutPurchase", longestWithoutPurchase},
                        {"milestones", nlohmann::json::array()},
                        {"pacing", nlohmann::json::array()},
                        {"violations", violations}};
    for (const auto& milestone : milestones) {
        json["milestones"].push_back({{"name", milestone.name},
                                      {"played", milestone.played},
                                      {"elapsed", milestone.elapsed}});
    }
    for (const auto& check : pacing) {
        json["pacing"].push_back(
            {{"name", check.name}, {"held", check.held}, {"detail", check.detail}});
    }
    return json;
}

std::optional<RunResult> RunResult::FromJson(const nlohmann::json& json, std::string& error) {
    RunResult out;
    // The library's typed reads throw on a wrong type; a result file is ours, but it may be
    // cut short or edited, so a fault here is a refused file, not a crash.
    try {
        out.played = json.at("played").get<double>();
        out.elapsed = json.at("elapsed").get<double>();
        out.wallSeconds = json.at("wallSeconds").get<double>();
        out.maxFloor = json.at("maxFloor").get<int32_t>();
        out.longestUnaffordable = json.at("longestUnaffordable").get<double>();
        out.longestWithoutPurchase = json.at("longestWithoutPurchase").get<double>();
        for (const auto& milestone : json.at("milestones")) {
            out.milestones.push_back({milestone.at("name").get<std::string>(),
                                      milestone.at("played").get<double>(),
                                      milestone.at("elapsed").get<double>()});
        }
        for (const auto& check : json.at("pacing")) {
            out.pacing.push_back({check.at("name").get<std::string>(), check.at("held").get<bool>(),
                                  check.at("detail").get<std::string>()});
        }
        out.violations = json.at("violations").get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& problem) {
        error = fmt::format("not a run result: {}", problem.what());
        return std::nullopt;
    }
    return out;
}

bool RunResult::Write(const std::filesystem::path& file, std::string& error) const {
    std::error_code failure;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), failure);
    }
    const std::filesystem::path part = file.string() + fmt::format(".{}.part", ::getpid());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << ToJson().dump(1) << '\n';
        out.close();
        if (!out) {
            error = fmt::format("cannot write {}", part.string());
            std::filesystem::remove(part, failure);
            return false;
        }
    }
    std::filesystem::rename(part, file, failure);
    if (failure) {
        error = fmt::format("cannot move {} into place: {}", file.string(), failure.message());
        std::filesystem::remove(part, failure);
        return false;
    }
    return true;
}

std::optional<RunResult> RunResult::Read(const std::filesystem::path& file, std::string& error) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(file, failure) ||
        std::filesystem::file_size(file, failure) > kMaxFileSize) {
        error = fmt::format("{} is not a readable result file", file.string());
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = fmt::format("{} is not JSON", file.string());
        return std::nullopt;
    }
    std::optional<RunResult> result = FromJson(json, error);
    if (!result) {
        error = fmt::format("{}: {}", file.string(), error);
    }
    return result;
}

bool RunResult::PacingHeld() const {
    return std::all_of(pacing.begin(), pacing.end(), [](const auto& check) { return check.held; });
}

const app::AutoplayRecorder::Milestone* RunResult::Find(const std::string& name) const {
    const auto found =
        std::find_if(milestones.begin(), milestones.end(),
                     [&name](const auto& milestone) { return milestone.name == name; });
    return found == milestones.end() ? nullptr : &*found;
}

}  // namespace tool
