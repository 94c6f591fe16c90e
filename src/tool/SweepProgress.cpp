/*
 * Counts finished runs and shows the count as a redrawn bar or as occasional lines. The owner
 * calls Finished once a run and Done at the end, which moves a terminal past the bar. The counters
 * have no lock, so calls must not overlap.
 */
#include "tool/SweepProgress.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "app/AutoplaySummary.h"

namespace tool {

SweepProgress::SweepProgress(std::ostream& out, bool terminal, std::size_t total)
    : out_(out), terminal_(terminal), total_(total), start_(std::chrono::steady_clock::now()) {
    if (terminal_) {
        Draw(true);
    }
}

void SweepProgress::Finished(bool failed) {
    ++done_;
    failed_ += failed ? 1 : 0;
    // The last run forces a draw, otherwise the 200 ms limit could leave the bar short of full.
    Draw(done_ == total_);
}

void SweepProgress::Done() {
    if (terminal_ && total_ > 0) {
        out_ << "\n" << std::flush;
    }
}

void SweepProgress::Draw(bool force) {
    const auto now = std::chrono::steady_clock::now();
    const double share =
        total_ > 0 ? static_cast<double>(done_) / static_cast<double>(total_) : 1.0;
    const double spent = std::chrono::duration<double>(now - start_).count();
    // The mean time a finished run took, times the runs left: 10 of 40 done in 60 s gives 180 s.
    // Before the first finish there is no pace to divide by.
    const std::string left =
        done_ > 0 ? app::AutoplaySummary::Duration(spent / static_cast<double>(done_) *
                                                   static_cast<double>(total_ - done_))
                  : std::string("?");
    const std::string counts =
        fmt::format("{} of {} runs, {} failed, {} left", done_, total_, failed_, left);
    if (!terminal_) {
        // A share of 0.37 is tenth 3. A jump over several tenths prints one line, and nothing
        // prints below the first tenth.
        const int tenth = static_cast<int>(share * 10.0);
        if (tenth > lastTenth_) {
            lastTenth_ = tenth;
            out_ << "sweep: " << counts << "\n" << std::flush;
        }
        return;
    }
    if (!force && now - lastDrawn_ < std::chrono::milliseconds(200)) {
        return;
    }
    lastDrawn_ = now;
    constexpr int kWidth = 30;
    const int filled = std::clamp(static_cast<int>(share * kWidth), 0, kWidth);
    // The carriage return overwrites the old bar, and the trailing spaces cover what a slightly
    // longer text left behind.
    out_ << fmt::format("\r[{}{}] {}   ", std::string(filled, '#'),
                        std::string(kWidth - filled, '-'), counts)
         << std::flush;
}

}  // namespace tool
