#pragma once
// Finds font files through fontconfig, so the game never hard-codes a font path: the Latin
// face of every label and the CJK face of labels that hold Chinese text.

#include <filesystem>
#include <optional>
#include <string_view>

struct _FcConfig;
typedef struct _FcConfig FcConfig;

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

    static std::optional<FontFace> Latin() { return Find(kLatin); }
    static std::optional<FontFace> Cjk() { return Find(kCjk); }

    // Both faces of the game from one reading of fontconfig's configuration (reading it is
    // most of the cost). Safe to call on a thread of its own.
    struct Faces {
        std::optional<FontFace> latin;
        std::optional<FontFace> cjk;
    };
    static Faces GameFaces();

private:
    static constexpr std::string_view kLatin = "DejaVu Sans";
    // Asking for the language too makes fontconfig fall back to any font that covers it.
    static constexpr std::string_view kCjk = "Noto Sans CJK SC:lang=zh-cn";

    static std::optional<FontFace> FindWith(FcConfig* config, std::string_view pattern);
};

}  // namespace engine::desktop
