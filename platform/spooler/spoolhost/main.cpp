// spoolhost: the spooler service. It runs the monitor host on the CUPS backend and serves the
// spooler's pipe (jobs of the CUPS backend, ports and Xcv of other processes) to its own user and
// root. As a client:
//   spoolhost                      serve until SIGTERM or SIGINT
//   spoolhost --ports              print the ports, one a line
//   spoolhost --xcv COMMAND [ARG]  send an Xcv command to the first monitor; prints its text output
//                                  and ends with 0 when the monitor answered 0
//   spoolhost --help               these forms, on standard output
// Every result number it prints carries its name beside it, e.g. "87 (ERROR_INVALID_PARAMETER)",
// from one table (kResultNames); a number the table lacks is printed as it is.
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/spooler/CupsBackend.h"
#include "platform/spooler/MonitorHost.h"
#include "platform/spooler/SpoolerPipe.h"
#include "platform/spooler/Winspool.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

using namespace plat::spooler;
namespace sp = plat::spooler::pipe;

namespace {

// Runs the spooler service and the small client that queries it. main chooses between them: serve
// sets up the backend and the monitor host, then gives each accepted connection its own thread,
// where serveClient reads one request, passes it to portsText, runXcv or runJob and sends one
// reply. ask is the other end of that exchange for ports and Xcv commands. The client threads
// share the monitor host through a raw pointer, so serve joins them before it takes the host down.
constexpr DWORD kIoTimeoutMs = 60000;
constexpr DWORD kConnectTimeoutMs = 10000;
// Bounds how long one accept call waits, and so how late the serve loop looks at g_stop again.
constexpr DWORD kAcceptSliceMs = 200;

// Set by the signal handler and read by the accept loop; the client threads don't look at it, so a
// request already begun runs to its own end.
std::atomic<bool> g_stop{false};

// The results the monitor host, the monitors and the pipe give, by name.
struct ResultName {
    DWORD code;
    const char* name;
};
// Takes the number and its text from one token, so the two cannot drift apart:
// POS_RESULT(ERROR_BUSY) becomes { ERROR_BUSY, "ERROR_BUSY" }.
#define POS_RESULT(name)                                                                                     \
    ResultName { name, #name }
constexpr ResultName kResultNames[] = {
    POS_RESULT(ERROR_SUCCESS),
    POS_RESULT(ERROR_INVALID_FUNCTION),
    POS_RESULT(ERROR_FILE_NOT_FOUND),
    POS_RESULT(ERROR_PATH_NOT_FOUND),
    POS_RESULT(ERROR_ACCESS_DENIED),
    POS_RESULT(ERROR_INVALID_HANDLE),
    POS_RESULT(ERROR_NOT_ENOUGH_MEMORY),
    POS_RESULT(ERROR_INVALID_DATA),
    POS_RESULT(ERROR_NOT_READY),
    POS_RESULT(ERROR_GEN_FAILURE),
    POS_RESULT(ERROR_NOT_SUPPORTED),
    POS_RESULT(ERROR_INVALID_PARAMETER),
    POS_RESULT(ERROR_BROKEN_PIPE),
    POS_RESULT(ERROR_SEM_TIMEOUT),
    POS_RESULT(ERROR_INSUFFICIENT_BUFFER),
    POS_RESULT(ERROR_INVALID_NAME),
    POS_RESULT(ERROR_INVALID_LEVEL),
    POS_RESULT(ERROR_BUSY),
    POS_RESULT(ERROR_ALREADY_EXISTS),
    POS_RESULT(ERROR_MORE_DATA),
    POS_RESULT(ERROR_NO_MORE_ITEMS),
    POS_RESULT(ERROR_OPERATION_ABORTED),
    POS_RESULT(ERROR_IO_PENDING),
    POS_RESULT(ERROR_NOT_FOUND),
    POS_RESULT(ERROR_CANCELLED),
    POS_RESULT(ERROR_TIMEOUT),
    POS_RESULT(ERROR_UNKNOWN_PORT),
    POS_RESULT(ERROR_INVALID_PRINTER_NAME),
    POS_RESULT(ERROR_INVALID_DATATYPE),
    POS_RESULT(ERROR_INVALID_PRINTER_STATE),
    POS_RESULT(ERROR_SPOOL_FILE_NOT_FOUND),
};
#undef POS_RESULT

// "87 (ERROR_INVALID_PARAMETER)"
std::string resultText(DWORD code)
{
    std::string text = std::to_string(code);
    for (const ResultName& r : kResultNames)
        if (r.code == code) return text + " (" + r.name + ")";
    return text;
}

// Does nothing but store the flag, since a signal handler may interrupt any code; the cleanup is
// left to serve.
void onSignal(int) { g_stop = true; }

constexpr char kUsage[] = "usage: spoolhost [--ports | --xcv COMMAND [ARG] | --help]\n";

// Wrong arguments end with 2, which a caller can tell from the 1 of a request that failed.
int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

int help()
{
    std::fputs(kUsage, stdout);
    std::fputs("  (none)                serve the spooler until SIGTERM or SIGINT; says \"spoolhost ready, N "
               "monitors\"\n"
               "                        once the monitors under "
               "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\n"
               "                        are loaded\n"
               "  --ports               print the ports of the running spooler, one a line\n"
               "  --xcv COMMAND [ARG]   send an Xcv command to the first monitor; prints its text output\n"
               "                        and ends with 0 when the monitor answered 0\n",
               stdout);
    return 0;
}

std::string portsText()
{
    DWORD needed = 0, count = 0;
    // This call has no buffer and only learns the size. One byte more is then allocated, so that
    // the vector is not empty even when no port exists; the second call is still told the exact
    // size.
    EnumPortsW(nullptr, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buf(needed + 1);
    std::string text;
    if (!EnumPortsW(nullptr, 1, buf.data(), needed, &needed, &count)) return text;
    for (DWORD i = 0; i < count; ++i)
        text += plat::toUtf8(reinterpret_cast<PORT_INFO_1W*>(buf.data())[i].pName) + "\n";
    return text;
}

// The administer right goes to root and, for the service's own user, to an administrator.
bool peerMayAdminister(const plat::ipc::PipePeer& peer)
{
    // Root is accepted before the service's own identity is looked at. A peer with another uid
    // gets false, and runXcv then opens its handle with the enumerate right alone.
    return peer.uid == 0 || (peer.uid == ::geteuid() && plat::registryIdentity().administrator);
}

// The payload is the command and, after a zero character, an optional argument. Two results are
// kept apart: rc says whether the host could pass the command on, status is what the monitor
// answered. A failing rc is replied at once with no text; otherwise status goes back to the client
// as it is.
std::string runXcv(MonitorHost& host, const std::string& payload, const plat::ipc::PipePeer& peer)
{
    auto f = sp::fields(payload);
    const auto names = host.monitorNames();
    if (names.empty()) return sp::reply(ERROR_INVALID_PRINTER_NAME, "no monitor runs");
    const ACCESS_MASK granted =
        SERVER_ACCESS_ENUMERATE | (peerMayAdminister(peer) ? SERVER_ACCESS_ADMINISTER : 0);
    HANDLE xcv = nullptr;
    if (DWORD rc = host.openXcv(names[0], u"", granted, &xcv); rc != ERROR_SUCCESS) return sp::reply(rc, "");
    const std::u16string command = plat::toUtf16(f[0]);
    std::u16string arg = f.size() > 1 ? plat::toUtf16(f[1]) : std::u16string();
    std::vector<BYTE> out(64 * 1024);
    DWORD needed = 0, status = 0;
    const bool hasArg = f.size() > 1;
    // The byte count covers the terminating zero: an argument of 4 characters is passed as (4 + 1)
    // * 2 = 10 bytes. Without an argument the monitor gets null and 0 bytes, not an empty string.
    DWORD rc = host.xcvData(xcv, command.c_str(), hasArg ? reinterpret_cast<PBYTE>(arg.data()) : nullptr,
                            hasArg ? static_cast<DWORD>((arg.size() + 1) * 2) : 0, out.data(),
                            static_cast<DWORD>(out.size()), &needed, &status);
    // Closed before rc is tested, so the handle is released on the failing path too.
    host.closeXcv(xcv);
    if (rc != ERROR_SUCCESS) return sp::reply(rc, "");
    std::string text;
    if (status == ERROR_SUCCESS && command == u"GetPortName") {
        text = plat::toUtf8(reinterpret_cast<const char16_t*>(out.data())) + "\n";
    } else if (status == ERROR_SUCCESS && command == u"EnumPorts") {
        // The entries end where the first string begins.
        const BYTE* strings = out.data() + needed;
        // The reply carries no entry count, so the end is found on the way: strings starts at the
        // end of the output and moves down to the lowest name seen. With two 8-byte entries and
        // names at offsets 16 and 26, the first entry sets it to 16, the second ends exactly
        // there, and a third would need 24, so the loop stops. Names may lie in any order.
        for (const BYTE* at = out.data(); at + sizeof(PORT_INFO_1W) <= strings; at += sizeof(PORT_INFO_1W)) {
            const auto* e = reinterpret_cast<const PORT_INFO_1W*>(at);
            const auto* name = reinterpret_cast<const BYTE*>(e->pName);
            // A name pointer outside the bytes the monitor reported ends the list before it is
            // read.
            if (name < out.data() || name >= out.data() + needed) break;
            text += plat::toUtf8(e->pName) + "\n";
            if (name < strings) strings = name;
        }
    }
    return sp::reply(status, text);
}

// The JobReply frame of a job.
std::string runJob(MonitorHost& host, plat::ipc::PipeConnection& c, const std::string& payload)
{
    auto f = sp::fields(payload);
    if (f.size() < 4)
        return sp::jobReply(ERROR_INVALID_PARAMETER, 0, "a job needs printer, port, job id and title");
    const DWORD jobId = static_cast<DWORD>(std::strtoul(f[2].c_str(), nullptr, 10));
    bool ended = false;
    // Gives printJob the payload of one Data frame per call. After End it returns true without
    // touching *chunk or waiting for another frame; a timeout, a broken connection or a frame of
    // another kind returns false. ended is shared with the loop below, which must know whether End
    // was already taken.
    auto read = [&](std::string* chunk) {
        if (ended) return true;
        sp::Frame frame;
        if (sp::receive(c, &frame, kIoTimeoutMs) != ERROR_SUCCESS) return false;
        if (frame.kind == sp::Kind::End) {
            ended = true;
            return true;
        }
        if (frame.kind != sp::Kind::Data) return false;
        *chunk = std::move(frame.payload);
        return true;
    };
    std::string why;
    // Returned on failure too, because the CUPS backend decides by it: with an error, 0 ends the
    // job as failed, while 5 makes it held.
    std::uint64_t written = 0;
    DWORD rc = host.printJob(plat::toUtf16(f[0]), plat::toUtf16(f[1]), jobId, plat::toUtf16(f[3]), read, &why,
                             &written);
    // Whatever the monitor did not take is read to the end, so the client hears the answer.
    std::string rest;
    while (!ended && read(&rest) && !ended) {}
    return sp::jobReply(rc, written, why);
}

// Owns the connection, which closes when the thread returns. A client whose first frame does not
// arrive in time is dropped without a reply.
void serveClient(MonitorHost* host, std::unique_ptr<plat::ipc::PipeConnection> c)
{
    sp::Frame request;
    if (sp::receive(*c, &request, kIoTimeoutMs) != ERROR_SUCCESS) return;
    std::string answer;
    sp::Kind kind = sp::Kind::Reply;
    switch (request.kind) {
    case sp::Kind::Ports: answer = sp::reply(ERROR_SUCCESS, portsText()); break;
    // The rights come from the peer of the connection, not from anything the request says.
    case sp::Kind::Xcv: answer = runXcv(*host, request.payload, c->peer()); break;
    case sp::Kind::Job:
        answer = runJob(*host, *c, request.payload);
        // The backend parses a job's answer with its byte count, so it needs its own frame kind.
        kind = sp::Kind::JobReply;
        break;
    default: answer = sp::reply(ERROR_INVALID_FUNCTION, "unknown request"); break;
    }
    sp::send(*c, kind, answer, kIoTimeoutMs);
}

int serve()
{
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // A client that leaves before its reply then costs a failed write, not the whole service.
    signal(SIGPIPE, SIG_IGN);

    // Declared before the host, so it is destroyed after it, and put in place before the monitors
    // start.
    CupsBackend backend;
    ScopedBackend backendScope(&backend);
    std::vector<std::string> problems;
    auto host = MonitorHost::start({}, &problems);
    for (const auto& p : problems) std::fprintf(stderr, "spoolhost: %s\n", p.c_str());
    // Must precede the first client: portsText calls EnumPortsW, which goes to the host installed
    // in this process.
    installHost(host.get());
    DWORD error = 0;
    auto server = plat::ipc::PipeServer::create(sp::kName, &error);
    if (!server) {
        std::fprintf(stderr, "spoolhost: cannot serve the spooler's pipe: %s\n", resultText(error).c_str());
        return 1;
    }
    const size_t monitors = host->monitorNames().size();
    std::printf("spoolhost ready, %zu %s\n", monitors, monitors == 1 ? "monitor" : "monitors");
    // Standard output is buffered when it is not a terminal; without the flush a process waiting
    // for the ready line would not see it.
    std::fflush(stdout);
    std::vector<std::thread> clients;
    while (!g_stop) {
        auto c = server->accept(kAcceptSliceMs, &error);
        if (c) clients.emplace_back(serveClient, host.get(), std::move(c));
    }
    // Waits for requests still running, as they use the host that the next lines take away.
    for (auto& t : clients) t.join();
    installHost(nullptr);
    host->shutdown();
    return 0;
}

int ask(sp::Kind kind, const std::string& payload)
{
    DWORD error = 0;
    auto c = plat::ipc::connectPipe(sp::kName, kConnectTimeoutMs, &error);
    if (!c) {
        std::fprintf(stderr, "spoolhost: the spooler does not answer: %s\n", resultText(error).c_str());
        return 1;
    }
    sp::Frame answer;
    DWORD status = 0;
    std::string text;
    if (sp::send(*c, kind, payload, kIoTimeoutMs) != ERROR_SUCCESS ||
        sp::receive(*c, &answer, kIoTimeoutMs) != ERROR_SUCCESS || !sp::parseReply(answer, &status, &text)) {
        std::fprintf(stderr, "spoolhost: no answer from the spooler\n");
        return 1;
    }
    // Printed before the status is tested, so text sent along with an error is shown as well: with
    // no monitor, "no monitor runs" comes first, then the line with 1801
    // (ERROR_INVALID_PRINTER_NAME).
    std::fputs(text.c_str(), stdout);
    if (status != ERROR_SUCCESS) {
        std::fprintf(stderr, "spoolhost: the monitor answered %s\n", resultText(status).c_str());
        return 1;
    }
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc == 1) return serve();
    const std::string a = argv[1];
    if ((a == "--help" || a == "-h") && argc == 2) return help();
    if (a == "--ports" && argc == 2) return ask(sp::Kind::Ports, "");
    if (a == "--xcv" && (argc == 3 || argc == 4)) {
        std::string payload = argv[2];
        // Built as a one-character string because the literal "\0" would count as empty and add no
        // separator. runXcv splits the payload at this zero.
        if (argc == 4) payload += std::string(1, '\0') + argv[3];
        return ask(sp::Kind::Xcv, payload);
    }
    return usage();
}
