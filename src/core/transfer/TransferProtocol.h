#pragma once
// The controller's in-band file transfer: packets ENQ STX command data ETB read
// in place from the received bytes, their commands run on the transfer file,
// and answers STX command result [block] ETB sent back.

#include <cstdint>
#include <string_view>
#include <utility>

#include "messages/MessageTable.h"
#include "os/MillisecondClock.h"
#include "terminal/TerminalLinks.h"
#include "text/ControlBytes.h"
#include "transfer/TransferFile.h"
#include "transfer/TransferNotices.h"
#include "transfer/TransferObserver.h"
#include "transfer/TransferSession.h"

namespace vosta {

// STX, command, five result characters, a block of up to 512 bytes, ETB, NUL.
inline constexpr int kResponseSize = 2 + 5 + kTransferBlockSize + 1 + 1;

class TransferProtocol : public TransferLink {
public:
    // How a read of packet bytes ended.
    enum class PacketEnd {
        Complete,    // its ETB was read
        BurstEnded,  // the bytes ran out inside the packet; the reader state keeps it
        BufferFull,  // a "D" filled the data buffer; this piece is delivered and the packet goes on
    };

    // Packets alone: a failed save is told to no one, and no name but
    // those of the file rules is refused. The clock times the packets: see
    // LastPacketMs.
    TransferProtocol(ConnectionLink& connection, FileSystem& files, MillisecondClock& clock)
        : connection_(connection), file_(session_, files), clock_(clock) {}
    // The terminal's: a failed save is told in the grid in the messages'
    // language; the program's own files are no transfer files.
    TransferProtocol(ConnectionLink& connection, FileSystem& files, MillisecondClock& clock,
                     const MessageCatalog& messages, TransferNotices& notices, ProgramFiles programFiles)
        : connection_(connection), messages_(&messages), notices_(&notices), file_(session_, files), clock_(clock) {
        file_.SetProgramFiles(std::move(programFiles));
    }

    int ServeTransferPacket(const uint8_t* bytes, int& position, int length) override;
    int ReaderState() const override { return session_.readerState; }
    void ResetForConnection() override;
    // The transfer ends without its "E" (a disconnect, a controller that
    // has gone silent): a save fails and is told, a load is closed. A "D"
    // or "E" after it finds no file.
    void CloseTransferFileIfOpen() override;

    // Reads packet bytes after position into the session's packet; position is
    // left on the last byte consumed. 0, or a protocol fault.
    int ReadTransferPacket(const uint8_t* bytes, int& position, int length, PacketEnd& end);
    // Appends ETB to the first length bytes of the response and sends them.
    int SendTransferResponse(int length);

    // The directory "A" and "B" open their files in: the one the last
    // intercepted file command named, empty after any other line. Kept to
    // kTransferDirectorySize - 1 bytes and a NUL.
    void SetTransferDirectory(std::string_view directory);
    const char* TransferDirectory() const { return transferDirectory_; }

    const TransferSession& Session() const { return session_; }
    TransferFile& File() { return file_; }
    const TransferFile& File() const { return file_; }
    // Told after each "A" or "B" that opened its file and after each answer
    // with a result; null for none.
    void SetObserver(TransferObserver* observer) { observer_ = observer; }
    // When the bytes of a packet last came, on the clock given; -1 before any.
    // A controller that saves several files opens the next one right after it
    // closes one, so a closed file alone does not mean that the transfers ended.
    long long LastPacketMs() const { return lastPacketMs_; }

private:
    MessageCode RunCommand();
    // A save that failed since the last look: the line in the grid and the observer.
    void ReportFailedSave();
    // Before "A" or "B": a save still open ends as its "E" would end it, unanswered.
    void EndOpenSave();
    MessageCode ServeWrite();
    MessageCode ServeRead();
    // STX, the packet's command, the code right-aligned in five characters,
    // blockLength bytes already in place, ETB.
    void Answer(MessageCode code, int blockLength = 0);

    ConnectionLink& connection_;
    const MessageCatalog* messages_ = nullptr;  // null: failed saves are not told
    TransferNotices* notices_ = nullptr;
    TransferObserver* observer_ = nullptr;
    TransferSession session_;
    TransferFile file_;
    uint8_t response_[kResponseSize] = {};
    char transferDirectory_[kTransferDirectorySize] = {};
    MillisecondClock& clock_;
    long long lastPacketMs_ = -1;
};

}  // namespace vosta
