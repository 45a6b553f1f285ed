#include "ProgramTransfer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "SimLog.h"

namespace vosta::sim {
namespace {

using namespace std::chrono_literals;

// The terminal answers at once; a peer that says nothing for this long is
// not serving transfers (a plain Telnet client, say).
constexpr auto kAnswerLimit = 10s;

constexpr char kEtb = 0x17;
constexpr char kSub = 0x1A;

// A program larger than this is not a program; the load stops.
constexpr size_t kMaxProgram = 16 * 1024 * 1024;

// The answer to `command`, skipping answers to earlier "D" blocks (which
// come only on failure; the first such code is kept in writeFailure).
// Returns a failure text when the answer is missing or malformed.
std::string Await(PacketLink& link, char command, PacketAnswer& answer, int& writeFailure) {
    for (;;) {
        auto got = link.WaitAnswer(kAnswerLimit);
        if (!got) return "no answer from the terminal";
        if (got->command == 'D' && command != 'D') {
            if (got->codeValid && got->code != 0 && writeFailure == 0) writeFailure = got->code;
            continue;
        }
        if (got->command != command || !got->codeValid) {
            return "unexpected answer " + Printable(std::string(1, got->command));
        }
        answer = *got;
        return {};
    }
}

std::string Failed(const char* what, int code) { return std::string(what) + " failed: " + std::to_string(code); }

std::string Failed(const char* what, const std::string& reason) { return std::string(what) + " failed: " + reason; }

// One file of a save: "B", "D" blocks, "E"; empty when it went through,
// else the console's line. sent counts the data bytes of the whole save.
std::string SaveOneFile(PacketLink& link, const std::string& program, const std::string& nameSent, size_t blockSize,
                        const SaveBehaviour& behaviour, size_t& sent) {
    int writeFailure = 0;
    PacketAnswer answer;
    link.SendPacket('B', nameSent);
    if (auto fault = Await(link, 'B', answer, writeFailure); !fault.empty()) {
        return Failed("Save", fault);
    }
    if (answer.code != 0) return Failed("Save", answer.code);

    size_t blocks = 0;
    const auto started = std::chrono::steady_clock::now();
    size_t fileSent = 0;
    while ((fileSent < program.size() || (behaviour.endless && !program.empty())) && writeFailure == 0) {
        if (behaviour.bytesPerSecond > 0) {
            // Each block leaves once the ones before it have had their time.
            std::this_thread::sleep_until(
                started + std::chrono::microseconds(
                              static_cast<long long>(1e6 * static_cast<double>(fileSent) / behaviour.bytesPerSecond)));
        }
        if (behaviour.closeAfter && sent >= *behaviour.closeAfter) {
            throw SessionClosed("closed in the middle of the save after " + std::to_string(sent) + " bytes, as asked");
        }
        const size_t at = fileSent % program.size();
        size_t n = std::min(blockSize, program.size() - at);
        if (behaviour.closeAfter) n = std::min(n, *behaviour.closeAfter - sent);
        link.SendPacket('D', std::string_view(program).substr(at, n));
        sent += n;
        fileSent += n;
        ++blocks;
        // A failed write is answered at once; no sense sending the rest.
        if (auto early = link.AnswerIfReady()) {
            if (early->command == 'D' && early->codeValid && early->code != 0) {
                writeFailure = early->code;
            }
        }
    }
    LogLine("save " + nameSent + ": sent " + std::to_string(fileSent) + " bytes in " + std::to_string(blocks) +
            " blocks");

    link.SendPacket('E');
    if (auto fault = Await(link, 'E', answer, writeFailure); !fault.empty()) {
        return Failed("Save", fault);
    }
    if (answer.code != 0) return Failed("Save", answer.code);
    if (writeFailure != 0) return Failed("Save", writeFailure);
    return {};
}

}  // namespace

std::string SaveToTerminal(PacketLink& link, const ProgramStore& store, const std::string& name, size_t blockSize,
                           const SaveBehaviour& behaviour) {
    std::string problem;
    const auto program = store.Read(name, &problem);
    if (!program) return Failed("Save", problem);
    // The packet has no escaping: a data byte ETB would end it early.
    if (program->find(kEtb) != std::string::npos) {
        return Failed("Save", name + " holds the byte 0x17 and cannot be sent");
    }

    size_t sent = 0;
    for (size_t file = 1; file <= behaviour.files; ++file) {
        std::string nameSent = behaviour.nameSent.empty() ? name : behaviour.nameSent;
        if (file > 1) nameSent = std::to_string(file) + "_" + nameSent;
        if (std::string failure = SaveOneFile(link, *program, nameSent, blockSize, behaviour, sent); !failure.empty()) {
            return failure;
        }
    }
    if (behaviour.files > 1) return "Saved " + name + " as " + std::to_string(behaviour.files) + " files";
    return "Saved " + name + ", " + std::to_string(sent) + " bytes";
}

std::string LoadFromTerminal(PacketLink& link, const ProgramStore& store, const std::string& name,
                             size_t bytesPerSecond, bool alter) {
    int writeFailure = 0;  // no "D" in a load; kept for Await
    PacketAnswer answer;
    link.SendPacket('A', name);
    if (auto fault = Await(link, 'A', answer, writeFailure); !fault.empty()) {
        return Failed("Load", fault);
    }
    if (answer.code != 0) return Failed("Load", answer.code);

    std::string program;
    std::string failure;
    const auto started = std::chrono::steady_clock::now();
    for (;;) {
        if (bytesPerSecond > 0) {
            std::this_thread::sleep_until(started + std::chrono::microseconds(static_cast<long long>(
                                                        1e6 * static_cast<double>(program.size()) / bytesPerSecond)));
        }
        link.SendPacket('C');
        if (auto fault = Await(link, 'C', answer, writeFailure); !fault.empty()) {
            return Failed("Load", fault);
        }
        if (answer.code != 0) {
            failure = Failed("Load", answer.code);
            break;
        }
        if (answer.block.size() == 1 && answer.block[0] == kSub) break;  // end of file
        if (program.size() + answer.block.size() > kMaxProgram) {
            failure = Failed("Load", "program larger than " + std::to_string(kMaxProgram) + " bytes");
            break;
        }
        program += answer.block;
    }

    // The terminal's file is closed in every case, so that it is not left open.
    link.SendPacket('E');
    if (auto fault = Await(link, 'E', answer, writeFailure); !fault.empty()) {
        return failure.empty() ? Failed("Load", fault) : failure;
    }
    if (!failure.empty()) return failure;
    if (answer.code != 0) return Failed("Load", answer.code);
    if (alter) {
        // A controller that keeps a program otherwise than it was sent.
        const size_t lineEnd = program.find('\n');
        program.insert(lineEnd == std::string::npos ? program.size() : lineEnd + 1, "  ; altered on load\r\n");
        LogLine("load " + name + ": altered as asked");
    }
    if (!store.Write(name, program)) return Failed("Load", "cannot store " + name);
    LogLine("load " + name + ": stored " + std::to_string(program.size()) + " bytes");
    return "Loaded " + name + ", " + std::to_string(program.size()) + " bytes";
}

}  // namespace vosta::sim
