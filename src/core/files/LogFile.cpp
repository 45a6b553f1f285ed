/*
 * Builds each log line in a stack buffer and hands it to one OsFile, made in the constructor and
 * reused by each Open. Close drops the file and its name together; it runs before an Open, on the
 * menu command and after a failed write.
 */
#include "files/LogFile.h"

#include <cstring>

#include "files/LogTimestamp.h"
#include "terminal/TerminalDocument.h"
#include "text/ControlBytes.h"

namespace vosta {

LogFile::LogFile(FileSystem& files, Directories& directories, WallClock& clock)
    : files_(files), directories_(directories), clock_(clock), file_(files.NewFile()) {}

bool LogFile::Open(const std::string& path) {
    Close();
    FileCause cause = FileCause::None;
    if (!file_->Open(path.c_str(), OsFile::Mode::WriteCreate, cause)) return false;
    // Without a slash the whole path is the name; "logs/a.log" gives "a.log".
    const size_t slash = path.rfind('/');
    nameText_ = files_.TextOfName(slash == std::string::npos ? path : path.substr(slash + 1)).value_or("");
    return true;
}

void LogFile::Close() {
    file_->Abort();
    nameText_.clear();
}

void LogFile::WriteCompletedLine(const uint8_t* row) {
    // Sized for a stamped line; without the stamp the row starts at line[0] and the tail stays
    // unused, so the length comes from end.
    uint8_t line[kLogTimestampLength + kColumns + sizeof kCrLf];
    uint8_t* end = line;
    if (timestamps) {
        FormatLogTimestamp(clock_.Now(), end);
        end += kLogTimestampLength;
    }
    std::memcpy(end, row, kColumns);
    end += kColumns;
    std::memcpy(end, kCrLf, sizeof kCrLf);
    end += sizeof kCrLf;
    FileCause cause = FileCause::None;
    if (!file_->WriteAll(line, static_cast<int>(end - line), cause)) Close();  // no message: logging just stops
}

void LogFile::OnOpenLogFile(SaveFileDialog& dialog, MessageCatalog& messages) {
    SaveFileDialogOptions options;
    options.title = messages.GetMessageText(kTextOpenLogFileTitle);
    std::string path;
    // A cancelled dialog never reaches Open, so a log already open goes on and no box appears.
    if (ChooseFileToSave(dialog, options, directories_, path) && !Open(path)) {
        messages.ShowMessage(kLogFileNotOpened, BoxStyle::Ok);
    }
}

void LogFile::OnCloseLogFile(WindowServices& view) {
    Close();
    view.RepaintNow();
}

}  // namespace vosta
