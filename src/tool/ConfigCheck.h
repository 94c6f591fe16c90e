#pragma once
// The check a studio runs on a framework and an ad configuration before it puts them on the
// configuration server: read with the game's own readers, plus what those let through but
// would still leave every player without ads. It names the first fault it finds.

#include <string>
#include <string_view>

namespace tool {

class ConfigCheck {
public:
    // What is wrong first with the pair, naming the file; empty when both are fit to serve.
    static std::string FirstFault(std::string_view gbcfgText, std::string_view adcfgText);

private:
    static std::string GbConfigFault(std::string_view text);
    static std::string AdConfigFault(std::string_view text);
};

}  // namespace tool
