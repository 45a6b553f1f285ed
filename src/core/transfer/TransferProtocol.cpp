#include "transfer/TransferProtocol.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace vosta {
namespace {

constexpr int kResultOffset = 2;
constexpr int kBlockOffset = 7;

// The name a packet carries: its data without the NUL bytes that may pad its
// end. A NUL inside it stays, so that such a name is refused rather than cut
// to the part before the NUL.
std::string_view PacketName(const TransferPacket& packet) {
    size_t length = static_cast<size_t>(packet.dataLength);
    while (length > 0 && packet.data[length - 1] == 0) --length;
    return {reinterpret_cast<const char*>(packet.data), length};
}

// The text with %1, %2 and %3 replaced by the values. No trail byte of
// code page 932 is a "%" (they are 0x40 and above).
std::string FillIn(const char* text, const std::string_view (&values)[3]) {
    std::string filled;
    for (const char* c = text; *c != '\0'; ++c) {
        if (c[0] == '%' && c[1] >= '1' && c[1] <= '3') {
            filled += values[c[1] - '1'];
            ++c;
        } else {
            filled += *c;
        }
    }
    return filled;
}

}  // namespace

void TransferProtocol::CloseTransferFileIfOpen() {
    file_.AbandonTransferFile();
    ReportFailedSave();
}

void TransferProtocol::ReportFailedSave() {
    if (!file_.TakeFailedSave()) return;
    if (messages_ && notices_) {
        const std::string name = file_.SavedName();
        const std::string bytes = std::to_string(session_.progress.bytes);
        const std::string part = name + kPartSuffix;
        const std::string_view values[3] = {name, bytes, part};
        notices_->ShowNotice(FillIn(messages_->GetMessageText(kTextSaveFailed), values).c_str());
    }
    if (observer_) observer_->OnSaveFailed();
}

void TransferProtocol::EndOpenSave() {
    if (!file_.Saving()) return;
    file_.CloseTransferFile();  // unanswered: the controller has moved on
    ReportFailedSave();
}

void TransferProtocol::ResetForConnection() {
    session_.readerState = kReaderIdle;
    session_.direction = TransferDirection::Reading;
    session_.firstError = 0;
    session_.endOfFile = false;
    session_.packet.command = 0;
    session_.packet.dataLength = 0;
}

int TransferProtocol::ReadTransferPacket(const uint8_t* bytes, int& position, int length, PacketEnd& end) {
    TransferPacket& packet = session_.packet;
    int state = session_.readerState;
    if (state == kReaderIdle) {
        // A fresh packet: the ENQ at the position counts as read.
        state = kReaderAfterEnq;
        packet.command = 0;
        packet.dataLength = 0;
    } else if (state == kReaderInData && packet.command == 'D') {
        packet.dataLength = 0;  // each piece of a "D" is delivered by itself
    }
    // Any other packet cut in its data keeps what it has collected.

    for (;;) {
        ++position;
        if (position >= length) {
            position = length - 1;
            session_.readerState = state;
            packet.data[packet.dataLength] = 0;
            end = PacketEnd::BurstEnded;
            return 0;
        }
        session_.readerState = kReaderIdle;
        const uint8_t b = bytes[position];
        switch (state) {
            case kReaderAfterStx:  // the command byte, whatever its value
                packet.command = b;
                packet.dataLength = 0;
                state = kReaderInData;
                break;
            case kReaderInData:
                if (b == kEtb) {
                    packet.data[packet.dataLength] = 0;
                    end = PacketEnd::Complete;
                    return 0;
                }
                // Bytes beyond the buffer belong to a name longer than any
                // path; they are dropped and the name is refused as too long.
                if (packet.dataLength < kPacketDataSize) packet.data[packet.dataLength++] = b;
                if (packet.command == 'D' && packet.dataLength == kPacketDataSize) {
                    packet.data[packet.dataLength] = 0;
                    session_.readerState = kReaderInData;
                    end = PacketEnd::BufferFull;
                    return 0;
                }
                break;
            default:  // after ENQ
                if (b == kStx) {
                    state = kReaderAfterStx;
                } else if (b == kSub) {
                    return kSubAfterEnq;
                } else if (b != kEnq) {  // further ENQ bytes are skipped
                    return kBadByteAfterEnq;
                }
                break;
        }
    }
}

void TransferProtocol::SetTransferDirectory(std::string_view directory) {
    const size_t n = directory.copy(transferDirectory_, sizeof transferDirectory_ - 1);
    std::memset(transferDirectory_ + n, 0, sizeof transferDirectory_ - n);
}

