#include "connection/PasteQueue.h"

#include <algorithm>
#include <cstring>

namespace vosta {

namespace {

constexpr char kEnter = '\r';

bool Printable(uint8_t b) { return b >= 0x20 && b != 0x7F; }

}  // namespace

int PastedLineCount(std::string_view text) {
    int lines = 0;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        ++lines;
        lineStart = i + 1;
    }
    return lineStart < text.size() ? lines + 1 : lines;
}

void PasteQueue::Add(std::string_view text) {
    text_.erase(0, next_);
    next_ = 0;
    text_.reserve(text_.size() + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A trail byte is 0x40 or above: a CR or LF byte is always a line end.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        text_.push_back(text[i] == '\n' ? kEnter : text[i]);
    }
}

void PasteQueue::Clear() {
    text_.clear();
    next_ = 0;
    line_.clear();
    phase_ = Phase::Typing;
    waited_ = 0;
}

bool PasteQueue::Step() {
    if (!Pending()) return false;
    TerminalCore& terminal = view_.Terminal();
    if (!terminal.doc.connected) {
        Clear();
        return false;
    }
    // A box shown by the output, or a transfer the last line started: the
    // controller is busy with other things than the console line.
    if (stepping_ || terminal.receiver.receiveBusy || transfer_.File().IsOpen() || transfer_.ReaderState() != 0)
        return true;
    stepping_ = true;
    switch (phase_) {
        case Phase::AwaitingAnswer:
            if (!Answered() && ++waited_ < kPasteAnswerWaitSteps) break;
            phase_ = Phase::Typing;
            Type();
            break;
        case Phase::Typing:
            Type();
            break;
        case Phase::AwaitingEcho:
            if (EchoShown() || ++waited_ >= kPasteEchoWaitSteps) GiveEnter();
            break;
    }
    stepping_ = false;
    if (!Pending()) Clear();
    return Pending();
}

void PasteQueue::Type() {
    for (int sent = 0; next_ < text_.size() && text_[next_] != kEnter && sent < kPasteBytesPerStep; ++sent) {
        const char b = text_[next_++];
        line_.push_back(b);
        view_.OnChar(static_cast<uint8_t>(b));
    }
    if (next_ < text_.size() && text_[next_] == kEnter) {
        phase_ = Phase::AwaitingEcho;
        waited_ = 0;
    }
}

void PasteQueue::GiveEnter() {
    ++next_;
    line_.clear();
    const TerminalDocument& doc = view_.Terminal().doc;
    lineFeedsAtEnter_ = doc.lineFeeds;
    view_.OnChar(kEnter);
    phase_ = Phase::AwaitingAnswer;
    waited_ = 0;
    quietSteps_ = 0;
    lineFeedsSeen_ = doc.lineFeeds;
    rowSeen_ = doc.cursorRow;
    columnSeen_ = doc.cursorCol;
}

bool PasteQueue::EchoShown() const {
    std::string echo;
    for (const char b : line_) {
        if (Printable(static_cast<uint8_t>(b))) echo.push_back(b);
    }
    if (echo.empty()) return true;
    const TerminalDocument& doc = view_.Terminal().doc;
    // What stands before the cursor on its row: the whole line, or the end
    // of one that wrapped onto the row.
    const size_t shown = std::min(echo.size(), static_cast<size_t>(std::clamp(doc.cursorCol, 0, kColumns)));
    if (shown == 0) return false;
    const int row = std::clamp(doc.cursorRow, 0, kScreenRows - 1);
    return std::memcmp(doc.ScreenRow(row) + doc.cursorCol - shown, echo.data() + echo.size() - shown, shown) == 0;
}

bool PasteQueue::Answered() {
    const TerminalDocument& doc = view_.Terminal().doc;
    if (doc.lineFeeds != lineFeedsSeen_ || doc.cursorRow != rowSeen_ || doc.cursorCol != columnSeen_) {
        lineFeedsSeen_ = doc.lineFeeds;
        rowSeen_ = doc.cursorRow;
        columnSeen_ = doc.cursorCol;
        quietSteps_ = 0;
        return false;
    }
    ++quietSteps_;
    return doc.lineFeeds != lineFeedsAtEnter_ && doc.cursorCol > 0 && quietSteps_ >= kPasteQuietSteps;
}

}  // namespace vosta
