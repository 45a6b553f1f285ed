// Serving transfer packets allocates nothing: every global allocation in this
// program is counted, and a whole save and load must not move the count.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/TempDirectory.h"
#include "support/AllocationCounter.h"
#include "support/TestTerminal.h"
#include "transfer/TransferProtocol.h"


namespace vosta::test {
namespace {

// Keeps what is sent in a fixed buffer, so that answering allocates nothing.
class FixedSink : public ConnectionLink {
public:
    int ReceiveAvailable(uint8_t*, int) override { return -1; }
    int SendRaw(const uint8_t* data, int count) override {
        const int room = static_cast<int>(sizeof sent) - length;
        const int n = count < room ? count : room;
        std::memcpy(sent + length, data, static_cast<size_t>(n));
        length += n;
        return count;
    }
    uint8_t sent[1 << 16] = {};
    int length = 0;
};

TEST(TransferAllocationTest, ASaveAndALoadAllocateNothing) {
    TempDirectory dir;
    dir.Write("prog.as", "old");
    char directory[256] = {};
    std::snprintf(directory, sizeof directory, "%s", dir.WithSlash().c_str());

    std::string stream = "\x05\x02" "Bprog.as\x17";
    const std::string block(400, 'p');
    for (int i = 0; i < 100; ++i) stream += "\x05\x02" "D" + block + "\x17";
    stream += "\x05\x02" "D" + std::string(9000, 'q') + "\x17";  // longer than the data buffer
    stream += "\x05\x02" "E\x17" "\x05\x02" "Aprog.as\x17";
    for (int i = 0; i < 100; ++i) stream += "\x05\x02" "C\x17";
    stream += "\x05\x02" "E\x17" "\x05\x02" "Fprog.Bas\x17";

    TestTerminal t;
    FixedSink sink;
    TransferProtocol protocol(sink);
    t.core.receiver.SetTransfer(&protocol);
    t.core.receiver.SetTransferDirectory(directory);

    const long before = AllocationCount();
    int position = 0;
    t.core.receiver.InterpretBytes(reinterpret_cast<const uint8_t*>(stream.data()), position,
                                   static_cast<int>(stream.size()));
    EXPECT_EQ(AllocationCount() - before, 0);

    EXPECT_EQ(dir.Read("prog.as").size(), 100u * 400u + 9000u);
    EXPECT_FALSE(dir.Exists("prog.Bas"));
    EXPECT_EQ(t.RowText(0), "");
    // The last answers: the load's close and the delete.
    const std::string tail(reinterpret_cast<const char*>(sink.sent) + sink.length - 16, 16);
    EXPECT_EQ(tail, "\x02" "E    0\x17" "\x02" "F    0\x17");
}

}  // namespace
}  // namespace vosta::test
