// A second process for the claim test: claims the logical device named by argv[1], signals the
// named event argv[2], holds the claim until the named event argv[3] is signalled (at most 20 s),
// then releases. Exit code: the claim result.
#include "outside/IoCoreA/include/SoPort.h"

#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/ipc/NamedObjects.h"

int main(int argc, char** argv)
{
    if (argc != 4) return 2;
    plat::ipc::install();
    CSoPort port;
    LONG ext = 0;
    std::u16string name = plat::toUtf16(argv[1]);
    if (port.InitPort(name.c_str(), 1, nullptr, &ext) != 0) return 3;
    LONG r = port.Claim(0);
    HANDLE claimed = CreateEventW(nullptr, TRUE, FALSE, plat::toUtf16(argv[2]).c_str());
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, plat::toUtf16(argv[3]).c_str());
    SetEvent(claimed);
    if (r == 0) WaitForSingleObject(release, 20000);
    port.Release();
    CloseHandle(claimed);
    CloseHandle(release);
    return static_cast<int>(r);
}
