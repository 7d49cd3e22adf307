#include "pagekit/workstation/ToolPath.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

namespace portutil {

namespace {

// "%NAME%" by the process environment, "%ProgramFiles%" by the emulated folder; an unknown name
// stays as written (and then names no tool).
std::string expandNames(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t end = text[i] == '%' ? text.find('%', i + 1) : std::string::npos;
        if (end == std::string::npos) {
            out += text[i++];
            continue;
        }
        const std::string name = text.substr(i + 1, end - i - 1);
        if (plat::equalsNoCase(name, "ProgramFiles")) {
            out += plat::knownFolder(plat::KnownFolder::ProgramFiles);
        } else if (const char* value = name.empty() ? nullptr : std::getenv(name.c_str())) {
            out += value;
        } else {
            out += text.substr(i, end - i + 1);
        }
        i = end + 1;
    }
    return out;
}

}   // namespace

bool IsTrustedToolPath(const std::string& path)
{
    if (path.empty()) return false;
    const std::string folder = plat::knownFolder(plat::KnownFolder::ProgramFiles) + "/";
    char* real = ::realpath(path.c_str(), nullptr);
    char* realFolder = ::realpath(folder.c_str(), nullptr);
    bool ok = real && realFolder && std::string(real).rfind(std::string(realFolder) + "/", 0) == 0;
    std::free(real);
    std::free(realFolder);
    struct stat st {};
    return ok && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 022) == 0;
}

std::string TrustedToolFromRegistryText(const std::u16string& text)
{
    std::string path = expandNames(plat::toUtf8(text));
    constexpr std::string_view kWindowsProgramFiles = "C:\\Program Files";
    if (path.size() >= kWindowsProgramFiles.size() &&
        plat::equalsNoCase(std::string_view(path).substr(0, kWindowsProgramFiles.size()),
                           kWindowsProgramFiles))
        path = plat::knownFolder(plat::KnownFolder::ProgramFiles) + path.substr(kWindowsProgramFiles.size());
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!plat::isAbsolutePath(path) || !IsTrustedToolPath(path)) return {};
    return path;
}

bool IsProductCode(const std::u16string& code)
{
    return !code.empty() && code.size() <= 64 && std::all_of(code.begin(), code.end(), [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
            c == u'{' || c == u'}' || c == u'-' || c == u'_' || c == u'.';
    });
}

}   // namespace portutil
