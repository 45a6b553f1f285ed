// The transfer file on a real temporary directory: blocks handed out, backups
// made, failures turned into the codes the controller and the operator see.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "posix/PosixFile.h"
#include "support/DiskServices.h"
#include "support/TempDirectory.h"
#include "text/ControlBytes.h"
#include "transfer/TransferFile.h"

namespace vosta::test {
namespace {

class TransferFileTest : public ::testing::Test {
protected:
    // Reads blocks until the SUB block: their contents, one string each.
    std::vector<std::string> ReadAllBlocks() {
        std::vector<std::string> blocks;
        uint8_t block[kTransferBlockSize + 1];
        for (int guard = 0; guard < 1000; ++guard) {
            const int n = file_.ReadTransferBlock(block);
            if (n < 0) {
                ADD_FAILURE() << "read failed with " << n;
                break;
            }
            EXPECT_EQ(block[n], 0) << "block not NUL-terminated";
            blocks.emplace_back(reinterpret_cast<const char*>(block), n);
            if (n == 1 && block[0] == kSub) break;
        }
        return blocks;
    }

    MessageCode OpenForWriting(const std::string& name) {
        session_.direction = TransferDirection::Writing;
        return file_.OpenTransferFile(name, directory_.c_str(), TransferOpenMode::Writing);
    }
    MessageCode OpenForReading(const std::string& name) {
        session_.direction = TransferDirection::Reading;
        return file_.OpenTransferFile(name, directory_.c_str(), TransferOpenMode::Reading);
    }
    MessageCode Write(const std::string& data) {
        return file_.WriteTransferBlock(reinterpret_cast<const uint8_t*>(data.data()), static_cast<int>(data.size()));
    }

    TempDirectory dir_;
    std::string directory_ = dir_.WithSlash();
    TransferSession session_;
    TransferFile file_{session_, DiskFiles()};
};

TEST(MapFileErrorTest, CodeByCauseKindAndDirection) {
    struct Case {
        FileCause cause;
        FileOperationKind kind;
        MessageCode reading;
        MessageCode writing;
    };
    const Case cases[] = {
        {FileCause::Generic, FileOperationKind::Open, -1066, -1066},
        {FileCause::Generic, FileOperationKind::Read, -1086, -1088},
        {FileCause::Generic, FileOperationKind::Write, -1086, -1088},
        {FileCause::Generic, FileOperationKind::Close, -1086, -1088},
        {FileCause::Generic, FileOperationKind::Delete, -1086, -1088},
        {FileCause::FileNotFound, FileOperationKind::Open, -1046, -1092},
        {FileCause::FileNotFound, FileOperationKind::Delete, -1046, -1092},
        {FileCause::BadPath, FileOperationKind::Open, -1046, -1046},
        {FileCause::TooManyOpenFiles, FileOperationKind::Open, -1074, -1074},
        {FileCause::AccessDenied, FileOperationKind::Open, -1092, -1070},
        {FileCause::DirectoryFull, FileOperationKind::Write, -1092, -1074},
        {FileCause::BadSeek, FileOperationKind::Read, -1086, -1088},
        {FileCause::HardIo, FileOperationKind::Read, -1062, -1062},
        {FileCause::DiskFull, FileOperationKind::Write, -1092, -1072},
        {FileCause::None, FileOperationKind::Open, -1092, -1092},
        {FileCause::InvalidFile, FileOperationKind::Open, -1092, -1092},
        {FileCause::RemoveCurrentDir, FileOperationKind::Delete, -1092, -1092},
        {FileCause::SharingViolation, FileOperationKind::Open, -1092, -1092},
        {FileCause::LockViolation, FileOperationKind::Write, -1092, -1092},
        {FileCause::EndOfFile, FileOperationKind::Read, -1092, -1092},
        {static_cast<FileCause>(99), FileOperationKind::Open, -1092, -1092},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapFileError(c.cause, c.kind, TransferDirection::Reading), c.reading)
            << "cause " << static_cast<int>(c.cause) << " kind " << static_cast<int>(c.kind);
        EXPECT_EQ(MapFileError(c.cause, c.kind, TransferDirection::Writing), c.writing)
            << "cause " << static_cast<int>(c.cause) << " kind " << static_cast<int>(c.kind);
    }
}

TEST_F(TransferFileTest, BlocksOfAFileEndWithAnEmptyBlockWhenFullThenSub) {
    struct Case {
        size_t size;
        std::vector<size_t> blocks;  // lengths before the SUB block
    };
    std::vector<size_t> sixteenFull(16, 512);
    std::vector<size_t> sixteenThenEmpty = sixteenFull;
    sixteenThenEmpty.push_back(0);
    std::vector<size_t> sixteenThenShort = sixteenFull;
    sixteenThenShort.push_back(8700 - 8192);
    const Case cases[] = {
        {0, {0}}, {1000, {512, 488}}, {512, {512, 0}}, {8192, sixteenThenEmpty}, {8700, sixteenThenShort},
    };
    for (const Case& c : cases) {
        std::string content;
        for (size_t i = 0; i < c.size; ++i) content += static_cast<char>('!' + i % 90);
        dir_.Write("prog.as", content);
        ASSERT_EQ(OpenForReading("prog.as"), 0);
        const std::vector<std::string> blocks = ReadAllBlocks();
        ASSERT_EQ(blocks.size(), c.blocks.size() + 1) << "file of " << c.size;
        std::string joined;
        for (size_t i = 0; i < c.blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].size(), c.blocks[i]) << "file of " << c.size << ", block " << i;
            joined += blocks[i];
        }
        EXPECT_EQ(blocks.back(), "\x1a");
        EXPECT_EQ(joined, content);
        EXPECT_EQ(file_.CloseTransferFile(), 0);
    }
}

