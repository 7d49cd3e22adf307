#include "platform/window/ReadyForInput.h"

#include "platform/base/Strings.h"
#include "platform/base/Sync.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace plat::win {

HANDLE startProcessForInput(const std::string& absolutePath, const std::vector<std::string>& args,
                            HANDLE* readyEvent, ProcessOptions options)
{
    if (!readyEvent) return nullptr;
    *readyEvent = nullptr;
    static std::atomic<unsigned> serial{0};
    const std::string name =
        "Local\\PosSuite.Ready." + std::to_string(::getpid()) + "." + std::to_string(serial.fetch_add(1));
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, plat::toUtf16(name).c_str());
    if (!event) return nullptr;
    options.extraEnvironment.push_back(std::string(kReadyEventVariable) + "=" + name);
    HANDLE process = startProcess(absolutePath, args, options);
    if (!process) {
        CloseHandle(event);
        return nullptr;
    }
    *readyEvent = event;
    return process;
}

DWORD waitForReadyForInput(HANDLE process, HANDLE readyEvent, DWORD timeoutMs)
{
    if (!process || !readyEvent) return WAIT_FAILED;
    const HANDLE both[2] = {readyEvent, process};
    const DWORD r = WaitForMultipleObjects(2, both, FALSE, timeoutMs);
    if (r == WAIT_OBJECT_0) return WAIT_OBJECT_0;
    // Ended: it may still have become ready just before.
    if (r == WAIT_OBJECT_0 + 1)
        return WaitForSingleObject(readyEvent, 0) == WAIT_OBJECT_0 ? WAIT_OBJECT_0 : WAIT_FAILED;
    return r == WAIT_TIMEOUT ? WAIT_TIMEOUT : WAIT_FAILED;
}

void signalReadyForInput()
{
    static std::atomic<bool> done{false};
    if (done.exchange(true)) return;
    const char* name = std::getenv(kReadyEventVariable);
    if (!name || !*name) return;
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, plat::toUtf16(name).c_str());
    if (!event) return;
    SetEvent(event);
    CloseHandle(event);
}

}   // namespace plat::win
