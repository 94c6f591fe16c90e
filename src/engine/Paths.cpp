/*
 * Picks the content and data folders and turns relative names into paths inside them.
 * FromEnvironment settles both folders without creating anything; the data folder is made only
 * when EnsureDataDir runs, directly or through DataFile. ContentFile and DataFile share the name
 * check in Inside, but only DataFile logs a refusal. Lookups that fail give an empty path or
 * nullopt, which callers must test.
 */
#include "engine/Paths.h"

#include <cstdlib>
#include <system_error>

#include "engine/Log.h"

// The installed layout: the program in bin/, its content in share/kitchen-tower/.
#ifndef KT_INSTALLED_CONTENT_DIR
#define KT_INSTALLED_CONTENT_DIR "../share/kitchen-tower"
#endif

namespace engine {

namespace {

constexpr const char* kFolderName = "kitchen-tower";

// Relative XDG paths are invalid by the XDG rules and are ignored like unset ones.
std::optional<std::filesystem::path> AbsoluteFrom(const Paths::Environment& environment,
                                                  const char* name) {
    std::optional<std::string> value = environment(name);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    std::filesystem::path path(*value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

// An empty result is not an error yet: EnsureDataDir reports it when the folder is first needed.
std::filesystem::path DefaultDataDir(const Paths::Environment& environment) {
    if (auto xdg = AbsoluteFrom(environment, "XDG_DATA_HOME")) {
        return *xdg / kFolderName;
    }
    if (auto home = AbsoluteFrom(environment, "HOME")) {
        return *home / ".local" / "share" / kFolderName;
    }
    return {};
}

std::filesystem::path DefaultContentDir(const Paths::Environment& environment,
                                        const std::filesystem::path& program) {
    // A value set here wins as it stands: it may be relative, and whether the folder exists is not
    // checked.
    std::optional<std::string> dir = environment("KT_CONTENT_DIR");
    if (dir && !dir->empty()) {
        return *dir;
    }
    if (!program.empty()) {
        std::error_code error;
        const std::filesystem::path installed = Paths::InstalledContent(program);
        // The error_code form gives false instead of throwing when the folder cannot be examined,
        // so the build's folder is used.
        if (std::filesystem::is_directory(installed, error)) {
            return installed;
        }
    }
    return KT_DEFAULT_CONTENT_DIR;
}

// Compares whole parts: "a..b" passes, while "a/../b" is refused although it would end up inside.
bool ClimbsOut(const std::filesystem::path& relative) {
    for (const auto& part : relative) {
        if (part == "..") {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> Paths::ProcessEnvironment(const char* name) {
    if (const char* value = std::getenv(name)) {
        return std::string(value);
    }
    return std::nullopt;
}

std::filesystem::path Paths::RunningProgram() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

std::filesystem::path Paths::InstalledContent(const std::filesystem::path& program) {
    // Works on the text alone, without touching the disk: /opt/bin/game with the default setting
    // gives /opt/share/kitchen-tower.
    return (program.parent_path() / KT_INSTALLED_CONTENT_DIR).lexically_normal();
}

Paths Paths::FromEnvironment(const Environment& environment, const std::filesystem::path& program) {
    return Paths(DefaultContentDir(environment, program), DefaultDataDir(environment));
}

Paths::Paths(std::filesystem::path contentDir, std::filesystem::path dataDir)
    : contentDir_(std::move(contentDir)), dataDir_(std::move(dataDir)) {}

bool Paths::EnsureDataDir() const {
    if (dataDir_.empty()) {
        Log::Current().Error(
            "Paths: no data folder: set XDG_DATA_HOME or HOME, or pass a data folder");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(dataDir_, error);
    // create_directories also returns false when the folder already exists, so its result is
    // ignored and success is judged by the error code and a second look at the path.
    if (!error && std::filesystem::is_directory(dataDir_, error)) {
        return true;
    }
    std::string reason = error ? error.message() : "it exists and is not a folder";
    Log::Current().Error("Paths: cannot create the data folder " + dataDir_.string() + ": " +
                         reason);
    return false;
}

std::optional<std::filesystem::path> Paths::ContentFile(std::string_view relative) const {
    return Inside(contentDir_, relative);
}

std::optional<std::filesystem::path> Paths::DataFile(std::string_view relative) const {
    // The name is checked before the folder is made, so a refused name leaves nothing on disk.
    std::optional<std::filesystem::path> file = Inside(dataDir_, relative);
    if (!file) {
        Log::Current().Error("Paths: refused data file name '" + std::string(relative) +
                             "': it must stay inside the data folder");
        return std::nullopt;
    }
    if (!EnsureDataDir()) {
        return std::nullopt;
    }
    return file;
}

std::optional<std::filesystem::path> Paths::Inside(const std::filesystem::path& folder,
                                                   std::string_view relative) {
    // System calls end a name at the first NUL, so a name holding one would open a different file
    // from the one checked.
    if (relative.empty() || relative.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::filesystem::path path(relative);
    // Joining a folder with an absolute path drops the folder: "/data" / "/tmp/x" is "/tmp/x". So
    // a rooted name must be refused before the join below.
    if (path.has_root_path() || ClimbsOut(path)) {
        return std::nullopt;
    }
    return folder / path;
}

}  // namespace engine
