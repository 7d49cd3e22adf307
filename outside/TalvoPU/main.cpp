// The pop-up window program's stand-in: serves the pipe "\\.\pipe\TalvoPU" (clients of the own user
// or root only) and ends with 0 when a client sends the stop message, the four bytes FF FF FF FF.
// Other messages are read and let go. "TalvoPU: serving" on standard output says it is ready.
#include "platform/ipc/Pipe.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char16_t kPipeName[] = u"\\\\.\\pipe\\TalvoPU";
constexpr DWORD kStopMessage = 0xFFFFFFFFu;
constexpr DWORD kAcceptMs = 1000;
constexpr DWORD kMessageMs = 5000;

}   // namespace

int main()
{
    DWORD error = 0;
    auto server = plat::ipc::PipeServer::create(kPipeName, &error);
    if (!server) {
        std::fprintf(stderr, "TalvoPU: cannot serve the pipe (error %u)\n", static_cast<unsigned>(error));
        return 1;
    }
    std::printf("TalvoPU: serving\n");
    std::fflush(stdout);
    for (;;) {
        auto client = server->accept(kAcceptMs, &error);
        if (!client) continue;   // none came, or one of an untrusted user was turned away
        unsigned char message[4] = {};
        if (client->readAll(message, sizeof message, kMessageMs) != ERROR_SUCCESS) continue;
        DWORD value = 0;
        std::memcpy(&value, message, sizeof value);
        if (value == kStopMessage) {
            std::printf("TalvoPU: stop\n");
            return 0;
        }
    }
}
