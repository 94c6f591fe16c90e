// Speed of a string table lookup, which every label, toast and popup text goes through.
// Target: at most 200 ns for an id that is in the table.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/RunContext.h"
#include "localization/NOLTLocalization.h"
#include "services/NOLTContext.h"

namespace {

namespace fs = std::filesystem;

// A table about the size of the game's: a few hundred ids, short captions and long texts.
class LocalizationTables {
public:
    LocalizationTables() {
        std::string pattern = (fs::temp_directory_path() / "kt-bench-nolt-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        fs::create_directories(folder_ / "content" / "localizations");
        std::ofstream game(folder_ / "content" / "localizations" / "string.txt");
        game << "# captions\n";
        for (int i = 0; i < 400; ++i) {
            game << "caption" << i << "|Caption " << i << "|标题" << i << "\n";
        }
        game << "cash|Cash|现金\n";
        game << "tutorial|Tap the kitchen floor to start cooking.\\nCooks carry the food to "
                "the elevator.|点击厨房楼层开始烹饪。\\n厨师会把食物送到电梯。\n";
        std::ofstream framework(folder_ / "content" / "localizations" / "noltstring.txt");
        framework << "about|About us|关于我们\n";
    }
    ~LocalizationTables() { fs::remove_all(folder_); }

    engine::Paths Paths() const { return engine::Paths(folder_ / "content", folder_ / "data"); }

private:
    fs::path folder_;
};

void LookUp(benchmark::State& state, const char* language, const char* id) {
    LocalizationTables tables;
    engine::Log log(engine::Log::Echo::Quiet);
    Nolt::NOLTContext context(tables.Paths(), nullptr);
    engine::RunContext run{log, context, context.localization};
    Nolt::NOLTLocalization::setLanguage(language);
    const std::string warmed = Nolt::NOLTLocalization::getString(id);
    if (!log.Recent().empty()) {
        state.SkipWithError("the lookup logged: the id is not a plain hit");
    }
    for (auto _ : state) {
        std::string text = Nolt::NOLTLocalization::getString(id);
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(std::to_string(warmed.size()) + " bytes");
}

void BM_GetStringShortHit(benchmark::State& state) {
    LookUp(state, "en", "cash");
}
BENCHMARK(BM_GetStringShortHit);

void BM_GetStringChineseHit(benchmark::State& state) {
    LookUp(state, "zh", "caption123");
}
BENCHMARK(BM_GetStringChineseHit);

// Long enough that the returned string needs its one heap block.
void BM_GetStringLongHit(benchmark::State& state) {
    LookUp(state, "en", "tutorial");
}
BENCHMARK(BM_GetStringLongHit);

}  // namespace