TEST_F(TransferFileTest, SavingOverAFileMovesItToItsBackupName) {
    struct Case {
        const char* name;
        const char* backup;  // nullptr: no backup, the file is overwritten
    };
    const Case cases[] = {
        {"prog.as", "prog.Bas"}, {"p.pg", "p.Bpg"}, {"d.abcd", "d.Bab"}, {"x.x", "x.Bx"}, {"noext", nullptr},
    };
    for (const Case& c : cases) {
        TempDirectory fresh;
        directory_ = fresh.WithSlash();
        fresh.Write(c.name, "old contents");
        if (c.backup) fresh.Write(c.backup, "older backup");
        ASSERT_EQ(OpenForWriting(c.name), 0) << c.name;
        ASSERT_EQ(Write("new"), 0);
        // Until the "E" the file and its backup are as they were.
        EXPECT_EQ(fresh.Read(c.name), "old contents") << c.name;
        if (c.backup) {
            EXPECT_EQ(fresh.Read(c.backup), "older backup") << c.name;
        }
        EXPECT_EQ(fresh.Read(std::string(c.name) + ".part"), "new") << c.name;
        ASSERT_EQ(file_.CloseTransferFile(), 0);
        EXPECT_EQ(fresh.Read(c.name), "new") << c.name;
        if (c.backup) {
            EXPECT_EQ(fresh.Read(c.backup), "old contents") << c.name;
            EXPECT_EQ(fresh.Names().size(), 2u) << c.name;
        } else {
            EXPECT_EQ(fresh.Names().size(), 1u) << c.name;
        }
    }
}

