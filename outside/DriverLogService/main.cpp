// DriverLogService: the printer driver's log service stand-in as a program. It serves the log
// pipe until SIGTERM or SIGINT and prints every message it reads as one line "TAG TEXT".
//   DriverLogService            serve
//   DriverLogService --help     this usage (also -h); any other argument: the usage and exit 2
#include "outside/DriverLogService/LogServiceFake.h"
#include "platform/base/Strings.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char kUsage[] =
    "usage: DriverLogService [--help]\n"
    "Serves the driver's log pipe until SIGTERM or SIGINT; prints \"DriverLogService ready\" once it\n"
    "serves, then every message it reads as one line \"TAG TEXT\".\n";

}   // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        const bool help =
            argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
        std::fputs(kUsage, help ? stdout : stderr);
        return help ? 0 : 2;
    }
    sigset_t sigs;
    sigemptyset(&sigs);
    sigaddset(&sigs, SIGINT);
    sigaddset(&sigs, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sigs, nullptr);
    std::string why;
    auto service = driverlogservice::LogServiceFake::start(&why);
    if (!service) {
        std::fprintf(stderr, "DriverLogService: %s\n", why.c_str());
        return 1;
    }
    std::printf("DriverLogService ready\n");
    std::fflush(stdout);
    size_t shown = 0;
    for (;;) {
        timespec slice{0, 50 * 1000 * 1000};
        int sig = sigtimedwait(&sigs, nullptr, &slice);
        auto messages = service->messages();
        for (; shown < messages.size(); ++shown)
            std::printf("%s %s\n", plat::toUtf8(messages[shown].tag).c_str(),
                        plat::toUtf8(messages[shown].text).c_str());
        std::fflush(stdout);
        if (sig > 0) break;
    }
    return 0;
}
