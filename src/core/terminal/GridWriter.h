#pragma once
// Stores bytes at the cursor, completes lines into the history and the log, and
// scrolls: the common ground of the receive interpreter and the local text
// output. Each of those keeps its own held lead byte and pair state.

#include <cstdint>

#include "terminal/TerminalDocument.h"
#include "terminal/TerminalLinks.h"
#include "terminal/ViewScroll.h"
#include "terminal/WindowServices.h"

namespace vosta {

// What one output remembers between stored bytes.
struct OutputPairState {
    // The lead byte of a double-byte character that did not fit into column 79
    // and waits for column 0 of the next line; 0 when none.
    uint8_t heldLeadByte = 0;
    // The column where the trail byte of a pair begun by this output is due, or
    // -1. A trail byte due in column 79 stays on its line.
    int trailColumn = -1;

    // A cursor movement (CR, LF, BS, an escape sequence) ends any pair in progress.
    void ForgetPair() { trailColumn = -1; }
};

class GridWriter {
public:
    // log: where each completed row is written while it is open.
    GridWriter(TerminalDocument& doc, ViewScroll& scroll, WindowServices& window, LineLog& log)
        : doc_(doc), scroll_(scroll), window_(window), log_(log) {}

    // Start of an interpreter pass: back to the live screen and its first column.
    void BeginPass();
    void RequestRepaint() { window_.InvalidateView(false); }

    // Stores a data byte at the cursor. Returns true when column 79 has been
    // written, and the caller wraps with CR LF through its own output.
    bool PutByte(uint8_t b, OutputPairState& state);

    // Stores count data bytes at the cursor at once, leaving the cells, the
    // cursor and the pair state exactly as count calls of PutByte would. Only
    // for what needs none of PutByte's column rules: no lead byte held, and the
    // last byte lands before column 79 (so no wrap either).
    void PutRun(const uint8_t* bytes, int count, OutputPairState& state);

    // The cursor movements of an output; each ends that output's pair in progress.
    // LineFeed completes the cursor row: logged, copied into the history, scrolled;
    // the vertical bar then ends at the newest lines.
    void LineFeed(OutputPairState& state);
    void CarriageReturn(OutputPairState& state);
    void Backspace(OutputPairState& state);
    void PlaceCaret();
    void MessageBeep() { window_.MessageBeep(); }

private:
    TerminalDocument& doc_;
    ViewScroll& scroll_;
    WindowServices& window_;
    LineLog& log_;
};

}  // namespace vosta
