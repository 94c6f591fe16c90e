/*
 * Carries the outcome of one run from the process that played it to the one that collects it. The
 * run's result is copied into a RunResult, turned into JSON and written to a file, and the reading
 * side parses that file back into the same fields. Faults on either side come back as messages to
 * the caller, and a text with a fault gives no partial result.
 */
#include "tool/RunResult.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/JsonReader.h"

namespace tool {

namespace {

using engine::JsonReader;
using Json = JsonReader::Json;

// A result file holds a few dozen milestones and checks.
constexpr std::size_t kMaxFileSize = 4u * 1024u * 1024u;
// Members a reader does not ask for are left alone.
constexpr auto kIgnore = JsonReader::Unknown::Ignore;

}  // namespace

// Copies field by field, so a new field has to be added here, in ToJson and in FromText, or it is
// lost on the way.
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

// The member names here must match those FromText asks for. The lists are written even when empty.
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

engine::Result<RunResult> RunResult::FromText(std::string_view text) {
    // A result file is ours, but it may be cut short or edited: a fault is a refused file.
    const engine::Result<Json> root =
        JsonReader::Parse(text, {kMaxFileSize, JsonReader::Limits{}.maxDepth, false});
    if (!root) {
        return engine::Result<RunResult>::Refused(root.error);
    }
    RunResult out;
    JsonReader in;
    // The element is appended first and filled in place. A failure leaves it half filled, which
    // does no harm because `out` is then dropped for a refusal.
    const auto milestone = [&](const Json& j, std::size_t) {
        auto& m = out.milestones.emplace_back();
        return in.Text(j, "name", m.name) && in.Number(j, "played", m.played) &&
               in.Number(j, "elapsed", m.elapsed);
    };
    const auto check = [&](const Json& j, std::size_t) {
        auto& c = out.pacing.emplace_back();
        return in.Text(j, "name", c.name) && in.Bool(j, "held", c.held) &&
               in.Text(j, "detail", c.detail);
    };
    const auto violation = [&](const Json& value, std::size_t) {
        return in.AsText(value, out.violations.emplace_back());
    };
    // The chain stops at the first member that fails, so the error speaks of that one and nothing
    // after it is read.
    const auto result = [&](const Json& j) {
        return in.Number(j, "played", out.played) && in.Number(j, "elapsed", out.elapsed) &&
               in.Number(j, "wallSeconds", out.wallSeconds) &&
               in.Int(j, "maxFloor", out.maxFloor) &&
               in.Number(j, "longestUnaffordable", out.longestUnaffordable) &&
               in.Number(j, "longestWithoutPurchase", out.longestWithoutPurchase) &&
               in.Records(j, "milestones", milestone, kIgnore) &&
               in.Records(j, "pacing", check, kIgnore) && in.List(j, "violations", violation);
    };
    if (!in.Record(*root.value, result, kIgnore)) {
        return engine::Result<RunResult>::Refused(in.Error());
    }
    return {std::move(out), {}};
}

bool RunResult::Write(const std::filesystem::path& file, std::string& error) const {
    std::error_code failure;
    // A bare file name has no parent to make. A failure is not looked at here: if the folder is
    // missing, the stream below cannot open and the write is reported.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), failure);
    }
    // The part file sits in the same folder, so the rename stays within one file system, and the
    // process id keeps two processes writing the same result apart: "a.json" is first
    // "a.json.1234.part" for process 1234.
    const std::filesystem::path part = file.string() + fmt::format(".{}.part", ::getpid());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << ToJson().dump(1) << '\n';
        // Closing before the test matters, since buffered bytes may reach the disk only now and a
        // full disk would show up here.
        out.close();
        if (!out) {
            error = fmt::format("cannot write {}", part.string());
            std::filesystem::remove(part, failure);
            return false;
        }
    }
    std::filesystem::rename(part, file, failure);
    if (failure) {
        // The message is built before the removal, which reuses `failure` and would overwrite the
        // reason.
        error = fmt::format("cannot move {} into place: {}", file.string(), failure.message());
        std::filesystem::remove(part, failure);
        return false;
    }
    return true;
}

engine::Result<RunResult> RunResult::Read(const std::filesystem::path& file) {
    const engine::Result<std::string> text = JsonReader::ReadFile(file, kMaxFileSize);
    if (!text) {
        return engine::Result<RunResult>::Refused(text.error);
    }
    engine::Result<RunResult> result = FromText(*text.value);
    // FromText sees only the text, so the path is added here, while an error from ReadFile is
    // passed on as it stands.
    if (!result) {
        result.error = fmt::format("{}: {}", file.string(), result.error);
    }
    return result;
}

// True when there are no checks at all, as all_of is for an empty list.
bool RunResult::PacingHeld() const {
    return std::all_of(pacing.begin(), pacing.end(), [](const auto& check) { return check.held; });
}

// Gives the first milestone of exactly that name, or null. The pointer leads into `milestones`, so
// it lasts only until that list changes or this result goes away.
const app::AutoplayRecorder::Milestone* RunResult::Find(const std::string& name) const {
    const auto found =
        std::find_if(milestones.begin(), milestones.end(),
                     [&name](const auto& milestone) { return milestone.name == name; });
    return found == milestones.end() ? nullptr : &*found;
}

}  // namespace tool
