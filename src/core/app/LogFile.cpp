#include "app/LogFile.h"

#include <cstring>
#include <optional>

#include "terminal/VostaDoc.h"

namespace vosta {

LogFile::LogFile(FileSystem& files, Directories& directories) : directories_(directories), file_(files.NewFile()) {}

bool LogFile::Open(const std::string& path) {
    Close();
    int cause = 0;
    return file_->Open(path.c_str(), OsFile::Mode::WriteCreate, cause);
}

void LogFile::Close() { file_->Abort(); }

void LogFile::WriteCompletedLine(const uint8_t* row) {
    uint8_t line[kColumns + 2];
    std::memcpy(line, row, kColumns);
    line[kColumns] = '\r';
    line[kColumns + 1] = '\n';
    int cause = 0;
    if (!file_->WriteAll(line, sizeof line, cause)) Close();  // no message: logging just stops
}

void LogFile::OnOpenLogFile(SaveFileDialog& dialog, MessageCatalog& messages) {
    SaveFileDialogOptions options;
    options.title = messages.GetMessageText(kTextOpenLogFileTitle);
    const std::optional<std::string> before = directories_.CurrentWorkingDirectory();
    std::string path;
    if (dialog.Run(options, path)) {
        if (!Open(path)) messages.ShowMessage(kLogFileNotOpened, BoxStyle::Ok);
    }
    // The settings file, the title and transfers without a folder of their
    // own go on using this directory, also after a cancelled dialog.
    if (before) directories_.ChangeWorkingDirectory(*before);
}

void LogFile::OnCloseLogFile(WindowServices& view) {
    Close();
    view.RepaintNow();
}

}  // namespace vosta
