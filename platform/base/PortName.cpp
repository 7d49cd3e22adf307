/*
 * Parses port texts such as "LPT2" into numbers, turns numbers into device file paths, and checks
 * paths below /dev. Both portNumber overloads run one template, so narrow and wide texts follow
 * the same rules. The functions share no state, and a result of 0 means that the text names no
 * port.
 */
#include "platform/base/PortName.h"

#include "platform/base/Path.h"

namespace plat {

namespace {

std::string_view prefixOf(NumberedPort kind) { return kind == NumberedPort::Serial ? "COM" : "LPT"; }

template <typename Char>
unsigned numberAfterPrefix(std::basic_string_view<Char> name, NumberedPort kind, PortNumberLimit limit)
{
    std::string_view prefix = prefixOf(kind);
    if (name.size() <= prefix.size()) return 0;
    for (size_t i = 0; i < prefix.size(); ++i) {
        Char c = name[i];
        // Only ASCII letters are folded, whatever the locale: "com3" passes as "COM3".
        if (c >= 'a' && c <= 'z') c = static_cast<Char>(c - 'a' + 'A');
        if (c != static_cast<Char>(prefix[i])) return 0;
    }
    std::basic_string_view<Char> digits = name.substr(prefix.size());
    // With maxDigits 2, "COM003" is refused here although its value is 3.
    if (digits.size() > limit.maxDigits) return 0;
    unsigned n = 0;
    for (Char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + static_cast<unsigned>(c - '0');
        if (n > limit.maxNumber) return 0;   // also keeps a long run of digits from overflowing
    }
    return n;
}

}   // namespace

unsigned portNumber(std::u16string_view name, NumberedPort kind, PortNumberLimit limit)
{
    return numberAfterPrefix(name, kind, limit);
}

unsigned portNumber(std::string_view name, NumberedPort kind, PortNumberLimit limit)
{
    return numberAfterPrefix(name, kind, limit);
}

std::string portDevicePath(NumberedPort kind, unsigned n)
{
    // n must be at least 1: COM1 gives /dev/ttyS0, while 0 would wrap the unsigned subtraction.
    return (kind == NumberedPort::Serial ? "/dev/ttyS" : "/dev/lp") + std::to_string(n - 1);
}

std::u16string_view dosDeviceName(std::u16string_view name)
{
    if (name.substr(0, 4) == u"\\\\.\\") name.remove_prefix(4);
    if (!name.empty() && name.back() == u':') name.remove_suffix(1);
    return name;
}

bool isDeviceFile(std::string_view path, DeviceFolders folders)
{
    constexpr std::string_view dev = "/dev/", pts = "/dev/pts/";
    if (path.substr(0, dev.size()) != dev) return false;
    if (folders == DeviceFolders::DevAndPts)
        return isSafeName(path.substr(dev.size())) ||
            (path.substr(0, pts.size()) == pts && isSafeName(path.substr(pts.size())));
    std::string_view rest = path.substr(dev.size());
    for (;;) {
        size_t slash = rest.find('/');
        // isSafeName refuses an empty element, so "/dev//lp0" and a trailing slash both end here.
        if (!isSafeName(rest.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        rest.remove_prefix(slash + 1);
    }
}

}   // namespace plat
