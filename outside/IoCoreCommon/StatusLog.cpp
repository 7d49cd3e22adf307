#include "outside/IoCoreCommon/StatusLog.h"

#include "platform/base/Strings.h"

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace iocore {

void appendStatusLog(const std::string& path, LONG maxKBytes, const char* text)
{
    if (path.empty()) return;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && st.st_size > static_cast<off_t>(maxKBytes) * 1000)
        ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0640);
    if (fd < 0) return;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::string line = plat::format("%d/%d/%d %d:%d:%d\t%s\n", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                                    tm.tm_hour, tm.tm_min, tm.tm_sec, text);
    ssize_t w = ::write(fd, line.data(), line.size());
    (void)w;
    ::close(fd);
}

}   // namespace iocore
