// A started program's "ready for input": the first time one of its threads waits in GetMessage
// with nothing to do, the program sets the named event its starter gave it in the environment
// variable POSSUITE_READY_EVENT. The starter waits for that event (or the program's end).
// From then on the program also takes its starter's requests to bring its window to the front:
// no process reaches another's windows, so the request goes over a pipe of the program's process
// id, and the thread that became ready brings its own window forward.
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
// Sets the event named in POSSUITE_READY_EVENT, once per process, and starts taking the requests
// to come to the front; GetMessage calls it.
void signalReadyForInput();

// Asks a program started for input (and ready) to bring its window to the front; true when it
// took the request. False for a program that takes none (not started for input, not ready yet,
// ended), after at most timeoutMs.
bool bringToFront(HANDLE process, DWORD timeoutMs = 2000);
// The thread message that carries the request to the ready thread (the last of the application
// range, kept by the window layer); DispatchMessage carries it out with bringThreadWindowToFront.
inline constexpr UINT kBringToFrontMessage = 0xBFFF;
// The calling thread's active top-level window, else its frontmost visible one, brought to the
// front (SetForegroundWindow); false when the thread shows no window.
bool bringThreadWindowToFront();

}   // namespace plat::win
