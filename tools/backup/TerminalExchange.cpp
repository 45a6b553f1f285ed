// The one file of the backup that uses the terminal core (see the header).
// The terminal is made whole by the composition root; what this file adds
// sits behind the core's own operating-system interfaces: a socket that
// reads the transfer answers the terminal sends and gives up its waits at
// the deadline, a file system that keeps every file inside the backup
// folder, settings that name only the controller, and a message box that
// answers the retry question as the operator would.

#include "TerminalExchange.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>
#include <utility>

#include "app/VostaTerminal.h"
#include "headless/HeadlessWindow.h"
#include "hosts/HostList.h"
#include "hosts/HostSettings.h"
#include "ini/SettingsKeys.h"
#include "messages/MessageCodes.h"
#include "posix/CodePage932Names.h"
#include "posix/IniProfile.h"
#include "posix/PollLoop.h"
#include "posix/PosixPlatform.h"
#include "settings/SettingsFile.h"
#include "terminal/ReceiveInterpreter.h"
#include "terminal/TerminalDocument.h"
#include "text/ControlBytes.h"
#include "transfer/CommandInterception.h"
#include "transfer/TransferProtocol.h"

namespace vosta::backup {
namespace {

constexpr int kEnter = kCr;                                   // the character the Enter key yields
constexpr int kRoundMs = 50;                                  // one poll round while waiting
constexpr auto kRetryPause = std::chrono::seconds(1);         // before a connect is tried again
constexpr auto kCoalesceWait = std::chrono::milliseconds(1);  // after a short burst of a transfer
constexpr const char* kMemorySettings = "(the controller of this backup)";

std::string Printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        out += b >= 0x20 && b < 0x7F ? c : '?';
    }
    return out;
}

std::string WithoutLineEnds(const char* text) {
    std::string out = text;
    while (!out.empty() && (out.front() == '\n' || out.front() == '\r')) out.erase(0, 1);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

class NoBoxes : public MessageBoxDisplay {
public:
    BoxAnswer Show(const char*, const char*, BoxStyle, BoxIcon) override { return BoxAnswer::No; }
};

// The transfer code a controller's refusal of the save ends in ("Save
// failed: -1072"), when the terminal's messages know it; nothing otherwise.
std::optional<int> RefusalCode(const std::string& line) {
    const size_t start = line.find_last_of(' ') + 1;
    char* end = nullptr;
    const long code = std::strtol(line.c_str() + start, &end, 10);
    if (start >= line.size() || *end != '\0' || code >= 0 || code < -99999) return std::nullopt;
    NoBoxes boxes;
    const MessageCatalog messages(boxes);
    const std::string text = messages.GetMessageText(static_cast<int>(code));
    if (code != kCommunicationError && text == messages.GetMessageText(kCommunicationError)) return std::nullopt;
    return static_cast<int>(code);
}

// The end of the exchange's time, or a stop of the whole run.
class Deadline {
public:
    Deadline(Clock::time_point end, const std::atomic<bool>* stop) : end_(end), stop_(stop) {}
    bool Interrupted() const { return stop_ != nullptr && stop_->load(); }
    bool Passed() const { return Interrupted() || Clock::now() >= end_; }
    int MillisecondsLeft() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    }

private:
    Clock::time_point end_;
    const std::atomic<bool>* stop_;
};

// What the terminal did, as seen at its operating-system interfaces.
struct Observations {
    struct Answer {
        char command;
        int code;
    };
    std::vector<Answer> answers;  // the transfer answers sent, in order
    bool peerClosed = false;
    long long received = 0;  // bytes read from the controller
    int attempts = 0;
    long long bytesWritten = 0;
    std::string refusedPath;           // a file the terminal tried to use outside the folder
    std::vector<std::string> unended;  // files opened in the folder and not closed, by name
    std::vector<std::string> boxes;    // the message boxes other than the retry question
};

