#pragma once
// A real TCP connection on 127.0.0.1 for the exit probe: the terminal's end
// behind ControllerIo, and the controller's end that the test scripts.

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "connection/ControllerIo.h"

namespace vosta::test {

class LoopbackController : public ControllerIo {
public:
    LoopbackController() {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);  // port 0: any free port
        ::listen(listener, 1);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        terminal_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ok_ = ::connect(terminal_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        controller_ = ::accept(listener, nullptr, nullptr);
        ::close(listener);
        ok_ = ok_ && controller_ >= 0;
    }
    ~LoopbackController() override {
        ::close(terminal_);
        ::close(controller_);
    }
    bool Ok() const { return ok_; }

    // ControllerIo of the terminal's end.
    void SendByte(int c) override {
        if (!connected) return;
        const uint8_t b = static_cast<uint8_t>(c);
        (void)::send(terminal_, &b, 1, MSG_NOSIGNAL);
    }
    int SendBuffer(const uint8_t* data, int length) override {
        return static_cast<int>(::send(terminal_, data, static_cast<size_t>(length), MSG_NOSIGNAL));
    }
    int ReceiveByte() override {
        ++reads;
        lastWasByte = false;
        if (!connected) return -1;
        int8_t b = 0;
        if (::recv(terminal_, &b, 1, MSG_DONTWAIT) != 1) return -2;
        ++bytesDelivered;
        lastWasByte = true;
        return b;
    }

    // The controller's end: what the terminal sent, waiting up to five seconds for count bytes.
    std::string ControllerReads(size_t count) {
        std::string got;
        pollfd p{controller_, POLLIN, 0};
        while (got.size() < count && ::poll(&p, 1, 5000) == 1) {
            char c;
            if (::recv(controller_, &c, 1, 0) != 1) break;
            got.push_back(c);
        }
        return got;
    }
    // Whatever the terminal sent that is waiting, without waiting.
    std::string ControllerDrains() {
        std::string got;
        char c;
        while (::recv(controller_, &c, 1, MSG_DONTWAIT) == 1) got.push_back(c);
        return got;
    }
    void ControllerWrites(const std::string& bytes) {
        (void)::send(controller_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    bool connected = true;
    long long reads = 0;
    size_t bytesDelivered = 0;
    bool lastWasByte = false;  // the last ReceiveByte returned a byte

private:
    int terminal_ = -1;
    int controller_ = -1;
    bool ok_ = false;
};

}  // namespace vosta::test
