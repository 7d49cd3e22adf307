// A started program's "ready for input": the first time one of its threads waits in GetMessage
// with nothing to do, the program sets the named event its starter gave it in the environment
// variable POSSUITE_READY_EVENT. The starter waits for that event (or the program's end).
#pragma once

#include "platform/base/Process.h"
#include "platform/base/Types.h"

#include <string>
#include <vector>

namespace plat::win {

inline constexpr char kReadyEventVariable[] = "POSSUITE_READY_EVENT";

// Starts the program (absolute path, argument vector, no shell) with a fresh ready event of its
// own; nullptr when it could not start (readyEvent is then null too).
HANDLE startProcessForInput(const std::string& absolutePath, const std::vector<std::string>& args,
                            HANDLE* readyEvent, ProcessOptions options = {});
// WAIT_OBJECT_0 when the program became ready, WAIT_TIMEOUT when it did not within timeoutMs,
// WAIT_FAILED when it ended before (or the handles are bad).
DWORD waitForReadyForInput(HANDLE process, HANDLE readyEvent, DWORD timeoutMs);
// Sets the event named in POSSUITE_READY_EVENT, once per process; GetMessage calls it.
void signalReadyForInput();

}   // namespace plat::win
