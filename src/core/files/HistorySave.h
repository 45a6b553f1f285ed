#pragma once
// File > Save History As: the history and the screen as a text file. Each
// line is written once: the history's completed lines (0 to historyLine - 1,
// the oldest first), then the screen from the cursor row down (the cursor
// row is only mirrored into the history, the rows below it are in no line of
// it), without the blank rows at the end. Every row loses its trailing
// blanks and ends in CR LF. The file is UTF-8, or the grid's own code page
// 932 bytes; the conversion is the front end's.

#include <memory>
#include <string>
#include <string_view>

#include "files/SaveFileDialog.h"
#include "messages/MessageTable.h"
#include "os/Directories.h"
#include "os/FileSystem.h"
#include "terminal/TerminalDocument.h"

namespace vosta {

enum class HistoryEncoding { Utf8, CodePage932 };

// The front end's conversion of the grid's code page 932 text to UTF-8; a
// byte or pair that makes no character becomes U+FFFD.
class TextConversion {
public:
    virtual ~TextConversion() = default;
    virtual std::string Utf8FromCodePage932(std::string_view bytes) = 0;
};

// The text of the history and the screen in code page 932, as described above.
// Cells that hold a control byte (the NUL left where a double-byte character
// did not fit into column 79) are blanks.
std::string HistoryText(const TerminalDocument& doc);

class HistorySave {
public:
    HistorySave(const TerminalDocument& doc, FileSystem& files, Directories& directories, TextConversion& conversion);

    // Asks for a file with the save-file dialog (an existing file is asked
    // about) and writes the text there; a file that cannot be written is
    // reported in a box.
    void OnSaveHistoryAs(HistoryEncoding encoding, SaveFileDialog& dialog, MessageCatalog& messages);

    // The bytes written for the encoding.
    std::string FileContents(HistoryEncoding encoding) const;

private:
    const TerminalDocument& doc_;
    FileSystem& files_;
    Directories& directories_;
    TextConversion& conversion_;
};

}  // namespace vosta
