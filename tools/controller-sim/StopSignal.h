#pragma once
// SIGINT and SIGTERM ask the simulator to stop: waits check this flag so
// that the temporary store is removed on the way out.

namespace vosta::sim {

void InstallStopHandlers();
bool StopRequested();

}  // namespace vosta::sim
