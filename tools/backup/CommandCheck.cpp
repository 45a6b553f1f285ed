// The interception's dry run of a typed command: how the terminal would take
// the row, without a controller.

#include <string_view>

#include "TerminalExchange.h"
#include "terminal/TerminalDocument.h"
#include "transfer/CommandInterception.h"

namespace vosta::backup {
namespace {

// Every send goes nowhere, the echo's line end comes at once.
class DryRunIo : public ControllerIo {
public:
    void SendByte(int) override {}
    int SendBuffer(const uint8_t*, int length) override { return length; }
    int ReceiveByte() override { return replies_ < 2 ? "\n>"[replies_++] : -2; }
    void PauseBetweenReads() override {}

private:
    int replies_ = 0;
};

// A clock that runs fast, so that no wait of the interception lasts.
class RunningClock : public SecondsClock {
public:
    long long Now() override { return seconds_ += 3; }

private:
    long long seconds_ = 0;
};

}  // namespace

InterceptionCheck CheckTypedLine(const std::string& rowFromColumnOne) {
    InterceptionCheck check;
    std::string line = rowFromColumnOne.substr(0, kColumns - 1);
    char directory[kTransferDirectorySize] = {};
    DryRunIo io;
    RunningClock clock;
    check.intercepted = InterceptCommandLine(line.c_str(), directory, io, clock, nullptr) == 0;
    check.directory = directory;
    const size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos) {
        const size_t end = line.find_first_of(" =", start);
        const int id =
            LookupCommand(std::string_view(line).substr(start, end == std::string::npos ? end : end - start));
        check.save = id >= 0 && id <= kCommandZbsave;
    }
    return check;
}

}  // namespace vosta::backup
