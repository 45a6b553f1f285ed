#pragma once
// The record of the transfer in progress, shared by the packet reader and the
// transfer file, and the packet as the reader delivers it.

#include <cstdint>

#include "messages/MessageTable.h"

namespace vosta {

// Data bytes one delivery holds; a NUL follows them. A burst holds at most this
// many bytes, so every piece of a "D" that a burst carries fits at once.
inline constexpr int kPacketDataSize = 4096;
// The transfer directory, the interception's output and the directory of a "B", NUL included.
inline constexpr int kTransferDirectorySize = 256;

// One controller request: the command byte and its data. A packet that names a
// file keeps collecting here across bursts until its ETB arrives.
struct TransferPacket {
    uint8_t command = 0;
    uint8_t data[kPacketDataSize + 1] = {};
    int dataLength = 0;
};

// Reader states.
inline constexpr int kReaderIdle = 0;
inline constexpr int kReaderAfterEnq = 1;
inline constexpr int kReaderAfterStx = 2;
inline constexpr int kReaderInData = 4;

// Which way the transfer file goes; a failure's message depends on it.
enum class TransferDirection {
    Reading = 0,  // set by "A" and "E", and before each connection
    Writing = 1,  // set by "B"
};

// The progress of the transfer, for the status bar, which reads these plain
// fields when it updates: nothing is told or allocated per packet.
inline constexpr int kTransferNameShown = 64;  // bytes of the controller's name kept
struct TransferProgress {
    char name[kTransferNameShown + 1] = {};  // cut before a pair that would not fit
    long long bytes = 0;                     // handed out ("C") or written ("D") since the "A" or "B"
    long long size = -1;                     // of a file being read; -1 when writing or when it cannot be told
    unsigned serial = 0;                     // transfers opened so far
    // The last transfer was a save that failed: the file and its backup are
    // as they were, and the bytes that came are in its part. Until the next opens.
    bool failed = false;
};

struct TransferSession {
    int readerState = kReaderIdle;  // the state a burst ended in, inside a packet
    TransferDirection direction = TransferDirection::Reading;
    MessageCode firstError = 0;                        // the first failed "D" since the last "A" or "B"
    char writeDirectory[kTransferDirectorySize] = {};  // the directory of the last "B"; "F" deletes in it
    bool endOfFile = false;                            // the file's last, short chunk has been handed out
    int bytesSinceFlush = 0;                           // written since the file was last put on the disk
    int fillCount = 0;                                 // bytes the last chunk read put into the block buffer
    TransferProgress progress;
    TransferPacket packet;
};

}  // namespace vosta
