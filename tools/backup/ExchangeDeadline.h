#pragma once
// The end of one controller's exchange: its idle time without progress, its
// total time, or a stop of the whole run.

#include <algorithm>
#include <atomic>
#include <chrono>

#include "TerminalExchange.h"

namespace vosta::backup {

class Deadline {
public:
    Deadline(Clock::time_point end, Clock::duration idle, const std::atomic<bool>* stop)
        : end_(end), idle_(idle), lastProgress_(Clock::now()), stop_(stop) {}
    bool Interrupted() const { return stop_ != nullptr && stop_->load(); }
    // Bytes came from the controller: the idle time starts again.
    void Progress() { lastProgress_ = Clock::now(); }
    bool TotalPassed() const { return Clock::now() >= end_; }
    bool Passed() const { return Interrupted() || Clock::now() >= End(); }
    int MillisecondsLeft() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(End() - Clock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    }

private:
    Clock::time_point End() const { return std::min(end_, lastProgress_ + idle_); }

    Clock::time_point end_;
    Clock::duration idle_;
    Clock::time_point lastProgress_;
    const std::atomic<bool>* stop_;
};

}  // namespace vosta::backup
