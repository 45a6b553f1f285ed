/*
 * Writes completed screen lines to a file until it is closed or a write fails.
 */
#include "shell/LogFile.h"

#include <cstring>

#include "platform/PosixIo.h"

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

// The row must hold 80 bytes; no terminator is needed.
void LogFile::WriteCompletedLine(const uint8_t* row) {
    uint8_t line[82];
    std::memcpy(line, row, 80);
    line[80] = '\r';
    line[81] = '\n';
    if (!WriteAll(fd_, line, sizeof line)) Close();  // no message: logging just stops
}

}  // namespace vosta
