#pragma once
// Finds font files through fontconfig, so the game never hard-codes a font path: the Latin
// face of every label and the CJK face of labels that hold Chinese text.

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::desktop {

struct FontFace {
    std::filesystem::path file;
    // The face inside a collection (.ttc); 0 for a plain font file.
    int index = 0;
};

class FontLocator {
public:
    // The file fontconfig picks for a pattern such as "DejaVu Sans" or
    // "Noto Sans CJK SC:lang=zh-cn": the closest installed match. Nothing, with a log line,
    // when fontconfig has no font at all.
    static std::optional<FontFace> Find(std::string_view pattern);

    static std::optional<FontFace> Latin() { return Find("DejaVu Sans"); }
    // Asking for the language too makes fontconfig fall back to any font that covers it.
    static std::optional<FontFace> Cjk() { return Find("Noto Sans CJK SC:lang=zh-cn"); }
};

}  // namespace engine::desktop
