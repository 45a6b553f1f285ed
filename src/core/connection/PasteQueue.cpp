#include "connection/PasteQueue.h"

#include <algorithm>
#include <cstring>

namespace vosta {

namespace {

constexpr char kEnter = '\r';

bool Printable(uint8_t b) { return b >= 0x20 && b != 0x7F; }

// Each line end (CR LF, LF or a lone CR) as one CR, in place: the text
// only gets shorter. A trail byte is 0x40 or above, so a CR or LF byte is
// always a line end.
void EndLinesWithEnter(std::string& text) {
    size_t to = 0;
    for (size_t from = 0; from < text.size(); ++from) {
        const char b = text[from];
        if (b == '\r' && from + 1 < text.size() && text[from + 1] == '\n') ++from;
        text[to++] = b == '\n' ? kEnter : b;
    }
    text.resize(to);
}

// Lines of text whose line ends are CR already.
int LinesEndedWithEnter(std::string_view text) {
    const int ends = static_cast<int>(std::count(text.begin(), text.end(), kEnter));
    return !text.empty() && text.back() != kEnter ? ends + 1 : ends;
}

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

PasteQueue::PasteQueue(TerminalView& view, TransferProtocol& transfer, Timers& timers)
    : view_(view), transfer_(transfer), timers_(timers) {
    view_.AddObserver(*this);
}

PasteQueue::~PasteQueue() {
    timers_.StopTimer(*this);
    view_.RemoveObserver(*this);
}

void PasteQueue::Add(std::string text) {
    EndLinesWithEnter(text);
    if (Pending()) {
        text_.erase(0, next_);
        text_ += text;
    } else {
        text_ = std::move(text);
        linesSent_ = 0;
        typedInLine_ = 0;
        echoTail_.clear();
        phase_ = Phase::Typing;
    }
    next_ = 0;
    lines_ = linesSent_ + LinesEndedWithEnter(text_);
    Notify();
    Run(false);
}

void PasteQueue::Stop() {
    if (!Pending()) return;
    if (typedInLine_ > 0 && view_.Terminal().doc.connected && !Held()) view_.SendByte(kCan);
    Clear();
}

void PasteQueue::Clear() {
    const bool was = Pending();
    timers_.StopTimer(*this);
    std::string().swap(text_);  // a large paste gives its memory back at once
    next_ = 0;
    lines_ = 0;
    linesSent_ = 0;
    typedInLine_ = 0;
    echoTail_.clear();
    phase_ = Phase::Typing;
    if (was) Notify();
}

void PasteQueue::OnConnectionStateChanged() {
    if (!view_.Terminal().doc.connected) Clear();
}

void PasteQueue::OnReceivePassEnded() { Run(false); }

void PasteQueue::OnTimer() { Run(true); }

bool PasteQueue::Held() const { return transfer_.File().IsOpen() || transfer_.ReaderState() != 0; }

bool PasteQueue::Run(bool timedOut) {
    if (!Pending()) return false;
    TerminalCore& terminal = view_.Terminal();
    if (!terminal.doc.connected) {
        Clear();
        return false;
    }
    // Inside a receive pass (a box of the output let this in) the pass's
    // end comes back here.
    if (stepping_ || terminal.receiver.receiveBusy) return true;
    if (Held()) {
        timers_.StartTimer(*this, kPasteQuietMs);  // looked at again, for a transfer that ends without a byte
        return true;
    }
    stepping_ = true;
    while (Pending() && terminal.doc.connected) {
        if (phase_ == Phase::Typing) {
            TypePart();
            if (phase_ == Phase::Typing) {
                // The rest of a long line after the echo of this part, or the quiet.
                if (Pending()) timers_.StartTimer(*this, kPasteQuietMs);
                break;
            }
            if (!EchoShown()) {
                timers_.StartTimer(*this, kPasteEchoWaitMs);
                break;
            }
        }
        if (phase_ == Phase::AwaitingEcho) {
            // The echo's wait runs from the end of the line, whatever else comes.
            if (!EchoShown() && !timedOut) break;
            timedOut = false;
            GiveEnter();
            if (Pending()) timers_.StartTimer(*this, kPasteQuietMs);
            break;
        }
        // Awaiting the answer: each pass starts the quiet again.
        if (!Answered() && !timedOut) {
            timers_.StartTimer(*this, kPasteQuietMs);
            break;
        }
        timedOut = false;
        phase_ = Phase::Typing;
        if (Held()) {
            timers_.StartTimer(*this, kPasteQuietMs);
            break;
        }
    }
    stepping_ = false;
    if (!Pending()) Clear();
    return Pending();
}

void PasteQueue::TypePart() {
    const size_t lineEnd = std::min(text_.find(kEnter, next_), text_.size());
    const size_t count = std::min(lineEnd - next_, static_cast<size_t>(kPasteBytesPerStep));
    const size_t from = next_;
    for (size_t i = from; i < from + count; ++i) {
        if (Printable(static_cast<uint8_t>(text_[i]))) echoTail_.push_back(text_[i]);
    }
    if (echoTail_.size() > static_cast<size_t>(kColumns)) echoTail_.erase(0, echoTail_.size() - kColumns);
    next_ += count;
    typedInLine_ += count;
    const bool lineTyped = next_ == lineEnd;
    const bool lastLine = lineEnd == text_.size();
    if (lineTyped && !lastLine) phase_ = Phase::AwaitingEcho;
    // The keyboard's path for every byte but CR: sent while connected.
    if (count > 0 && view_.Terminal().doc.connected)
        view_.SendBuffer(reinterpret_cast<const uint8_t*>(text_.data() + from), static_cast<int>(count));
    if (lineTyped && lastLine) LineDone();
}

void PasteQueue::GiveEnter() {
    ++next_;
    typedInLine_ = 0;
    echoTail_.clear();
    lineFeedsAtEnter_ = view_.Terminal().doc.lineFeeds;
    phase_ = Phase::AwaitingAnswer;
    LineDone();
    view_.OnChar(kEnter);
}

void PasteQueue::LineDone() {
    ++linesSent_;
    Notify();
}

void PasteQueue::Notify() {
    if (observer_) observer_->OnPasteProgress();
}

bool PasteQueue::EchoShown() const {
    if (echoTail_.empty()) return true;
    const TerminalDocument& doc = view_.Terminal().doc;
    // What stands before the cursor on its row: the whole line, or the end
    // of one that wrapped onto the row.
    const size_t shown = std::min(echoTail_.size(), static_cast<size_t>(std::clamp(doc.cursorCol, 0, kColumns)));
    if (shown == 0) return false;
    const int row = std::clamp(doc.cursorRow, 0, kScreenRows - 1);
    return std::memcmp(doc.ScreenRow(row) + doc.cursorCol - shown, echoTail_.data() + echoTail_.size() - shown,
                       shown) == 0;
}

bool PasteQueue::Answered() const {
    const TerminalDocument& doc = view_.Terminal().doc;
    if (doc.lineFeeds == lineFeedsAtEnter_) return false;
    const int row = std::clamp(doc.cursorRow, 0, kScreenRows - 1);
    return doc.cursorCol == 1 && doc.ScreenRow(row)[0] == '>';
}

}  // namespace vosta
