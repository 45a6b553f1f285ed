// vosta-replay: feeds captured bursts through the real terminal core with a
// headless window and prints the terminal's state as one JSON object.
//
//   vosta-replay [--rows N] [--lang 0|1] [--dir DIR] [--log FILE] BURST_FILE...

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "headless/HeadlessWindow.h"
#include "app/LogFile.h"
#include "terminal/TerminalCore.h"
#include "transfer/TransferProtocol.h"

using namespace vosta;

namespace {

// The controller's side of the connection: hands out one burst per read and
// keeps everything the terminal sends.
class ReplayConnection : public ConnectionLink {
public:
    int ReceiveAvailable(uint8_t* buffer, int count) override {
        const int n = std::min<int>(count, static_cast<int>(pending.size()));
        std::memcpy(buffer, pending.data(), n);
        pending.erase(pending.begin(), pending.begin() + n);
        return n > 0 ? n : -1;
    }
    int SendRaw(const uint8_t* data, int count) override {
        sent.insert(sent.end(), data, data + count);
        return count;
    }
    std::vector<uint8_t> pending;
    std::vector<uint8_t> sent;
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "vosta-replay: %s\n", message.c_str());
    std::exit(2);
}

bool ParseInt(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno || end == text || *end != '\0' || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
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

void PrintRows(const char* key, const uint8_t* store, int rows) {
    std::printf("\"%s\": [", key);
    for (int r = 0; r < rows; ++r) {
        std::printf("%s\"%s\"", r ? ", " : "", Hex(store + r * kColumns, kColumns).c_str());
    }
    std::printf("]");
}

}  // namespace

int main(int argc, char** argv) {
    int rows = 25;
    int language = 1;
    std::string directory;
    bool serveTransfers = false;  // transfer packets are served only against a --dir
    std::string logPath;
    std::vector<std::string> files;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) Fail(std::string(name) + " needs a value");
            return argv[++i];
        };
        if (arg == "--rows") {
            if (!ParseInt(value("--rows"), 0, kScreenRows, rows)) Fail("--rows takes a number from 0 to 50");
        } else if (arg == "--lang") {
            if (!ParseInt(value("--lang"), 0, 1, language)) Fail("--lang takes 0 or 1");
        } else if (arg == "--dir") {
            directory = value("--dir");
            serveTransfers = true;
        } else if (arg == "--log") {
            logPath = value("--log");
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            Fail("unknown option " + arg);
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) Fail("usage: vosta-replay [--rows N] [--lang 0|1] [--dir DIR] [--log FILE] BURST_FILE...");
    if (directory.size() > 255) Fail("--dir is longer than 255 bytes");

    std::vector<std::vector<uint8_t>> bursts;
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) Fail("cannot read " + path);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) Fail("cannot read " + path);
        for (size_t at = 0; at < bytes.size(); at += kReceiveBufferSize) {
            const size_t end = std::min(bytes.size(), at + kReceiveBufferSize);
            bursts.emplace_back(bytes.begin() + at, bytes.begin() + end);
        }
    }

    HeadlessWindow window;
    HeadlessMessageBoxes boxes;
    MessageCatalog messages(boxes);
    messages.CurrentLanguage = language;
    TerminalCore terminal(window, messages);
    ReplayConnection connection;
    TransferProtocol protocol(connection);
    LogFile log;
    if (!logPath.empty() && !log.Open(logPath)) Fail("cannot open log file " + logPath);

    char transferDirectory[256] = {};
    std::memcpy(transferDirectory, directory.data(), directory.size());
    terminal.doc.m_nRows = rows;
    terminal.doc.m_bConnected = 1;
    terminal.writer.SetLineLog(&log);
    terminal.receiver.SetConnection(&connection);
    terminal.receiver.SetTransferDirectory(transferDirectory);
    if (serveTransfers) terminal.receiver.SetTransfer(&protocol);

    for (const auto& burst : bursts) {
        if (burst.empty()) continue;  // an empty file raises no read
        connection.pending = burst;
        terminal.receiver.ProcessReceive();
    }

    const CVostaDoc& doc = terminal.doc;
    std::printf("{\"cursor\": [%d, %d], ", doc.m_nCursorRow, doc.m_nCursorCol);
    std::printf("\"historyLine\": %d, ", doc.m_nHistoryLine);
    std::printf("\"rows\": %d, ", doc.m_nRows);
    if (window.verticalSet) {
        std::printf("\"vscroll\": [%d, %d], ", window.vertical.max, window.vertical.pos);
    } else {
        std::printf("\"vscroll\": [0, 0], ");
    }
    PrintRows("screen", doc.m_Screen, kScreenRows);
    std::printf(", ");
    PrintRows("history", doc.m_History, kHistoryLines);
    std::printf(", \"sent\": \"%s\", ", Hex(connection.sent.data(), connection.sent.size()).c_str());
    std::printf("\"boxes\": [");
    for (size_t i = 0; i < boxes.shown.size(); ++i) {
        const auto& box = boxes.shown[i];
        const char* style = box.style == BoxStyle::Ok ? "ok" : box.style == BoxStyle::YesNo ? "yesno" : "yesnoquestion";
        std::printf("%s{\"text\": \"%s\", \"style\": \"%s\"}", i ? ", " : "",
                    Hex(reinterpret_cast<const uint8_t*>(box.text.data()), box.text.size()).c_str(), style);
    }
    std::printf("], \"beeps\": %d}\n", window.beeps);
    return 0;
}
