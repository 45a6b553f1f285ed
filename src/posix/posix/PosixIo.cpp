/*
 * Hands a buffer to write(2) piece by piece until nothing remains.
 */
#include "posix/PosixIo.h"

#include <unistd.h>
#include <cerrno>

namespace vosta {

bool WriteAllToFd(int fd, const uint8_t* data, size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, data, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // After 3 of 10 bytes, 7 remain, starting at data + 3.
        data += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace vosta
