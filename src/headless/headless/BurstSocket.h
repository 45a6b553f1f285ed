#pragma once
// A connection with no network behind it, for tools and tests: the
// controller's bytes are queued by the caller and handed out as they would
// arrive, at most one read's worth at a time; everything the terminal sends
// is kept.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "os/StreamSocket.h"

namespace vosta {

// What one in-memory connection holds; shared by the socket and whoever feeds it.
struct BurstLine {
    std::string pending;  // the controller's bytes not yet read
    std::string sent;     // what the terminal has sent
    int sendLimit = -1;   // when >= 0, a send passes at most this many bytes
};

class BurstSocket : public StreamSocket {
public:
    explicit BurstSocket(BurstLine& line) : line_(line) {}

    void SetWaitHook(std::function<void()>) override {}
    bool Create() override { return true; }
    void SetKeepAlive(const DeadLinkLimits&) override {}
    void SetSendStallLimit(MillisecondClock&, int) override {}  // a send here never waits
    bool Connect(const char*, int) override {
        open_ = true;
        return true;
    }
    int Send(const uint8_t* data, int count) override {
        if (!open_ || count < 0) return -1;
        const int n = line_.sendLimit >= 0 ? std::min(count, line_.sendLimit) : count;
        line_.sent.append(reinterpret_cast<const char*>(data), static_cast<size_t>(n));
        return n;
    }
    int Receive(uint8_t* buffer, int count) override {
        const int n = open_ ? std::min<int>(count, static_cast<int>(line_.pending.size())) : 0;
        if (n <= 0) return -1;  // nothing waiting
        std::memcpy(buffer, line_.pending.data(), static_cast<size_t>(n));
        line_.pending.erase(0, static_cast<size_t>(n));
        return n;
    }
    Readable Peek() const override { return line_.pending.empty() ? Readable::Nothing : Readable::Data; }
    void ShutdownSend() override {}
    void Close() override { open_ = false; }
    int Fd() const override { return -1; }  // nothing for a notifier to watch

private:
    BurstLine& line_;
    bool open_ = false;
};

// Every socket it makes is a connection on the same line.
class BurstSocketFactory : public SocketFactory {
public:
    explicit BurstSocketFactory(BurstLine& line) : line_(line) {}
    std::unique_ptr<StreamSocket> NewSocket() override { return std::make_unique<BurstSocket>(line_); }

private:
    BurstLine& line_;
};

}  // namespace vosta
