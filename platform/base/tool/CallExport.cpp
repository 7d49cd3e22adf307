// callexport: calls one export of a library from the command line, as a set-up program that loads
// the library would: the module is loaded by its absolute path, the export called with the
// arguments given, and its 32-bit answer printed and made the exit code.
//   callexport MODULE EXPORT [ARG...]
// Arguments not given are passed as 0.
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

const char kUsage[] =
    "usage: callexport MODULE EXPORT [ARG...]\n"
    "  Loads MODULE (a relative path is taken against the current folder), calls its export EXPORT\n"
    "  with the ARGs and prints \"EXPORT returned N\", N the export's 32-bit answer, which is also\n"
    "  the exit code (a shell sees its low 8 bits, or 1 when those are 0 and N is not).\n"
    "  An ARG written as a whole number (12, -1, 0x1F) is passed as that number (0 also stands for a\n"
    "  null handle or pointer), any other ARG as a pointer to its text. At most 6 ARGs; those not\n"
    "  given are passed as 0 (a module does not say how many arguments an export takes).\n"
    "  Exit codes of its own: 87 bad arguments, 126 MODULE does not load, 127 MODULE has no EXPORT.\n";

constexpr std::size_t kMaxArgs = 6;

[[noreturn]] void refuse(DWORD code, const std::string& message)
{
    std::fprintf(stderr, "callexport: %s\n", message.c_str());
    ExitProcess(code);
}

std::string absolute(const std::string& path)
{
    if (plat::isAbsolutePath(path)) return path;
    std::string cwd(4096, '\0');
    if (!::getcwd(cwd.data(), cwd.size())) return {};
    cwd.resize(std::strlen(cwd.c_str()));
    return plat::joinPath(cwd, path);
}

// A whole number in decimal or 0x hexadecimal (with an optional minus) is passed as a number.
bool parseNumber(const char* text, std::intptr_t& value)
{
    const char* digits = text[0] == '-' ? text + 1 : text;
    if (!*digits || !std::isdigit(static_cast<unsigned char>(*digits))) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 0);
    if (errno || *end) return false;
    value = static_cast<std::intptr_t>(v);
    return true;
}

// Every call passes kMaxArgs words, those not given as 0: an export takes its arguments from the
// registers whatever was given, so a missing one reads as 0 (a null handle or pointer) instead of
// what the registers held before. A module's exports do not say how many arguments they take.
std::uint32_t call(FARPROC fn, std::vector<std::intptr_t> a)
{
    a.resize(kMaxArgs, 0);
    using Fn = std::uint32_t (*)(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                                 std::intptr_t);
    static_assert(kMaxArgs == 6, "the call passes six words");
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(fn))(a[0], a[1], a[2], a[3], a[4], a[5]);
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "/?"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 3 || static_cast<std::size_t>(argc - 3) > kMaxArgs || !*argv[2]) {
        std::fputs(kUsage, stderr);
        ExitProcess(ERROR_INVALID_PARAMETER);
    }
    const std::string path = absolute(argv[1]);
    if (path.empty())
        refuse(ERROR_INVALID_PARAMETER, std::string("cannot tell the current folder to locate ") + argv[1]);
    // Loading runs the module's code: a module that anyone may have replaced is not loaded.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWOTH))
        refuse(ERROR_MOD_NOT_FOUND, path + " is writable by everyone; refused");
    HMODULE module = plat::loadModule(path);
    if (!module) refuse(ERROR_MOD_NOT_FOUND, plat::lastModuleError());
    const char* name = argv[2];
    FARPROC fn = GetProcAddress(module, name);
    if (!fn) refuse(ERROR_PROC_NOT_FOUND, path + " has no export " + name);

    std::vector<std::intptr_t> words;
    for (int i = 3; i < argc; ++i) {
        std::intptr_t number = 0;
        words.push_back(parseNumber(argv[i], number) ? number : reinterpret_cast<std::intptr_t>(argv[i]));
    }
    const std::uint32_t result = call(fn, std::move(words));
    if (result & 0x80000000u)
        std::printf("%s returned %u (0x%08X)\n", name, result, result);
    else
        std::printf("%s returned %u\n", name, result);
    ExitProcess(result);
}
