#pragma once
// Runs a program of ours as an operator would, for tests of the tools.

#include <string>

namespace vosta::test {

// Runs the shell command line; returns what it printed on stdout and sets
// status to its exit status (-1 when it did not exit normally).
std::string RunProgram(const std::string& commandLine, int& status);

// Lowercase hex of the bytes, as the replay prints them.
std::string HexOf(const std::string& bytes);

}  // namespace vosta::test
