// Serving transfer packets allocates nothing: every global allocation in this
// program is counted, and a whole save and load must not move the count.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/AllocationCounter.h"
#include "support/TempDirectory.h"
#include "support/TestTerminal.h"
#include "transfer/TransferProtocol.h"

namespace vosta::test {
namespace {

TEST(TransferAllocationTest, ASaveAndALoadAllocateNothing) {
    TempDirectory dir;
    dir.Write("prog.as", "old");

    std::string stream =
        "\x05\x02"
        "Bprog.as\x17";
    const std::string block(400, 'p');
    for (int i = 0; i < 100; ++i)
        stream +=
            "\x05\x02"
            "D" +
            block + "\x17";
    stream +=
        "\x05\x02"
        "D" +
        std::string(9000, 'q') + "\x17";  // longer than the data buffer
    stream +=
        "\x05\x02"
        "E\x17"
        "\x05\x02"
        "Aprog.as\x17";
    for (int i = 0; i < 100; ++i)
        stream +=
            "\x05\x02"
            "C\x17";
    stream +=
        "\x05\x02"
        "E\x17"
        "\x05\x02"
        "Fprog.Bas\x17";

    TestTerminal t;
    t.transfer.SetTransferDirectory(dir.WithSlash());
    t.link.sent.reserve(1 << 16);  // room for every answer, so that sending allocates nothing

    const long before = AllocationCount();
    int position = 0;
    t.core.receiver.InterpretBytes(reinterpret_cast<const uint8_t*>(stream.data()), position,
                                   static_cast<int>(stream.size()));
    EXPECT_EQ(AllocationCount() - before, 0);

    EXPECT_EQ(dir.Read("prog.as").size(), 100u * 400u + 9000u);
    EXPECT_FALSE(dir.Exists("prog.Bas"));
    EXPECT_EQ(t.RowText(0), "");
    // The last answers: the load's close and the delete.
    ASSERT_GE(t.link.sent.size(), 16u);
    const std::string tail = t.link.sent.substr(t.link.sent.size() - 16);
    EXPECT_EQ(tail,
              "\x02"
              "E    0\x17"
              "\x02"
              "F    0\x17");
}

}  // namespace
}  // namespace vosta::test