// The directory is code page 932 text; on the disk it is the UTF-8 folder of
// the same name, and the backup's name comes from the file's name alone.
TEST_F(TransferFileTest, AJapaneseFolderIsItsUtf8FolderOnTheDiskAndHoldsTheBackup) {
    const std::string onDisk = "v1.\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88";  // v1.テスト
    const std::string text = "v1.\x83\x65\x83\x58\x83\x67";                // the same in code page 932
    for (const auto& [name, backup] : {std::pair<std::string, std::string>{"prog.as", "prog.Bas"}, {"x", ""}}) {
        TempDirectory fresh;
        std::filesystem::create_directory(fresh.Path() / onDisk);
        fresh.Write(onDisk + "/" + name, "old");
        directory_ = fresh.WithSlash() + text + "/";
        ASSERT_EQ(OpenForWriting(name), 0) << name;
        ASSERT_EQ(Write("new"), 0);
        ASSERT_EQ(file_.CloseTransferFile(), 0);
        EXPECT_EQ(fresh.Read(onDisk + "/" + name), "new") << name;
        if (!backup.empty()) {
            EXPECT_EQ(fresh.Read(onDisk + "/" + backup), "old") << name;
        }
        EXPECT_EQ(fresh.Names(), std::set<std::string>{onDisk}) << name;  // nothing beside the folder
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fresh.Path() / onDisk),
                                std::filesystem::directory_iterator()),
                  backup.empty() ? 1 : 2)
            << name;
    }
}

// The backup's name cannot be freed while another opener holds it: the save
// is refused (a sharing violation), since writing would lose the old file.
TEST_F(TransferFileTest, ABackupHeldByAnotherOpenerStaysAndTheSaveIsRefused) {
    dir_.Write("prog.as", "old contents");
    PosixFile held;
    FileCause heldCause = FileCause::None;
    ASSERT_TRUE(held.Open(dir_.PathOf("prog.Bas").c_str(), PosixFile::Mode::WriteCreate, heldCause));
    const uint8_t kept[] = "kept";
    ASSERT_TRUE(held.WriteAll(kept, 4, heldCause));
    EXPECT_EQ(OpenForWriting("prog.as"), -1092);
    EXPECT_FALSE(file_.IsOpen());
    EXPECT_EQ(dir_.Read("prog.Bas"), "kept");
    EXPECT_EQ(dir_.Read("prog.as"), "old contents");
    held.Abort();
}

// Whatever else holds the backup's name stays, and so does the file: a
// folder, a symbolic link (also when the file itself is one) or a FIFO there
// refuses the save as write-protected. The file, the thing of the backup's
// name and the file outside are as they were.
TEST_F(TransferFileTest, AFileWhoseBackupNameCannotBeFreedIsNotWritten) {
    struct Case {
        const char* what;
        std::function<void(TempDirectory& folder, const TempDirectory& outside)> make;
    };
    const auto regularFile = [](TempDirectory& folder, const TempDirectory&) { folder.Write("prog.as", "old"); };
    const std::vector<Case> cases = {
        {"a folder",
         [&](TempDirectory& folder, const TempDirectory& outside) {
             regularFile(folder, outside);
             std::filesystem::create_directory(folder.Path() / "prog.Bas");
         }},
        {"a symbolic link",
         [&](TempDirectory& folder, const TempDirectory& outside) {
             regularFile(folder, outside);
             std::filesystem::create_symlink(outside.Path() / "target", folder.Path() / "prog.Bas");
         }},
        {"a FIFO",
         [&](TempDirectory& folder, const TempDirectory& outside) {
             regularFile(folder, outside);
             ASSERT_EQ(::mkfifo(folder.PathOf("prog.Bas").c_str(), 0600), 0);
         }},
        {"a folder, for a file that is a link",
         [](TempDirectory& folder, const TempDirectory& outside) {
             std::filesystem::create_symlink(outside.Path() / "target", folder.Path() / "prog.as");
             std::filesystem::create_directory(folder.Path() / "prog.Bas");
         }},
    };
    for (const Case& c : cases) {
        TempDirectory fresh, outside;
        outside.Write("target", "outside");
        c.make(fresh, outside);
        const auto kindOf = [&](const char* name) {
            return std::filesystem::symlink_status(fresh.Path() / name).type();
        };
        const auto fileKind = kindOf("prog.as"), backupKind = kindOf("prog.Bas");
        directory_ = fresh.WithSlash();
        EXPECT_EQ(OpenForWriting("prog.as"), -1070) << c.what;
        EXPECT_FALSE(file_.IsOpen()) << c.what;
        EXPECT_EQ(kindOf("prog.as"), fileKind) << c.what;
        EXPECT_EQ(kindOf("prog.Bas"), backupKind) << c.what;
        if (fileKind == std::filesystem::file_type::regular) {
            EXPECT_EQ(fresh.Read("prog.as"), "old") << c.what;
        }
        EXPECT_EQ(fresh.Names(), (std::set<std::string>{"prog.Bas", "prog.as"})) << c.what;
        EXPECT_EQ(outside.Read("target"), "outside") << c.what;
        EXPECT_EQ(outside.Names(), std::set<std::string>{"target"}) << c.what;
    }
}

