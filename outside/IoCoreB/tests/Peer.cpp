// A second process for the tests against the real cores:
//   IoCoreB_peer claim <device key> <claimed event> <release event>
//       claims the printer through IoCoreB, signals, waits (at most 20 s) to be told, releases;
//       exit 0 when it held the claim, 1 when it could not claim, 2 for bad arguments.
//   IoCoreB_peer set-a <logical name> <value name> <number>
//       stores a number in the printer's value store through IoCoreA; exit 0 when stored.
//   IoCoreB_peer cross <logical name for IoCoreA> <device key for IoCoreB>
//       one printer through both cores in this process: while IoCoreA's object holds the claim,
//       IoCoreB's object is refused (OPOS_E_ILLEGAL), afterwards it claims; exit 0 when so, 1 otherwise.
//   IoCoreB_peer try <device key>
//       one claim through IoCoreB without waiting: exit 0 when claimed, 3 when refused (held), 1 otherwise.
#include "outside/IoCoreB/include/SoPort.h"

#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/opos/OposConstants.h"

#include <cstdlib>
#include <string>

int setThroughCoreA(const std::u16string& logicalName, const std::u16string& valueName, DWORD value);
// Claims through IoCoreA, runs then() while holding the claim, releases; then()'s result, or 1.
int whileClaimedByCoreA(const std::u16string& logicalName, int (*then)(const std::u16string&),
                        const std::u16string& arg);

namespace {

LONG claimThroughCoreB(const std::u16string& key)
{
    CSoPort port;
    LONG ext = 0;
    if (port.InitPort(key.c_str(), CSoPort::ModeDrawer, static_cast<CPortEvents*>(nullptr), &ext) != 0)
        return -1;
    return port.Claim(0);
}

int refusedThroughCoreB(const std::u16string& key)
{
    return claimThroughCoreB(key) == plat::opos::OPOS_E_ILLEGAL ? 0 : 1;
}

}   // namespace

int main(int argc, char** argv)
{
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "set-a" && argc == 5)
        return setThroughCoreA(plat::toUtf16(argv[2]), plat::toUtf16(argv[3]),
                               static_cast<DWORD>(std::strtoul(argv[4], nullptr, 0)));
    if (mode == "cross" && argc == 4) {
        std::u16string keyB = plat::toUtf16(argv[3]);
        if (whileClaimedByCoreA(plat::toUtf16(argv[2]), &refusedThroughCoreB, keyB) != 0) return 1;
        return claimThroughCoreB(keyB) == plat::opos::OPOS_SUCCESS ? 0 : 1;
    }
    if (mode == "try" && argc == 3) {
        LONG r = claimThroughCoreB(plat::toUtf16(argv[2]));
        return r == plat::opos::OPOS_SUCCESS ? 0 : r == plat::opos::OPOS_E_ILLEGAL ? 3 : 1;
    }
    if (mode != "claim" || argc != 5) return 2;
    plat::ipc::install();
    HANDLE claimed = OpenEventW(EVENT_ALL_ACCESS, FALSE, plat::toUtf16(argv[3]).c_str());
    HANDLE release = OpenEventW(EVENT_ALL_ACCESS, FALSE, plat::toUtf16(argv[4]).c_str());
    if (!claimed || !release) return 2;
    CSoPort port;
    LONG ext = 0;
    std::u16string key = plat::toUtf16(argv[2]);
    if (port.InitPort(key.c_str(), CSoPort::ModeDrawer, static_cast<CPortEvents*>(nullptr), &ext) != 0 ||
        port.Claim(0) != 0) {
        SetEvent(claimed);
        return 1;
    }
    SetEvent(claimed);
    WaitForSingleObject(release, 20000);
    port.Release();
    CloseHandle(claimed);
    CloseHandle(release);
    return 0;
}