// Reads the transfer answers out of what the terminal sends: STX, the
// command, the result in five characters, a block for "C", ETB. Telnet
// commands are skipped whole, so that an option byte 2 is never an STX.
class AnswerReader {
public:
    explicit AnswerReader(Observations& seen) : seen_(seen) {}

    void Take(const uint8_t* data, int count) {
        for (int i = 0; i < count; ++i) TakeByte(data[i]);
    }

private:
    enum class State { Ground, AfterIac, Option, Sub, SubIac, Answer };

    void TakeByte(uint8_t b) {
        switch (state_) {
            case State::Ground:
                if (b == kTelnetIac) state_ = State::AfterIac;
                if (b == kStx) {
                    state_ = State::Answer;
                    answer_.clear();
                }
                return;
            case State::AfterIac:
                state_ = b == kTelnetSb                         ? State::Sub
                         : b >= kTelnetWill && b <= kTelnetDont ? State::Option
                                                                : State::Ground;
                return;
            case State::Option:
                state_ = State::Ground;
                return;
            case State::Sub:
                if (b == kTelnetIac) state_ = State::SubIac;
                return;
            case State::SubIac:
                state_ = b == kTelnetSe ? State::Ground : State::Sub;
                return;
            case State::Answer:
                if (b != kEtb) {
                    if (answer_.size() < 6) answer_ += static_cast<char>(b);  // a block is not needed
                    return;
                }
                state_ = State::Ground;
                if (answer_.size() < 6) return;
                char* end = nullptr;
                const std::string code = answer_.substr(1, 5);
                const long value = std::strtol(code.c_str(), &end, 10);
                if (end != code.c_str() && *end == '\0') seen_.answers.push_back({answer_[0], static_cast<int>(value)});
                return;
        }
    }

    Observations& seen_;
    State state_ = State::Ground;
    std::string answer_;
};

// Thrown from a socket's wait hook when the deadline has passed; caught in
// the socket itself, so that it never crosses the core.
struct WaitAbandoned {};

// The terminal's socket: a TcpClient whose sends are read for transfer
// answers, whose end of stream is noted, and whose waits end at the deadline.
class ObservedSocket : public StreamSocket {
public:
    ObservedSocket(Observations& seen, const Deadline& deadline) : seen_(seen), deadline_(deadline), answers_(seen) {
        socket_.SetWaitHook([this] {
            if (deadline_.Passed()) throw WaitAbandoned{};
            if (hook_) hook_();
        });
    }

    void SetWaitHook(std::function<void()> hook) override { hook_ = std::move(hook); }
    // Without Nagle's wait: a typed key or an answer goes out at once rather
    // than after the controller's delayed acknowledgement of the one before
    // (the same bytes, in more segments).
    bool Create() override {
        if (!socket_.Create()) return false;
        const int on = 1;
        ::setsockopt(socket_.Fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return true;
    }
    void SetKeepAlive(const DeadLinkLimits& limits) override { socket_.SetKeepAlive(limits); }
    void SetSendStallLimit(MillisecondClock& clock, int milliseconds) override {
        socket_.SetSendStallLimit(clock, milliseconds);
    }
    bool Connect(const char* address, int port) override {
        ++seen_.attempts;
        if (deadline_.Passed()) return false;
        try {
            return socket_.Connect(address, port);
        } catch (const WaitAbandoned&) {
            return false;
        }
    }
    int Send(const uint8_t* data, int count) override {
        try {
            const int sent = socket_.Send(data, count);
            if (sent > 0) answers_.Take(data, sent);
            return sent;
        } catch (const WaitAbandoned&) {
            return -1;
        }
    }
    int Receive(uint8_t* buffer, int count) override {
        const int n = socket_.Receive(buffer, count);
        if (n == 0) seen_.peerClosed = true;
        if (n > 0) seen_.received += n;
        return n;
    }
    Readable Peek() const override {
        const Readable readable = socket_.Peek();
        if (readable == Readable::Closed) seen_.peerClosed = true;
        return readable;
    }
    void ShutdownSend() override { socket_.ShutdownSend(); }
    void Close() override { socket_.Close(); }
    int Fd() const override { return socket_.Fd(); }

private:
    Observations& seen_;
    const Deadline& deadline_;
    AnswerReader answers_;
    TcpClient socket_;
    std::function<void()> hook_;
};

class ObservedSockets : public SocketFactory {
public:
    ObservedSockets(Observations& seen, const Deadline& deadline) : seen_(seen), deadline_(deadline) {}
    std::unique_ptr<StreamSocket> NewSocket() override { return std::make_unique<ObservedSocket>(seen_, deadline_); }

private:
    Observations& seen_;
    const Deadline& deadline_;
};

// The files of the transfer, kept inside the backup folder: a path outside
// it is refused as access denied (the write-protected answer) and noted.
// Writes are counted for the progress.
class FolderFiles : public FileSystem {
public:
    FolderFiles(FileSystem& files, std::string folder, Observations& seen, ExchangeEvents& events)
        : files_(files), folder_(std::move(folder)), seen_(seen), events_(events) {}

