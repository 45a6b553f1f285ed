#pragma once
// Small POSIX file helpers shared by the log file and the tools.

#include <cstddef>
#include <cstdint>

namespace vosta {

// Opens path for writing, created when missing and emptied when present, and
// takes a non-blocking exclusive lock on it. -1 (errno set) when either fails;
// a file locked by another opener fails with EWOULDBLOCK.
int OpenExclusiveForWriting(const char* path);

// Writes every byte, retrying short writes and interrupts. False on failure.
bool WriteAll(int fd, const uint8_t* data, size_t count);

void CloseFd(int fd);

}  // namespace vosta
