/*
 * Wraps a TcpClient so that one exchange's traffic is recorded in a shared Observations and its
 * waits stop at a shared Deadline. BackupSockets hands the same two references to each socket it
 * makes, so the counts run on across reconnections; both objects must outlive the factory and its
 * sockets.
 */
#pragma once
// The terminal's socket in a backup: the POSIX adapter without Nagle's wait,
// whose sends, end of stream and bytes read are noted, and whose waits end
// at the deadline.

#include <functional>
#include <memory>

#include "ExchangeDeadline.h"
#include "Observations.h"
#include "os/StreamSocket.h"
#include "posix/TcpClient.h"

namespace vosta::backup {

class BackupSocket : public StreamSocket {
public:
    BackupSocket(Observations& seen, const Deadline& deadline);
    // Withdraws the note as Close does, so that a send is not counted as delivered once its
    // connection is gone.
    ~BackupSocket() override { seen_.lastSendDelivered = false; }

    // Kept here instead of being passed on: the adapter's own hook holds the deadline check, which
    // calls this one afterwards.
    void SetWaitHook(std::function<void()> hook) override { hook_ = std::move(hook); }
    bool Create() override { return socket_.Create(); }
    void SetKeepAlive(const DeadLinkLimits& limits) override { socket_.SetKeepAlive(limits); }
    void SetSendStallLimit(MillisecondClock& clock, int milliseconds) override {
        socket_.SetSendStallLimit(clock, milliseconds);
    }
    bool Connect(const char* address, int port) override;
    int Send(const uint8_t* data, int count) override;
    int Receive(uint8_t* buffer, int count) override;
    Readable Peek() const override;
    void ShutdownSend() override { socket_.ShutdownSend(); }
    void Close() override {
        seen_.lastSendDelivered = false;
        socket_.Close();
    }
    int Fd() const override { return socket_.Fd(); }

private:
    Observations& seen_;
    const Deadline& deadline_;
    TcpClient socket_;
    std::function<void()> hook_;
};

class BackupSockets : public SocketFactory {
public:
    BackupSockets(Observations& seen, const Deadline& deadline) : seen_(seen), deadline_(deadline) {}
    std::unique_ptr<StreamSocket> NewSocket() override { return std::make_unique<BackupSocket>(seen_, deadline_); }

private:
    Observations& seen_;
    const Deadline& deadline_;
};

}  // namespace vosta::backup
