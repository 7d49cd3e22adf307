// A second process holding the drawer D1 for the two-process test: it opens and enables D1 without
// claiming it (its monitor then holds the printer's port), says so, and kicks the drawer each time
// the test signals the named event "drawer-peer-kick", until "drawer-peer-end".
//
//   drawer_peer        prints "enabled rc=N ext=N", then "kick rc=N ext=N" per kick, then "closed"
#include "drawer/CSoDrawerCtl.h"
#include "drawer/tests/StatusSink.h"
#include "platform/base/Sync.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposConstants.h"

#include <cstdio>

using namespace plat::opos;

namespace {

void say(const char* what, drawer::CSoDrawerCtl& so, LONG rc)
{
    std::printf("%s rc=%d ext=%d\n", what, rc, so.GetPropertyNumber(PIDX_ResultCodeExtended));
    std::fflush(stdout);
}

}   // namespace

int main()
{
    CoInitialize(nullptr);
    HANDLE kick = CreateEventW(nullptr, FALSE, FALSE, u"drawer-peer-kick");
    HANDLE end = CreateEventW(nullptr, TRUE, FALSE, u"drawer-peer-end");
    auto* sink = new drawertest::StatusSink();
    auto* so = new drawer::CSoDrawerCtl();
    LONG rc = so->OpenService("CashDrawer", "D1", sink);
    if (rc == OPOS_SUCCESS) {
        so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
        rc = so->GetPropertyNumber(PIDX_ResultCode);
    }
    say("enabled", *so, rc);
    const HANDLE waits[2] = {end, kick};
    // Bounded: the test ends the peer long before.
    for (int i = 0; i < 20 && rc == OPOS_SUCCESS; ++i) {
        if (WaitForMultipleObjects(2, waits, FALSE, 60000) != WAIT_OBJECT_0 + 1) break;
        say("kick", *so, so->OpenDrawer());
    }
    so->Close();
    so->Release();
    sink->Release();
    std::printf("closed\n");
    std::fflush(stdout);
    CloseHandle(kick);
    CloseHandle(end);
    CoUninitialize();
    return 0;
}
