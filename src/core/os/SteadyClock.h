#pragma once
// Milliseconds that only move forward, for what the core times itself: the
// pauses between reconnection attempts and a transfer's rate. A change of
// the time of day does not move it.

namespace vosta {

class SteadyClock {
public:
    virtual ~SteadyClock() = default;
    virtual long long NowMilliseconds() = 0;
};

}  // namespace vosta
