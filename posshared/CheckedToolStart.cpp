#include "posshared/CheckedToolStart.h"

#include "platform/base/Process.h"
#include "platform/base/Sync.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

namespace posshared {

ToolStart StartCheckedTool(const std::string& program, const std::vector<std::string>& args)
{
    struct stat link {};
    if (::lstat(program.c_str(), &link) != 0) return ToolStart::Missing;
    struct stat file {};
    if (::stat(program.c_str(), &file) != 0) return ToolStart::Missing;
    if (!S_ISREG(file.st_mode) || !(file.st_mode & S_IXUSR)) return ToolStart::NotExecutable;
    // A tool that others could have replaced is not started.
    if (file.st_mode & (S_IWGRP | S_IWOTH)) return ToolStart::WritableByOthers;
    char buffer[PATH_MAX];
    const std::string real = ::realpath(program.c_str(), buffer) ? std::string(buffer) : program;
    HANDLE process = plat::startProcess(real, args);
    if (!process) return ToolStart::NotStarted;
    CloseHandle(process);
    return ToolStart::Started;
}

}   // namespace posshared
