// The keys the operator types, passed on to the controller byte by
// byte; Enter first hands the cursor row to the command interception.

#include <cstring>
#include <optional>
#include <string>

#include "connection/TerminalView.h"
#include "connection/VirtualKeys.h"
#include "text/ControlBytes.h"
#include "transfer/CommandInterception.h"

namespace vosta {

void TerminalView::OnKeyDown(VirtualKey key) {
    // The arrows as the controller's own control codes; SendByte sends only
    // while connected. Keys that yield no character send nothing.
    switch (key) {
        case VirtualKey::Left:
            SendByte(kArrowLeft);
            break;
        case VirtualKey::Up:
            SendByte(kArrowUp);
            break;
        case VirtualKey::Right:
            SendByte(kArrowRight);
            break;
        case VirtualKey::Down:
            SendByte(kArrowDown);
            break;
        default:
            break;
    }
}

void TerminalView::OnChar(int character) {
    TerminalDocument& doc = terminal_.doc;
    if (!doc.connected) return;  // nothing sent, shown or sounded
    if ((character & 0xFF) != kCr) {
        SendByte(character);
        return;
    }

    // Enter (CR). The line is the cursor row of the live screen from column 1
    // (column 0 holds the prompt): 79 cells, and a NUL so that the
    // interception can read it as a text.
    const int row = doc.cursorRow >= 0 && doc.cursorRow < kScreenRows ? doc.cursorRow : 0;
    uint8_t line[kColumns];
    std::memcpy(line, doc.ScreenRow(row) + 1, kColumns - 1);
    line[kColumns - 1] = 0;

    char directory[kTransferDirectorySize] = {};
    const std::optional<std::string> home = platform_.directories.HomeDirectory();
    const int r = InterceptCommandLine(reinterpret_cast<const char*>(line), directory, *this, platform_.clock,
                                       home ? home->c_str() : nullptr);

    if (r == 0) {
        // Rewritten and sent; its echo was read away unseen. The typed line is
        // completed in the grid: cells 1 to 79 pass through the interpreter
        // over themselves and the wrap after column 79 moves on to the next
        // line, logging the row and putting it into the history.
        transfer_.SetTransferDirectory({directory, ::strnlen(directory, sizeof directory - 1)});
        doc.cursorCol = 1;
        int position = 0;
        terminal_.receiver.InterpretBytes(line, position, kColumns - 1);
        return;
    }
    if (r == kUseFileManager) {
        // A refused disk command: "Please operate with File-manager or Explorer." on a new line.
        const char* text = terminal_.messages.GetMessageText(kUseFileManager);
        int position = 0;
        terminal_.receiver.InterpretBytes(reinterpret_cast<const uint8_t*>(text), position,
                                          static_cast<int>(std::strlen(text)));
    }
    // Not intercepted (-1) or refused: the line the controller has
    // received character by character ends with CR LF.
    transfer_.SetTransferDirectory({});
    SendBuffer(kCrLf, sizeof kCrLf);
}

void TerminalView::OnUnrepresentableChar() {
    if (terminal_.doc.connected) window_.MessageBeep();
}

}  // namespace vosta
