#pragma once
// A framework context of its own for one test: a temporary folder with content/ and data/,
// a quiet engine log, a preference store, a fixed machine id and an environment the test
// writes, held in a run context of its own while the object lives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PreferenceStore.h"
#include "engine/RunContext.h"
#include "services/NOLTContext.h"

namespace engine {

// Readable log lines in failure messages.
inline void PrintTo(const Log::Line& line, std::ostream* out) {
    const char* level = line.level == Log::Level::Error     ? "error"
                        : line.level == Log::Level::Warning ? "warning"
                                                            : "info";
    *out << level << " \"" << line.text << "\"";
}

}  // namespace engine

namespace nolt_test {

class NOLTTestContext {
    struct TempFolder {
        TempFolder() {
            std::string pattern =
                (std::filesystem::path(testing::TempDir()) / "kt-nolt-XXXXXX").string();
            path = mkdtemp(pattern.data());
            std::filesystem::create_directories(path / "content");
            std::filesystem::create_directories(path / "data");
        }
        ~TempFolder() { std::filesystem::remove_all(path); }
        std::filesystem::path path;
    };

    // Declared first so it is removed last, after the store has closed its files.
    TempFolder folder_;

public:
    static constexpr std::string_view kMachineId = "0123456789abcdef0123456789abcdef";

    NOLTTestContext()
        : store(engine::PreferenceStore::Open(folder_.path / "data" / "prefs.sqlite")),
          context(engine::Paths(folder_.path / "content", folder_.path / "data"), store.get()) {
        WriteFile(MachineIdFile(), std::string(kMachineId) + "\n");
        context.machineIdFiles = {MachineIdFile()};
        context.environment = [this](const char* name) -> std::optional<std::string> {
            auto found = environment.find(name);
            return found == environment.end() ? std::nullopt : std::optional(found->second);
        };
    }

    std::filesystem::path Folder() const { return folder_.path; }
    std::filesystem::path MachineIdFile() const { return folder_.path / "machine-id"; }

    // A shipped file, e.g. Content("localizations/string.txt", "...").
    void Content(const std::string& relative, std::string_view text) const {
        WriteFile(folder_.path / "content" / relative, text);
    }

    static void WriteFile(const std::filesystem::path& file, std::string_view text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    std::vector<engine::Log::Line> Lines() const { return log.Recent(); }

    // The process environment as the framework sees it; empty means no language set.
    std::map<std::string, std::string> environment;

    engine::Log log{engine::Log::Echo::Quiet};
    std::unique_ptr<engine::PreferenceStore> store;
    Nolt::NOLTContext context;
    engine::RunContext run{log, context, context.localization};
};

}  // namespace nolt_test
