// The CUPS backend "portmonitor": hands a job of a queue whose device URI is portmonitor:/PORT to
// the spooler service, which prints it through the port's monitor.
//   portmonitor                                  list the ports (one "direct" line each)
//   portmonitor JOB USER TITLE COPIES OPTIONS [FILE]
// DEVICE_URI names the port and PRINTER the queue (PRINTER_INFO its own name, for a queue the
// spooler made); the data is FILE or standard input. Ends with
// CUPS_BACKEND_OK when the job was sent. A job cut off after the printer took part of it ends with
// CUPS_BACKEND_HOLD, its byte count in the "INFO:" and "ERROR:" lines: CUPS keeps it held rather
// than sending it again from the start, which would print its first part twice. Every other
// failure ends with CUPS_BACKEND_FAILED after an "ERROR:" line (the queue's error policy applies).
#include "platform/base/Strings.h"
#include "platform/spooler/CupsBackend.h"
#include "platform/spooler/SpoolerPipe.h"

#include <cups/backend.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sp = plat::spooler::pipe;

namespace {

constexpr DWORD kConnectTimeoutMs = 10000;
constexpr DWORD kIoTimeoutMs = 60000;
// The monitor may wait for a printer a long time (a stalled job fails after 60 s of nothing taken,
// a Bluetooth confirmation after 150 s).
constexpr DWORD kAnswerTimeoutMs = 600000;
constexpr size_t kChunk = 64 * 1024;

int fail(const std::string& what)
{
    std::fprintf(stderr, "ERROR: %s\n", what.c_str());
    return CUPS_BACKEND_FAILED;
}

// The exit of a job the spooler service answered.
int endOfJob(const std::string& port, DWORD status, std::uint64_t written, const std::string& why)
{
    const std::string reason = why.empty() ? "error " + std::to_string(status) : why;
    if (status == ERROR_SUCCESS) {
        std::fprintf(stderr, "INFO: sent to %s\n", port.c_str());
        return CUPS_BACKEND_OK;
    }
    if (written == 0) return fail("the job was not sent: " + reason);
    const unsigned long long n = written;
    std::fprintf(stderr, "INFO: %llu bytes sent to %s before the job was cut off\n", n, port.c_str());
    std::fprintf(stderr,
                 "ERROR: the job was cut off after %llu bytes reached the printer (%s); it is held, "
                 "so that its first part does not print again\n",
                 n, reason.c_str());
    return CUPS_BACKEND_HOLD;
}

int listPorts()
{
    DWORD error = 0;
    auto c = plat::ipc::connectPipe(sp::kName, 2000, &error);
    if (!c) return CUPS_BACKEND_OK;   // no spooler service: no devices to offer
    sp::Frame answer;
    DWORD status = 0;
    std::string text;
    if (sp::send(*c, sp::Kind::Ports, "", kIoTimeoutMs) != ERROR_SUCCESS ||
        sp::receive(*c, &answer, kIoTimeoutMs) != ERROR_SUCCESS || !sp::parseReply(answer, &status, &text))
        return CUPS_BACKEND_OK;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string port = text.substr(start, end - start);
        if (!port.empty() && port.find_first_of("\" \t") == std::string::npos)
            std::printf("direct %s:/%s \"TALVO QV Port Monitor\" \"%s\"\n", plat::spooler::kDeviceScheme,
                        port.c_str(), port.c_str());
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return CUPS_BACKEND_OK;
}

}   // namespace

int main(int argc, char** argv)
{
    signal(SIGPIPE, SIG_IGN);
    if (argc == 1) return listPorts();
    if (argc != 6 && argc != 7) return fail("usage: portmonitor JOB USER TITLE COPIES OPTIONS [FILE]");
    const char* uri = std::getenv("DEVICE_URI");
    const char* printer = std::getenv("PRINTER");
    if (!uri || !printer) return fail("DEVICE_URI and PRINTER must be set");
    const std::string port = plat::toUtf8(plat::spooler::CupsBackend::portOfUri(uri));
    if (port.empty()) return fail(std::string("not a portmonitor device: ") + uri);
    int fd = 0;
    if (argc == 7) {
        fd = ::open(argv[6], O_RDONLY | O_CLOEXEC);
        if (fd < 0) return fail(std::string("cannot read ") + argv[6] + ": " + std::strerror(errno));
    }
    DWORD error = 0;
    auto c = plat::ipc::connectPipe(sp::kName, kConnectTimeoutMs, &error);
    if (!c) return fail("the spooler service does not answer (" + std::to_string(error) + ")");
    // The queue by the name the spooler lists: its own one (printer-info) when CUPS holds it under
    // the CUPS-safe form of that name.
    std::string queue = printer;
    if (const char* info = std::getenv("PRINTER_INFO");
        info && *info && plat::spooler::CupsBackend::cupsName(plat::toUtf16(info)) == queue)
        queue = info;
    std::string head = queue + '\0' + port + '\0' + argv[1] + '\0' + argv[3];
    if (sp::send(*c, sp::Kind::Job, head, kIoTimeoutMs) != ERROR_SUCCESS)
        return fail("the spooler service went away");
    std::vector<char> buf(kChunk);
    for (;;) {
        ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::string("reading the job: ") + std::strerror(errno));
        if (n == 0) break;
        if (sp::send(*c, sp::Kind::Data, std::string_view(buf.data(), static_cast<size_t>(n)),
                     kIoTimeoutMs) != ERROR_SUCCESS)
            break;   // the service stopped reading: its answer says why
    }
    sp::send(*c, sp::Kind::End, "", kIoTimeoutMs);
    sp::Frame answer;
    DWORD status = 0;
    std::uint64_t written = 0;
    std::string why;
    if (sp::receive(*c, &answer, kAnswerTimeoutMs) != ERROR_SUCCESS ||
        !sp::parseJobReply(answer, &status, &written, &why))
        return fail("no answer from the spooler service");
    return endOfJob(port, status, written, why);
}
