#pragma once
// The controller's side of a real TCP connection on 127.0.0.1, for tests: a
// listener on its own thread that accepts the terminal's connections, records
// every byte the terminal sends, answers each received byte through a script
// (e.g. a controller's echo and prompt), and sends or closes on request.
//
//   ScriptedPeer peer;                        // listening on an ephemeral port
//   peer.SetAnswer(ScriptedPeer::ControllerEcho());
//   view.ConnectToHost("127.0.0.1", peer.Port());
//   peer.WaitUntilReceived(3);                // FF FB 18
//   peer.Send(">");  peer.Close();
//
// Every wait takes a time-out and returns false when it runs out, so a test
// that goes wrong fails instead of hanging.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackListener.h"

namespace vosta::test {

class ScriptedPeer {
public:
    // Called on the peer's thread for every byte received; returns the bytes
    // to send back (empty: no answer).
    using Answer = std::function<std::string(uint8_t byte)>;

    static constexpr int kDefaultTimeoutMs = 3000;

    // Listens on 127.0.0.1 at port (0: an ephemeral one).
    explicit ScriptedPeer(int port = 0);
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    int Port() const { return listener_.Port(); }
    bool IsListening() const { return listener_.IsListening(); }

    // As a controller's console: printable bytes (0x20..0x7E) are echoed; CR
    // is answered with CR LF and the prompt ">"; LF, CAN, other control bytes
    // and Telnet commands (IAC and its option bytes) are not echoed.
    static Answer ControllerEcho();

    void SetAnswer(Answer answer);
    // false: the peer stops reading, so that the terminal's sends fill the
    // socket buffers and block; true reads again.
    void SetReading(bool reading);
    // While not reading: reads `bytes` more, then stops again (a slow
    // controller that takes a little now and then).
    void ReadAndStop(size_t bytes);

    // Every byte received so far, over all connections.
    std::string Received() const;
    // The bytes received after the first `offset` ones.
    std::string ReceivedSince(size_t offset) const;
    // How many bytes were received so far, without copying them.
    size_t ReceivedCount() const;
    int Connections() const;
    // The terminal's side of the current connection has ended (EOF or reset).
    bool TerminalClosed() const;

    // Sent in order by the peer's thread on the current connection (or on the
    // next one, when none is open yet).
    void Send(const std::string& bytes);
    // The chunk sent `times` times over, in order with the other sends; only
    // a little of it is held at a time, so that a flood of any size costs
    // the peer no memory.
    void SendRepeated(const std::string& chunk, size_t times);
    // Bytes handed to the current connection so far (all connections).
    size_t SentCount() const;
    // The receive buffer of the connections accepted from now on; a small one
    // makes the terminal's sends block soon after the peer stops reading.
    void SetReceiveBufferSize(int bytes);
    // Closes the current connection once everything queued before has been
    // sent; reset: abortively (RST) instead of an orderly close.
    void Close(bool reset = false);

    bool WaitForConnection(int count = 1, int timeoutMs = kDefaultTimeoutMs);
    bool WaitUntilReceived(size_t count, int timeoutMs = kDefaultTimeoutMs);
    // Until the received bytes contain `bytes`.
    bool WaitUntilReceived(const std::string& bytes, int timeoutMs = kDefaultTimeoutMs);
    bool WaitForTerminalClose(int timeoutMs = kDefaultTimeoutMs);
    // Until everything queued by Send and Close has gone out.
    bool WaitUntilFlushed(int timeoutMs = kDefaultTimeoutMs);

private:
    void Run();
    void Wake();
    void TakeCommands();  // moves queued sends and closes into the thread's own queue
    void WorkOffQueue();
    void ReadFromTerminal();
    void WriteToTerminal();
    void CloseConnection(bool reset);
    bool WaitFor(const std::function<bool()>& done, int timeoutMs) const;

    LoopbackListener listener_;
    int wakeFd_ = -1;

    struct Command {
        std::string bytes;
        bool close = false;
        bool reset = false;
        size_t times = 1;  // for SendRepeated: the copies of bytes still to send
    };

    // Owned by the peer's thread.
    int connFd_ = -1;
    std::vector<Command> queue_;  // taken from commands_, worked off in order
    std::string outgoing_;        // bytes of the current connection not yet sent

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Command> commands_;  // guarded by mutex_
    std::string received_;
    Answer answer_;
    bool reading_ = true;
    size_t readBudget_ = 0;  // bytes still to read while not reading
    bool stop_ = false;
    bool terminalClosed_ = false;
    bool flushed_ = true;
    int connections_ = 0;
    size_t sentCount_ = 0;

    std::thread thread_;
};

}  // namespace vosta::test
