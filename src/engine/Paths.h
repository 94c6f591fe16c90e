#pragma once
// Where the game's files live: the content folder of shipped files (read only) and the
// persistent data folder (preferences, the engine log, downloads), which is made when first
// needed. Every relative name is resolved inside its folder and may not climb out of it.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Paths {
public:
    // Reads one environment variable; nothing when it is unset.
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    // The real environment of the process.
    static std::optional<std::string> ProcessEnvironment(const char* name);

    // The program file that is running; empty when it cannot be told.
    static std::filesystem::path RunningProgram();

    // Content: $KT_CONTENT_DIR, else the installed content beside `program` (an installed
    // game needs no source tree), else the folder the build was made with.
    // Data: $XDG_DATA_HOME/kitchen-tower, else $HOME/.local/share/kitchen-tower; empty (and
    // so unusable) when neither gives an absolute path.
    static Paths FromEnvironment(const Environment& environment = ProcessEnvironment,
                                 const std::filesystem::path& program = RunningProgram());
    // Where an installed program keeps its content, relative to the program's folder.
    static std::filesystem::path InstalledContent(const std::filesystem::path& program);

    Paths(std::filesystem::path contentDir, std::filesystem::path dataDir);

    const std::filesystem::path& ContentDir() const { return contentDir_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }
    void SetContentDir(std::filesystem::path dir) { contentDir_ = std::move(dir); }
    void SetDataDir(std::filesystem::path dir) { dataDir_ = std::move(dir); }

    // Creates the data folder when missing. False, with an error line saying why, when it
    // cannot be made or is not a folder.
    bool EnsureDataDir() const;

    // A shipped file; nothing for a name that would leave the content folder.
    std::optional<std::filesystem::path> ContentFile(std::string_view relative) const;
    // A file in the data folder; the folder exists once this returns a path. Nothing (with
    // an error line) for a name that would leave it or when the folder cannot be made.
    std::optional<std::filesystem::path> DataFile(std::string_view relative) const;

    // `relative` inside `folder`: refused when empty, absolute, or with a ".." part.
    static std::optional<std::filesystem::path> Inside(const std::filesystem::path& folder,
                                                       std::string_view relative);

private:
    std::filesystem::path contentDir_;
    std::filesystem::path dataDir_;
};

}  // namespace engine
