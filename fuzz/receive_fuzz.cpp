// The receive path: whatever the controller sends, cut into bursts wherever
// the input says and with visibleRows from 0 to 50, goes through the real
// receive interpreter of a whole terminal, transfers served in a folder inside
// a sentinel folder. After every burst the grid and the interpreters stay
// within their bounds; after every input nothing outside the transfer
// directory was created, changed or removed, and no name inside it holds a
// control byte.

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/BurstInput.h"
#include "support/FuzzCheck.h"
#include "support/FuzzWorld.h"

using namespace vosta::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& world = FuzzWorld::Get();
    const BurstInput input = ParseBurstInput(data, size, 3 * 4096);
    {
        FuzzTerminal terminal(world, input);
        size_t next = 0;
        if (input.options & kReenterFromBox) {
            // The modal loop of a box lets the next read notification in.
            terminal.t.boxes.whileShown = [&](const std::string&) {
                if (next >= input.bursts.size()) return;
                const std::string_view burst = input.bursts[next++];
                terminal.t.line.pending.append(burst.data(), burst.size());
                terminal.t.app.view.OnSocketReceive();
            };
        }
        while (next < input.bursts.size()) {
            terminal.Feed(input.bursts[next++]);
            terminal.CheckInvariants();
        }
        terminal.t.app.view.Disconnect();  // closes a transfer file left open
        terminal.CheckInvariants();
    }
    world.CheckOutsideUntouched();
    world.CheckTransferNames();
    world.RestoreTransferDirectory();
    return 0;
}
