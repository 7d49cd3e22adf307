// A process for the shared-flags test: waits for the named event argv[2] (at most 20 s), then sets
// the bits argv[3] to argv[3] + argv[4] - 1 of the logical device argv[1]'s CQVInfo flags, one
// SetFlag each. Exit code: 0 when done, 2 to 4 when it could not start.
#include "outside/IoCoreA/include/QVInfo.h"

#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/ipc/NamedObjects.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 5) return 2;
    plat::ipc::install();
    const std::u16string name = plat::toUtf16(argv[1]);
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, plat::toUtf16(argv[2]).c_str());
    const long first = std::strtol(argv[3], nullptr, 10), count = std::strtol(argv[4], nullptr, 10);
    CQVInfo* info = CQVInfo::Instance(name);
    if (!info || !go || first < 0 || count < 0 || first + count > 32) return 3;
    if (WaitForSingleObject(go, 20000) != WAIT_OBJECT_0) return 4;
    for (long bit = first; bit < first + count; ++bit) info->SetFlag(static_cast<LONG>(1UL << bit), 1);
    CQVInfo::ReleaseInstance(name);
    CloseHandle(go);
    return 0;
}
