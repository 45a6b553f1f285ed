#pragma once
// The one loop that writes every byte to a descriptor.

#include <cstddef>
#include <cstdint>

namespace vosta {

// Writes every byte, retrying short writes and interrupts. False (errno set)
// on failure.
bool WriteAllToFd(int fd, const uint8_t* data, size_t count);

}  // namespace vosta
