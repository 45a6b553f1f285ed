/*
 * Prepares the folders an input runs in and a terminal set up from that input, and aborts through
 * FUZZ_CHECK when either ends up outside its bounds. The constructor builds the tree once and
 * keeps a text description of two parts of it: the sentinel folder without the transfer directory,
 * and the transfer directory alone. The later checks describe the same part again and compare the
 * strings. So a description must be taken after the last write to its part, and a refill of the
 * transfer directory needs a new one.
 */
#include "support/FuzzWorld.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "support/FuzzCheck.h"
#include "text/CodePage932.h"

namespace vosta::fuzz {
namespace fs = std::filesystem;
namespace {

// The temporary stream closes at the end of the statement, so the file has its final size before
// Describe looks at it.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ProgramText(size_t size) {
    std::string text;
    for (int line = 0; text.size() < size; ++line) text += "  JMOVE #p" + std::to_string(line) + "\r\n";
    text.resize(size);
    return text;
}

// Every entry under folder but skip (and skip itself): its kind, size,
// modification time and inode, one line each, in name order. Nothing is followed.
std::string Describe(const fs::path& folder, const fs::path& skip) {
    // Directory iteration has no fixed order. The map sorts by name, so an unchanged tree gives
    // the same string each time.
    std::map<std::string, std::string> lines;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        // Without disable_recursion_pending the next increment would still descend into skip. An
        // empty skip equals no entry, so nothing is left out.
        if (it->path() == skip) {
            it.disable_recursion_pending();
            continue;
        }
        struct stat info {};
        // lstat describes a symbolic link itself, not its target. An entry that can't be examined
        // gets no line.
        if (::lstat(it->path().c_str(), &info) != 0) continue;
        char line[256];
        std::snprintf(line, sizeof line, " mode %o size %lld mtime %lld.%09ld inode %llu", info.st_mode,
                      static_cast<long long>(info.st_size), static_cast<long long>(info.st_mtim.tv_sec),
                      info.st_mtim.tv_nsec, static_cast<unsigned long long>(info.st_ino));
        // The inode in the line reveals a file replaced by another of the same size and time.
        lines[it->path().lexically_relative(folder).string()] = line;
    }
    std::string text;
    for (const auto& [name, line] : lines) text += name + line + "\n";
    return text;
}

}  // namespace

FuzzWorld& FuzzWorld::Get() {
    // Built on the first call, so the folders exist from the first input on and are shared by the
    // later ones.
    static FuzzWorld world;
    return world;
}

FuzzWorld::FuzzWorld() {
    std::error_code error;
    const fs::path base = fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    std::string pattern = (base / "vosta-fuzz-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so root_ can only be taken
    // after this call.
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr, "a folder for the inputs");
    root_ = pattern;
    // The exit handler is a plain function pointer and can capture nothing, hence the static copy
    // of the path. It is constructed before the handler is registered, so at exit the handler runs
    // before the string is destroyed. An abort runs no exit handlers and leaves the folder in
    // place.
    static std::string removeAtExit;
    removeAtExit = root_;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(removeAtExit, ignored);
    });

    const fs::path sentinel = fs::path(root_) / "sentinel";
    fs::create_directories(sentinel / "transfer");
    fs::create_directories(sentinel / "other");
    fs::create_directories(fs::path(root_) / "log");
    fs::create_directories(fs::path(root_) / "settings");
    // Names a controller might aim at from the transfer directory.
    WriteFile(sentinel / "outside.as", "outside");
    WriteFile(sentinel / "outside.Bas", "outside backup");
    WriteFile(sentinel / "x", "x");
    WriteFile(sentinel / "other" / "prog.as", "other");
    FillTransferDirectory();
    // Taken after all the files are written, or the set-up itself would show up as a change.
    outsideAtStart_ = Describe(sentinel, sentinel / "transfer");
    transferAtStart_ = Describe(sentinel / "transfer", {});
}

void FuzzWorld::FillTransferDirectory() const {
    // Static, so that each refill reuses the same texts instead of building them again.
    static const std::string prog = ProgramText(3000), big = ProgramText(20000), exact = ProgramText(8192);
    const fs::path transfer = fs::path(root_) / "sentinel" / "transfer";
    WriteFile(transfer / "prog.as", prog);
    WriteFile(transfer / "prog.Bas", "the older backup");
    WriteFile(transfer / "big.pg", big);      // chunks of 8192 and a short one
    WriteFile(transfer / "exact.as", exact);  // one whole chunk, then an empty block
    WriteFile(transfer / "empty.as", "");
    WriteFile(transfer / "noext", "no extension, no backup");
    // The explicit length 8 keeps the bytes behind the NUL. The literal is split because "\x17ef"
    // would be read as one hex escape.
    WriteFile(transfer / "nul.as", std::string("ab\0cd\x17"
                                               "ef",
                                               8));                  // bytes no answer can carry
    WriteFile(transfer / "\x83\x8d.as", "a name in code page 932");  // not UTF-8: never reachable by name
    WriteFile(transfer / "\xe3\x83\xad.as", "ro");                   // UTF-8 of the code page 932 name 83 8D
    fs::create_directories(transfer / "sub");
    ::mkfifo((transfer / "pipe.p").c_str(), 0600);
}

void FuzzWorld::CheckOutsideUntouched() const {
    const fs::path sentinel = fs::path(root_) / "sentinel";
    const std::string now = Describe(sentinel, sentinel / "transfer");
    // Both descriptions are printed first, since the check below aborts.
    if (now != outsideAtStart_) {
        std::fprintf(stderr, "at the start:\n%s\nnow:\n%s\n", outsideAtStart_.c_str(), now.c_str());
    }
    FUZZ_CHECK(now == outsideAtStart_, "nothing outside the transfer directory is created, changed or removed");
    struct stat info {};
    // The description leaves the transfer directory out, as its own times change when files are
    // made in it, so its kind is checked here. With lstat a symbolic link put in its place fails
    // too.
    FUZZ_CHECK(::lstat((sentinel / "transfer").c_str(), &info) == 0 && S_ISDIR(info.st_mode),
               "the transfer directory is still a folder");
}

