#pragma once
// Transfer packets and their answers as the controller and the terminal write
// them, for the tests and the benchmarks.

#include <cstdio>
#include <string>

namespace vosta::test {

// ENQ STX command data ETB.
inline std::string Packet(char command, const std::string& data = "") {
    return std::string("\x05\x02") + command + data + "\x17";
}

// STX command, the code right-aligned in five characters, the block, ETB.
inline std::string Answer(char command, int code, const std::string& block = "") {
    char result[8];
    std::snprintf(result, sizeof result, "%5d", code);
    return std::string("\x02") + command + result + block + "\x17";
}

}  // namespace vosta::test
