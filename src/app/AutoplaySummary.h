#pragma once
// The one-screen summary of an autoplay run: how long it played and how fast, where the game
// stood at the end, the milestones with their times, the pacing checks and, for a soak run,
// the soak checks.

#include <ostream>
#include <string>

#include "app/AutoplayRun.h"

namespace app {

class AutoplaySummary {
public:
    // `title` says what was played ("8 h of play, seed 1, videos on").
    static void Write(std::ostream& out, const std::string& title,
                      const AutoplayRun::Result& result);
    // Game time written for people: "42 s", "12.5 min", "3.2 h".
    static std::string Duration(double seconds);
};

}  // namespace app
