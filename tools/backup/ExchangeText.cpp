#include "ExchangeText.h"

namespace vosta::backup {

std::string Printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        out += b >= 0x20 && b < 0x7F ? c : '?';
    }
    return out;
}

std::string WithoutLineEnds(const char* text) {
    // Only the ends are trimmed: "\r\nA\nB\r\n" gives "A\nB".
    std::string out = text;
    while (!out.empty() && (out.front() == '\n' || out.front() == '\r')) out.erase(0, 1);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace vosta::backup
