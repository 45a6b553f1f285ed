#pragma once
// A small poll(2) event loop for tests and tools: the read and close
// notifications of watched sockets, dispatched on the calling thread. The Qt
// front end drives the same handlers through QSocketNotifier instead.

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "os/SocketNotifier.h"

namespace vosta {

class PollLoop : public SocketNotifier {
public:
    void Watch(int fd, ReadableHandler& handler) override;
    void SetEnabled(int fd, bool enabled) override;
    void Unwatch(int fd) override;

    // One round: waits up to timeoutMs (0: not at all) for a watched, enabled
    // descriptor to poll readable and calls the handlers of those that do.
    // Returns the number of handlers called.
    int RunOnce(int timeoutMs);

    // Rounds until done() holds or timeoutMs has passed; whether done() held.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs);

    // Rounds for the whole of timeoutMs (for "nothing more happens" checks).
    void RunFor(int timeoutMs);

    int WatchCount() const { return static_cast<int>(watches_.size()); }
    bool IsWatched(int fd) const;

private:
    struct Watched {
        int fd;
        ReadableHandler* handler;
        bool enabled;
        uint64_t serial;  // tells a fd watched anew from the one polled
    };
    Watched* Find(int fd);

    std::vector<Watched> watches_;
    uint64_t nextSerial_ = 1;
};

}  // namespace vosta
