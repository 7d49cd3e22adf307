// The command emulator's virtual-port tool, as the suite's stand-in. "TalvoPA -RE1:COMn" routes
// the virtual port COMn through the command emulator: it sets bit 0x01000000 of "TlvKD" of the
// Root\PORTS instance whose "PortName" is COMn (in its "Device Parameters" key, where the value
// lives unless only the instance has it); "-RE0:COMn" clears that bit; "-Reload" makes the
// emulator read its settings again (the stand-in has nothing to reload and answers 0). Exit codes:
// 0 done, 1 no such port or the registry refused, 2 bad arguments.
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char16_t kRootPorts[] = u"SYSTEM\\CurrentControlSet\\Enum\\Root\\PORTS";
constexpr DWORD kRoutedBit = 0x01000000u;

bool isPortName(const std::string& name)
{
    if (name.size() < 4 || name.size() > 6 || name.compare(0, 3, "COM") != 0) return false;
    for (size_t i = 3; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "-Reload") == 0) return 0;
    const bool attach = argc == 2 && std::strncmp(argv[1], "-RE1:", 5) == 0;
    const bool detach = argc == 2 && std::strncmp(argv[1], "-RE0:", 5) == 0;
    if ((!attach && !detach) || !isPortName(argv[1] + 5)) {
        std::fprintf(stderr, "usage: TalvoPA -RE1:COMn | -RE0:COMn | -Reload\n");
        return 2;
    }
    const std::u16string port = plat::toUtf16(argv[1] + 5);
    for (const std::u16string& instance : plat::regSubKeys(HKEY_LOCAL_MACHINE, kRootPorts)) {
        const std::u16string key = std::u16string(kRootPorts) + u"\\" + instance;
        const std::u16string params = key + u"\\Device Parameters";
        auto name = plat::regGetString(HKEY_LOCAL_MACHINE, params, u"PortName");
        if (!name) name = plat::regGetString(HKEY_LOCAL_MACHINE, key, u"PortName");
        if (!name || !plat::equalsNoCase(*name, port)) continue;
        std::u16string where = params;
        auto flags = plat::regGetDword(HKEY_LOCAL_MACHINE, params, u"TlvKD");
        if (!flags) {
            if (auto own = plat::regGetDword(HKEY_LOCAL_MACHINE, key, u"TlvKD")) {
                flags = own;
                where = key;
            }
        }
        const LSTATUS rc =
            plat::regSetDword(HKEY_LOCAL_MACHINE, where, u"TlvKD",
                              attach ? flags.value_or(0) | kRoutedBit : flags.value_or(0) & ~kRoutedBit);
        if (rc != ERROR_SUCCESS) {
            std::fprintf(stderr, "TalvoPA: the registry refused the change (%ld)\n", static_cast<long>(rc));
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "TalvoPA: no port %s\n", argv[1] + 5);
    return 1;
}
