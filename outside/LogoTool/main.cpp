// LogoTool stand-in: appends its argument vector, one line per start, to
// <CommonAppData>/LogoTool/starts.log and exits 0. See README.md.
#include "platform/base/Path.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Arguments separated by one blank; a blank, a backslash or a control character inside an argument
// is written as \xNN, so that the line reads back into the same vector.
std::string recordLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        for (const char* p = argv[i]; *p; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c <= 0x20 || c == 0x7F || c == '\\') {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
                line += escaped;
            } else {
                line += static_cast<char>(c);
            }
        }
    }
    return line + "\n";
}

}   // namespace

int main(int argc, char** argv)
{
    const std::string folder =
        plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "LogoTool");
    if (!plat::createDirectories(folder, 0755)) {
        std::fprintf(stderr, "LogoTool: cannot create %s\n", folder.c_str());
        return 1;
    }
    const std::string path = plat::joinPath(folder, "starts.log");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "LogoTool: cannot open %s\n", path.c_str());
        return 1;
    }
    const std::string line = recordLine(argc, argv);
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    return written ? 0 : 1;
}