    // A file directly in the folder: the core names no other.
    bool Inside(const char* path) {
        const std::string_view text(path);
        const bool inside = text.size() > folder_.size() && text.substr(0, folder_.size()) == folder_ &&
                            text.find('/', folder_.size()) == std::string_view::npos;
        if (!inside && seen_.refusedPath.empty()) seen_.refusedPath = Printable(std::string(text));
        return inside;
    }
    void Written(int count) {
        seen_.bytesWritten += count;
        events_.BytesWritten(seen_.bytesWritten);
    }
    void Opened(const char* path) { seen_.unended.push_back(Printable(path + folder_.size())); }
    void Closed(const char* path) {
        const std::string name = Printable(path + folder_.size());
        const auto found = std::find(seen_.unended.begin(), seen_.unended.end(), name);
        if (found != seen_.unended.end()) seen_.unended.erase(found);
    }

    bool SystemName(const char* text, char* out, int size) override { return files_.SystemName(text, out, size); }
    std::optional<std::string> TextOfName(std::string_view name) override { return files_.TextOfName(name); }
    std::unique_ptr<OsFile> NewFile() override;
    bool Remove(const char* path, FileCause& cause) override {
        if (!Inside(path)) return Refuse(cause);
        return files_.Remove(path, cause);
    }
    bool Rename(const char* from, const char* to, FileCause& cause) override {
        if (!Inside(from) || !Inside(to)) return Refuse(cause);
        return files_.Rename(from, to, cause);
    }
    bool Replace(const char* from, const char* to, FileCause& cause) override {
        if (!Inside(from) || !Inside(to)) return Refuse(cause);
        return files_.Replace(from, to, cause);
    }

