#pragma once
// The log file: every completed screen line as its 80 bytes and CR LF, in a
// file opened for writing, emptied, and held exclusively while it is open.
// File > Open Log File asks for the file; File > Close Log File stops. With
// File > Log Timestamps on, each line begins with its local time.

#include <cstdint>
#include <memory>
#include <string>

#include "files/SaveFileDialog.h"
#include "messages/MessageTable.h"
#include "os/Directories.h"
#include "os/FileSystem.h"
#include "os/WallClock.h"
#include "terminal/TerminalLinks.h"
#include "terminal/WindowServices.h"

namespace vosta {

class LogFile : public LineLog {
public:
    LogFile(FileSystem& files, Directories& directories, WallClock& clock);
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile() override { Close(); }

    // Creates or empties the file and holds it exclusively. False when it
    // cannot be opened (or another opener holds it); the log stays closed.
    bool Open(const std::string& path);
    void Close();

    bool IsOpen() const override { return file_->IsOpen(); }
    // The row's 80 bytes and CR LF, after the timestamp when timestamps is on,
    // in one write.
    void WriteCompletedLine(const uint8_t* row) override;
    // The open file's name, its last part, as code page 932 text (the status
    // bar shows it); empty while none is open or when it has no such form.
    const std::string& NameText() const { return nameText_; }

    // File > Open Log File: asks for the file and opens it; the -20 box when
    // it cannot be opened. The working directory is the one from before the
    // dialog afterwards, whatever the dialog did to it.
    void OnOpenLogFile(SaveFileDialog& dialog, MessageCatalog& messages);
    // File > Close Log File: closes and repaints the view at once, so the
    // title loses its logging marker.
    void OnCloseLogFile(WindowServices& view);

    // The menu items: Open only while no log file is open, Close only while one is.
    bool OpenLogFileEnabled() const { return !IsOpen(); }
    bool CloseLogFileEnabled() const { return IsOpen(); }

    // File > Log Timestamps ([Settings] LogTimestamps); off, the lines are
    // written as they always were.
    bool timestamps = false;

private:
    FileSystem& files_;
    Directories& directories_;
    WallClock& clock_;
    std::unique_ptr<OsFile> file_;
    std::string nameText_;
};

}  // namespace vosta
