// vosta-replay: feeds captured bursts through the real terminal with a
// headless window and an in-memory connection, and prints the terminal's
// state as one JSON object.
//
//   vosta-replay [--rows N] [--lang 0|1] [--dir DIR] [--log FILE] BURST_FILE...

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ToolOptions.h"
#include "headless/HeadlessTerminal.h"

using namespace vosta;

namespace {

constexpr const char* kUsage = "usage: vosta-replay [--rows N] [--lang 0|1] [--dir DIR/] [--log FILE] BURST_FILE...";

// The folder that serves packets without --dir; it goes however the replay ends.
std::string scratchFolder;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "vosta-replay: %s\n", message.c_str());
    if (!scratchFolder.empty()) std::filesystem::remove_all(scratchFolder);
    std::exit(2);
}

// A burst file opened for reading; a folder or anything else unreadable fails.
int OpenBurstFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) Fail("cannot read " + path);
    return fd;
}

// Reads up to count bytes, fewer only at the end of the file.
ssize_t ReadFull(int fd, char* buffer, size_t count) {
    size_t total = 0;
    while (total < count) {
        const ssize_t n = ::read(fd, buffer + total, count - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        total += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(total);
}

std::string Hex(const uint8_t* data, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// rowAt(r): row r of the store, for r from 0 to rows - 1.
template <typename RowAt>
void PrintRows(const char* key, int rows, RowAt rowAt) {
    std::printf("\"%s\": [", key);
    for (int r = 0; r < rows; ++r) {
        std::printf("%s\"%s\"", r ? ", " : "", Hex(rowAt(r), kColumns).c_str());
    }
    std::printf("]");
}

// What the command line asks for.
struct ReplayOptions {
    int rows = 25;
    Language language = Language::English;
    std::string directory;
    bool haveDirectory = false;
    std::string logPath;
    std::vector<std::string> files;
    bool help = false;  // --help: the usage is printed, nothing replayed
};

enum OptionId : int { kRows = 256, kLang, kDir, kLog };

const option kOptions[] = {
    {"rows", required_argument, nullptr, kRows}, {"lang", required_argument, nullptr, kLang},
    {"dir", required_argument, nullptr, kDir},   {"log", required_argument, nullptr, kLog},
    {"help", no_argument, nullptr, 'h'},         {nullptr, 0, nullptr, 0},
};

// Reads the command line; a bad one fails with status 2. --help ends the
// reading there. Files and options may come in any order.
ReplayOptions ParseArguments(int argc, char** argv) {
    using tools::ParsedArgument;
    ReplayOptions options;
    tools::OptionReader reader(argc, argv, "h", kOptions);
    for (ParsedArgument parsed = reader.Next(); parsed.kind != ParsedArgument::Kind::End; parsed = reader.Next()) {
        if (parsed.kind == ParsedArgument::Kind::Operand) {
            options.files.push_back(parsed.value);
            continue;
        }
        if (parsed.kind == ParsedArgument::Kind::Unknown) Fail("unknown option " + parsed.text);
        if (parsed.kind == ParsedArgument::Kind::MissingValue) Fail(parsed.text + " needs a value");
        long number = 0;
        switch (parsed.id) {
            case 'h':
                options.help = true;
                return options;
            case kRows:
                if (!tools::ParseBoundedNumber(parsed.value, 0, kScreenRows, number)) {
                    Fail("--rows takes a number from 0 to 50");
                }
                options.rows = static_cast<int>(number);
                break;
            case kLang:
                if (!tools::ParseBoundedNumber(parsed.value, 0, 1, number)) Fail("--lang takes 0 or 1");
                options.language = number == 0 ? Language::Japanese : Language::English;
                break;
            case kDir:
                options.directory = parsed.value;
                options.haveDirectory = true;
                break;
            case kLog:
                options.logPath = parsed.value;
                break;
        }
    }
    if (options.files.empty()) Fail(kUsage);
    if (options.directory.size() >= static_cast<size_t>(kTransferDirectorySize)) {
        Fail("--dir is longer than " + std::to_string(kTransferDirectorySize - 1) + " bytes");
    }
    return options;
}

// Sets the terminal up as the options say and feeds it every file.
void Replay(const ReplayOptions& options, HeadlessTerminal& t) {
    std::string directory = options.directory;
    // Without --dir the packets are served in a folder of their own that goes
    // at the end, so that a replay never writes beside the caller's files.
    if (!options.haveDirectory) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vosta-replay-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a temporary folder");
        scratchFolder = pattern;
        directory = scratchFolder + "/";
    }

    // The directory comes from a shell as the system's bytes; the terminal
    // keeps it as the code page 932 text an intercepted command would leave.
    const std::optional<std::string> directoryText = t.posix.names.ToText(directory);
    if (!directoryText) Fail("--dir has no code page 932 form: " + directory);
    directory = *directoryText;
    t.app.messages.currentLanguage = options.language;
    t.doc.visibleRows = options.rows;
    t.app.transfer.SetTransferDirectory(directory);
    if (!options.logPath.empty() && !t.app.log.Open(options.logPath)) Fail("cannot open log file " + options.logPath);

    // Each file is one read notification per kReceiveBufferSize bytes, read
    // as it goes so that memory stays flat whatever the files' size.
    std::vector<char> burst(kReceiveBufferSize);
    for (const std::string& path : options.files) {
        const int fd = OpenBurstFile(path);
        for (;;) {
            const ssize_t n = ReadFull(fd, burst.data(), burst.size());
            if (n < 0) Fail("cannot read " + path);
            if (n == 0) break;  // an empty file raises no read
            t.Receive(std::string(burst.data(), static_cast<size_t>(n)));
            if (n < static_cast<ssize_t>(burst.size())) break;
        }
        ::close(fd);
    }
    t.app.log.Close();
    if (!scratchFolder.empty()) std::filesystem::remove_all(scratchFolder);
}

// The terminal's state as one JSON object on one line.
void PrintState(const HeadlessTerminal& t) {
    const HeadlessWindow& window = t.window;
    const HeadlessMessageBoxes& boxes = t.boxes;
    const std::string& sent = t.line.sent;
    const TerminalDocument& doc = t.doc;
    std::printf("{\"cursor\": [%d, %d], ", doc.cursorRow, doc.cursorCol);
    std::printf("\"historyLine\": %d, ", doc.historyLine);
    std::printf("\"rows\": %d, ", doc.visibleRows);
    const ViewScroll& scroll = t.app.terminal.scroll;
    std::printf("\"vscroll\": [%d, %d], ", scroll.MaxPosition(ScrollBar::Vertical),
                scroll.Position(ScrollBar::Vertical));
    PrintRows("screen", kScreenRows, [&doc](int row) { return doc.ScreenRow(row); });
    std::printf(", ");
    // The replay reads no "HistoryLines": its history is the default 200 lines.
    PrintRows("history", doc.HistoryLines(), [&doc](int line) { return doc.HistoryLine(line); });
    std::printf(", \"sent\": \"%s\", ", Hex(reinterpret_cast<const uint8_t*>(sent.data()), sent.size()).c_str());
    std::printf("\"boxes\": [");
    for (size_t i = 0; i < boxes.shown.size(); ++i) {
        const auto& box = boxes.shown[i];
        const char* style = box.style == BoxStyle::Ok ? "ok" : box.style == BoxStyle::YesNo ? "yesno" : "yesnoquestion";
        std::printf("%s{\"text\": \"%s\", \"style\": \"%s\"}", i ? ", " : "",
                    Hex(reinterpret_cast<const uint8_t*>(box.text.data()), box.text.size()).c_str(), style);
    }
    std::printf("], \"beeps\": %d}\n", window.beeps);
}

}  // namespace

int main(int argc, char** argv) {
    const ReplayOptions options = ParseArguments(argc, argv);
    if (options.help) {
        std::printf("%s\n", kUsage);
        return 0;
    }
    HeadlessTerminal t;
    Replay(options, t);
    PrintState(t);
    return 0;
}