void FuzzWorld::CheckTransferNames() const {
    for (const auto& entry : fs::directory_iterator(fs::path(root_) / "sentinel" / "transfer")) {
        const std::string name = entry.path().filename().string();
        bool control = false;
        // The byte must be unsigned: as a signed char, 0x83 would be negative, count as below 0x20
        // and fail the names that FillTransferDirectory itself creates.
        for (unsigned char c : name) control = control || c < 0x20 || c == 0x7F;
        if (control) std::fprintf(stderr, "a file named with a control byte: %zu bytes\n", name.size());
        FUZZ_CHECK(!control, "no name with a control byte is created");
    }
}

void FuzzWorld::RestoreTransferDirectory() {
    const fs::path transfer = fs::path(root_) / "sentinel" / "transfer";
    // An input that changed nothing costs one walk and no writes. The outside description needs no
    // renewal, because it doesn't cover this folder.
    if (Describe(transfer, {}) == transferAtStart_) return;
    for (const auto& entry : fs::directory_iterator(transfer)) fs::remove_all(entry.path());
    FillTransferDirectory();
    transferAtStart_ = Describe(transfer, {});  // new times and inodes
}

// Applies the input's rows and the language, log and short-send options before the first burst.
// kReenterFromBox is not acted on here, so a target that wants it must set it up itself.
FuzzTerminal::FuzzTerminal(FuzzWorld& world, const BurstInput& input) : t(world.SettingsDirectory()), rows(input.rows) {
    t.doc.visibleRows = rows;
    t.app.transfer.SetTransferDirectory(world.TransferDirectory());
    t.app.messages.currentLanguage = (input.options & kJapanese) ? Language::Japanese : Language::English;
    if (input.options & kLogOn) FUZZ_CHECK(t.app.log.Open(world.LogPath()), "the log file opens");
    if (input.options & kShortSends) t.line.sendLimit = 5;
}

void FuzzTerminal::Feed(std::string_view burst) {
    // Bytes are appended behind any left from before. Feed then notifies until none are pending: a
    // burst of 10000 bytes takes three reads, of 4096, 4096 and 1808. If a pass ends the
    // connection, the loop stops and the rest stays pending.
    t.line.pending.append(burst.data(), burst.size());
    while (!t.line.pending.empty() && t.doc.connected) t.app.view.OnSocketReceive();
}

namespace {

void CheckPairState(const OutputPairState& state) {
    // Zero means that no byte is held.
    FUZZ_CHECK(state.heldLeadByte == 0 || IsDBCSLeadByte(state.heldLeadByte), "a held byte is a lead byte");
    // The trail byte sits one column right of its lead byte, so column 0 is impossible for it; -1
    // stands for no pair.
    FUZZ_CHECK(state.trailColumn == -1 || (state.trailColumn >= 1 && state.trailColumn < kColumns),
               "a pair's trail column lies on the row");
}

}  // namespace

// Call this between bursts only: during a pass receiveBusy is set, and the check on it would
// abort.
void FuzzTerminal::CheckInvariants() const {
    const TerminalDocument& doc = t.doc;
    const ReceiveInterpreter& receiver = t.core.receiver;
    const EscapeSequenceInterpreter& escape = t.core.escape;
    FUZZ_CHECK(doc.visibleRows == rows, "the visible rows stay as set");
    FUZZ_CHECK(doc.cursorCol >= 0 && doc.cursorCol < kColumns, "cursor column within 0..79");
    // The bound is the whole grid, not the visible rows: with 25 visible rows, a cursor in row 40
    // still passes.
    FUZZ_CHECK(doc.cursorRow >= 0 && doc.cursorRow < kScreenRows, "cursor row within 0..49");
    FUZZ_CHECK(doc.historyLine >= 0 && doc.historyLine < doc.HistoryLines(), "history line within the history");
    FUZZ_CHECK(escape.escapeLength >= 0 && escape.escapeLength <= 16, "escape length within 0..16");
    // Catches a reset that clears the length but leaves old bytes behind it.
    for (int i = escape.escapeLength; i < static_cast<int>(sizeof escape.escapeBuffer); ++i) {
        FUZZ_CHECK(escape.escapeBuffer[i] == 0, "the escape buffer is zero behind the collected bytes");
    }
    FUZZ_CHECK(receiver.telnetState >= TelnetCommandState::Ground &&
                   receiver.telnetState <= TelnetCommandState::TerminalTypeSubnegotiation,
               "a Telnet state of the table");
    FUZZ_CHECK(!receiver.receiveBusy, "no pass runs between bursts");
    CheckPairState(receiver.heldLeadByte);
    CheckPairState(t.core.local.localHeldLeadByte);
    const int reader = t.app.transfer.ReaderState();
    FUZZ_CHECK(reader == 0 || reader == 1 || reader == 2 || reader == 4, "a packet reader state");
    const TransferSession& session = t.app.transfer.Session();
    // A completely full buffer is allowed, so the upper bound is inclusive.
    FUZZ_CHECK(session.packet.dataLength >= 0 && session.packet.dataLength <= kPacketDataSize,
               "packet data within its buffer");
    FUZZ_CHECK(session.direction == TransferDirection::Reading || session.direction == TransferDirection::Writing,
               "a transfer direction");
}

}  // namespace vosta::fuzz
