// Burst boundaries must not matter: a stream leaves the same grid, history,
// cursor and sent bytes whether it arrives whole or split at any offset.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/GridText.h"
#include "support/TestTerminal.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

struct Snapshot {
    std::string screen, history, sent;
    int row, col, historyLine;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const TestTerminal& t) {
    return {ScreenBytes(t.doc), HistoryBytes(t.doc), t.link.sent, t.doc.cursorRow, t.doc.cursorCol, t.doc.historyLine};
}

const std::vector<std::string>& EdgeStreams() {
    static const std::vector<std::string> streams = {
        std::string(79, 'a') + "\x83\x41z\r\n",
        std::string(78, 'a') + "\x83\x8dz\r\n",
        std::string(78, 'a') + "\x83\x1b[D\x1b[C\x8dz",
        "\xff\xfa\x18\x01\xff\xf0ok\xff\xfd\x18x\xff\xfb\x01\xff\xffy"s,
        "\xff\xfa\x1f\x01\xff\xf0\xf0\x18\xfa\xfd"s,
        "abc\x1b[1\r0H!\x1b[2\xff\xfd\x01;5H?\x1b\x37q\x1b[?25hHello"s,
        "line1\r\nline2\r\n\x1b[2J\x1b[10;20Hx\x1b[5A\x1b[K\x1b[1J"s,
        "\t"s + '\0' + "a\b\b\bb\a\x1b[99;999f\x83\x8d\x83\r\n\x88\x9f" + std::string(100, 'w'),
    };
    return streams;
}

TEST(BurstBoundaryTest, EverySplitOffsetLeavesTheSameState) {
    for (const std::string& stream : EdgeStreams()) {
        TestTerminal whole;
        whole.Receive(stream);
        const Snapshot expected = Take(whole);
        for (size_t cut = 1; cut < stream.size(); ++cut) {
            TestTerminal split;
            split.ReceiveSplit(stream, {cut});
            ASSERT_TRUE(Take(split) == expected) << "stream #" << (&stream - EdgeStreams().data()) << " cut at " << cut;
        }
        TestTerminal bytewise;
        std::vector<size_t> cuts;
        for (size_t cut = 1; cut < stream.size(); ++cut) cuts.push_back(cut);
        bytewise.ReceiveSplit(stream, cuts);
        ASSERT_TRUE(Take(bytewise) == expected) << "byte by byte";
    }
}

// Random streams rich in the bytes the interpreters act on, delivered in random
// bursts while the visible row count changes: every field stays in its range,
// and the bytes behind the stores stay as they were (the sanitizer build
// checks every access).
TEST(BurstBoundaryTest, RandomStreamsKeepEveryFieldInRange) {
    static const uint8_t interesting[] = {0x1B, '[',  ';',  '0',  '1',  '9',  'H',  'f',  'A',  'B',  'C',  'D',  'J',
                                          'K',  'm',  '?',  0xFF, 0xFD, 0xFA, 0xF0, 0x18, 0x01, '\r', '\n', '\b', 0x07,
                                          0x00, 0x83, 0x8D, 0xE0, 0xFC, 0x9F, 0x40, 'x',  '-',  '+',  ' '};
    std::mt19937 random(20261218);
    TestTerminal t;
    for (int burst = 0; burst < 3000; ++burst) {
        std::string bytes(1 + random() % 300, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random() % 4 ? interesting[random() % sizeof interesting] : random() % 256);
        }
        t.doc.visibleRows = static_cast<int>(random() % 51);
        t.Receive(bytes);
        ASSERT_GE(t.doc.cursorCol, 0);
        ASSERT_LE(t.doc.cursorCol, 79);
        ASSERT_GE(t.doc.cursorRow, 0);
        ASSERT_LE(t.doc.cursorRow, 49);
        ASSERT_GE(t.doc.historyLine, 0);
        ASSERT_LE(t.doc.historyLine, 199);
        ASSERT_LE(t.core.escape.escapeLength, 16);
        ASSERT_EQ(t.core.escape.escapeBuffer[16], 0);
        ASSERT_LE(t.core.receiver.telnetState, TelnetCommandState::TerminalTypeSubnegotiation);
    }
}

}  // namespace
}  // namespace vosta::test
