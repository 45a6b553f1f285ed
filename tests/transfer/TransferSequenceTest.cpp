// Command sequences across opens, through the real receive interpreter: what a
// read hands out after an open for writing, a stray write during a load, a
// delete of the file the transfer holds, and packets other than "D" cut by the
// end of a burst.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/SimProcess.h"
#include "support/TempDirectory.h"
#include "support/TestTerminal.h"
#include "support/TransferRig.h"
#include "transfer/TransferProtocol.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

// A program of 1000 letters: two blocks of a load.
std::string Program() {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

using Step = std::pair<std::string, std::string>;  // packet, answer

// An open for writing clears the block buffer: a "C" then reads the cleared
// buffer, whose NUL bytes the answer cannot carry (-1086, an empty block), and
// never a byte of the file read before.
TEST(TransferSequenceTest, ReadsAfterAnOpenForWritingHandOutTheClearedBuffer) {
    const std::string program = Program();
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string saved;  // new.as afterwards
    };
    const std::vector<Case> cases = {
        {"a load, then a save",
         {{Packet('A', "p.as"), Answer('A', 0)},
          {Packet('C'), Answer('C', 0, program.substr(0, 512))},
          {Packet('B', "new.as"), Answer('B', 0)},
          {Packet('C'), Answer('C', -1086)},
          {Packet('C'), Answer('C', -1086)},  // the rest of the last chunk's length
          {Packet('C'), Answer('C', 0, "\x1a")},
          {Packet('E'), Answer('E', 0)}},
         ""},
        {"a write between",
         {{Packet('A', "p.as"), Answer('A', 0)},
          {Packet('C'), Answer('C', 0, program.substr(0, 512))},
          {Packet('B', "new.as"), Answer('B', 0)},
          {Packet('D', "saved"), ""},
          {Packet('C'), Answer('C', -1086)},
          {Packet('E'), Answer('E', 0)}},
         "saved"},
        {"nothing read before",
         {{Packet('B', "new.as"), Answer('B', 0)},
          {Packet('C'), Answer('C', 0)},
          {Packet('C'), Answer('C', 0, "\x1a")},
          {Packet('E'), Answer('E', 0)}},
         ""},
        {"a load again afterwards",
         {{Packet('A', "p.as"), Answer('A', 0)},
          {Packet('C'), Answer('C', 0, program.substr(0, 512))},
          {Packet('B', "new.as"), Answer('B', 0)},
          {Packet('C'), Answer('C', -1086)},
          {Packet('A', "p.as"), Answer('A', 0)},
          {Packet('C'), Answer('C', 0, program.substr(0, 512))},
          {Packet('C'), Answer('C', 0, program.substr(512))},
          {Packet('E'), Answer('E', 0)}},
         ""},
    };
    for (const Case& c : cases) {
        TransferRig rig;
        rig.dir.Write("p.as", program);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(Escaped(rig.Exchange(c.steps[i].first)), Escaped(c.steps[i].second)) << c.what << ", step " << i;
        }
        EXPECT_EQ(rig.dir.Read("new.as"), c.saved) << c.what;
        EXPECT_EQ(rig.dir.Read("p.as"), program) << c.what;
    }
}

// A "D" while a file is open for reading fails and leaves the chunk being read
// alone: the next "C" goes on with the file's next block.
TEST(TransferSequenceTest, StrayWriteDuringALoadLeavesTheNextBlock) {
    const std::string program = Program();
    TransferRig rig;
    rig.dir.Write("p.as", program);
    EXPECT_EQ(rig.Exchange(Packet('A', "p.as") + Packet('C')), Answer('A', 0) + Answer('C', 0, program.substr(0, 512)));
    EXPECT_EQ(rig.Exchange(Packet('D', "stray")), Answer('D', -1092));
    EXPECT_EQ(rig.Exchange(Packet('C')), Answer('C', 0, program.substr(512)));
    EXPECT_EQ(rig.Exchange(Packet('C')), Answer('C', 0, "\x1a"));
    EXPECT_EQ(rig.dir.Read("p.as"), program);
}

// The open transfer file is held exclusively: deleting it is a sharing
// violation (-1092), and the transfer goes on with the file in place.
TEST(TransferSequenceTest, DeletingTheOpenTransferFileFails) {
    const std::string program = Program();
    struct Case {
        const char* what;
        std::string open, after;  // packets before and after the delete
        std::string answered;     // for those
        std::string content;      // p.as at the end
    };
    const Case cases[] = {
        {"during a save", Packet('B', "p.as") + Packet('D', "new"), Packet('D', " text") + Packet('E'),
         Answer('B', 0) + Answer('E', 0), "new text"},
        // "F" deletes in the directory of the last save: a save there first.
        {"during a load", Packet('B', "other.as") + Packet('E') + Packet('A', "p.as"), Packet('C') + Packet('E'),
         Answer('B', 0) + Answer('E', 0) + Answer('A', 0) + Answer('C', 0, program.substr(0, 512)) + Answer('E', 0),
         program},
    };
    for (const Case& c : cases) {
        TransferRig rig;
        rig.dir.Write("p.as", program);
        std::string answered = rig.Exchange(c.open);
        EXPECT_EQ(rig.Exchange(Packet('F', "p.as")), Answer('F', -1092)) << c.what;
        answered += rig.Exchange(c.after);
        EXPECT_EQ(Escaped(answered), Escaped(c.answered)) << c.what;
        EXPECT_EQ(rig.dir.Read("p.as"), c.content) << c.what;
    }
}

// A packet of any command but "D" runs only once its ETB is read, wherever the
// burst ends in it; the rest is never written into the open file as data.
TEST(TransferSequenceTest, CutPacketsOtherThanDWaitForTheirEtb) {
    struct Case {
        std::string packet;
        std::string answered;
        const char* holder;  // of what was written: the saved file, or the part of a save that never ended
    };
    const Case cases[] = {
        {Packet('C', "junk"), Answer('C', 0), "new.as.part"},
        {Packet('E', "junk"), Answer('E', 0), "new.as"},
        {Packet('Z', "junk"), "\x17", "new.as.part"},
    };
    for (const Case& c : cases) {
        for (size_t cut = 1; cut < c.packet.size(); ++cut) {
            TransferRig rig;
            ASSERT_EQ(rig.Exchange(Packet('B', "new.as") + Packet('D', "kept")), Answer('B', 0));
            rig.t.link.sent.clear();
            rig.t.ReceiveSplit(c.packet, {cut});
            EXPECT_EQ(Escaped(rig.t.link.sent), Escaped(c.answered)) << Escaped(c.packet) << " cut at " << cut;
            rig.protocol.CloseTransferFileIfOpen();  // a save still open fails: its part holds what was written
            EXPECT_EQ(rig.dir.Read(c.holder), "kept") << Escaped(c.packet) << " cut at " << cut;
            EXPECT_EQ(rig.dir.Names(), std::set<std::string>{c.holder});
        }
    }
}

}  // namespace
}  // namespace vosta::test
