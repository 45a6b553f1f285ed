#pragma once
// The log file: every completed screen line as its 80 bytes and CR LF, in a
// file opened for writing, emptied, and held exclusively while it is open.

#include <cstdint>
#include <string>

#include "terminal/TerminalLinks.h"

namespace vosta {

class LogFile : public LineLog {
public:
    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile() override { Close(); }

    // Creates or empties the file and holds it exclusively. False when it
    // cannot be opened (or another opener holds it); the log stays closed.
    bool Open(const std::string& path);
    void Close();

    bool IsOpen() const override { return fd_ >= 0; }
    void WriteCompletedLine(const uint8_t* row) override;

private:
    int fd_ = -1;
};

}  // namespace vosta