int TransferProtocol::ServeTransferPacket(const uint8_t* bytes, int& position, int length) {
    lastPacketMs_ = clock_.Now();
    MessageCode result = 0;
    for (;;) {
        PacketEnd end = PacketEnd::Complete;
        const int fault = ReadTransferPacket(bytes, position, length, end);
        if (fault < 0) return fault;  // the packet is dropped, unanswered

        MessageCode code = 0;
        if (end != PacketEnd::BurstEnded) {
            code = RunCommand();
        } else if (session_.readerState == kReaderInData && session_.packet.command == 'D') {
            // Only a "D" is run in pieces: the part of its data this burst
            // carried is written now. A packet without its command byte yet
            // runs nothing; any other command waits for its ETB, so that a
            // name is never used in halves.
            code = RunCommand();
        }
        if (result == 0) result = code;
        if (end != PacketEnd::BufferFull) return result;
    }
}

MessageCode TransferProtocol::RunCommand() {
    const TransferPacket& packet = session_.packet;
    MessageCode code = 0;
    switch (packet.command) {
        case 'A':  // open for reading: the controller loads from the PC
            EndOpenSave();
            session_.direction = TransferDirection::Reading;
            session_.firstError = 0;
            code = file_.OpenTransferFile(PacketName(packet), transferDirectory_, TransferOpenMode::Reading);
            Answer(code);
            if (file_.IsOpen() && observer_) observer_->OnTransferStarted();
            return code;
        case 'B': {  // create for writing: the controller saves to the PC
            EndOpenSave();
            session_.direction = TransferDirection::Writing;
            session_.firstError = 0;
            const size_t n = ::strnlen(transferDirectory_, kTransferDirectorySize - 1);
            std::memcpy(session_.writeDirectory, transferDirectory_, n);
            session_.writeDirectory[n] = '\0';
            code = file_.OpenTransferFile(PacketName(packet), transferDirectory_, TransferOpenMode::Writing);
            Answer(code);
            if (file_.IsOpen() && observer_) observer_->OnTransferStarted();
            return code;
        }
        case 'C':
            return ServeRead();
        case 'D':
            return ServeWrite();
        case 'E':  // close; a successful close still reports the first failed write
            code = file_.CloseTransferFile();
            Answer(session_.firstError == 0 || code != 0 ? code : session_.firstError);
            session_.direction = TransferDirection::Reading;
            ReportFailedSave();
            return code;
        case 'F':
            code = file_.DeleteTransferFile(PacketName(packet), session_.writeDirectory);
            Answer(code);
            return code;
        default:  // an unknown command is answered by ETB alone
            SendTransferResponse(0);
            return 0;
    }
}

MessageCode TransferProtocol::ServeRead() {
    const int length = file_.ReadTransferBlock(response_ + kBlockOffset);
    if (length < 0) {
        Answer(length);
        return length;
    }
    // The answer is framed by ETB and read as text: a block holding NUL or ETB
    // would reach the controller cut short. Report it rather than lose data.
    const uint8_t* block = response_ + kBlockOffset;
    if (std::memchr(block, 0, static_cast<size_t>(length)) || std::memchr(block, kEtb, static_cast<size_t>(length))) {
        response_[kBlockOffset] = 0;
        Answer(kDataReadError);
        return kDataReadError;
    }
    Answer(0, length);
    return 0;
}

MessageCode TransferProtocol::ServeWrite() {
    const TransferPacket& packet = session_.packet;
    const MessageCode code = file_.WriteTransferBlock(packet.data, packet.dataLength);
    if (code == 0) return 0;                    // written blocks are not answered
    Answer(code);                               // the controller hears every failure
    if (code == session_.firstError) return 0;  // the operator hears a repeated one once
    if (session_.firstError == 0) session_.firstError = code;
    return code;
}

void TransferProtocol::Answer(MessageCode code, int blockLength) {
    response_[0] = kStx;
    response_[1] = session_.packet.command;
    // Every code in use fits five characters, right-aligned: "    0", "-1046".
    char result[16];
    std::snprintf(result, sizeof result, "%5d", static_cast<int>(code));
    std::memcpy(response_ + kResultOffset, result, 5);
    SendTransferResponse(kBlockOffset + blockLength);
    if (observer_) observer_->OnAnswered(static_cast<char>(session_.packet.command), code);
}

int TransferProtocol::SendTransferResponse(int length) {
    response_[length] = kEtb;
    response_[length + 1] = 0;
    connection_.SendRaw(response_, length + 1);  // a failed send is not detected here
    return 0;
}

}  // namespace vosta