    static bool Refuse(FileCause& cause) {
        cause = FileCause::AccessDenied;
        return false;
    }

private:
    FileSystem& files_;
    std::string folder_;
    Observations& seen_;
    ExchangeEvents& events_;
};

class FolderFile : public OsFile {
public:
    FolderFile(std::unique_ptr<OsFile> file, FolderFiles& folder) : file_(std::move(file)), folder_(folder) {}
    bool IsOpen() const override { return file_->IsOpen(); }
    bool Open(const char* path, Mode mode, FileCause& cause) override {
        if (!folder_.Inside(path)) return FolderFiles::Refuse(cause);
        if (!file_->Open(path, mode, cause)) return false;
        path_ = path;
        folder_.Opened(path);
        return true;
    }
    int Read(uint8_t* buffer, int count, FileCause& cause) override { return file_->Read(buffer, count, cause); }
    long long Size() const override { return file_->Size(); }
    bool WriteAll(const uint8_t* data, int count, FileCause& cause) override {
        if (!file_->WriteAll(data, count, cause)) return false;
        folder_.Written(count);
        return true;
    }
    // Put on the disk once, when the backup is complete and before its folder
    // is named so (SyncFolder), not every 8 kB: a plant's worth of parallel
    // flushes would make the disk the bottleneck for no gain.
    bool Flush(FileCause&) override { return file_->IsOpen(); }
    // Only a close ends a file; an abort leaves it a part.
    bool Close(FileCause& cause) override {
        if (!file_->Close(cause)) return false;
        folder_.Closed(path_.c_str());
        return true;
    }
    void Abort() override { file_->Abort(); }

private:
    std::unique_ptr<OsFile> file_;
    FolderFiles& folder_;
    std::string path_;  // of the file opened last
};

std::unique_ptr<OsFile> FolderFiles::NewFile() { return std::make_unique<FolderFile>(files_.NewFile(), *this); }

// Settings that hold the controller as the current host and nothing else;
// nothing is ever written.
class ControllerSettings : public SettingsStore {
public:
    ControllerSettings(const std::string& address, int port)
        : values_{{kHostAddressKey, address}, {kHostNameKey, ""}, {kHostPortKey, std::to_string(port)}} {}

    std::string ReadString(const std::string&, const char* section, const char* key, const char* defaultText,
                           int maximumLength) override {
        std::string value = defaultText;
        if (std::strcmp(section, kSectionSettings) == 0) {
            if (auto found = values_.find(key); found != values_.end()) value = found->second;
        }
        if (maximumLength > 0 && value.size() > static_cast<size_t>(maximumLength - 1)) value.resize(maximumLength - 1);
        return value;
    }
    int ReadInt(const std::string& path, const char* section, const char* key, int defaultValue) override {
        const std::string value = ReadString(path, section, key, "", 64);
        return value.empty() ? defaultValue : std::atoi(value.c_str());
    }
    bool WriteStrings(const std::string&, const char*,
                      const std::vector<std::pair<std::string, std::string>>&) override {
        return false;
    }

private:
    std::map<std::string, std::string> values_;
};

// The message boxes: the retry question is answered Yes while attempts are
// left and time remains (after a pause, as an operator would), No after;
// every other box is noted and closed.
class OperatorBoxes : public MessageBoxDisplay {
public:
    OperatorBoxes(int retries, const Deadline& deadline, Observations& seen)
        : retriesLeft_(retries), deadline_(deadline), seen_(seen) {}

    BoxAnswer Show(const char*, const char* text, BoxStyle style, BoxIcon) override {
        if (style == BoxStyle::YesNoQuestion) return AnswerRetry();
        seen_.boxes.push_back(Printable(WithoutLineEnds(text)));
        return style == BoxStyle::Ok ? BoxAnswer::Ok : BoxAnswer::No;
    }

private:
    BoxAnswer AnswerRetry() {
        if (retriesLeft_ <= 0) return BoxAnswer::No;
        const auto until = Clock::now() + kRetryPause;
        while (Clock::now() < until && !deadline_.Passed()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (deadline_.Passed()) return BoxAnswer::No;
        --retriesLeft_;
        return BoxAnswer::Yes;
    }

    int retriesLeft_;
    const Deadline& deadline_;
    Observations& seen_;
};

// A dry run of the interception: every send goes nowhere, the echo's line
// end comes at once, and the clock runs fast so that no wait lasts.
class DryRunIo : public ControllerIo {
public:
    void SendByte(int) override {}
    int SendBuffer(const uint8_t*, int length) override { return length; }
    int ReceiveByte() override { return replies_ < 2 ? "\n>"[replies_++] : -2; }
    void PauseBetweenReads() override {}

private:
    int replies_ = 0;
};

class RunningClock : public SecondsClock {
public:
    long long Now() override { return seconds_ += 3; }

private:
    long long seconds_ = 0;
};

// One controller's terminal and what is seen of it.
class Exchange {
public:
    Exchange(const ExchangeRequest& request, ExchangeEvents& events)
        : request_(request),
          events_(events),
          deadline_(request.deadline, request.stop),
          sockets_(seen_, deadline_),
          files_(posixFiles_, request.folder, seen_, events),
          settings_(request.address, request.port),
          boxes_(request.retries, deadline_, seen_),
          app_(PlatformServices{sockets_, loop_, files_, settings_, directories_, pause_, clock_, steadyClock_,
                                wallClock_, loop_},
               window_, boxes_, SettingsFile::InDirectory(settings_, kMemorySettings, "vostatcp.INI")) {}

