// Interpreting received bytes allocates nothing: every global allocation in
// this program is counted (support/AllocationCounter), and a megabyte of
// mixed console output, stored in runs as the terminal does, must not move
// the count.

#include <gtest/gtest.h>

#include <string>

#include "support/AllocationCounter.h"
#include "support/TestTerminal.h"

namespace vosta::test {
namespace {

TEST(AllocationTest, InterpretingAMegabyteAllocatesNothing) {
    std::string stream;
    while (stream.size() < (1u << 20)) {
        stream += "\x1b[H\x1b[2Kstatus \x83\x8d\x83\x7b\x83\x62\x83\x67 12345\r\n";
        stream += std::string(78, 'p') + "\x83\x41\r\n\xff\xfd\x18\xff\xfb\x01\a\b\t";
        stream += "x";  // stored in runs up to column 78; the 40th character's lead byte arrives at column 79
        for (int i = 0; i < 40; ++i) stream += "\x83\x8d";
        stream += "\r\n";
    }
    TestTerminal t;
    const long before = AllocationCount();
    int position = 0;
    t.core.receiver.InterpretBytes(reinterpret_cast<const uint8_t*>(stream.data()), position,
                                   static_cast<int>(stream.size()));
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(position, static_cast<int>(stream.size()));
    EXPECT_EQ(t.doc.historyLine, 199);
}

}  // namespace
}  // namespace vosta::test