// Names in the folder that lead out of it, or are no file: a symbolic link
// (with and without an extension, and dangling), a FIFO and a device are
// refused for reading (-1092) and writing (-1070), and a file with a second
// name outside for writing in place (a name without extension, which has no
// backup). With an extension, such a file moves to its backup and a new file
// takes the name, so its other name keeps the old contents. A read of a file
// with a second name is allowed: its contents are in the folder, under this
// name. "F" removes a link or a FIFO itself. Nothing outside is touched.
TEST_F(TransferFileTest, LinksFifosAndDevicesInTheFolderLeadNowhereOutside) {
    TempDirectory outside;
    outside.Write("target", "outside");
    outside.Write("second", "second name");
    outside.Write("second.as", "second name with extension");
    for (const char* name : {"link", "link.as"}) {
        std::filesystem::create_symlink(outside.Path() / "target", dir_.Path() / name);
    }
    std::filesystem::create_symlink(outside.Path() / "made", dir_.Path() / "dangling");
    std::filesystem::create_symlink(outside.Path() / "made.as", dir_.Path() / "dangling.as");
    std::filesystem::create_hard_link(outside.Path() / "second", dir_.Path() / "hard");
    std::filesystem::create_hard_link(outside.Path() / "second.as", dir_.Path() / "hard.as");
    ASSERT_EQ(::mkfifo(dir_.PathOf("fifo.as").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* folder;  // nullptr: the test's directory
        MessageCode reading;
        MessageCode writing;
    };
    const Case cases[] = {
        {"link", nullptr, -1092, -1070},        {"link.as", nullptr, -1092, -1070}, {"dangling", nullptr, -1092, -1070},
        {"dangling.as", nullptr, -1092, -1070}, {"fifo.as", nullptr, -1092, -1070}, {"null", "/dev/", -1092, -1070},
        {"full", "/dev/", -1092, -1070},        {"hard", nullptr, 0, -1070},
    };
    const std::string folder = directory_;
    for (const Case& c : cases) {
        directory_ = c.folder ? c.folder : folder;
        EXPECT_EQ(OpenForReading(c.name), c.reading) << c.name;
        EXPECT_EQ(file_.IsOpen(), c.reading == 0) << c.name;
        EXPECT_EQ(OpenForWriting(c.name), c.writing) << c.name;
        EXPECT_FALSE(file_.IsOpen()) << c.name;
    }
    directory_ = folder;
    ASSERT_EQ(OpenForWriting("hard.as"), 0);
    ASSERT_EQ(Write("new"), 0);
    ASSERT_EQ(file_.CloseTransferFile(), 0);
    EXPECT_EQ(dir_.Read("hard.as"), "new");
    EXPECT_EQ(dir_.Read("hard.Bas"), "second name with extension");
    EXPECT_EQ(outside.Read("second.as"), "second name with extension");
    EXPECT_EQ(outside.Read("second"), "second name");
    EXPECT_EQ(outside.Read("target"), "outside");
    EXPECT_EQ(dir_.Names(), (std::set<std::string>{"dangling", "dangling.as", "fifo.as", "hard", "hard.Bas", "hard.as",
                                                   "link", "link.as"}));

    session_.direction = TransferDirection::Writing;
    for (const char* name : {"link", "dangling", "fifo.as"}) {
        EXPECT_EQ(file_.DeleteTransferFile(name, folder.c_str()), 0) << name;
    }
    EXPECT_EQ(dir_.Names(), (std::set<std::string>{"dangling.as", "hard", "hard.Bas", "hard.as", "link.as"}));
    EXPECT_EQ(outside.Names(), (std::set<std::string>{"second", "second.as", "target"}));
    EXPECT_EQ(outside.Read("target"), "outside");
}

TEST_F(TransferFileTest, AFileHeldByAnotherOpenerIsRefusedAndKeepsItsContents) {
    PosixFile held;
    FileCause heldCause = FileCause::None;
    ASSERT_TRUE(held.Open(dir_.PathOf("session.log").c_str(), PosixFile::Mode::WriteCreate,
                          heldCause));  // as the log file holds it
    const uint8_t line[] = "a logged line";
    ASSERT_TRUE(held.WriteAll(line, sizeof line - 1, heldCause));
    EXPECT_EQ(OpenForReading("session.log"), -1092);
    EXPECT_EQ(OpenForWriting("session.log"), -1092);
    session_.direction = TransferDirection::Writing;
    EXPECT_EQ(file_.DeleteTransferFile("session.log", directory_.c_str()), -1092);
    EXPECT_FALSE(file_.IsOpen());
    EXPECT_EQ(dir_.Read("session.log"), "a logged line");
    EXPECT_EQ(dir_.Names(), (std::set<std::string>{"session.log"}));  // no backup either
    held.Abort();
}

// Names the controller sends that would leave the transfer directory, or name
// the directory itself, never reach the file system.
TEST_F(TransferFileTest, NamesOutsideTheDirectoryAreIllegal) {
    std::filesystem::create_directory(dir_.Path() / "inner");
    dir_.Write("victim.as", "outside");
    const std::string inner = dir_.PathOf("inner") + "/";
    const std::string names[] = {"", ".", "..", "../victim.as", "/etc/passwd", "a/b", "..\\victim.as", "\\victim.as",
                                 "\x83/victim.as", "\x81/in.as", std::string("ok\\", 3),
                                 // no character of code page 932, so no name on the disk
                                 "ab\x81", "\x85\x40.as", "\xa0.as"};
    for (const std::string& name : names) {
        directory_ = inner;
        session_.direction = TransferDirection::Writing;
        EXPECT_EQ(file_.OpenTransferFile(name, inner.c_str(), TransferOpenMode::Writing), -1046) << name;
        EXPECT_EQ(file_.OpenTransferFile(name, inner.c_str(), TransferOpenMode::Reading), -1046) << name;
        EXPECT_EQ(file_.DeleteTransferFile(name, inner.c_str()), -1046) << name;
        session_.direction = TransferDirection::Reading;
        EXPECT_EQ(file_.DeleteTransferFile(name, inner.c_str()), -1046) << name;
        EXPECT_FALSE(file_.IsOpen());
    }
    EXPECT_EQ(dir_.Read("victim.as"), "outside");
    EXPECT_EQ(dir_.Names(), (std::set<std::string>{"inner", "victim.as"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "inner"));
}

// A controller's program name never begins with ".": a hidden file is
// refused for reading, writing and deleting alike, even where it exists, and
// stays as it was. A dot further in is an ordinary part of a name.
TEST_F(TransferFileTest, HiddenNamesAreIllegalAndTheirFilesStay) {
    const std::pair<std::string, std::string> hidden[] = {
        {".netrc", "machine plant login op password secret"}, {".bashrc", "export PATH"}, {".prog.as", "program"}};
    for (const auto& [name, contents] : hidden) dir_.Write(name, contents);
    for (const auto& [name, contents] : hidden) {
        for (const TransferDirection direction : {TransferDirection::Reading, TransferDirection::Writing}) {
            session_.direction = direction;
            EXPECT_EQ(file_.OpenTransferFile(name, directory_.c_str(), TransferOpenMode::Reading), -1046) << name;
            EXPECT_EQ(file_.OpenTransferFile(name, directory_.c_str(), TransferOpenMode::Writing), -1046) << name;
            EXPECT_EQ(file_.DeleteTransferFile(name, directory_.c_str()), -1046) << name;
            EXPECT_FALSE(file_.IsOpen()) << name;
        }
        EXPECT_EQ(dir_.Read(name), contents) << name;
    }
    EXPECT_EQ(dir_.Names(), (std::set<std::string>{".bashrc", ".netrc", ".prog.as"}));  // no backup, nothing removed
    dir_.Write("a..b", "dots inside");
    ASSERT_EQ(OpenForReading("a..b"), 0);
    EXPECT_EQ(ReadAllBlocks().front(), "dots inside");
    EXPECT_EQ(file_.CloseTransferFile(), 0);
}

TEST_F(TransferFileTest, ABackslashThatIsATrailByteIsPartOfTheName) {
    const std::string name = "\x83\x5c.as";        // ソ, a double-byte character whose trail byte is 0x5C
    const std::string onDisk = "\xe3\x82\xbd.as";  // its UTF-8 name
    ASSERT_EQ(OpenForWriting(name), 0);
    ASSERT_EQ(Write("data"), 0);
    ASSERT_EQ(file_.CloseTransferFile(), 0);
    EXPECT_EQ(dir_.Read(onDisk), "data");
    EXPECT_EQ(file_.DeleteTransferFile(name, directory_.c_str()), 0);
    EXPECT_FALSE(dir_.Exists(onDisk));
}

TEST_F(TransferFileTest, AnOpenClosesTheOpenFileFirstEvenForARefusedName) {
    dir_.Write("prog.as", "x");
    ASSERT_EQ(OpenForReading("prog.as"), 0);
    EXPECT_EQ(OpenForReading("../prog.as"), -1046);
    EXPECT_FALSE(file_.IsOpen());
    EXPECT_EQ(file_.CloseTransferFile(), -1014);
}

TEST_F(TransferFileTest, FullNamesAreLimitedByThePathLength) {
    // Longer than 79 bytes is fine.
    const std::string longName = std::string(120, 'n') + ".as";
    ASSERT_GT(directory_.size() + longName.size(), 79u);
    EXPECT_EQ(OpenForWriting(longName), 0);
    EXPECT_EQ(file_.CloseTransferFile(), 0);
    EXPECT_TRUE(dir_.Exists(longName));
    // Beyond the path length, or a component the file system cannot hold.
    const std::string tooLong(kMaxFullNameLength + 1 - directory_.size(), 'n');
    EXPECT_EQ(OpenForWriting(tooLong), -1046);
    EXPECT_EQ(OpenForReading(tooLong), -1046);
    EXPECT_EQ(file_.DeleteTransferFile(tooLong, directory_.c_str()), -1046);
    EXPECT_EQ(OpenForWriting(std::string(300, 'n')), -1046);
}

TEST_F(TransferFileTest, FailuresGiveTheCodeOfTheirDirection) {
    std::filesystem::create_directory(dir_.Path() / "folder");
    dir_.Write("prog.as", "abc");
    struct Case {
        const char* what;
        std::function<MessageCode()> run;
        MessageCode code;
    };
    const std::vector<Case> cases = {
        {"read a missing file", [&] { return OpenForReading("missing.as"); }, -1046},
        {"write into a missing folder",
         [&] { return file_.OpenTransferFile("p.as", (directory_ + "nofolder/").c_str(), TransferOpenMode::Writing); },
         -1046},
        {"write over a folder", [&] { return OpenForWriting("folder"); }, -1070},
        {"read a folder", [&] { return OpenForReading("folder"); }, -1092},
        {"write a file opened for reading",
         [&] {
             EXPECT_EQ(OpenForReading("prog.as"), 0);
             return Write("x");
         },
         -1092},
        {"delete a missing file while writing",
         [&] {
             session_.direction = TransferDirection::Writing;
             return file_.DeleteTransferFile("missing.as", directory_.c_str());
         },
         -1092},
        {"delete a missing file while reading",
         [&] {
             session_.direction = TransferDirection::Reading;
             return file_.DeleteTransferFile("missing.as", directory_.c_str());
         },
         -1046},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(), c.code) << c.what;
        file_.AbandonTransferFile();
    }
    EXPECT_EQ(dir_.Read("prog.as"), "abc");
}

TEST_F(TransferFileTest, NoOpenFile) {
    uint8_t block[kTransferBlockSize + 1] = {'x'};
    EXPECT_EQ(file_.ReadTransferBlock(block), -1014);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(Write(""), 0);
    EXPECT_EQ(Write("data"), -1014);
    EXPECT_EQ(file_.CloseTransferFile(), -1014);
}

TEST_F(TransferFileTest, WritesAppendAndFlushAboutEvery8192Bytes) {
    ASSERT_EQ(OpenForWriting("big.as"), 0);
    std::string expected;
    const int sizes[] = {4000, 4000, 4000, 100, 4095};
    const int countAfter[] = {4000, 8000, 4000, 4100, 4095};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const std::string block(sizes[i], static_cast<char>('a' + i));
        ASSERT_EQ(Write(block), 0);
        expected += block;
        EXPECT_EQ(session_.bytesSinceFlush, countAfter[i]) << "after write " << i;
    }
    ASSERT_EQ(file_.CloseTransferFile(), 0);
    EXPECT_EQ(dir_.Read("big.as"), expected);
    EXPECT_EQ(file_.CloseTransferFile(), -1014);  // a second close
}

