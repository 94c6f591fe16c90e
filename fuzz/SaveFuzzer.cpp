// The stored save record as the preference store may hand it back: whatever the text, reading
// it never crashes, a refusal says why, and a record that reads writes a text that reads
// again to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "economy/Configuration.h"
#include "economy/ConfigurationLoader.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/TimeText.h"
#include "state/Database.h"
#include "state/DatabaseJson.h"

namespace {

using state::DatabaseJson;

// What a missing field reads as: a new save of the shipped balancing file.
const state::Database& Defaults() {
    static const state::Database defaults = [] {
        auto loaded = economy::ConfigurationLoader::LoadFile(
            std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
        KT_FUZZ_CHECK(loaded.value.has_value(), "the shipped balancing file loads");
        const auto now = engine::TimeText::Parse("2026-03-02 12:00:00");
        KT_FUZZ_CHECK(now.has_value(), "the start time reads");
        return state::NewDatabase(*loaded.value, *now);
    }();
    return defaults;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static engine::Log quiet{engine::Log::Echo::Quiet, 1};
    static engine::RunContext run{quiet};

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DatabaseJson::ReadResult read = DatabaseJson::FromText(text, Defaults());
    KT_FUZZ_CHECK(read.value.has_value() == read.error.empty(),
                  "a refusal says why, only a refusal");
    if (!read.value) {
        return 0;
    }
    const std::string written = DatabaseJson::ToText(*read.value);
    const DatabaseJson::ReadResult again = DatabaseJson::FromText(written, Defaults());
    if (!again.value) {
        std::fprintf(stderr, "written text refused: %s\n", again.error.c_str());
    }
    KT_FUZZ_CHECK(again.value.has_value(), "a record read writes a text that reads again");
    KT_FUZZ_CHECK(DatabaseJson::ToText(*again.value) == written, "and writes the same text again");
    return 0;
}
