/*
 * Turns a fontconfig pattern into the path and face index of an installed font. Both public
 * lookups load a configuration, run FindWith on it and destroy it afterwards. The faces they
 * return hold their own copy of the path, so they outlive the configuration.
 */
#include "engine/desktop/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <string>

#include "engine/Log.h"

namespace engine::desktop {

std::optional<FontFace> FontLocator::Find(std::string_view pattern) {
    // A configuration of our own, released after the lookup: fontconfig's shared default
    // one is never freed, which the leak checker of the tests would report.
    FcConfig* config = FcInitLoadConfigAndFonts();
    std::optional<FontFace> face = FindWith(config, pattern);
    if (config != nullptr) {
        FcConfigDestroy(config);
    }
    return face;
}

FontLocator::Faces FontLocator::GameFaces() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    Faces faces{FindWith(config, kLatin), FindWith(config, kCjk)};
    if (config != nullptr) {
        FcConfigDestroy(config);
    }
    return faces;
}

// With a null configuration no match is attempted, and the result is the same logged failure as
// when no font is found.
std::optional<FontFace> FontLocator::FindWith(FcConfig* config, std::string_view pattern) {
    const std::string name(pattern);
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (query == nullptr) {
        Log::Current().Error("FontLocator: cannot read the font pattern '" + name + "'");
        return std::nullopt;
    }
    // The substitutions fill in the query from the configuration's rules and the defaults, which
    // FcFontMatch expects to have been done before it is called.
    FcConfigSubstitute(config, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = config != nullptr ? FcFontMatch(config, query, &result) : nullptr;
    FcPatternDestroy(query);

    std::optional<FontFace> face;
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // `file` points into `match`, so the path is copied here, before the pattern is destroyed.
        // The index stays 0 if the match has none.
        face = FontFace{reinterpret_cast<const char*>(file), index};
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    if (!face) {
        Log::Current().Error("FontLocator: no installed font for '" + name + "'");
    }
    return face;
}

}  // namespace engine::desktop
