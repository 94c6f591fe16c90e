#pragma once
// The string table every user-visible text is looked up in: the framework's and the game's
// shipped tables, read on the first lookup, one text per language for each id. A gap falls
// back to the English text and finally to the id itself, so a label is never left blank.
//
// The statics work on the run context's table (the framework context's own, as a rule), so
// every test reads its own tables afresh.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Paths.h"

namespace engine {
class Label;
}  // namespace engine

namespace Nolt {

class NOLTLocalization {
public:
    static constexpr int STRING_ENGLISH = 1;
    static constexpr int STRING_CHINESE = 2;
    static constexpr int STRING_DEFAULT = 1;
    static constexpr std::string_view TAG = "NOLTLocalization adver";
    // Read in this order, so the game's texts override the framework's.
    static constexpr std::string_view FRAMEWORK_STRINGS = "localizations/noltstring";
    static constexpr std::string_view GAME_STRINGS = "localizations/string";

    // Labels and the string ids to fill them with, in filling order.
    using LabelIds = std::vector<std::pair<engine::Label*, std::string_view>>;

    // The text for `id` in the current language, else the English text, else the id.
    static std::string getString(std::string_view id);
    // getString with its places filled: "{0}" takes values[0], "{1}" values[1], and so on.
    // The table trims every text, so a value goes into its sentence this way rather than
    // by joining pieces, which would lose the spaces around it.
    static std::string getFormatted(std::string_view id, const std::vector<std::string>& values);
    // `text` with its "{n}" places filled; a place without a value is left as it stands.
    static std::string fill(std::string_view text, const std::vector<std::string>& values);
    // A duration in the current language's units ("unitday", "unithour", "unitminute",
    // "unitsecond"): 1h30m in English, 1小时30分钟 in Chinese.
    static std::string getDuration(int32_t seconds);
    // "en" or "zh" in place of the system language. The language is chosen when the table is
    // read, so this only works before the first getString; false (with a log line) otherwise
    // or for any other code.
    static bool setLanguage(std::string_view code);
    // The player's choice in the settings, "en" or "zh": lookups answer in it from now on,
    // also once the table is read. False (with a log line) for any other code.
    static bool switchLanguage(std::string_view code);
    // "en" or "zh": the language lookups answer in (reads the table when not read yet).
    static std::string_view languageCode();
    // Sets each label's text to its localized string, in list order. Null labels are skipped;
    // a label listed again keeps its first id.
    static void setString(const LabelIds& labels);

    // The table reads its files from the content folder of `paths` and the system language
    // from `environment`, both when it is first asked; both must outlive it.
    NOLTLocalization(const engine::Paths& paths, const engine::Paths::Environment& environment);
    NOLTLocalization(const NOLTLocalization&) = delete;
    NOLTLocalization& operator=(const NOLTLocalization&) = delete;

    // The run context's table, the one the statics work on.
    static NOLTLocalization& Current();

    // The instance side of getString.
    std::string lookup(std::string_view id);
    bool chooseLanguage(int languageIndex);
    bool isReady() const { return m_stringData.has_value(); }
    int languageIndex() const { return m_currentLanguageIndex; }

private:
    // Why a language has no text of its own; each lookup of such a record logs it.
    enum class Gap : std::uint8_t { None, NoCell, EmptyCell };

    // What a lookup returns for one language, worked out while reading so a lookup only
    // finds and copies.
    struct Answer {
        std::string text;
        Gap gap = Gap::None;
    };

    struct Record {
        std::array<Answer, 2> byLanguage;  // English, Chinese
    };

    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const {
            return std::hash<std::string_view>{}(id);
        }
    };

    using Table = std::unordered_map<std::string, Record, IdHash, std::equal_to<>>;
    using Cells = std::vector<std::string_view>;

    bool init();
    std::optional<std::string> readTable(std::string_view name) const;
    void parseStringData(const std::optional<std::string>& text);
    void addLine(std::string_view line);
    static Answer answerFor(std::string_view id, const Cells& cells, int languageIndex);
    static std::string getDefault(std::string_view id, const Cells& cells);

    const engine::Paths* m_paths;
    const engine::Paths::Environment* m_environment;
    std::optional<Table> m_stringData;
    int m_currentLanguageIndex = STRING_ENGLISH;
    std::optional<int> m_chosenLanguage;
};

}  // namespace Nolt
