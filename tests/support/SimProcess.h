#pragma once
// The simulated controller as a child process for end-to-end tests: started
// on an ephemeral loopback port with a store in a fresh temporary folder,
// killed and cleaned up on destruction. LoopbackClient is a plain TCP
// client for talking to it byte by byte. Every wait has a deadline and
// throws std::runtime_error when it passes, so no test can hang.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vosta::test {

#ifdef VOSTA_TOOLS_DIR
inline std::string SimBinary() { return VOSTA_TOOLS_DIR "/controller-sim/vosta-controller-sim"; }
#endif

class SimProcess {
public:
    // Runs `binary --port 0 --store <temp>/store [--samples] extraArgs...`;
    // with a count above 1 also `--count N`: N controllers, controller i
    // (from 1) with the store <temp>/store/i.
    SimProcess(const std::string& binary, std::vector<std::string> extraArgs = {}, bool withSamples = true,
               int count = 1);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    int Port() const { return port_; }
    const std::filesystem::path& Store() const { return store_; }
    // The port and the store of controller i, from 0, of a count of them.
    int PortOf(size_t i) const { return ports_.at(i); }
    std::filesystem::path StoreOf(size_t i) const {
        return ports_.size() == 1 ? store_ : store_ / std::to_string(i + 1);
    }
    size_t Count() const { return ports_.size(); }
    std::string Log() const;  // what the simulator wrote on stderr so far

    std::string ReadProgram(const std::string& name) const;  // throws when missing
    void WriteProgram(const std::string& name, const std::string& bytes) const;

    // SIGTERM, then waits up to `limit` for the exit. Returns the exit
    // status, or -1 when it did not exit by itself (it is then killed).
    int Terminate(std::chrono::milliseconds limit = std::chrono::seconds(5));

private:
    void Kill();

    std::filesystem::path folder_;  // temporary: store/ and sim.log
    std::filesystem::path store_;
    pid_t pid_ = -1;
    int stdout_ = -1;
    int port_ = 0;
    std::vector<int> ports_;
};

class LoopbackClient {
public:
    explicit LoopbackClient(int port);
    ~LoopbackClient();
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    void Send(std::string_view bytes);
    // Everything received up to and including the first `end`; what came
    // after it stays for the next read.
    std::string ReadUntil(std::string_view end, std::chrono::milliseconds limit = std::chrono::seconds(5));
    std::string ReadExactly(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5));
    void Close();

private:
    void ReadMore(std::chrono::steady_clock::time_point deadline, std::string_view waitingFor);

    int fd_ = -1;
    std::string pending_;
};

// Bytes as readable text for failure messages: \xNN for the unprintable.
std::string Escaped(std::string_view bytes);

}  // namespace vosta::test
