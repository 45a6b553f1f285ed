#include "app/LogFile.h"

#include <cstring>
#include <optional>

#include "posix/PosixIo.h"
#include "posix/WorkingDirectory.h"

namespace vosta {

bool LogFile::Open(const std::string& path) {
    Close();
    fd_ = OpenExclusiveForWriting(path.c_str());
    return fd_ >= 0;
}

void LogFile::Close() {
    if (fd_ >= 0) CloseFd(fd_);
    fd_ = -1;
}

void LogFile::WriteCompletedLine(const uint8_t* row) {
    uint8_t line[82];
    std::memcpy(line, row, 80);
    line[80] = '\r';
    line[81] = '\n';
    if (!WriteAll(fd_, line, sizeof line)) Close();  // no message: logging just stops
}

void LogFile::OnOpenLogFile(SaveFileDialog& dialog, MessageCatalog& messages) {
    SaveFileDialogOptions options;
    options.title = messages.GetMessageText(20);
    const std::optional<std::string> before = CurrentWorkingDirectory();
    std::string path;
    if (dialog.Run(options, path)) {
        if (!Open(path)) ShowMessageBox(messages.Boxes(), messages.GetMessageText(-20), BoxStyle::Ok);
    }
    // The settings file, the title and transfers without a folder of their
    // own go on using this directory, also after a cancelled dialog.
    if (before) ChangeWorkingDirectory(*before);
}

void LogFile::OnCloseLogFile(WindowServices& view) {
    Close();
    view.RepaintNow();
}

}  // namespace vosta
