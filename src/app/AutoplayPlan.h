#pragma once
// How long the autoplay bot plays and when it is away: a list of stretches of play and of
// absence, read from "10m on, 2h off, 30m on" or made from a number of hours of continuous
// play. Absences move the wall clock with the game in the background, as a phone in a pocket.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class AutoplayPlan {
public:
    struct Stretch {
        bool playing = true;
        double seconds = 0.0;
        bool operator==(const Stretch&) const = default;
    };

    // Comma-separated stretches, each a duration and "on" or "off": "90s on", "1.5h off",
    // "2d on". Units s, m, h and d. "N x (...)" repeats the stretches inside N times, so days
    // of a habit read "12 x (30m on, 3.5h off, 30m on, 20h off)". At least one stretch of play,
    // every duration above zero. Null with `error` saying which part is wrong and why.
    static std::optional<AutoplayPlan> Parse(std::string_view text, std::string& error);
    // One stretch of play; null for hours that are not above zero.
    static std::optional<AutoplayPlan> Continuous(double hours);

    // Bounds on a repeat's count and on a whole plan, past which it is a typo, not a habit.
    static constexpr int kMaxRepeat = 10000;
    static constexpr std::size_t kMaxStretches = 100000;

    const std::vector<Stretch>& Stretches() const { return stretches_; }
    // Game time played, and wall time in all, in seconds.
    double PlaySeconds() const;
    double TotalSeconds() const;

private:
    std::vector<Stretch> stretches_;
};

}  // namespace app