    ~Exchange() {
        if (Connected()) app_.view.OnDisconnect();
    }

    ExchangeResult Run();

private:
    bool Connected() const { return app_.view.OnUpdateDisconnect(); }

    // The cursor row from column 0, without its trailing spaces.
    std::string CursorRow() const {
        const TerminalDocument& doc = app_.doc;
        const int row = doc.cursorRow >= 0 && doc.cursorRow < kScreenRows ? doc.cursorRow : 0;
        return RowText(row);
    }
    std::string RowText(int row) const {
        std::string text(reinterpret_cast<const char*>(app_.doc.ScreenRow(row)), kColumns);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    // The prompt at the start of the cursor row with the cursor right after it.
    bool PromptShown() const {
        const TerminalDocument& doc = app_.doc;
        if (doc.cursorCol != static_cast<int>(request_.prompt.size())) return false;
        const int row = doc.cursorRow >= 0 && doc.cursorRow < kScreenRows ? doc.cursorRow : 0;
        return std::memcmp(doc.ScreenRow(row), request_.prompt.data(), request_.prompt.size()) == 0;
    }
    // The controller's last line above the cursor row.
    std::string LineAbove() const {
        const int row = app_.doc.cursorRow;
        return row > 0 && row < kScreenRows ? Printable(RowText(row - 1)) : std::string();
    }

    // Poll rounds until done() holds (true), or the connection closed or the
    // time ran out (false). Coalescing, a round that found less than a full
    // burst waits a moment before the next, so that a controller that sends
    // its packets one by one is read a few at a time rather than woken for
    // each; a controller that keeps the bursts full is never held up.
    template <typename Done>
    bool RunUntil(Done done, bool coalesce = false) {
        while (!done()) {
            if (seen_.peerClosed || !Connected() || deadline_.Passed()) return done();
            const long long before = seen_.received;
            loop_.RunOnce(std::min(kRoundMs, std::max(1, deadline_.MillisecondsLeft())));
            const long long got = seen_.received - before;
            if (coalesce && got > 0 && got < kReceiveBufferSize) std::this_thread::sleep_for(kCoalesceWait);
        }
        return true;
    }

    ExchangeResult Failed(FailureKind failure, std::string reason) const {
        ExchangeResult result;
        result.failure = failure;
        result.reason = std::move(reason);
        result.attempts = seen_.attempts;
        result.bytes = seen_.bytesWritten;
        return result;
    }
    // Why a wait ended early: the stop, the time or the controller's close.
    ExchangeResult WaitFailed(FailureKind whenTimedOut, const std::string& waitingFor) const;
    ExchangeResult Outcome() const;
    int OpenFiles(int& closedFiles) const;

    const ExchangeRequest& request_;
    ExchangeEvents& events_;
    const Clock::time_point started_ = Clock::now();
    Observations seen_;
    Deadline deadline_;
    PollLoop loop_;
    CodePage932Names names_;
    PosixFileSystem posixFiles_{names_};
    PosixDirectories directories_{names_};
    ThreadPause pause_;
    SystemSecondsClock clock_;
    SteadyMillisecondClock steadyClock_;
    LocalWallClock wallClock_;
    ObservedSockets sockets_;
    FolderFiles files_;
    ControllerSettings settings_;
    HeadlessWindow window_;
    OperatorBoxes boxes_;
    VostaTerminal app_;
    size_t boxesBeforeCommand_ = 0;
};

// Files opened for writing ("B" answered 0), and those closed ("E" answered).
int Exchange::OpenFiles(int& closedFiles) const {
    int opened = 0;
    closedFiles = 0;
    for (const Observations::Answer& answer : seen_.answers) {
        if (answer.command == 'B' && answer.code == 0) ++opened;
        if (answer.command == 'E' && answer.code == 0) ++closedFiles;
    }
    return opened;
}

ExchangeResult Exchange::WaitFailed(FailureKind whenTimedOut, const std::string& waitingFor) const {
    if (deadline_.Interrupted()) return Failed(FailureKind::Interrupted, "interrupted " + waitingFor);
    if (seen_.peerClosed || !Connected()) {
        return Failed(FailureKind::Closed, "the controller closed the connection " + waitingFor);
    }
    return Failed(whenTimedOut, "timed out " + waitingFor);
}

ExchangeResult Exchange::Outcome() const {
    for (const Observations::Answer& answer : seen_.answers) {
        if (answer.code == 0) continue;
        std::string reason = "transfer error " + std::to_string(answer.code) + ": " + TransferCodeText(answer.code);
        if (!seen_.refusedPath.empty()) reason += " (" + seen_.refusedPath + " is outside the backup folder)";
        return Failed(FailureKind::TransferError, reason);
    }
    // A box after Enter is a protocol fault of the transfer.
    if (seen_.boxes.size() > boxesBeforeCommand_) {
        return Failed(FailureKind::TransferError, seen_.boxes[boxesBeforeCommand_]);
    }
    // The prompt after a part of a file: the controller gave up on the save.
    if (!seen_.unended.empty()) {
        return Failed(FailureKind::FileLeftOpen, "the controller came back to the prompt with " +
                                                     seen_.unended.front() + " not ended (" +
                                                     std::to_string(seen_.bytesWritten) + " bytes written)");
    }
    int closed = 0;
    const int opened = OpenFiles(closed);
    if (opened == 0) {
        const std::string said = LineAbove();
        if (const std::optional<int> code = RefusalCode(said)) {
            return Failed(FailureKind::TransferError, "transfer error " + std::to_string(*code) + ": " +
                                                          TransferCodeText(*code) + " (the controller answered \"" +
                                                          said + "\")");
        }
        return Failed(FailureKind::NoTransfer, said.empty() ? "no transfer: the controller answered nothing"
                                                            : "no transfer: the controller answered \"" + said + "\"");
    }
    ExchangeResult result;
    result.attempts = seen_.attempts;
    result.files = opened;
    result.bytes = seen_.bytesWritten;
    return result;
}

ExchangeResult Exchange::Run() {
    // Com > Connect to the current host, as the settings name it.
    events_.Stage(ExchangeStage::Connecting);
    app_.ReadDocumentSettings();
    app_.ReadViewSettings();
    app_.view.OnConnect();
    if (!Connected()) {
        const std::string attempts = std::to_string(seen_.attempts) + (seen_.attempts == 1 ? " attempt" : " attempts");
        if (deadline_.Interrupted()) return Failed(FailureKind::Interrupted, "interrupted while connecting");
        if (deadline_.Passed()) return Failed(FailureKind::TimedOut, "timed out connecting (" + attempts + ")");
        if (!seen_.boxes.empty()) return Failed(FailureKind::ConnectFailed, seen_.boxes.front());
        return Failed(FailureKind::ConnectFailed, "connection refused or unreachable (" + attempts + ")");
    }

    events_.Stage(ExchangeStage::WaitingForPrompt);
    if (!RunUntil([this] { return PromptShown(); })) {
        if (!deadline_.Interrupted() && !seen_.peerClosed && Connected()) {
            // To the nearest second: the wait ends a moment short of the whole --timeout.
            const auto waited =
                (std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count() + 500) / 1000;
            return Failed(FailureKind::NoPrompt, "no prompt \"" + request_.prompt + "\" within " +
                                                     std::to_string(waited) + " s; the cursor row shows \"" +
                                                     Printable(CursorRow()) + "\"");
        }
        return WaitFailed(FailureKind::NoPrompt, "before the prompt");
    }

    // The command key by key; Enter once the controller's echo of it stands
    // after the prompt, so that the interception reads the whole line.
    events_.Stage(ExchangeStage::Typing);
    for (const char c : request_.typedLine) app_.view.OnChar(static_cast<unsigned char>(c));
    const std::string echoed = request_.prompt + request_.typedLine;
    if (!RunUntil([&] { return CursorRow() == echoed; })) {
        if (!deadline_.Interrupted() && !seen_.peerClosed && Connected()) {
            return Failed(FailureKind::NoEcho,
                          "the command did not come back; the cursor row shows \"" + Printable(CursorRow()) + "\"");
        }
        return WaitFailed(FailureKind::NoEcho, "before the command's echo");
    }
    events_.Stage(ExchangeStage::Saving);
    boxesBeforeCommand_ = seen_.boxes.size();
    app_.view.OnChar(kEnter);

    // The transfer, up to the controller's prompt after it.
    if (!RunUntil([this] { return PromptShown(); }, true)) {
        int closed = 0;
        const int opened = OpenFiles(closed);
        const std::string during =
            opened > closed ? "during the transfer (" + std::to_string(seen_.bytesWritten) + " bytes written)"
                            : "after the command";
        return WaitFailed(FailureKind::TimedOut, during);
    }
    return Outcome();
}

}  // namespace

std::optional<IniHostList> ReadIniHostList(const std::string& path, std::string& problem) {
    if (::access(path.c_str(), R_OK) != 0) {
        problem = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        problem = "cannot read " + path + ": " + std::strerror(EISDIR);
        return std::nullopt;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    IniFileStore store;
    const SettingsFile file = SettingsFile::InDirectory(store, folder, name);
    SettingsFileHostSettings hostSettings(file);
    HostList hosts;
    hosts.LoadSlots(hostSettings, "");

    CodePage932Names names;
    IniHostList list;
    list.port = file.ReadInt(kSectionSettings, kHostPortKey, kHostPortDefault);
    for (int slot = 0; slot < kHostSlots; ++slot) {
        if (hosts.SlotIsEmpty(slot)) continue;
        const HostEntry entry = ParseHostLine(hosts.Slot(slot));
        if (entry.address.empty()) continue;
        char utf8[4 * kHostSlotBytes + 1];
        HostListEntry converted;
        converted.address = entry.address;
        if (names.ToSystem(entry.name, utf8, sizeof utf8)) converted.name = utf8;
        list.entries.push_back(std::move(converted));
    }
    return list;
}

InterceptionCheck CheckTypedLine(const std::string& rowFromColumnOne) {
    InterceptionCheck check;
    std::string line = rowFromColumnOne.substr(0, kColumns - 1);
    char directory[kTransferDirectorySize] = {};
    DryRunIo io;
    RunningClock clock;
    check.intercepted = InterceptCommandLine(line.c_str(), directory, io, clock, nullptr) == 0;
    check.directory = directory;
    const size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos) {
        const size_t end = line.find_first_of(" =", start);
        const int id =
            LookupCommand(std::string_view(line).substr(start, end == std::string::npos ? end : end - start));
        check.save = id >= 0 && id <= kCommandZbsave;
    }
    return check;
}

std::string TransferCodeText(int code) {
    NoBoxes boxes;
    const MessageCatalog messages(boxes);
    return WithoutLineEnds(messages.GetMessageText(code));
}

ExchangeResult RunExchange(const ExchangeRequest& request, ExchangeEvents& events) {
    Exchange exchange(request, events);
    return exchange.Run();
}

}  // namespace vosta::backup
