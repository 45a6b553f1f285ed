#pragma once
// The log file: every completed screen line as its 80 bytes and CR LF, in a
// file opened for writing, emptied, and held exclusively while it is open.
// File > Open Log File asks for the file; File > Close Log File stops.

#include <cstdint>
#include <memory>
#include <string>

#include "files/SaveFileDialog.h"
#include "messages/MessageTable.h"
#include "os/Directories.h"
#include "os/FileSystem.h"
#include "terminal/TerminalLinks.h"
#include "terminal/WindowServices.h"

namespace vosta {

class LogFile : public LineLog {
public:
    LogFile(FileSystem& files, Directories& directories);
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile() override { Close(); }

    // Creates or empties the file and holds it exclusively. False when it
    // cannot be opened (or another opener holds it); the log stays closed.
    bool Open(const std::string& path);
    void Close();

    bool IsOpen() const override { return file_->IsOpen(); }
    void WriteCompletedLine(const uint8_t* row) override;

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

private:
    Directories& directories_;
    std::unique_ptr<OsFile> file_;
};

}  // namespace vosta
