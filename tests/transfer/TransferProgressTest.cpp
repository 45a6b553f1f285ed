// The transfer's progress as the status bar reads it from the session: the
// controller's name, kept whole or cut before a double-byte character that
// would not fit; the bytes handed out or written since the open, without the
// closing SUB; a load's file size; a count of the transfers opened.

#include <gtest/gtest.h>

#include <string>

#include "support/DiskServices.h"
#include "support/TempDirectory.h"
#include "transfer/TransferFile.h"

namespace vosta::test {
namespace {

struct ProgressRig {
    MessageCode Open(const std::string& name, TransferOpenMode mode) {
        session.direction = mode == TransferOpenMode::Writing ? TransferDirection::Writing : TransferDirection::Reading;
        return file.OpenTransferFile(name, dir.WithSlash().c_str(), mode);
    }
    int ReadBlock() {
        uint8_t block[kTransferBlockSize + 1];
        return file.ReadTransferBlock(block);
    }
    TempDirectory dir;
    TransferSession session;
    TransferFile file{session, DiskFiles()};
    const TransferProgress& progress = session.progress;
};

TEST(TransferProgressTest, ALoadCountsTheBlocksHandedOutAgainstTheFilesSize) {
    ProgressRig rig;
    rig.dir.Write("prog.as", std::string(1300, 'x'));
    ASSERT_EQ(rig.Open("prog.as", TransferOpenMode::Reading), 0);
    EXPECT_STREQ(rig.progress.name, "prog.as");
    EXPECT_EQ(rig.progress.size, 1300);
    EXPECT_EQ(rig.progress.bytes, 0);
    EXPECT_EQ(rig.progress.serial, 1u);
    const long long expected[] = {512, 1024, 1300, 1300};  // the last read is the SUB, not counted
    for (const long long bytes : expected) {
        ASSERT_GT(rig.ReadBlock(), 0);
        EXPECT_EQ(rig.progress.bytes, bytes);
    }
}

TEST(TransferProgressTest, ASaveCountsTheBytesWrittenAndHasNoSize) {
    ProgressRig rig;
    ASSERT_EQ(rig.Open("saved.as", TransferOpenMode::Writing), 0);
    EXPECT_EQ(rig.progress.size, -1);
    const std::string data(700, 'y');
    ASSERT_EQ(rig.file.WriteTransferBlock(reinterpret_cast<const uint8_t*>(data.data()), 700), 0);
    ASSERT_EQ(rig.file.WriteTransferBlock(reinterpret_cast<const uint8_t*>(data.data()), 300), 0);
    EXPECT_EQ(rig.progress.bytes, 1000);

    // The next transfer starts from nothing; a failed open leaves the last one's figures.
    rig.dir.Write("other.as", "abc");
    ASSERT_EQ(rig.Open("other.as", TransferOpenMode::Reading), 0);
    EXPECT_EQ(rig.progress.bytes, 0);
    EXPECT_EQ(rig.progress.size, 3);
    EXPECT_EQ(rig.progress.serial, 2u);
    EXPECT_NE(rig.Open("missing.as", TransferOpenMode::Reading), 0);
    EXPECT_STREQ(rig.progress.name, "other.as");
    EXPECT_EQ(rig.progress.serial, 2u);
}

TEST(TransferProgressTest, ALongNameIsCutBeforeAPairThatWouldNotFit) {
    const struct {
        const char* label;
        std::string name;
        std::string kept;
    } cases[] = {
        {"fits", std::string(64, 'a'), std::string(64, 'a')},
        {"one_over", std::string(65, 'a'), std::string(64, 'a')},
        // 63 bytes, then ロ (0x83 0x8D): the pair would end at byte 65.
        {"pair_at_the_edge", std::string(63, 'a') + "\x83\x8d", std::string(63, 'a')},
        {"pair_that_fits", std::string(62, 'a') + "\x83\x8d" + "b", std::string(62, 'a') + "\x83\x8d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ProgressRig rig;
        ASSERT_EQ(rig.Open(c.name, TransferOpenMode::Writing), 0);
        EXPECT_EQ(std::string(rig.progress.name), c.kept);
    }
}

}  // namespace
}  // namespace vosta::test
