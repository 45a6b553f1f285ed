// A save replayed through the real vosta-replay program against a directory:
// the file lands there and the answers show in "sent".

#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"
#include "support/TempDirectory.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

TEST(TransferReplayTest, ASaveLandsInTheDirectoryAndIsAnswered) {
    TempDirectory work;    // the burst file
    TempDirectory target;  // the transfer directory
    target.Write("prog.as", "old program");
    // A block longer than one burst, so that the replay cuts it in two.
    std::string data;
    for (int i = 0; i < 5000; ++i) data += static_cast<char>(i % 64 == 63 ? '\n' : 'a' + i % 26);
    work.Write("save.bin",
               "\x05\x02"
               "Bprog.as\x17"
               "\x05\x02"
               "D" +
                   data +
                   "\x17"
                   "\x05\x02"
                   "E\x17"
                   "done");

    const std::string command = std::string(VOSTA_REPLAY_BIN) + " --dir " + target.WithSlash() + " " +
                                work.PathOf("save.bin") + " 2>" + work.PathOf("err");
    int status = -1;
    const std::string json = RunProgram(command, status);
    ASSERT_EQ(status, 0) << work.Read("err");

    EXPECT_EQ(target.Read("prog.as"), data);
    EXPECT_EQ(target.Read("prog.Bas"), "old program");
    const std::string answers =
        "\x02"
        "B    0\x17"
        "\x02"
        "E    0\x17";
    EXPECT_NE(json.find("\"sent\": \"" + HexOf(answers) + "\""), std::string::npos) << json.substr(0, 200);
    EXPECT_NE(json.find("\"screen\": [\"" + HexOf("done" + std::string(76, ' ')) + "\""), std::string::npos);
}

}  // namespace
}  // namespace vosta::test
