#pragma once
// The bar a sweep draws on stderr while it runs: runs done of all, how many failed and the
// time left at the pace so far. On a terminal it redraws one line a few times a second;
// otherwise it writes a line at every tenth of the way.

#include <chrono>
#include <cstddef>
#include <ostream>

namespace tool {

class SweepProgress {
public:
    SweepProgress(std::ostream& out, bool terminal, std::size_t total);

    void Finished(bool failed);
    void Done();

private:
    void Draw(bool force);

    std::ostream& out_;
    bool terminal_;
    std::size_t total_;
    std::size_t done_ = 0;
    std::size_t failed_ = 0;
    int lastTenth_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDrawn_{};
};

}  // namespace tool
