#include "files/LogFile.h"

#include <cstring>

#include "terminal/TerminalDocument.h"
#include "text/ControlBytes.h"

namespace vosta {

LogFile::LogFile(FileSystem& files, Directories& directories) : directories_(directories), file_(files.NewFile()) {}

bool LogFile::Open(const std::string& path) {
    Close();
    int cause = 0;
    return file_->Open(path.c_str(), OsFile::Mode::WriteCreate, cause);
}

void LogFile::Close() { file_->Abort(); }

void LogFile::WriteCompletedLine(const uint8_t* row) {
    uint8_t line[kColumns + sizeof kCrLf];
    std::memcpy(line, row, kColumns);
    std::memcpy(line + kColumns, kCrLf, sizeof kCrLf);
    int cause = 0;
    if (!file_->WriteAll(line, sizeof line, cause)) Close();  // no message: logging just stops
}

void LogFile::OnOpenLogFile(SaveFileDialog& dialog, MessageCatalog& messages) {
    SaveFileDialogOptions options;
    options.title = messages.GetMessageText(kTextOpenLogFileTitle);
    std::string path;
    if (ChooseFileToSave(dialog, options, directories_, path) && !Open(path)) {
        messages.ShowMessage(kLogFileNotOpened, BoxStyle::Ok);
    }
}

void LogFile::OnCloseLogFile(WindowServices& view) {
    Close();
    view.RepaintNow();
}

}  // namespace vosta
