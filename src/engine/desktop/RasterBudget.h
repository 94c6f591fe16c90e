#pragma once
// What one frame may spend making rasters (art, text, turned copies of art) before the caches
// that make them draw a raster of another size instead, stretched. The caches share one, so
// the frame's limit holds for all of that work together, not for each kind apart.

#include <chrono>

namespace engine::desktop {

class RasterBudget {
public:
    // From now on `milliseconds` may be spent; below zero there is no limit.
    void Begin(double milliseconds) {
        limitMs_ = milliseconds;
        spentMs_ = 0.0;
    }
    void Spend(double milliseconds) { spentMs_ += milliseconds; }
    bool Over() const { return limitMs_ >= 0.0 && spentMs_ >= limitMs_; }

    // Spends the time from its making to its end.
    class Spending {
    public:
        explicit Spending(RasterBudget& budget)
            : budget_(budget), started_(std::chrono::steady_clock::now()) {}
        ~Spending() {
            budget_.Spend(std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - started_)
                              .count());
        }
        Spending(const Spending&) = delete;
        Spending& operator=(const Spending&) = delete;

    private:
        RasterBudget& budget_;
        std::chrono::steady_clock::time_point started_;
    };

private:
    double limitMs_ = -1.0;
    double spentMs_ = 0.0;
};

}  // namespace engine::desktop