TEST_F(TransferFileTest, OpenAndCloseClearTheEndOfFileFlag) {
    dir_.Write("short.as", "abc");
    ASSERT_EQ(OpenForReading("short.as"), 0);
    uint8_t block[kTransferBlockSize + 1];
    ASSERT_EQ(file_.ReadTransferBlock(block), 3);
    ASSERT_TRUE(session_.endOfFile);
    ASSERT_EQ(OpenForReading("short.as"), 0);  // reopened: starts over, no SUB
    EXPECT_EQ(file_.ReadTransferBlock(block), 3);
    EXPECT_EQ(file_.CloseTransferFile(), 0);
    EXPECT_FALSE(session_.endOfFile);
}

// The program's own files: the settings file's name and every name that
// begins with it (its writer's temporary files), the help files' names, in
// any case of ASCII letters; nothing else.
TEST(ProgramFileNameTest, TheSettingsFileItsTemporariesAndTheHelpFilesInAnyCase) {
    const ProgramFiles files{"vostatcp.INI", {"VOSTATCPJ.HLP", "VOSTATCPE.HLP"}};
    const struct {
        const char* name;
        bool program;
    } cases[] = {
        {"vostatcp.INI", true},         {"VOSTATCP.ini", true},   {"vostatcp.INI.tmp4242-0", true},
        {"vostatcp.ini.bak", true},     {"VOSTATCPE.HLP", true},  {"vostatcpj.hlp", true},
        {"vostatcp.IN", false},         {"xvostatcp.INI", false}, {"VOSTATCPE.HLP.old", false},
        {"VOSTATCPE.HL", false},        {"vostatcp.as", false},   {"prog.as", false},
        {"\x83\x41ostatcp.INI", false},  // a double-byte character where the "v" stands
    };
    for (const auto& c : cases) EXPECT_EQ(IsProgramFileName(c.name, files), c.program) << c.name;
    EXPECT_FALSE(IsProgramFileName("vostatcp.INI", ProgramFiles{}));
}

}  // namespace
}  // namespace vosta::test
