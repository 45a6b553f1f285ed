#pragma once
// The two transfers of the file commands, as the controller runs them.
// Each returns the line the console reports it with.

#include <chrono>
#include <cstddef>
#include <string>

#include "PacketLink.h"
#include "ProgramStore.h"

namespace vosta::sim {

// save: the program goes from the store to the terminal, which writes it
// to the PC: "B" with the name, the data in "D" blocks of blockSize bytes,
// each after a wait of pace, then "E".
std::string SaveToTerminal(PacketLink& link, const ProgramStore& store,
                           const std::string& name, size_t blockSize,
                           std::chrono::milliseconds pace = std::chrono::milliseconds(0));

// load: the program comes from the PC into the store: "A" with the name,
// "C" requests, each after a wait of pace, until the block that holds SUB
// alone, then "E".
std::string LoadFromTerminal(PacketLink& link, const ProgramStore& store,
                             const std::string& name,
                             std::chrono::milliseconds pace = std::chrono::milliseconds(0));

}  // namespace vosta::sim
