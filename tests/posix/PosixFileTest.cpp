// The transfer file's POSIX layer: each failure carries the cause the errno
// stands for, locks keep other exclusive openers out.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "posix/PosixFile.h"
#include "support/TempDirectory.h"

namespace vosta::test {
namespace {

// Checks how errno values map to FileCause, then drives PosixFile's Open, Read, WriteAll, Close,
// Abort, Remove, Rename and Replace on real files in temporary directories. Each call reports
// success through its return value and the reason for a failure through a cause argument, so the
// cases mostly check the two together and then look at what is left on disk. The open mode decides
// what a name may refer to: the plain-file modes refuse links and devices, while ReadExisting and
// WriteCreate accept them. The cases share no state, and where one holds a file open, that hold
// has to end before the file can be removed.
TEST(PosixFileTest, ErrnoClassification) {
    TempDirectory dir;
    // Neither path is created. They differ in whether the parent folder exists, which is what
    // splits ENOENT into FileNotFound and BadPath.
    const std::string inExistingFolder = dir.PathOf("missing.as");
    const std::string inMissingFolder = dir.PathOf("nofolder/missing.as");
    // path is borrowed from the strings above, so they must outlive the table; null stands for a
    // call that passes no path.
    struct Case {
        int error;
        const char* path;
        FileCause cause;
    };
    // The path matters in the ENOENT rows: a bare name has no folder part to be missing, so it
    // counts as a missing file. The other rows pass null, so the errno alone has to decide, and
    // EINVAL and ELOOP end in Generic.
    const Case cases[] = {
        {ENOENT, inExistingFolder.c_str(), FileCause::FileNotFound},
        {ENOENT, "bare-name-in-working-directory", FileCause::FileNotFound},
        {ENOENT, inMissingFolder.c_str(), FileCause::BadPath},
        {ENOTDIR, nullptr, FileCause::BadPath},
        {ENAMETOOLONG, nullptr, FileCause::BadPath},
        {EMFILE, nullptr, FileCause::TooManyOpenFiles},
        {ENFILE, nullptr, FileCause::TooManyOpenFiles},
        {EACCES, nullptr, FileCause::AccessDenied},
        {EPERM, nullptr, FileCause::AccessDenied},
        {EROFS, nullptr, FileCause::AccessDenied},
        {EISDIR, nullptr, FileCause::AccessDenied},
        {EBADF, nullptr, FileCause::AccessDenied},
        {EIO, nullptr, FileCause::HardIo},
        {ENOSPC, nullptr, FileCause::DiskFull},
        {EINVAL, nullptr, FileCause::Generic},
        {ELOOP, nullptr, FileCause::Generic},
    };
    for (const Case& c : cases) {
        // The message swaps a null path for a text, because streaming a null char pointer is
        // undefined.
        EXPECT_EQ(FileCauseFromErrno(c.error, c.path), c.cause)
            << "errno " << c.error << " path " << (c.path ? c.path : "(none)");
    }
}

// Failures the file system really reports, each with its cause.
TEST(PosixFileTest, RealFailuresCarryTheirCause) {
    // A regular file and a folder are enough to provoke the failures below: "plain" used as a
    // parent folder, and "folder" opened as if it were a file.
    TempDirectory dir;
    dir.Write("plain", "x");
    std::filesystem::create_directory(dir.Path() / "folder");
    // Holds the path by value, so that c_str() stays valid when the loop uses it later.
    struct Case {
        const char* what;
        std::string path;
        PosixFile::Mode mode;
        FileCause cause;
    };
    // The 300-letter name passes the usual 255-byte limit for one name. The last row needs more
    // than the bare system call, since a POSIX open for reading succeeds on a folder.
    const Case cases[] = {
        {"read a missing file", dir.PathOf("missing"), PosixFile::Mode::ReadExisting, FileCause::FileNotFound},
        {"write into a missing folder", dir.PathOf("nofolder/new"), PosixFile::Mode::WriteCreate, FileCause::BadPath},
        {"write below a file", dir.PathOf("plain/new"), PosixFile::Mode::WriteCreate, FileCause::BadPath},
        {"write a name over 255 bytes", dir.PathOf(std::string(300, 'n')), PosixFile::Mode::WriteCreate,
         FileCause::BadPath},
        {"write a folder", dir.PathOf("folder"), PosixFile::Mode::WriteCreate, FileCause::AccessDenied},
        {"read a folder", dir.PathOf("folder"), PosixFile::Mode::ReadExisting, FileCause::AccessDenied},
    };
    for (const Case& c : cases) {
        PosixFile file;
        // Starts at None, so a failure that sets no cause fails the comparison below.
        FileCause cause = FileCause::None;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.mode, cause)) << c.what;
        EXPECT_EQ(cause, c.cause) << c.what;
        EXPECT_FALSE(file.IsOpen()) << c.what;
    }
    // The failed open for writing must not have made the parent folder on its way.
    EXPECT_FALSE(dir.Exists("nofolder"));
}

