// devsim: one simulated printer on loopback TCP (and optionally a pseudo-terminal).
//   devsim --list-models
//   devsim --model NAME --listen 127.0.0.1:PORT --out DIR [--pty] [--udp 127.0.0.1] [--models DIR]
//          [--journal ROOT]
#include "outside/devsim/NetAgent.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: devsim --list-models [--models DIR]\n"
                 "       devsim --model NAME --listen 127.0.0.1:PORT --out DIR [--pty] [--udp 127.0.0.1] [--models DIR]\n"
                 "              [--journal ROOT]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool list = false, pty = false;
    std::string model, listen, out, models, udp, journal;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (a == "--list-models") list = true;
        else if (a == "--pty") pty = true;
        else if (a == "--model") { if (!value(model)) return usage(); }
        else if (a == "--listen") { if (!value(listen)) return usage(); }
        else if (a == "--out") { if (!value(out)) return usage(); }
        else if (a == "--models") { if (!value(models)) return usage(); }
        else if (a == "--udp") { if (!value(udp)) return usage(); }
        else if (a == "--journal") { if (!value(journal)) return usage(); }
        else {
            std::fprintf(stderr, "devsim: unknown argument \"%s\"\n", a.c_str());
            return usage();
        }
    }
    if (list) {
        for (const std::string& n : devsim::Printer::listModels(models)) std::printf("%s\n", n.c_str());
        return 0;
    }
    if (model.empty() || listen.empty() || out.empty()) return usage();

    size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == listen.size()) {
        std::fprintf(stderr, "devsim: --listen wants ADDRESS:PORT, got \"%s\"\n", listen.c_str());
        return 2;
    }
    std::string host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    char* end = nullptr;
    long port = std::strtol(listen.c_str() + colon + 1, &end, 10);
    if (*end || port < 0 || port > 65535) {
        std::fprintf(stderr, "devsim: bad port in \"%s\"\n", listen.c_str());
        return 2;
    }
    if (!devsim::isLoopbackAddress(host)) {
        std::fprintf(stderr, "devsim: refusing to listen on %s: only loopback addresses are served\n", host.c_str());
        return 2;
    }

    // Signals are taken by sigwait below; block them before any thread starts.
    sigset_t sigs;
    sigemptyset(&sigs);
    sigaddset(&sigs, SIGINT);
    sigaddset(&sigs, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sigs, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    devsim::Options opt;
    opt.modelsFolder = models;
    opt.outFolder = out;
    opt.journalRoot = journal;
    std::string error;
    auto printer = devsim::Printer::create(model, opt, &error);
    if (!printer) {
        std::fprintf(stderr, "devsim: %s\n", error.c_str());
        return 1;
    }
    auto server = devsim::TcpServer::start(*printer, host, static_cast<int>(port), &error);
    if (!server) {
        std::fprintf(stderr, "devsim: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<devsim::PtyEndpoint> terminal;
    if (pty) {
        terminal = devsim::PtyEndpoint::open(*printer, &error);
        if (!terminal) {
            std::fprintf(stderr, "devsim: %s\n", error.c_str());
            return 1;
        }
    }
    // The network side answers the configuration protocol on UDP port 3289 of that address.
    std::unique_ptr<devsim::NetAgent> agent;
    if (!udp.empty()) {
        devsim::NetSettings net;
        net.serialNumber = printer->model().serialNumber;
        devsim::NetAgent::Options o;
        o.address = udp;
        agent = devsim::NetAgent::start(net, o, &error);
        if (!agent) {
            std::fprintf(stderr, "devsim: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("devsim %s listening on %s:%d\n", model.c_str(), host.c_str(), server->port());
    if (agent) std::printf("devsim udp %s:3289\n", udp.c_str());
    if (terminal) std::printf("devsim pty %s\n", terminal->slavePath().c_str());
    std::fflush(stdout);

    int sig = 0;
    sigwait(&sigs, &sig);
    agent.reset();
    terminal.reset();
    server.reset();
    printer->flushPage();
    return 0;
}
