#pragma once
// Pasted text typed into the controller at its own pace, a step at a time
// from the window's event loop, so that a long paste never holds the
// window: keys, paint and Disconnect go on between the steps.
//
// Each line goes out as the keyboard types it (TerminalView::OnChar), at
// most kPasteBytesPerStep bytes a step. At its end the paste waits until
// the controller's echo of the line stands before the cursor, then gives
// the Enter key, which runs the command interception on the row as a typed
// Enter does; then it waits for the controller's answer (a line completed,
// something written after it, the prompt, and a few quiet steps) before the
// next line. A transfer started by the line holds the paste until it has
// ended. Either wait gives up after a while, for a console that does not
// echo or answer.

#include <cstdint>
#include <string>
#include <string_view>

#include "connection/TerminalView.h"
#include "transfer/TransferProtocol.h"

namespace vosta {

inline constexpr int kPasteStepMilliseconds = 10;  // how often the window runs a step
inline constexpr int kPasteBytesPerStep = 64;
inline constexpr int kPasteEchoWaitSteps = 100;    // 1 s for the echo of a line
inline constexpr int kPasteAnswerWaitSteps = 200;  // 2 s for the answer to its Enter
inline constexpr int kPasteQuietSteps = 3;         // nothing new for 30 ms: the answer is complete

class PasteQueue {
public:
    PasteQueue(TerminalView& view, TransferProtocol& transfer) : view_(view), transfer_(transfer) {}

    // Adds code page 932 text behind what is still to be typed. Each line
    // end (CR LF, LF or CR) is the Enter key.
    void Add(std::string_view text);
    bool Pending() const { return next_ < text_.size(); }
    // Forgets what is still to be typed.
    void Clear();

    // One step; true while more is to come. Not connected, the paste is
    // dropped; inside a receive pass (a box of the output) or a transfer
    // nothing is done.
    bool Step();

private:
    enum class Phase { Typing, AwaitingEcho, AwaitingAnswer };

    // The printable bytes typed of the line stand just before the cursor.
    bool EchoShown() const;
    // The answer to the Enter: a completed line, text after it, then quiet.
    bool Answered();
    void Type();
    void GiveEnter();

    TerminalView& view_;
    TransferProtocol& transfer_;
    std::string text_;  // line ends as CR
    size_t next_ = 0;   // the first byte of text_ not yet typed
    std::string line_;  // the bytes of the line typed so far
    Phase phase_ = Phase::Typing;
    int waited_ = 0;
    bool stepping_ = false;
    // The document when the Enter was given, and as the last step saw it.
    uint32_t lineFeedsAtEnter_ = 0;
    uint32_t lineFeedsSeen_ = 0;
    int rowSeen_ = 0, columnSeen_ = 0;
    int quietSteps_ = 0;
};

// The lines of a paste: each line end ends one, and text after the last
// line end is one more.
int PastedLineCount(std::string_view text);

}  // namespace vosta