// The plain-file modes, for names that the peer chooses, open a regular file
// under its own name only. Whatever else the name holds is access denied and
// stays as it was: a symbolic link (its target is neither opened nor made), a
// FIFO (no wait for a writer or a reader), a device, a folder; for writing
// also a file with a second name. The other modes, the log file's, still
// follow a link the operator chose.
TEST(PosixFileTest, PlainFileModesOpenOnlyARegularFileOfItsOwnName) {
    // The links lead into a second directory, so anything opened, emptied or made through them
    // shows up there, apart from the names under test.
    TempDirectory dir, outside;
    outside.Write("target", "outside");
    dir.Write("plain", "inside");
    std::filesystem::create_symlink(outside.Path() / "target", dir.Path() / "link");
    // An open that creates files and follows links would make "missing" in the outside directory;
    // the check of its names at the end would show it.
    std::filesystem::create_symlink(outside.Path() / "missing", dir.Path() / "dangling");
    // Both names now lead to one file with a link count of 2. A hard link cannot cross file
    // systems, so both temporary directories must lie on the same one.
    std::filesystem::create_hard_link(outside.Path() / "target", dir.Path() / "second-name");
    ASSERT_EQ(::mkfifo(dir.PathOf("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.Path() / "folder");
    // Reading and writing have separate flags because the file with a second name may be read but
    // not written.
    struct Case {
        const char* what;
        std::string path;
        bool readable;
        bool writable;
    };
    const Case cases[] = {
        {"a regular file", dir.PathOf("plain"), true, true},
        {"a symbolic link", dir.PathOf("link"), false, false},
        {"a dangling symbolic link", dir.PathOf("dangling"), false, false},
        {"a file with a second name", dir.PathOf("second-name"), true, false},
        {"a FIFO", dir.PathOf("fifo"), false, false},
        {"a folder", dir.PathOf("folder"), false, false},
        {"a device", "/dev/null", false, false},
    };
    // Each path goes through read, probe and write in that order. The write has to come last: it
    // empties "plain", and the probe's check still expects "inside" there.
    for (const Case& c : cases) {
        // The probe allows what the open for writing allows, and changes nothing.
        for (const auto& [mode, allowed] : {std::pair{PosixFile::Mode::ReadPlainFile, c.readable},
                                            std::pair{PosixFile::Mode::ProbeWritePlainFile, c.writable},
                                            std::pair{PosixFile::Mode::WritePlainFile, c.writable}}) {
            // The probe counts as writing here; the flag just words the failure messages.
            const bool writing = mode != PosixFile::Mode::ReadPlainFile;
            PosixFile file;
            FileCause cause = FileCause::None;
            EXPECT_EQ(file.Open(c.path.c_str(), mode, cause), allowed)
                << c.what << (writing ? ", writing" : ", reading");
            EXPECT_EQ(file.IsOpen(), allowed) << c.what;
            if (!allowed) {
                EXPECT_EQ(cause, FileCause::AccessDenied) << c.what << (writing ? ", writing" : ", reading");
            }
            // Of the names that may be written, "plain" is the one whose contents could be lost,
            // so the probe is checked against it.
            if (mode == PosixFile::Mode::ProbeWritePlainFile && c.path == dir.PathOf("plain")) {
                EXPECT_EQ(dir.Read("plain"), "inside") << "emptied by the probe";
            }
        }
    }
    EXPECT_EQ(dir.Read("plain"), "");  // emptied by the open for writing
    PosixFile probe;
    FileCause probeCause = FileCause::None;
    // A probe for writing reports a missing file rather than creating it, unlike an open with
    // WriteCreate.
    EXPECT_FALSE(probe.Open(dir.PathOf("missing").c_str(), PosixFile::Mode::ProbeWritePlainFile, probeCause));
    EXPECT_EQ(probeCause, FileCause::FileNotFound);
    EXPECT_FALSE(dir.Exists("missing")) << "made by the probe";
    ::chmod(dir.PathOf("plain").c_str(), 0444);
    if (::geteuid() != 0) {  // root writes a write-protected file
        EXPECT_FALSE(probe.Open(dir.PathOf("plain").c_str(), PosixFile::Mode::ProbeWritePlainFile, probeCause));
        EXPECT_EQ(probeCause, FileCause::AccessDenied);
    }
    // The target could have been reached through the symbolic link or through the second name; its
    // text shows that neither write got there.
    EXPECT_EQ(outside.Read("target"), "outside");
    EXPECT_EQ(outside.Names(), std::set<std::string>{"target"});  // the dangling link's target was not made
    EXPECT_TRUE(std::filesystem::is_fifo(dir.Path() / "fifo"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link"));

    PosixFile log;
    FileCause cause = FileCause::None;
    // ReadExisting follows the same link that the plain-file modes refused above.
    ASSERT_TRUE(log.Open(dir.PathOf("link").c_str(), PosixFile::Mode::ReadExisting, cause));
    uint8_t buffer[16];
    // 7 is the length of "outside", so the bytes come from the link's target.
    EXPECT_EQ(log.Read(buffer, sizeof buffer, cause), 7);
}

// A file open in one direction must refuse the other with a cause, and a refused write must leave
// the contents alone.
TEST(PosixFileTest, WrongDirectionOfAccessIsAccessDenied) {
    TempDirectory dir;
    dir.Write("data", "abc");
    const std::string path = dir.PathOf("data");
    FileCause cause = FileCause::None;
    {
        PosixFile reading;
        ASSERT_TRUE(reading.Open(path.c_str(), PosixFile::Mode::ReadExisting, cause));
        const uint8_t byte = 'x';
        EXPECT_FALSE(reading.WriteAll(&byte, 1, cause));
        EXPECT_EQ(cause, FileCause::AccessDenied);
    }
    EXPECT_EQ(dir.Read("data"), "abc");
    {
        PosixFile writing;
        ASSERT_TRUE(writing.Open(path.c_str(), PosixFile::Mode::WriteCreate, cause));
        uint8_t buffer[4];
        // The first block left AccessDenied in cause; without this reset the check below could
        // pass on that old value.
        cause = FileCause::None;
        // -1 marks a failed read, as 0 already means the end of the file.
        EXPECT_EQ(writing.Read(buffer, 4, cause), -1);
        EXPECT_EQ(cause, FileCause::AccessDenied);
    }
}

TEST(PosixFileTest, WritingToAFullDeviceIsDiskFull) {
    // /dev/full is a device that opens normally and fails each write with ENOSPC. It is not
    // present on every system, hence the skip.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    PosixFile file;
    FileCause cause = FileCause::None;
    // WriteCreate takes a device here, which the plain-file modes would refuse.
    ASSERT_TRUE(file.Open("/dev/full", PosixFile::Mode::WriteCreate, cause));
    const uint8_t data[16] = {};
    EXPECT_FALSE(file.WriteAll(data, sizeof data, cause));
    EXPECT_EQ(cause, FileCause::DiskFull);
}

TEST(PosixFileTest, AFileHeldExclusivelyIsASharingViolationAndKeepsItsContents) {
    TempDirectory dir;
    const std::string path = dir.PathOf("session.log");
    PosixFile held;
    FileCause heldCause = FileCause::None;
    ASSERT_TRUE(held.Open(path.c_str(), PosixFile::Mode::WriteCreate, heldCause));  // as the log file holds it
    const uint8_t text[] = "logged line\r\n";
    // The size less 1 leaves out the terminating zero of the literal.
    ASSERT_TRUE(held.WriteAll(text, sizeof text - 1, heldCause));

    // WriteCreate is the telling mode: an open that truncated before finding the lock would lose
    // the logged line, and the read below would come back without it.
    for (PosixFile::Mode mode : {PosixFile::Mode::ReadExisting, PosixFile::Mode::WriteCreate}) {
        PosixFile file;
        FileCause cause = FileCause::None;
        EXPECT_FALSE(file.Open(path.c_str(), mode, cause));
        EXPECT_EQ(cause, FileCause::SharingViolation);
    }
    FileCause cause = FileCause::None;
    // Removing is refused as well while another handle holds the file.
    EXPECT_FALSE(PosixFile::Remove(path.c_str(), cause));
    EXPECT_EQ(cause, FileCause::SharingViolation);
    EXPECT_EQ(dir.Read("session.log"), "logged line\r\n");

    // Ends the hold, after which the same Remove succeeds.
    held.Abort();
    EXPECT_TRUE(PosixFile::Remove(path.c_str(), cause));
    EXPECT_FALSE(dir.Exists("session.log"));
}

// In both calls the system reports ENOENT; the cause depends on whether the parent folder exists.
TEST(PosixFileTest, RemoveReportsMissingFileOrFolder) {
    TempDirectory dir;
    FileCause cause = FileCause::None;
    EXPECT_FALSE(PosixFile::Remove(dir.PathOf("missing").c_str(), cause));
    EXPECT_EQ(cause, FileCause::FileNotFound);
    EXPECT_FALSE(PosixFile::Remove(dir.PathOf("nofolder/missing").c_str(), cause));
    EXPECT_EQ(cause, FileCause::BadPath);
}

// Remove and Rename act on a symbolic link itself: the file it points to is
// neither opened, nor removed, nor moved, and a lock on it does not matter.
TEST(PosixFileTest, RemoveAndRenameActOnALinkItself) {
    TempDirectory dir, outside;
    outside.Write("target", "outside");
    PosixFile held;  // held as the log file holds its file
    FileCause cause = FileCause::None;
    ASSERT_TRUE(held.Open(outside.PathOf("target").c_str(), PosixFile::Mode::WriteCreate, cause));
    const uint8_t text[] = "outside";
    // Writes the same seven bytes the target began with, so the last check can still compare with
    // "outside".
    ASSERT_TRUE(held.WriteAll(text, sizeof text - 1, cause));
    for (const char* name : {"remove", "rename"}) {
        std::filesystem::create_symlink(outside.Path() / "target", dir.Path() / name);
    }
    // The target is locked at this point, so a Remove that looked through the link would report a
    // sharing violation.
    EXPECT_TRUE(PosixFile::Remove(dir.PathOf("remove").c_str(), cause));
    EXPECT_TRUE(PosixFile::Rename(dir.PathOf("rename").c_str(), dir.PathOf("renamed").c_str(), cause));
    EXPECT_EQ(dir.Names(), std::set<std::string>{"renamed"});
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "renamed"));
    // The renamed link still names the same target, so the link was moved and not replaced by a
    // copy of the file.
    EXPECT_EQ(std::filesystem::read_symlink(dir.Path() / "renamed"), outside.Path() / "target");
    EXPECT_EQ(outside.Names(), std::set<std::string>{"target"});
    EXPECT_EQ(outside.Read("target"), "outside");
}

// The POSIX rename call silently replaces an existing target, so a refusal here takes more than
// calling it. Both files must keep their text.
TEST(PosixFileTest, RenameNeverReplacesAnExistingFile) {
    TempDirectory dir;
    dir.Write("from", "new");
    dir.Write("to", "old");
    FileCause cause = FileCause::None;
    EXPECT_FALSE(PosixFile::Rename(dir.PathOf("from").c_str(), dir.PathOf("to").c_str(), cause));
    EXPECT_EQ(dir.Read("to"), "old");
    EXPECT_EQ(dir.Read("from"), "new");
    EXPECT_TRUE(PosixFile::Rename(dir.PathOf("from").c_str(), dir.PathOf("moved").c_str(), cause));
    EXPECT_EQ(dir.Read("moved"), "new");
}

// Replace renames over a file in one step, and over a symbolic link replaces
// the link, never what it points to.
TEST(PosixFileTest, ReplaceTakesTheNameOfAFileOrALinkInOneStep) {
    TempDirectory dir, outside;
    outside.Write("target", "outside");
    dir.Write("new", "new");
    dir.Write("old", "old");
    std::filesystem::create_symlink(outside.Path() / "target", dir.Path() / "link");
    FileCause cause = FileCause::None;
    // The text "new" travels from "new" to "old" and then to "link"; each step uses up its source,
    // which is why a single name remains at the end.
    EXPECT_TRUE(PosixFile::Replace(dir.PathOf("new").c_str(), dir.PathOf("old").c_str(), cause));
    EXPECT_EQ(dir.Read("old"), "new");
    EXPECT_TRUE(PosixFile::Replace(dir.PathOf("old").c_str(), dir.PathOf("link").c_str(), cause));
    EXPECT_FALSE(std::filesystem::is_symlink(dir.Path() / "link"));
    EXPECT_EQ(dir.Read("link"), "new");
    EXPECT_EQ(outside.Read("target"), "outside");
    EXPECT_EQ(dir.Names(), std::set<std::string>{"link"});
    // A missing source fails with FileNotFound although the target name exists.
    EXPECT_FALSE(PosixFile::Replace(dir.PathOf("gone").c_str(), dir.PathOf("link").c_str(), cause));
    EXPECT_EQ(cause, FileCause::FileNotFound);
}

// 10000 bytes read in chunks of 8192 come as 8192, then 1808, then 0 for the end of the file.
TEST(PosixFileTest, ReadsWholeChunksUntilTheEnd) {
    TempDirectory dir;
    dir.Write("data", std::string(10000, 'q'));
    PosixFile file;
    FileCause cause = FileCause::None;
    ASSERT_TRUE(file.Open(dir.PathOf("data").c_str(), PosixFile::Mode::ReadExisting, cause));
    uint8_t buffer[8192];
    EXPECT_EQ(file.Read(buffer, 8192, cause), 8192);
    EXPECT_EQ(file.Read(buffer, 8192, cause), 10000 - 8192);
    EXPECT_EQ(file.Read(buffer, 8192, cause), 0);
    EXPECT_TRUE(file.Close(cause));
    EXPECT_FALSE(file.IsOpen());
}

}  // namespace
}  // namespace vosta::test
