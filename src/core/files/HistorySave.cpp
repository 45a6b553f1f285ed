/*
 * Turns the terminal's completed history lines and the live screen rows from the cursor down into
 * plain text, and writes it to a file the user picks. HistoryText builds the text in code page
 * 932, FileContents converts it when UTF-8 is wanted, and OnSaveHistoryAs runs the dialog, the
 * write and the failure box. The document is only read.
 */
#include "files/HistorySave.h"

#include <algorithm>
#include <cstdint>

namespace vosta {
namespace {

// The command's own texts (not in the message table), in code page 932.
const char* SaveHistoryTitle(Language language) {
    return language == Language::Japanese ? "\x97\x9a\x97\xf0\x82\xf0\x95\xdb\x91\xb6"  // 履歴を保存
                                          : "Save History As";
}

const char* SaveHistoryFailedText(Language language) {
    return language == Language::Japanese
               // 履歴を保存できませんでした。
               ? "\x97\x9a\x97\xf0\x82\xf0\x95\xdb\x91\xb6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5"
                 "\x82\xbd\x81\x42"
               : "Failed to save the history.";
}

// The row's bytes up to its last non-blank cell, control bytes as blanks.
void AppendRow(std::string& text, const uint8_t* cells) {
    const size_t start = text.size();
    // Length up to the last non-blank cell: for "AB  C" followed by blanks it ends at start + 5,
    // so inner blanks stay and the resize drops the rest. A blank row leaves just the line break.
    size_t kept = start;
    for (int column = 0; column < kColumns; ++column) {
        const uint8_t b = cells[column];
        text.push_back(b < 0x20 || b == 0x7F ? ' ' : static_cast<char>(b));
        if (text.back() != ' ') kept = text.size();
    }
    text.resize(kept);
    text += "\r\n";
}

bool RowIsBlank(const uint8_t* cells) {
    for (int column = 0; column < kColumns; ++column) {
        // Must agree with AppendRow on what counts as blank, or rows that print as empty would be
        // kept at the end.
        if (cells[column] > 0x20 && cells[column] != 0x7F) return false;
    }
    return true;
}

}  // namespace

std::string HistoryText(const TerminalDocument& doc) {
    std::string text;
    // Keeps the highest index read at HistoryLines() - 2; a historyLine of 0 adds no history.
    const int completed = std::min(doc.historyLine, doc.HistoryLines() - 1);
    for (int line = 0; line < completed; ++line) AppendRow(text, doc.HistoryLine(line));
    // The cursor row always; the rows below it down to the last one that holds text.
    const int cursorRow = std::clamp(doc.cursorRow, 0, kScreenRows - 1);
    int last = cursorRow;
    for (int row = cursorRow + 1; row < std::clamp(doc.visibleRows, 0, kScreenRows); ++row) {
        // With the cursor on row 3 and text on row 6, last becomes 6 and blank rows 4 and 5 are
        // written as empty lines.
        if (!RowIsBlank(doc.ScreenRow(row))) last = row;
    }
    for (int row = cursorRow; row <= last; ++row) AppendRow(text, doc.ScreenRow(row));
    return text;
}

HistorySave::HistorySave(const TerminalDocument& doc, FileSystem& files, Directories& directories,
                         TextConversion& conversion)
    : doc_(doc), files_(files), directories_(directories), conversion_(conversion) {}

std::string HistorySave::FileContents(HistoryEncoding encoding) const {
    const std::string text = HistoryText(doc_);
    return encoding == HistoryEncoding::Utf8 ? conversion_.Utf8FromCodePage932(text) : text;
}

void HistorySave::OnSaveHistoryAs(HistoryEncoding encoding, SaveFileDialog& dialog, MessageCatalog& messages) {
    SaveFileDialogOptions options;
    options.initialName = "history.txt";
    options.defaultExtension = "txt";
    options.filter = "*.txt|*.txt|*.*|*.*||";
    options.overwritePrompt = true;
    options.title = SaveHistoryTitle(messages.currentLanguage);
    std::string path;
    if (!ChooseFileToSave(dialog, options, directories_, path)) return;
    const std::string contents = FileContents(encoding);
    std::unique_ptr<OsFile> file = files_.NewFile();
    FileCause cause = FileCause::None;
    bool written = file->Open(path.c_str(), OsFile::Mode::WriteCreate, cause);
    written = written && file->WriteAll(reinterpret_cast<const uint8_t*>(contents.data()),
                                        static_cast<int>(contents.size()), cause);
    // Close stands before written so that it also runs after a failed write; a failing close
    // counts as a failed save.
    if (file->IsOpen()) written = file->Close(cause) && written;
    if (!written) ShowMessageBox(messages.Boxes(), SaveHistoryFailedText(messages.currentLanguage), BoxStyle::Ok);
}

}  // namespace vosta
