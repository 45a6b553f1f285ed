// One controller's exchange: the terminal made whole by the composition
// root over the backup's stand-ins for the operating system (BackupSocket,
// FolderFiles, ControllerSettings, OperatorBoxes), driven as the operator
// drives the window, its transfer's answers heard by its observer
// (SentAnswers).

#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

#include "BackupSocket.h"
#include "ControllerSettings.h"
#include "ExchangeDeadline.h"
#include "ExchangeText.h"
#include "FolderFiles.h"
#include "Observations.h"
#include "OperatorBoxes.h"
#include "SentAnswers.h"
#include "TerminalExchange.h"
#include "TransferMessages.h"
#include "app/VostaTerminal.h"
#include "headless/HeadlessWindow.h"
#include "posix/CodePage932Names.h"
#include "posix/PollLoop.h"
#include "posix/PosixPlatform.h"
#include "settings/SettingsFile.h"
#include "terminal/ReceiveInterpreter.h"
#include "terminal/TerminalDocument.h"
#include "text/ControlBytes.h"

namespace vosta::backup {
namespace {

constexpr int kEnter = kCr;                                   // the character the Enter key yields
constexpr int kRoundMs = 50;                                  // one poll round while waiting
constexpr auto kCoalesceWait = std::chrono::milliseconds(1);  // after a short burst of a transfer
constexpr const char* kMemorySettings = "(the controller of this backup)";

// One controller's terminal and what is seen of it.
class Exchange {
public:
    Exchange(const ExchangeRequest& request, ExchangeEvents& events)
        : request_(request),
          events_(events),
          deadline_(request.deadline, std::chrono::seconds(request.idleSeconds), request.stop),
          sockets_(seen_, deadline_),
          files_(posixFiles_, request.folder, request.diskFolder.empty() ? request.folder : request.diskFolder,
                 FolderFiles::Caps{request.maxBytes, request.maxFiles}, seen_, events),
          settings_(request.address, request.port),
          boxes_(request.retries, deadline_, seen_),
          app_(PlatformServices{sockets_, loop_, files_, settings_, directories_, pause_, clock_, steadyClock_,
                                wallClock_, loop_},
               window_, boxes_, SettingsFile::InDirectory(settings_, kMemorySettings, "vostatcp.INI")) {
        app_.transfer.SetObserver(&answers_);
    }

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
            if (Stopped()) return false;
            if (seen_.peerClosed || !Connected() || deadline_.Passed()) return done();
            const long long before = seen_.received;
            loop_.RunOnce(std::min(kRoundMs, std::max(1, deadline_.MillisecondsLeft())));
            const long long got = seen_.received - before;
            if (got > 0) deadline_.Progress();
            if (coalesce && got > 0 && got < kReceiveBufferSize) std::this_thread::sleep_for(kCoalesceWait);
        }
        return true;
    }

    // A cap reached or the disk full: the save goes no further.
    bool Stopped() const { return !seen_.capReached.empty() || seen_.diskFull; }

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
    std::optional<ExchangeResult> StopFailure() const;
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
    BackupSockets sockets_;
    FolderFiles files_;
    ControllerSettings settings_;
    HeadlessWindow window_;
    OperatorBoxes boxes_;
    SentAnswers answers_{seen_};
    VostaTerminal app_;
    size_t boxesBeforeCommand_ = 0;
};

// Files opened for writing ("B" answered 0), or for reading in a load
// ("A"), and those closed ("E" answered).
int Exchange::OpenFiles(int& closedFiles) const {
    int opened = 0;
    closedFiles = 0;
    const char open = request_.load ? 'A' : 'B';
    for (const Observations::Answer& answer : seen_.answers) {
        if (answer.command == open && answer.code == 0) ++opened;
        if (answer.command == 'E' && answer.code == 0) ++closedFiles;
    }
    return opened;
}

ExchangeResult Exchange::WaitFailed(FailureKind whenTimedOut, const std::string& waitingFor) const {
    if (deadline_.Interrupted()) return Failed(FailureKind::Interrupted, "interrupted " + waitingFor);
    if (const std::optional<ExchangeResult> stopped = StopFailure()) return *stopped;
    if (seen_.sendStalled) {
        return Failed(FailureKind::NotReading, "the controller stopped reading what the terminal sent " + waitingFor);
    }
    if (seen_.peerClosed || !Connected()) {
        return Failed(FailureKind::Closed, "the controller closed the connection " + waitingFor);
    }
    if (deadline_.TotalPassed()) {
        return Failed(FailureKind::TimedOut, "timed out: the total limit of " + std::to_string(request_.totalSeconds) +
                                                 " s (--total-timeout) passed " + waitingFor);
    }
    return Failed(whenTimedOut, "timed out: nothing came for " + std::to_string(request_.idleSeconds) +
                                    " s (--timeout) " + waitingFor);
}

std::optional<ExchangeResult> Exchange::StopFailure() const {
    if (!seen_.capReached.empty()) {
        return Failed(FailureKind::CapReached,
                      seen_.capReached + " (" + std::to_string(seen_.bytesWritten) + " bytes written; removed)");
    }
    if (seen_.diskFull) {
        return Failed(FailureKind::DiskFull,
                      "the disk is full (" + std::to_string(seen_.bytesWritten) + " bytes written; removed)");
    }
    return std::nullopt;
}

ExchangeResult Exchange::Outcome() const {
    if (const std::optional<ExchangeResult> stopped = StopFailure()) return *stopped;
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
        if (!deadline_.Interrupted() && !seen_.peerClosed && Connected() && !Stopped()) {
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
        if (!deadline_.Interrupted() && !seen_.peerClosed && Connected() && !Stopped()) {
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

ExchangeResult RunExchange(const ExchangeRequest& request, ExchangeEvents& events) {
    Exchange exchange(request, events);
    return exchange.Run();
}

}  // namespace vosta::backup
