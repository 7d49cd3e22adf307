// Starting programs: an absolute path and an argument vector, never a shell or a search path.
// The returned handle is signalled when the process has ended. A program started by a thread that
// takes part in a manual clock's run holds that clock until it has ended, as a thread of the run
// blocked outside the clock does.
#pragma once

#include "platform/base/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace plat {

struct ProcessOptions {
    std::string workingDirectory;                // empty: inherit
    std::vector<std::string> extraEnvironment;   // "NAME=value" added to the inherited environment
    bool captureOutput = false;                  // collect stdout+stderr (see processOutput)
};

// argv[0] is set to the program path. nullptr with last-error set when the program cannot start
// (ERROR_INVALID_NAME for a relative path, ERROR_FILE_NOT_FOUND when it is missing).
HANDLE startProcess(const std::string& absolutePath, const std::vector<std::string>& args,
                    const ProcessOptions& options = {});
// The output collected so far (captureOutput only); complete once the handle is signalled.
std::string processOutput(HANDLE process);
DWORD processId(HANDLE process);
// Runs a program to its end: the exit code, or nullopt when it could not start or did not end
// within timeoutMs (it is then killed).
std::optional<DWORD> runProcess(const std::string& absolutePath, const std::vector<std::string>& args,
                                DWORD timeoutMs, std::string* output = nullptr,
                                const ProcessOptions& options = {});

// The status Linux sees for a program's 32-bit exit code: 0 for 0, else the low 8 bits, or 1 when
// those are 0 (so that no failure looks like success).
int exitStatusOf(DWORD exitCode);

}   // namespace plat

// Ends the process with a 32-bit exit code. A parent that started it through startProcess reads the
// whole code with GetExitCodeProcess (it travels on a pipe of the parent's, which the program opens
// through /proc as POSSUITE_EXIT_PIPE names it: the parent's id, descriptor and the pipe's inode);
// everyone else sees plat::exitStatusOf(code). Output
// streams are flushed; static objects are not destroyed (other threads may still run).
[[noreturn]] void ExitProcess(UINT exitCode);

// STILL_ACTIVE while running; a process killed by a signal ends with 128 + the signal number.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
// Another process of the machine, to wait for its end (access SYNCHRONIZE): a handle signalled once
// the process with that id has ended. nullptr with ERROR_INVALID_PARAMETER when none runs.
HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId);
