// The command interception: any typed line against a scripted controller
// (no network), and the keyword lookup. The outcome is one of the three, what
// is sent is exactly the shape each outcome promises, the wait for the
// controller's echo always ends, within its limit in all, and reads no
// further than the byte it waits for, and the lookup picks the first row of
// the table that accepts the word.
//
// Input: the typed line up to the first NUL byte, then the controller's bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "support/FuzzCheck.h"
#include "transfer/CommandInterception.h"

using namespace vosta;

namespace {

// The controller as the interception's byte operations see it: what it
// sends is read byte by byte, then nothing more comes.
class ScriptedController : public ControllerIo {
public:
    explicit ScriptedController(std::string_view bytes) : bytes_(bytes) {}
    void SendByte(int c) override { sent.push_back(static_cast<char>(c & 0xFF)); }
    int SendBuffer(const uint8_t* data, int length) override {
        sent.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
        return length;
    }
    int ReceiveByte() override {
        if (read >= bytes_.size()) return -2;
        return static_cast<int8_t>(bytes_[read++]);
    }
    void PauseBetweenReads() override {}

    std::string sent;
    size_t read = 0;

private:
    std::string_view bytes_;
};

// A second passes at every reading, so that every wait ends.
class SteppingClock : public SecondsClock {
public:
    long long Now() override { return ++now_; }

private:
    long long now_ = 0;
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether a row of the table accepts the word (the part before its first "/").
bool Accepts(const CommandEntry& row, std::string_view word) {
    const size_t n = std::min(word.find('/'), word.size());
    if (n < static_cast<size_t>(row.minimumLength) || n > std::strlen(row.keyword)) return false;
    for (size_t i = 0; i < n; ++i) {
        if (Lower(word[i]) != row.keyword[i]) return false;
    }
    return true;
}

void CheckLookup(std::string_view word) {
    const int id = LookupCommand(word);
    int first = -1;
    for (const CommandEntry* row = kCommandTable; row->id != -1; ++row) {
        if (Accepts(*row, word)) {
            first = row->id;
            break;
        }
    }
    FUZZ_CHECK(id == first, "the lookup gives the first row that accepts the word");
}

// The clock moves a second at every reading, and the wait ends 5 seconds
// after its start however many bytes come: it reads 4 bytes at most.
constexpr size_t kBytesWithinTheLimit = kWaitForByteLimitSeconds - 1;

// The byte the wait reads up to, when the controller's bytes hold it among
// the first kBytesWithinTheLimit, after nothing but bytes 0x01 to 0x7F.
bool WaitEndsAt(std::string_view bytes, char wanted, size_t& end) {
    for (size_t i = 0; i < bytes.size() && i < kBytesWithinTheLimit; ++i) {
        if (bytes[i] == wanted) {
            end = i + 1;
            return true;
        }
        if (static_cast<int8_t>(bytes[i]) <= 0) return false;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = std::min(input.find('\0'), input.size());
    const std::string line(input.substr(0, std::min<size_t>(nul, 300)));
    const std::string_view controller = nul < input.size() ? input.substr(nul + 1) : std::string_view();

    CheckLookup(line.substr(0, std::min(line.find(' '), line.size())));
    CheckLookup(line);

    ScriptedController io(controller);
    SteppingClock clock;
    char directory[kTransferDirectorySize + 16];
    std::memset(directory, 'x', sizeof directory);
    const int r = InterceptCommandLine(line.c_str(), directory, io, clock, "/home/op");
    const size_t directoryLength = ::strnlen(directory, sizeof directory);
    FUZZ_CHECK(directoryLength < kTransferDirectorySize, "the directory fits the transfer directory with its NUL");

    size_t end = 0;
    switch (r) {
        case 0: {
            FUZZ_CHECK(io.sent.size() >= 3 && io.sent[0] == '\x18', "a rewritten line begins with CAN");
            FUZZ_CHECK(io.sent.compare(io.sent.size() - 2, 2, "\r\n") == 0, "and ends with CR LF");
            FUZZ_CHECK(io.sent.find('\n') == io.sent.size() - 1, "the controller gets one line");
            const std::string rewritten = io.sent.substr(1, io.sent.size() - 3);
            const std::string command = rewritten.substr(0, std::min(rewritten.find(' '), rewritten.size()));
            const int id = LookupCommand(command);
            FUZZ_CHECK(id >= 0 && (id < kCommandFdirectory || id > kCommandFormat),
                       "the rewritten line still names a file command");
            if (WaitEndsAt(controller, '\n', end)) FUZZ_CHECK(io.read == end, "the echo is read up to its LF");
            FUZZ_CHECK(io.read <= kBytesWithinTheLimit, "the wait for the echo ends by its limit in all");
            break;
        }
        case kUseFileManager:
            FUZZ_CHECK(io.sent == "\r\n", "a refused command sends CR LF alone");
            FUZZ_CHECK(directoryLength == 0, "and leaves no directory");
            if (WaitEndsAt(controller, '>', end)) FUZZ_CHECK(io.read == end, "the answer is read up to the prompt");
            FUZZ_CHECK(io.read <= kBytesWithinTheLimit, "the wait for the prompt ends by its limit in all");
            break;
        case -1:
            FUZZ_CHECK(io.sent.empty() && io.read == 0, "a line not intercepted sends and reads nothing");
            FUZZ_CHECK(directoryLength == 0, "and leaves no directory");
            break;
        default:
            FUZZ_CHECK(false, "the interception returns 0, -1 or -110");
    }
    return 0;
}
