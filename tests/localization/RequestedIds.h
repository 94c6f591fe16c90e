#pragma once
// Finds the string ids that the game's source asks the string tables for, so that a test can
// check each of them has texts. It reads the literals passed straight to getString(...) or to a
// component's text(...) lookup, and the {label, "id"} entries of the label components; ids held
// in variables or built at run time are out of its reach.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace localization {

class RequestedIds {
public:
    // Id -> the files that request it, as paths relative to the scanned folder.
    using Requests = std::map<std::string, std::set<std::string>>;

    // Ids requested by one source text. A label component also requests the literal that ends
    // each of its brace entries {label, "id"}.
    static std::set<std::string> InSource(std::string_view source, bool labelComponent);

    // Every .h/.cpp below sourceDir; empty when the folder does not exist.
    static Requests InTree(const std::filesystem::path& sourceDir);

    // A label component of the game's screens: localization/<Name>String.{h,cpp}.
    static bool IsLabelComponent(const std::filesystem::path& file);

    // The source with its comments blanked out (line breaks kept) and literals untouched, so
    // that a commented-out call requests nothing and "//" inside a literal is not a comment.
    static std::string WithoutComments(std::string_view source);
};

}  // namespace localization
