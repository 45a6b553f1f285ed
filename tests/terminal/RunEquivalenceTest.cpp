// Plain bytes are stored a run at a time; the byte path stores them one by
// one. Random streams go through two whole terminals, one with runs and one
// with the byte path alone, in the same random bursts, and must leave them
// identical: screen, history, cursor, pair state, Telnet and escape state,
// log bytes, sent bytes, boxes, caret and scroll bars. Only the number of
// repaint requests differs, by design: one per run instead of one per byte,
// merged into one repaint all the same.
//
// The streams are new on every run; a failure names its seed, and
// VOSTA_RUN_SEED=<seed> replays the same streams.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/GridText.h"
#include "support/TempDirectory.h"
#include "support/TestTerminal.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

constexpr int kStreams = 10000;

class StreamMaker {
public:
    explicit StreamMaker(uint64_t seed) : state_(seed) {}

    // A stream of up to 27 pieces, each one of the kinds below.
    std::string Stream() {
        std::string s;
        const int pieces = Below(28);
        for (int i = 0; i < pieces; ++i) AddPiece(s);
        return s;
    }

    // Up to five cut offsets inside a stream of the given size, ascending.
    std::vector<size_t> Cuts(size_t size) {
        std::vector<size_t> cuts;
        if (size < 2) return cuts;
        const int count = Below(6);
        for (int i = 0; i < count; ++i) cuts.push_back(1 + Below(static_cast<int>(size) - 1));
        std::sort(cuts.begin(), cuts.end());
        return cuts;
    }

    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    bool OneIn(int n) { return Below(n) == 0; }

private:
    uint8_t Lead() { return OneIn(2) ? 0x81 + Below(0x1F) : 0xE0 + Below(0x1D); }
    // Trail bytes of code page 932; many of them lie in the lead ranges too.
    uint8_t Trail() {
        const uint8_t b = 0x40 + Below(0xBD);
        return b == 0x7F ? 0x80 : b;
    }
    char Ascii() { return static_cast<char>(0x20 + Below(0x5F)); }

    // Text of exactly n bytes: ASCII, half-width katakana and double-byte
    // characters; a lead byte may end it.
    std::string Text(int n) {
        std::string t;
        while (static_cast<int>(t.size()) < n) {
            switch (Below(4)) {
                case 0:
                    t += static_cast<char>(Lead());
                    t += static_cast<char>(Trail());
                    break;
                case 1:
                    t += static_cast<char>(0xA1 + Below(0x3F));
                    break;
                default:
                    t += Ascii();
            }
        }
        t.resize(static_cast<size_t>(n));
        return t;
    }

    std::string Sequence() {
        static const char* const finals = "HfABCDJKm";
        switch (Below(8)) {
            case 0:
                return "\x1b[" + std::to_string(Below(52)) + ";" + std::to_string(Below(82)) + "H";
            case 1:
                return "\x1b[" + std::to_string(70 + Below(12)) + "C";  // towards column 79
            case 2:
                return "\x1b[" + std::to_string(Below(4)) + finals[Below(9)];
            case 3:
                return "\x1b["s + finals[Below(9)];
            case 4:
                return "\x1b"s + Ascii();  // not a control sequence
            case 5:
                return "\x1b[?25h";  // goes on to the next final byte
            case 6:
                return "\x1b[" + std::string(static_cast<size_t>(12 + Below(6)), '1') + "H";  // over-long
            default:
                return "\x1b";
        }
    }

    std::string Telnet() {
        static const uint8_t verbs[] = {0xFB, 0xFC, 0xFD, 0xFE};
        static const uint8_t options[] = {0, 1, 3, 24, 31, 0xFF};
        switch (Below(6)) {
            case 0:
                return "\xff"s + static_cast<char>(verbs[Below(4)]) + static_cast<char>(options[Below(6)]);
            case 1:
                return "\xff\xfa\x18\x01\xff\xf0"s;  // the terminal-type request
            case 2:
                return "\xff\xfa\x1f"s + Text(Below(4)) + "\xff\xf0"s;
            case 3:
                return "\xff\xff"s;
            case 4:
                return "\xff"s + static_cast<char>(0xF1 + Below(9));  // a command without an option
            default:
                return "\xff"s;
        }
    }

    // ENQ and what may follow it: packets the protocol refuses or answers
    // with a failure text, and bytes that abort the packet.
    std::string Packet() {
        static const char commands[] = {'C', 'E', 'Z', 'D'};
        if (OneIn(3)) return "\x05"s + Ascii();
        return "\x05\x02"s + commands[Below(4)] + Text(Below(6)) + "\x17"s;
    }

    void AddPiece(std::string& s) {
        switch (Below(12)) {
            case 0:
            case 1:
            case 2:
                s += Text(Below(170)) + "\r\n";
                break;  // lines of every length
            case 3:
                s += Text(Below(30));
                break;
            case 4: {  // runs of lead bytes alone, where only the count tells the pairs
                const uint8_t lead = Lead();
                s += std::string(static_cast<size_t>(1 + Below(90)), static_cast<char>(lead));
                break;
            }
            case 5:
                s += Sequence();
                break;
            case 6:
                s += Sequence() + Text(Below(12));
                break;
            case 7:
                s += Telnet();
                break;
            case 8: {
                static const char controls[] = {'\r', '\n', '\b', '\a', '\t', '\0', '\x01', '\x0c', '\x1a', '\x1f'};
                s += controls[Below(10)];
                break;
            }
            case 9:
                s += static_cast<char>(Lead());
                break;
            case 10:
                s += OneIn(8) ? Packet() : "\r\n"s;
                break;
            default:
                s += Text(Below(80));
                break;
        }
    }

    // SplitMix64: quick in the sanitizer build too, where the standard
    // engines cost more than the terminals they feed.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }

