/*
 * Writes log lines to stderr, headed by the label of the calling thread, and turns wire bytes into
 * text that fits on one such line.
 */
#include "SimLog.h"

#include <cstdio>

namespace vosta::sim {
namespace {

thread_local std::string logLabel;

}  // namespace

void SetLogLabel(const std::string& label) { logLabel = label.empty() ? std::string() : "[" + label + "]"; }

void LogLine(const std::string& text) {
    // One call per line: lines of several controllers' threads never mix.
    std::fprintf(stderr, "controller-sim%s: %s\n", logLabel.c_str(), text.c_str());
    std::fflush(stderr);
}

std::string Printable(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The backslash is escaped as well, so that \x in the result marks an escape without
        // doubt: ESC gives \x1b and a backslash \x5c.
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 15];
        }
    }
    return out;
}

}  // namespace vosta::sim
