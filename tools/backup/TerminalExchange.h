#pragma once
// The backup's one way into the terminal: every use of the terminal core is
// behind this header, so that the rest of the tool names no class of it.
// An exchange (TerminalExchange.cpp) is one whole terminal, made by the
// composition root, driven as the operator drives the window: Com > Connect
// (answering the retry question), the keys of the save command and Enter,
// Com > Disconnect. What reaches the disk and the controller is the core's.
// The host list (HostListFile.cpp), the interception's dry run
// (CommandCheck.cpp) and the transfer codes' texts (TransferMessages.cpp)
// are the core's too.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vosta::backup {

using Clock = std::chrono::steady_clock;

struct HostListEntry {
    std::string address;
    std::string name;  // UTF-8; empty when the entry has none
    // The address as the slot holds it, before the terminal drops its spaces.
    std::string written;
    std::string slot;  // the whole entry as the slot holds it
};

struct IniHostList {
    std::vector<HostListEntry> entries;  // in slot order, empty slots left out
    int port = 23;                       // "PortNo", the same for every entry
};

// The host list of a settings file as the Options dialog keeps it: its 256
// slots read by the terminal's own host list, the names converted from code
// page 932. Nothing when the file cannot be read (problem says why).
std::optional<IniHostList> ReadIniHostList(const std::string& path, std::string& problem);

// How the terminal's command interception takes the cursor row of a typed
// command, read from column 1 as Enter reads it.
struct InterceptionCheck {
    bool intercepted = false;  // rewritten and sent as a file command
    bool save = false;         // one of the save commands (save, vsave, ...)
    std::string directory;     // the folder the transfer goes to
};
InterceptionCheck CheckTypedLine(const std::string& rowFromColumnOne);

// The message text of a transfer result code, in English, without its line end.
std::string TransferCodeText(int code);

enum class ExchangeStage { Connecting, WaitingForPrompt, Typing, Saving };

enum class FailureKind {
    None,
    ConnectFailed,  // refused or unreachable, every attempt
    TimedOut,       // no progress for the idle time, or longer than the total limit
    NoPrompt,       // connected, but the prompt never stood on the cursor row
    NoEcho,         // the typed command never came back
    Closed,         // the controller closed the connection
    TransferError,  // a transfer packet answered with an error code
    NoTransfer,     // the prompt came back without any file saved
    FileLeftOpen,   // the prompt came back with a file of the save not ended
    Interrupted,    // the run was asked to stop
    NotReading,     // the controller stopped reading what the terminal sent
    CapReached,     // the save passed the cap on bytes or on files of one controller
    DiskFull,       // the disk filled during the save
    NoRoom,         // too little free space on the disk before the start
    BadEntry,       // the host list's entry names no controller that can be reached
};

// What the exchange reports while it runs, on its own thread.
class ExchangeEvents {
public:
    virtual ~ExchangeEvents() = default;
    virtual void Stage(ExchangeStage stage) = 0;
    virtual void BytesWritten(long long total) = 0;
};

struct ExchangeRequest {
    std::string address;
    int port = 23;
    std::string prompt = ">";
    std::string typedLine;  // the command with the folder before its file name
    // The folder the files may go to as typed (ASCII), relative to the
    // working directory and ending in "/"; nothing is opened, renamed or
    // removed outside it.
    std::string folder;
    // Where that folder is on the disk (UTF-8, ending in "/"); the typed one when empty.
    std::string diskFolder;
    bool load = false;           // the command is a load: the controller reads a file of the folder
    int retries = 1;             // connect attempts after the first
    Clock::time_point deadline;  // the total limit of the whole exchange
    int totalSeconds = 3600;     // the same, for the reason
    int idleSeconds = 60;        // the most time without a byte from the controller
    long long maxBytes = 1LL << 30;
    int maxFiles = 10000;
    const std::atomic<bool>* stop = nullptr;
};

struct ExchangeResult {
    FailureKind failure = FailureKind::None;
    std::string reason;  // empty when it succeeded
    int attempts = 0;    // connect attempts made
    int files = 0;       // files the controller opened and closed
    long long bytes = 0;
};

// Runs one controller's exchange on the calling thread; returns when it has
// succeeded, failed or run out of time, disconnected either way.
ExchangeResult RunExchange(const ExchangeRequest& request, ExchangeEvents& events);

}  // namespace vosta::backup
