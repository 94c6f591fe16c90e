// The whole game started headless on a stored save text, as a player's data folder may hold
// it: whatever the text, the game starts, plays a second, quits with a save that reads back,
// and no label on any screen ever shows an infinity or a NaN.
//
// One data folder serves every run; it is emptied first, so each run starts from nothing but
// the text.

#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "FuzzCheck.h"
#include "app/GameScene.h"
#include "economy/Configuration.h"
#include "economy/ConfigurationLoader.h"
#include "engine/FakeClock.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/PreferenceStore.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/TimeText.h"
#include "state/Database.h"
#include "state/DatabaseJson.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
constexpr uint64_t kFrames = 61;  // every one-second timer ticks once

struct Setting {
    fs::path folder;
    std::string saveKey;
    state::Database defaults;
};

// Removed when the fuzzer exits normally; a crash leaves it for a look.
struct Folder {
    fs::path path;
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const Setting& TheSetting() {
    static Folder folder{fs::temp_directory_path() /
                         ("kt-scene-fuzz-" + std::to_string(::getpid()))};
    static const Setting setting = [] {
        auto loaded = economy::ConfigurationLoader::LoadFile(fs::path(KT_DEFAULT_CONTENT_DIR) /
                                                             "balance.json");
        KT_FUZZ_CHECK(loaded.value.has_value(), "the shipped balancing file loads");
        const auto now = engine::TimeText::Parse("2026-03-02 12:00:00");
        KT_FUZZ_CHECK(now.has_value(), "the start time reads");
        return Setting{folder.path, loaded.value->general.dataName,
                       state::NewDatabase(*loaded.value, *now)};
    }();
    return setting;
}

// Two hours after the seeds' time stamps, so their offline earnings are paid.
engine::WallTime StartTime() {
    return engine::TimeText::Parse("2026-03-02 12:00:00").value_or(engine::WallTime{});
}

void StoreSave(const Setting& setting, std::string_view text) {
    std::error_code ignored;
    fs::remove_all(setting.folder, ignored);
    fs::create_directories(setting.folder);
    auto store = engine::PreferenceStore::Open(setting.folder / "preferences.db");
    KT_FUZZ_CHECK(store != nullptr, "the preference store opens");
    KT_FUZZ_CHECK(store->SetText(setting.saveKey, text), "the save text is stored");
}

// A number text that did not fit: "inf", "-nan", "Infinity", "NaN" as a word of its own.
bool ShowsNonFinite(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && !std::isalpha(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
        std::string word;
        while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
            ++at;
        }
        if (word == "inf" || word == "infinity" || word == "nan") {
            return true;
        }
    }
    return false;
}

void CheckLabels(app::GameScene& game) {
    for (const engine::Label* label :
         game.Scene().Root().GetComponentsInChildren<engine::Label>()) {
        if (ShowsNonFinite(label->Text())) {
            std::fprintf(stderr, "%s shows \"%s\"\n", label->GetNode().Path().c_str(),
                         label->Text().c_str());
        }
        KT_FUZZ_CHECK(!ShowsNonFinite(label->Text()), "no label shows an infinity or a NaN");
    }
}

void CheckQuitSave(const Setting& setting) {
    auto store = engine::PreferenceStore::Open(setting.folder / "preferences.db");
    KT_FUZZ_CHECK(store != nullptr, "the preference store opens after the quit");
    const std::optional<std::string> text = store->GetText(setting.saveKey);
    KT_FUZZ_CHECK(text.has_value(), "the quit wrote a save");
    const state::DatabaseJson::ReadResult read =
        state::DatabaseJson::FromText(*text, setting.defaults);
    if (!read.value) {
        std::fprintf(stderr, "quit save refused: %s\n", read.error.c_str());
    }
    KT_FUZZ_CHECK(read.value.has_value(), "the quit save reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static engine::Log quiet{engine::Log::Echo::Quiet, 1};
    static engine::RunContext run{quiet};
    const Setting& setting = TheSetting();

    StoreSave(setting, std::string_view(reinterpret_cast<const char*>(data), size));
    engine::FakeClock clock{StartTime()};
    engine::RecordingAudio audio;
    {
        app::GameOptions options{engine::Paths(KT_DEFAULT_CONTENT_DIR, setting.folder), "en"};
        options.headlessAds = true;
        options.adSeed = 7;
        options.randomSeed = 20240;
        options.loadingSeconds = 0.0f;
        auto game = std::make_unique<app::GameScene>(options, clock, audio);
        KT_FUZZ_CHECK(game->Start(), "any save text lets the game start");
        game->Loop().Time().SetFixedStep(kFrame);
        CheckLabels(*game);
        game->Loop().RunFixedFrames(kFrames, kFrame);
        CheckLabels(*game);
        game->Quit();
    }
    CheckQuitSave(setting);
    return 0;
}
