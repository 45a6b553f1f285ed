/*
 * Captures the output of a shell command together with its exit status, and renders bytes as hex
 * text.
 */
#include "support/ProgramRun.h"

#include <sys/wait.h>

#include <cstdio>

namespace vosta::test {

std::string RunProgram(const std::string& commandLine, int& status) {
    status = -1;
    FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int result = ::pclose(pipe);
    // Status keeps its -1 when a signal ended the shell or pclose failed.
    if (result != -1 && WIFEXITED(result)) status = WEXITSTATUS(result);
    return out;
}

std::string HexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        // High half first: 0x1B gives "1b".
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

}  // namespace vosta::test
