#pragma once
// Giving the processor away while the terminal waits for the controller.

namespace vosta {

class Pause {
public:
    virtual ~Pause() = default;
    // Sleeps for about this many milliseconds.
    virtual void Sleep(int milliseconds) = 0;
    // Lets other threads and processes run once (a sleep of zero).
    virtual void Yield() = 0;
};

}  // namespace vosta
