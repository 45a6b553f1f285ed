#pragma once
// The two transfers of the file commands, as the controller runs them.
// Each returns the line the console reports it with.

#include <cstddef>
#include <optional>
#include <string>

#include "PacketLink.h"
#include "ProgramStore.h"

namespace vosta::sim {

// How a save departs from the plain one.
struct SaveBehaviour {
    std::string nameSent;              // when not empty, the "B" packet's name instead of the program's
    std::optional<size_t> closeAfter;  // the connection closes once this many data bytes went out
    size_t bytesPerSecond = 0;         // when not 0, the blocks go no faster than this
    bool endless = false;              // the data never ends: the program over and over, until a block fails
    size_t files = 1;                  // the program sent as this many files, the second on as N_NAME
};

// save: the program goes from the store to the terminal, which writes it
// to the PC: "B" with the name, the data in "D" blocks of blockSize bytes,
// then "E". A closeAfter fault ends the session by SessionClosed.
std::string SaveToTerminal(PacketLink& link, const ProgramStore& store, const std::string& name, size_t blockSize,
                           const SaveBehaviour& behaviour = {});

// load: the program comes from the PC into the store: "A" with the name,
// "C" requests until the block that holds SUB alone, then "E". With a
// bytesPerSecond, each request waits until the data before it has had its time.
// With alter, the program is stored with a line added after its first.
std::string LoadFromTerminal(PacketLink& link, const ProgramStore& store, const std::string& name,
                             size_t bytesPerSecond = 0, bool alter = false);

}  // namespace vosta::sim
