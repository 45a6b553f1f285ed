#pragma once
// A steady clock in milliseconds behind an interface. The give-up of a send
// that hands nothing on measures with it: a change of the wall clock neither
// shortens nor stretches that wait, and tests drive it.

#include <chrono>

namespace vosta {

class MillisecondClock {
public:
    virtual ~MillisecondClock() = default;
    // Milliseconds from an arbitrary start; never goes back.
    virtual long long Now() = 0;
};

class SteadyMillisecondClock : public MillisecondClock {
public:
    long long Now() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace vosta
