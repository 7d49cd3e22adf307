/*
 * Links a starting process and the one it starts through a named event and a pipe. The starter
 * creates the event, passes its name in the environment and waits on event and process together.
 * The started program opens its pipe, then sets the event. Later requests arrive on a listener
 * thread, which posts them to the ready thread, because active windows are kept per thread.
 */
#include "platform/window/ReadyForInput.h"

#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/base/Trace.h"
#include "platform/ipc/Pipe.h"
#include "platform/window/Window.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <unistd.h>

namespace plat::win {

namespace {

// Serves as both the request and the accepting answer; an answer of 0 means the message could not
// be posted.
constexpr char kRequest = 'F';
// How long the listener waits for a request before it looks whether the program is ending.
constexpr DWORD kListenStepMs = 100;
// Limits each single read or write, not the whole exchange.
constexpr DWORD kRequestMs = 1000;

// Both ends build the name from the started program's process id, so they meet without passing it
// along: process 4321 gives PosSuite.Front.4321.
std::u16string frontPipeName(DWORD processId)
{
    return plat::toUtf16("PosSuite.Front." + std::to_string(processId));
}

// Takes the starter's requests to come to the front, for as long as the program runs, and hands
// each to the thread that became ready.
class FrontListener {
public:
    // The first call creates the one listener, and later calls leave its thread id unchanged. As a
    // function-local static it is destroyed at normal exit.
    static void start(DWORD readyThread) { static FrontListener listener(readyThread); }
    ~FrontListener()
    {
        // The flag must be set before the join, or the loop would not end. An idle listener
        // notices it within about kListenStepMs.
        m_ending = true;
        if (m_thread.joinable()) m_thread.join();
    }

private:
    explicit FrontListener(DWORD readyThread)
    {
        DWORD error = 0;
        m_server = plat::ipc::PipeServer::create(frontPipeName(static_cast<DWORD>(::getpid())), &error);
        if (!m_server) {
            plat::tracef("T no requests to come to the front: pipe error %u", static_cast<unsigned>(error));
            return;
        }
        // Started last, because listen uses m_server at once.
        m_thread = std::thread([this, readyThread] { listen(readyThread); });
    }
    void listen(DWORD readyThread)
    {
        while (!m_ending) {
            DWORD error = 0;
            auto request = m_server->accept(kListenStepMs, &error);
            if (!request) continue;
            char what = 0;
            if (request->readAll(&what, 1, kRequestMs) != ERROR_SUCCESS || what != kRequest) continue;
            // The answer confirms that the message was queued, not that a window has come forward.
            const char taken = PostThreadMessageW(readyThread, kBringToFrontMessage, 0, 0) ? kRequest : 0;
            request->write(&taken, 1, kRequestMs);
        }
    }

    std::unique_ptr<plat::ipc::PipeServer> m_server;
    std::atomic<bool> m_ending{false};
    std::thread m_thread;
};

// Windows are enumerated front to back, so the first match is the frontmost; returning FALSE stops
// there.
BOOL frontmostOfThread(HWND hwnd, LPARAM found)
{
    if (windowThread(hwnd) != GetCurrentThreadId() || !IsWindowVisible(hwnd)) return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
}

}   // namespace

HANDLE startProcessForInput(const std::string& absolutePath, const std::vector<std::string>& args,
                            HANDLE* readyEvent, ProcessOptions options)
{
    if (!readyEvent) return nullptr;
    *readyEvent = nullptr;
    static std::atomic<unsigned> serial{0};
    // The serial keeps several starts by one process apart: Ready.4321.0, then Ready.4321.1.
    const std::string name =
        "Local\\PosSuite.Ready." + std::to_string(::getpid()) + "." + std::to_string(serial.fetch_add(1));
    // Created before the process, so that the program finds it. Manual reset keeps it set for
    // every later wait.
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
    // The event comes first because the lowest signalled index is reported, so readiness wins over
    // an exit seen at the same moment.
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
    // Set even when no event was named, so later calls return at once.
    if (done.exchange(true)) return;
    const char* name = std::getenv(kReadyEventVariable);
    if (!name || !*name) return;
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, plat::toUtf16(name).c_str());
    if (!event) return;
    // Listening before the starter hears of the readiness: its first request finds the pipe.
    FrontListener::start(GetCurrentThreadId());
    SetEvent(event);
    CloseHandle(event);
}

bool bringToFront(HANDLE process, DWORD timeoutMs)
{
    if (!process || WaitForSingleObject(process, 0) == WAIT_OBJECT_0) return false;
    DWORD error = 0;
    auto pipe = plat::ipc::connectPipe(frontPipeName(plat::processId(process)), timeoutMs, &error);
    if (!pipe) return false;
    char answer = 0;
    return pipe->write(&kRequest, 1, kRequestMs) == ERROR_SUCCESS &&
        pipe->readAll(&answer, 1, kRequestMs) == ERROR_SUCCESS && answer == kRequest;
}

bool bringThreadWindowToFront()
{
    HWND window = GetActiveWindow();
    if (!window || !IsWindowVisible(window)) {
        // Drops a hidden active window, so that null remains if the enumeration finds nothing.
        window = nullptr;
        EnumWindows(frontmostOfThread, reinterpret_cast<LPARAM>(&window));
    }
    if (!window) return false;
    SetForegroundWindow(window);
    plat::traceW(u"T brought to the front: " + windowText(window));
    return true;
}

}   // namespace plat::win
