#pragma once
// The end of one controller's exchange: its time, or a stop of the whole run.

#include <atomic>
#include <chrono>

#include "TerminalExchange.h"

namespace vosta::backup {

class Deadline {
public:
    Deadline(Clock::time_point end, const std::atomic<bool>* stop) : end_(end), stop_(stop) {}
    bool Interrupted() const { return stop_ != nullptr && stop_->load(); }
    bool Passed() const { return Interrupted() || Clock::now() >= end_; }
    int MillisecondsLeft() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    }

private:
    Clock::time_point end_;
    const std::atomic<bool>* stop_;
};

}  // namespace vosta::backup
