#pragma once
// Pasted text typed into the controller at the controller's own pace, so
// that a long paste never holds the window: keys, paint and Disconnect go
// on between its steps.
//
// The steps run at the end of each receive pass, when the controller's
// bytes have been interpreted, and on one timer that notes kPasteQuietMs
// without a byte. A line goes out as the keyboard types it, at most
// kPasteBytesPerStep bytes at a time (the rest of a long line follows the
// echo of the part before it, or the quiet). At its end the paste waits
// until the controller's echo of the line stands before the cursor (at
// most kPasteEchoWaitMs), then gives the Enter key, which runs the command
// interception on the row as a typed Enter does. The next line follows the
// answer: the Enter's line feed back and the prompt ">" in column 0 with
// the cursor after it, or kPasteQuietMs without a byte. A transfer started
// by a line holds the paste until it has ended.

#include <cstdint>
#include <string>
#include <string_view>

#include "connection/ConnectionObserver.h"
#include "connection/TerminalView.h"
#include "os/Timers.h"
#include "transfer/TransferProtocol.h"

namespace vosta {

inline constexpr int kPasteBytesPerStep = 1024;
inline constexpr int kPasteQuietMs = 20;       // no byte for this long: the controller has answered
inline constexpr int kPasteEchoWaitMs = 1000;  // the longest wait for the echo of a line

// Told when the lines sent change and when the paste ends.
class PasteObserver {
public:
    virtual ~PasteObserver() = default;
    virtual void OnPasteProgress() = 0;
};

class PasteQueue : public ConnectionObserver, public TimerHandler {
public:
    // Follows the view's connection and receive passes from here on.
    PasteQueue(TerminalView& view, TransferProtocol& transfer, Timers& timers);
    ~PasteQueue() override;
    PasteQueue(const PasteQueue&) = delete;
    PasteQueue& operator=(const PasteQueue&) = delete;

    // Adds code page 932 text behind what is still to be typed and starts
    // typing it. Each line end (CR LF, LF or CR) is the Enter key. Taken by
    // value and changed in place: a text moved in is not copied.
    void Add(std::string text);
    bool Pending() const { return next_ < text_.size(); }
    // The paste's lines, and those typed so far (each with its Enter; the
    // last one without a line end once typed).
    int Lines() const { return lines_; }
    int LinesSent() const { return linesSent_; }
    // Ends the paste: a line partly typed is cancelled with CAN, as the
    // command interception cancels a line, and no Enter follows.
    void Stop();
    // Forgets what is still to be typed, sending nothing.
    void Clear();
    void SetObserver(PasteObserver* observer) { observer_ = observer; }

    // Types as far as the controller's answers allow now; true while more is
    // to come. Not connected, the paste is dropped; inside a receive pass (a
    // box of the output) or a transfer nothing is typed.
    bool Step() { return Run(false); }

    // ConnectionObserver: the end of the connection drops the paste; the end
    // of a receive pass is a step.
    void OnConnectionStateChanged() override;
    void OnReceivePassEnded() override;
    // TimerHandler: the quiet (or the echo's wait) ran out.
    void OnTimer() override;

private:
    enum class Phase { Typing, AwaitingEcho, AwaitingAnswer };

    bool Run(bool timedOut);
    // The controller is busy with other things than the console line: a
    // transfer the last line started.
    bool Held() const;
    // The printable bytes typed of the line stand just before the cursor.
    bool EchoShown() const;
    // The Enter's line feed came back and the prompt stands in column 0.
    bool Answered() const;
    void TypePart();
    void GiveEnter();
    void LineDone();
    void Notify();

    TerminalView& view_;
    TransferProtocol& transfer_;
    Timers& timers_;
    PasteObserver* observer_ = nullptr;
    std::string text_;  // line ends as CR
    size_t next_ = 0;   // the first byte of text_ not yet typed
    int lines_ = 0;
    int linesSent_ = 0;
    size_t typedInLine_ = 0;  // bytes of the current line typed so far
    std::string echoTail_;    // the last printable bytes of the line, at most a row of them
    Phase phase_ = Phase::Typing;
    bool stepping_ = false;
    uint32_t lineFeedsAtEnter_ = 0;  // the document's count when the Enter was given
};

// The lines of a paste: each line end ends one, and text after the last
// line end is one more.
int PastedLineCount(std::string_view text);

}  // namespace vosta
