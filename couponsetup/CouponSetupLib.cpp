// CouponSetupLib.so: what the coupon add-on's installer calls to stop and start the link hub
// service and the spooler, to find and remove the coupon function's custom values on the link hub's
// ports, and to tell the pop-up window program to stop.
#include "couponsetup/PortSetupBinding.h"
#include "couponsetup/ServiceControl.h"

#include "platform/base/KernelObject.h"
#include "platform/base/Sync.h"
#include "platform/base/Trace.h"
#include "platform/ipc/Pipe.h"
#include "platform/ui/App.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#define QVCPIL_API extern "C" __attribute__((visibility("default")))

namespace couponsetup {
namespace {

constexpr char16_t kLinkHubService[] = u"TALVO_Link_Hub_Service";
constexpr char16_t kSpooler[] = u"Spooler";
constexpr char16_t kStateEvent[] = u"Global\\HLKService.StateEvent";
constexpr char16_t kPopupPipe[] = u"\\\\.\\pipe\\TalvoPU";
// How long a stop waits for another process to signal the state event it made.
constexpr DWORD kStateEventWaitMs = 60000;
constexpr DWORD kPipeWriteMs = 2000;
constexpr DWORD kPortListBytes = 2048;
constexpr size_t kPortNameChars = 64;

constexpr const char16_t* kCouponValues[] = {
    u"PortConnector.ZRW",        u"PortConnector.UPOS",      u"PortConnector.RVD",
    u"PortConnector.RQN",        u"PortConnector.Utility",   u"PortConnector.ZRW.UI",
    u"PortConnector.ZRW.KD",     u"PortConnector.ZRW.FLogo", u"PortConnector.PrnWatch",
    u"PortConnector.RestoreApp",
};

class CCouponSetupLibApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        CWinApp::InitInstance();
        return TRUE;
    }
};

// The module's application object. The class library keeps one per process: a host that has its
// own keeps it.
std::optional<CCouponSetupLibApp> g_app;
[[maybe_unused]] const bool g_appReady = [] {
    if (!AfxGetApp()) {
        g_app.emplace();
        g_app->InitInstance();
    }
    return true;
}();

// The state event, held while the link hub service is stopped.
HANDLE g_stateEvent = nullptr;

// Fills the list buffer with the port names; false when the call fails.
bool enumPorts(PortSetupBinding& lib, char16_t (&list)[kPortListBytes / 2])
{
    OutputDebugStringA("HLK_ENumPortName Start");
    std::memset(list, 0, sizeof list);
    DWORD size = kPortListBytes;
    if (lib.enumPortName(0, &size, list) != 0) return false;
    OutputDebugStringA("HLK_ENumPortName END");
    list[kPortListBytes / 2 - 1] = 0;
    return true;
}

// Calls fn for each port name (copied into a buffer of 64 characters) until it answers false.
template <class Fn> void forEachPort(const char16_t* list, Fn fn)
{
    const char16_t* end = list + kPortListBytes / 2;
    for (const char16_t* p = list; p < end && *p;) {
        const size_t length = std::char_traits<char16_t>::length(p);
        char16_t name[kPortNameChars] = {};
        std::memcpy(name, p, std::min(length, kPortNameChars - 1) * sizeof(char16_t));
        if (!fn(static_cast<const char16_t*>(name))) return;
        p += length + 1;
    }
}

}   // namespace
}   // namespace couponsetup

using namespace couponsetup;

QVCPIL_API BOOL QVCPIL_HLKServiceStart(HANDLE event)
{
    // A value that is no handle is refused before anything is closed or started: closing it would
    // act on whatever memory it points at.
    if (event && !plat::isKernelObject(event)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (g_stateEvent) {
        CloseHandle(event ? event : g_stateEvent);
        g_stateEvent = nullptr;
    } else if (event) {
        CloseHandle(event);
    }
    return StartServiceByName(kLinkHubService) ? 1 : 0;
}

QVCPIL_API BOOL QVCPIL_HLKServiceStop()
{
    // A second stop keeps the event it holds: making it again would find it existing and wait on
    // the event this process itself keeps unsignalled.
    if (!g_stateEvent) {
        HANDLE event = CreateEventW(nullptr, TRUE, FALSE, kStateEvent);
        if (event) {
            if (GetLastError() == ERROR_ALREADY_EXISTS &&
                WaitForSingleObject(event, kStateEventWaitMs) != WAIT_OBJECT_0) {
                CloseHandle(event);
                return 0;
            }
            g_stateEvent = event;
        }
    }
    return StopServiceByName(kLinkHubService) ? 1 : 0;
}

QVCPIL_API DWORD QVCPIL_HLKServiceExistCheck() { return ServiceExistCheck(kLinkHubService); }

QVCPIL_API HANDLE QVCPIL_HLKServiceGetHandle() { return g_stateEvent; }

QVCPIL_API BOOL QVCPIL_SpoolerServiceStart() { return StartServiceByName(kSpooler) ? 1 : 0; }

QVCPIL_API BOOL QVCPIL_SpoolerServiceStop() { return StopServiceByName(kSpooler) ? 1 : 0; }

QVCPIL_API DWORD QVCPIL_SpoolerServiceExistCheck() { return ServiceExistCheck(kSpooler); }

QVCPIL_API BOOL QVCPIL_HLKCouponFuncCheck()
{
    PortSetupBinding lib;
    char16_t list[kPortListBytes / 2];
    if (!lib.Load() || !enumPorts(lib, list)) return 0;
    BOOL found = 0;
    forEachPort(list, [&](const char16_t* port) {
        DWORD size = kPortListBytes;
        for (const char16_t* value : kCouponValues) {
            char16_t text[kPortListBytes / 2] = {};
            if (lib.getCustomValueString(0, port, value, &size, text) == 0) found = 1;
        }
        return !found;
    });
    return found;
}

QVCPIL_API BOOL QVCPIL_HLKCouponFuncDelete()
{
    PortSetupBinding lib;
    char16_t list[kPortListBytes / 2];
    if (!lib.Load() || !enumPorts(lib, list) || !list[0]) return 0;
    BOOL all = 1;
    forEachPort(list, [&](const char16_t* port) {
        for (const char16_t* value : kCouponValues)
            if (lib.delCustomValue(0, port, value) != 0) all = 0;
        return true;
    });
    return all;
}

QVCPIL_API BOOL QVCPIL_PopupWindowStop()
{
    DWORD error = 0;
    auto pipe = plat::ipc::connectPipe(kPopupPipe, 0, &error);
    if (!pipe) return 0;
    const unsigned char stop[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    pipe->write(stop, sizeof stop, kPipeWriteMs);
    return 1;
}