    uint64_t state_;
};

// One terminal of the pair, with its log file and its transfer folder.
struct Side {
    // logName: a new file for every stream (emptying a used log file makes
    // some file systems write it out first).
    Side(bool runs, const TempDirectory& folder, const std::string& name, const std::string& logName)
        : dir(folder), logName(logName) {
        t.core.receiver.StoreRuns(runs);
        t.transfer.SetTransferDirectory(dir.WithSlash() + name + "-");  // each side's files apart
        t.app.log.Open(dir.PathOf(logName));
    }
    ~Side() { std::filesystem::remove(dir.PathOf(logName)); }

    void Deliver(const std::string& stream, const std::vector<size_t>& cuts) {
        size_t at = 0;
        std::vector<size_t> ends = cuts;
        ends.push_back(stream.size());
        for (size_t end : ends) {
            if (end <= at) continue;
            t.link.pending.append(stream, at, end - at);  // one read notification for these bytes
            t.app.view.OnSocketReceive();
            while (!t.link.pending.empty()) t.core.receiver.ProcessReceive();  // more than one read's worth
            at = end;
        }
    }

    std::string Log() {
        t.app.log.Close();
        std::ifstream in(dir.PathOf(logName), std::ios::binary | std::ios::ate);
        std::string bytes(static_cast<size_t>(in.tellg()), '\0');
        in.seekg(0).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }

    const TempDirectory& dir;
    std::string logName;
    TestTerminal t;
};

std::string BoxTexts(const TestTerminal& t) {
    std::string texts;
    for (const HeadlessMessageBoxes::Box& box : t.boxes.shown) texts += box.text + "\n";
    return texts;
}

// The first difference between the two terminals, or "" when there is none.
std::string Difference(Side& runs, Side& bytes) {
    const TestTerminal& a = runs.t;
    const TestTerminal& b = bytes.t;
    const ReceiveInterpreter& ra = a.core.receiver;
    const ReceiveInterpreter& rb = b.core.receiver;
    const EscapeSequenceInterpreter& ea = a.core.escape;
    const EscapeSequenceInterpreter& eb = b.core.escape;
    const ViewScroll& va = a.core.scroll;
    const ViewScroll& vb = b.core.scroll;
    const std::pair<const char*, bool> checks[] = {
        {"screen", ScreenBytes(a.doc) == ScreenBytes(b.doc)},
        {"history", HistoryBytes(a.doc) == HistoryBytes(b.doc)},
        {"cursor", a.doc.cursorRow == b.doc.cursorRow && a.doc.cursorCol == b.doc.cursorCol},
        {"history line", a.doc.historyLine == b.doc.historyLine},
        {"held lead byte", ra.heldLeadByte.heldLeadByte == rb.heldLeadByte.heldLeadByte},
        {"pair in progress", ra.heldLeadByte.trailColumn == rb.heldLeadByte.trailColumn},
        {"telnet state", ra.telnetState == rb.telnetState},
        {"escape", ra.escapeMode == rb.escapeMode && ea.escapeLength == eb.escapeLength &&
                       std::memcmp(ea.escapeBuffer, eb.escapeBuffer, sizeof ea.escapeBuffer) == 0},
        {"sent", a.link.sent == b.link.sent},
        {"boxes", BoxTexts(a) == BoxTexts(b)},
        {"beeps", a.window.beeps == b.window.beeps},
        {"caret", a.window.caretX == b.window.caretX && a.window.caretY == b.window.caretY},
        {"vertical bar", va.MaxPosition(ScrollBar::Vertical) == vb.MaxPosition(ScrollBar::Vertical) &&
                             va.TopHistoryLine() == vb.TopHistoryLine()},
        {"log", runs.Log() == bytes.Log()},
    };
    for (const auto& [what, same] : checks) {
        if (!same) return what;
    }
    return "";
}

std::string Hex(const std::string& bytes) {
    std::ostringstream out;
    for (unsigned char c : bytes) out << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
    return out.str();
}

// Memory-backed when the machine has such a folder: the test writes some
// hundred thousand log lines, which a disk's file system makes slow.
std::filesystem::path ScratchParent() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

uint64_t Seed() {
    if (const char* given = std::getenv("VOSTA_RUN_SEED")) return std::strtoull(given, nullptr, 10);
    return (static_cast<uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
}

TEST(RunEquivalenceTest, RandomStreamsLeaveTheSameTerminalAsTheBytePath) {
    const uint64_t seed = Seed();
    StreamMaker maker(seed);
    TempDirectory dir(ScratchParent());
    for (int i = 0; i < kStreams; ++i) {
        const std::string stream = maker.Stream();
        const std::vector<size_t> cuts = maker.Cuts(stream.size());
        // The window's height and the history's filling vary; both sides alike.
        const int rows = maker.OneIn(4) ? maker.Below(51) : 25;
        const int historyLine = maker.OneIn(4) ? 180 + maker.Below(20) : 0;
        Side runs(true, dir, "runs", "runs" + std::to_string(i) + ".log");
        Side bytes(false, dir, "bytes", "bytes" + std::to_string(i) + ".log");
        for (Side* side : {&runs, &bytes}) {
            side->t.doc.visibleRows = rows;
            side->t.doc.historyLine = historyLine;
            side->Deliver(stream, cuts);
        }
        const std::string difference = Difference(runs, bytes);
        ASSERT_EQ(difference, "") << "stream " << i << " of seed " << seed << " (VOSTA_RUN_SEED=" << seed << "), rows "
                                  << rows << ", history line " << historyLine << ", "
                                  << "cuts " << ::testing::PrintToString(cuts) << ": " << Hex(stream);
    }
}

}  // namespace
}  // namespace vosta::test
