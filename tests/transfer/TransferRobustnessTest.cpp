// Whatever the controller sends, cut wherever the bursts end: every answer is
// well formed, nothing outside the transfer directory is touched, and no file
// descriptor is left behind.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/TempDirectory.h"
#include "support/TestTerminal.h"
#include "transfer/TransferProtocol.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Checks that sent is a run of answers: ETB alone, or STX, a command "A" to
// "F", a five-character code in use, a block without ETB, and ETB.
void ExpectWellFormedAnswers(const std::string& sent, unsigned seed) {
    static const std::set<int> kCodes = {0, -1014, -1046, -1062, -1066, -1070, -1072, -1074, -1086, -1088, -1092};
    size_t at = 0;
    while (at < sent.size()) {
        const size_t etb = sent.find('\x17', at);
        ASSERT_NE(etb, std::string::npos) << "seed " << seed << ": answer without ETB";
        const std::string answer = sent.substr(at, etb - at);
        at = etb + 1;
        if (answer.empty()) continue;  // an unknown command
        ASSERT_GE(answer.size(), 7u) << "seed " << seed;
        EXPECT_EQ(answer[0], '\x02') << "seed " << seed;
        EXPECT_TRUE(answer[1] >= 'A' && answer[1] <= 'F') << "seed " << seed;
        const std::string code = answer.substr(2, 5);
        EXPECT_TRUE(kCodes.count(std::atoi(code.c_str()))) << "seed " << seed << ": code " << code;
        EXPECT_LE(answer.size() - 7, 512u) << "seed " << seed;
        if (answer[1] != 'C') {
            EXPECT_EQ(answer.size(), 7u) << "seed " << seed;
        }
    }
}

TEST(TransferRobustnessTest, RandomPacketsCutAnywhere) {
    TempDirectory root;
    std::filesystem::create_directory(root.Path() / "inner");
    root.Write("outside.as", "outside");
    root.Write("inner/prog.as", std::string(3000, 'p'));
    const std::string inner = root.PathOf("inner") + "/";
    const int descriptorsBefore = OpenDescriptors();

    const std::string kNames[] = {"prog.as", "prog.as",    "new.pg", "../outside.as", "..",
                                  "",        "\x83\\x.as", "/tmp/x", "..\\outside.as"};
    // Bytes that matter to the reader and to names, and a few plain ones.
    int savesOpened = 0, blocksRead = 0;  // the run must reach the files, not only the reader
    const std::string alphabet = "\x05\x05\x02\x02\x17\x17\x1a\x00\xff\x83\\/..ABCDEFFprog.asx"s;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        std::string stream;
        const int length = 20 + static_cast<int>(random() % 300);
        for (int i = 0; i < length; ++i) {
            if (random() % 8 == 0) {
                stream += "\x05\x02"s + "ABCDEF"[random() % 6] + kNames[random() % std::size(kNames)] + "\x17";
            } else {
                stream += alphabet[random() % alphabet.size()];
            }
        }
        std::vector<size_t> cuts;
        for (size_t at = 1; at < stream.size(); at += 1 + random() % 40) cuts.push_back(at);

        TestTerminal t;
        TransferProtocol& protocol = t.app.transfer;
        t.transfer.SetTransferDirectory(inner);
        t.ReceiveSplit(stream, cuts);
        protocol.CloseTransferFileIfOpen();

        ExpectWellFormedAnswers(t.link.sent, seed);
        for (size_t at = t.link.sent.find("\x02"
                                          "B    0");
             at != std::string::npos; at = t.link.sent.find("\x02"
                                                            "B    0",
                                                            at + 1)) {
            ++savesOpened;
        }
        for (size_t at = t.link.sent.find("\x02"
                                          "C    0");
             at != std::string::npos; at = t.link.sent.find("\x02"
                                                            "C    0",
                                                            at + 1)) {
            ++blocksRead;
        }
        ASSERT_EQ(root.Names(), (std::set<std::string>{"inner", "outside.as"})) << "seed " << seed;
        ASSERT_EQ(root.Read("outside.as"), "outside") << "seed " << seed;
        ASSERT_EQ(OpenDescriptors(), descriptorsBefore) << "seed " << seed;
        if (HasFailure()) return;
    }
    EXPECT_GT(savesOpened, 0);
    EXPECT_GT(blocksRead, 0);
}

}  // namespace
}  // namespace vosta::test
