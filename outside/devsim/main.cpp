// devsim: one simulated printer on loopback TCP (and optionally a pseudo-terminal).
//   devsim --list-models
//   devsim --model NAME --listen 127.0.0.1:PORT --out DIR [--pty] [--udp 127.0.0.1] [--models DIR]
//          [--journal ROOT] [--idle-timeout SECONDS] [--log-limit BYTES] [--pass-phrase-file FILE]
//          [--drawer-close-ms N] [--display text|graphic] [--display-frames] [--log-times] [--input FILE]
//          [--usb printer|vendor|board --usb-serial TEXT --usb-vendor VVVV --usb-product PPPP [--usb-class {GUID}]]
//   devsim --help
// A person opens and closes the drawers by typing "drawer 1 open", "drawer 2 close" ... on the
// standard input (or the file of --input, a FIFO), and sets a DIP switch bank with "dip 1 01000000".
// A terminal is read only while devsim is its foreground job, so that a devsim started with "&"
// never stops for terminal input.
#include "outside/devsim/EngineDevices.h"
#include "outside/devsim/NetAgent.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/SettingsExchange.h"
#include "outside/devsim/TcpServer.h"
#include "outside/devsim/UsbDevice.h"

#include "platform/base/Path.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <ctime>
#include <optional>
#include <pthread.h>
#include <iostream>
#include <malloc.h>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr DWORD kDefaultIdleMs = 300000;   // --idle-timeout

constexpr const char* kUsage =
    "usage: devsim --list-models [--models DIR]\n"
    "       devsim --model NAME --listen 127.0.0.1:PORT --out DIR [--pty] [--udp 127.0.0.1] [--models DIR]\n"
    "              [--journal ROOT] [--idle-timeout SECONDS] [--log-limit BYTES]\n"
    "              [--pass-phrase-file FILE] [--drawer-close-ms N] [--display text|graphic]\n"
    "              [--display-frames] [--log-times] [--input FILE]\n"
    "              [--usb printer|vendor|board --usb-serial TEXT --usb-vendor VVVV --usb-product PPPP\n"
    "               [--usb-class {GUID}]]\n"
    "       devsim --help\n"
    "--display graphic (or --graphic-display): the model's graphic customer display behind ESC = 2.\n"
    "NAME without regard to case and '-' (rc80t, RC-80T); pages and commands.log of an earlier run\n"
    "in DIR stay: pages are numbered on after them and the log is added to.\n"
    "A person's commands (drawer 1 open, cover open, ...) come one a line from the standard input,\n"
    "a terminal only while devsim is its foreground job, or from --input FILE (best a FIFO: mkfifo).\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// The local time as "YYYY-MM-DD hh:mm:ss".
std::string localTimeText()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// A number of seconds (fractions allowed, 0 for none) as milliseconds; false when it is not one.
bool parseSeconds(const std::string& text, DWORD& ms)
{
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end || !std::isfinite(v) || v < 0 || v > 7 * 24 * 3600.0) return false;
    ms = static_cast<DWORD>(std::lround(v * 1000));
    return true;
}

bool parseCount(const std::string& text, size_t& n)
{
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || text[0] == '-' || *end || errno) return false;
    n = static_cast<size_t>(v);
    return true;
}

// ADDRESS:PORT (an IPv6 address in brackets) of a loopback address; false, with a message, if not.
bool splitListen(const std::string& listen, std::string& host, long& port)
{
    size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == listen.size()) {
        std::fprintf(stderr, "devsim: --listen wants ADDRESS:PORT, got \"%s\"\n", listen.c_str());
        return false;
    }
    host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    char* end = nullptr;
    port = std::strtol(listen.c_str() + colon + 1, &end, 10);
    if (*end || port < 0 || port > 65535) {
        std::fprintf(stderr, "devsim: bad port in \"%s\"\n", listen.c_str());
        return false;
    }
    if (!devsim::isLoopbackAddress(host)) {
        std::fprintf(stderr, "devsim: refusing to listen on %s: only loopback addresses are served\n",
                     host.c_str());
        return false;
    }
    return true;
}

// A person's lines: "drawer N open" or "drawer N close", "dip N BBBBBBBB" (DIP switch bank N
// set to eight binary digits, position 8 first), "set PATH VALUE" (a key of the settings tree) and
// "label take" (the label waiting at the peeler taken), "sensor N on|off" (a sensor of the fourth
// automatic-status byte), "slip insert [VALUE]" and "slip remove" or
// "slip take" (a form), "ink receipt|slip STATE" (a station's ink cartridge);
// anything else is named and skipped. The end of
// the input ends nothing: devsim runs until it is stopped.
bool takeDipLine(devsim::Printer* printer, std::istringstream& words)
{
    int bank = 0;
    std::string digits, rest;
    if (!(words >> bank >> digits) || (words >> rest) || digits.size() != 8 ||
        digits.find_first_not_of("01") != std::string::npos)
        return false;
    if (!printer->setDipSwitch(bank, static_cast<std::uint8_t>(std::stoul(digits, nullptr, 2)))) return false;
    std::printf("devsim dip %d %s\n", bank, digits.c_str());
    return true;
}

// "scan TEXT": the scanner on the peripheral port reads the rest of the line, where \r, \n, \\ and
// \xHH stand for those bytes. false for a broken escape.
bool takeScanLine(devsim::Printer* printer, const std::string& line)
{
    const size_t at = line.find("scan ");
    if (at == std::string::npos) return false;
    const std::string text = line.substr(at + 5);
    std::vector<std::uint8_t> bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes.push_back(static_cast<std::uint8_t>(text[i]));
            continue;
        }
        if (++i >= text.size()) return false;
        const char e = text[i];
        if (e == 'r')
            bytes.push_back(0x0D);
        else if (e == 'n')
            bytes.push_back(0x0A);
        else if (e == '\\')
            bytes.push_back('\\');
        else if (e == 'x' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else
            return false;
    }
    if (bytes.empty()) return false;
    devsim::scanPeripheral(*printer, bytes);
    std::printf("devsim scan %zu bytes\n", bytes.size());
    return true;
}

// The USB device of --usb, which "usb unplug" and "usb plug" on the input take out and put back.
std::mutex g_usbLock;
devsim::UsbDevice* g_usb = nullptr;

bool takeUsbLine(std::istringstream& words)
{
    std::string action, more;
    if (!(words >> action) || (words >> more) || (action != "plug" && action != "unplug")) return false;
    std::lock_guard<std::mutex> guard(g_usbLock);
    if (!g_usb) {
        std::printf("devsim usb: no USB device (--usb)\n");
    } else if (action == "unplug") {
        std::printf(g_usb->unplug() ? "devsim usb unplugged\n" : "devsim usb unplug: not plugged\n");
    } else if (g_usb->plug()) {
        std::printf("devsim usb plugged %s\n", g_usb->path().c_str());
    } else {
        std::printf("devsim usb plug: already plugged\n");
    }
    return true;
}

// The lines of a person's input. A terminal is read only while this process is its foreground job
// (SIGTTIN is ignored, so a read that loses the race with a move to the background fails with EIO
// instead of stopping the printer); a FIFO opened for writing too never reaches its end.
class PersonInput {
public:
    explicit PersonInput(int fd) : fd_(fd), terminal_(isatty(fd) == 1) {}

    bool nextLine(std::string& line)
    {
        size_t end;
        while ((end = buffer_.find('\n')) == std::string::npos) {
            if (!readMore()) {
                if (buffer_.empty()) return false;
                end = buffer_.size();
                buffer_ += '\n';
                break;
            }
        }
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return true;
    }

private:
    static constexpr int kLookMs = 200;   // how often a terminal's foreground job is looked at

    // True unless the terminal is this process's controlling terminal with another foreground job.
    bool inForeground() const
    {
        const pid_t foreground = tcgetpgrp(fd_);
        return foreground < 0 || foreground == getpgrp();
    }

    bool readMore()
    {
        for (;;) {
            if (terminal_) {
                pollfd p{fd_, POLLIN, 0};
                if (!inForeground()) {
                    ::poll(nullptr, 0, kLookMs);
                    continue;
                }
                const int ready = ::poll(&p, 1, kLookMs);
                if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
                if (!inForeground()) continue;
            }
            char bytes[4096];
            const ssize_t n = ::read(fd_, bytes, sizeof bytes);
            if (n > 0) {
                buffer_.append(bytes, static_cast<size_t>(n));
                return true;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EIO && terminal_ && !inForeground()) continue;
            return false;
        }
    }

    int fd_;
    bool terminal_;
    std::string buffer_;
};

// The file of --input: a FIFO opened for reading and writing, so that one writer's close is no end.
int openInputFile(const std::string& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return ::open(path.c_str(), (S_ISFIFO(st.st_mode) ? O_RDWR : O_RDONLY) | O_CLOEXEC);
}

void readPersonCommands(devsim::Printer* printer, int inputFd)
{
    PersonInput input(inputFd);
    std::string line;
    while (input.nextLine(line)) {
        std::istringstream words(line);
        std::string what, action;
        int drawer = 0;
        if (!(words >> what)) continue;
        if (what == "drawer" && (words >> drawer >> action) && (drawer == 1 || drawer == 2) &&
            (action == "open" || action == "close")) {
            printer->setDrawerOpen(drawer, action == "open");
            std::printf("devsim drawer %d %s\n", drawer, action == "open" ? "open" : "closed");
        } else if (what == "cover" && (words >> action) && (action == "open" || action == "close")) {
            printer->setCoverOpen(action == "open");
            std::printf("devsim cover %s\n", action == "open" ? "open" : "closed");
        } else if (what == "paper" && (words >> action) &&
                   (action == "end" || action == "near" || action == "present" || action == "near-end" ||
                    action == "ok")) {
            // "paper end", "paper near" (or "near-end"), "paper present" (or "ok"): the receipt
            // paper's state, confirmed in the words given.
            printer->setPaper(action == "end"                         ? devsim::Paper::Empty
                              : action == "near" || action == "near-end" ? devsim::Paper::NearEnd
                                                                       : devsim::Paper::Present);
            std::printf("devsim paper %s\n", action.c_str());
        } else if (what == "restart" && !(words >> action)) {
            // "restart": the printer goes away for its restart time and comes back as it starts.
            printer->requestRestart();
            std::printf("devsim restart\n");
        } else if (what == "battery") {
            // "battery LEVEL [charging]": level 0 (empty) to 6 (full); the charger as "charging",
            // "1" or "0".
            int level = -1;
            std::string charger;
            words >> level;
            words >> charger;
            const bool known = charger.empty() || charger == "0" || charger == "1" || charger == "charging";
            const bool charging = charger == "1" || charger == "charging";
            if (known && printer->setBattery(level, charging))
                std::printf("devsim battery %d%s\n", level, charging ? " charging" : "");
            else
                std::fprintf(stderr, "devsim: unknown input \"%s\" (battery 0..6 [charging])\n", line.c_str());
        } else if (what == "sensor") {
            // "sensor N on|off": sensor 2 or 3 of the fourth automatic-status byte (bits 2 and 3).
            int sensor = 0;
            std::string rest;
            const bool read = (words >> sensor >> action) && !(words >> rest) && (action == "on" || action == "off");
            if (read && printer->setSensor(sensor, action == "on"))
                std::printf("devsim sensor %d %s\n", sensor, action.c_str());
            else
                std::fprintf(stderr, "devsim: unknown input \"%s\" (sensor 2|3 on|off)\n", line.c_str());
        } else if (what == "label" && (words >> action) && action == "take") {
            // "label take": the label waiting at the peeler is taken.
            if (printer->takeLabel())
                std::printf("devsim label taken\n");
            else
                std::printf("devsim label take: no label waits\n");
        } else if (what == "slip" && (words >> action) &&
                   (action == "insert" || action == "remove" || action == "take")) {
            // "slip insert [VALUE]", "slip remove" or "slip take": a person's form in the slip station.
            std::string value;
            if (action == "insert" && (words >> value))
                std::printf(printer->insertSlip(value) ? "devsim slip inserted\n" : "devsim slip insert: no insertion waits\n");
            else if (action == "insert")
                std::printf(printer->insertSlip() ? "devsim slip inserted\n" : "devsim slip insert: no insertion waits\n");
            else
                std::printf(printer->removeSlip() ? "devsim slip removed\n" : "devsim slip remove: no form to take\n");
        } else if (what == "micr" && (words >> action) && (action == "insert" || action == "take")) {
            // "micr insert LINE": a check at the MICR reader's entrance, its line the rest of the
            // input line (in double quotes or not); "micr take": the check taken from the exit (or
            // as it comes out).
            std::string text;
            if (action == "insert") {
                std::getline(words >> std::ws, text);
                // A line written in double quotes is taken without them.
                if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
                std::printf(printer->offerMicrCheck(text) ? "devsim micr check offered\n"
                                                          : "devsim micr insert: the path is not free or no reader\n");
            } else {
                std::printf(printer->takeMicrCheck() ? "devsim micr check taken\n" : "devsim micr take: no check\n");
            }
        } else if (what == "ink") {
            // "ink receipt|slip near-end|empty|removed|cleaning|ok": a station's ink cartridge.
            static const std::pair<const char*, devsim::Printer::Ink> kInks[] = {
                {"near-end", devsim::Printer::Ink::NearEnd}, {"empty", devsim::Printer::Ink::Empty},
                {"removed", devsim::Printer::Ink::Removed},   {"cleaning", devsim::Printer::Ink::Cleaning},
                {"ok", devsim::Printer::Ink::Ok}};
            std::string station, state, rest;
            const bool read = (words >> station >> state) && !(words >> rest);
            const auto* ink = std::find_if(std::begin(kInks), std::end(kInks), [&](const auto& k) { return state == k.first; });
            if (read && (station == "receipt" || station == "slip") && ink != std::end(kInks)) {
                printer->setInk(station == "slip" ? devsim::Printer::InkStation::Slip : devsim::Printer::InkStation::Receipt,
                                ink->second);
                std::printf("devsim ink %s %s\n", station.c_str(), state.c_str());
            } else {
                std::fprintf(stderr, "devsim: unknown input \"%s\" (ink receipt|slip near-end|empty|removed|cleaning|ok)\n",
                             line.c_str());
            }
        } else if (what == "counter") {
            // "counter N VALUE": maintenance counter N (1 to 127) gets the total VALUE.
            int number = 0;
            long long total = -1;
            std::string rest;
            if ((words >> number >> total) && !(words >> rest) && number >= 1 && number <= 127 && total >= 0 &&
                total <= 0xFFFFFFFFll) {
                devsim::setMaintenanceCounter(*printer, number, static_cast<std::uint32_t>(total));
                std::printf("devsim counter %d %lld\n", number, total);
            } else {
                std::fprintf(stderr, "devsim: unknown input \"%s\" (counter 1..127 VALUE)\n", line.c_str());
            }
        } else if (what == "set") {
            // "set PATH VALUE": the value is the rest of the line, blanks included.
            std::string path, value;
            if (!(words >> path)) {
                std::fprintf(stderr, "devsim: unknown input \"%s\" (set PATH VALUE)\n", line.c_str());
            } else {
                std::getline(words >> std::ws, value);
                printer->setSetting(path, value);
                std::printf("devsim set %s %s\n", path.c_str(), value.c_str());
            }
        } else if (!(what == "dip" && takeDipLine(printer, words)) &&
                   !(what == "scan" && takeScanLine(printer, line)) && !(what == "usb" && takeUsbLine(words))) {
            std::fprintf(
                stderr,
                "devsim: unknown input \"%s\" (drawer 1|2 open|close, dip 1|2 BBBBBBBB of the model's "
                "banks, scan TEXT, set PATH VALUE, battery 0..6 [charging], sensor 2|3 on|off, label take, slip insert [VALUE]|remove|take, micr insert LINE|take, ink receipt|slip STATE, counter N VALUE, cover open|close, paper end|near|near-end|present|ok, restart, usb plug|unplug)\n",
                line.c_str());
        }
        std::fflush(stdout);
    }
}

}   // namespace

int main(int argc, char** argv)
{
    // Pages of up to 9 MB are drawn and freed again and again. Left to itself, glibc raises its
    // mmap threshold to their size after the first is freed and serves the later ones from the
    // heap, which then keeps growing in pieces: the resident size crept past 64 MiB under a long
    // random mix. With the threshold fixed, every such buffer goes back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    bool list = false, pty = false, graphicDisplay = false, displayFrames = false, logTimes = false;
    std::string display = "text";
    std::string model, listen, out, models, udp, journal, passPhraseFile, inputFile;
    std::optional<std::string> idle, logLimit, drawerClose;
    devsim::UsbOptions usbOptions;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--list-models")
            list = true;
        else if (a == "--pty")
            pty = true;
        else if (a == "--graphic-display")
            display = "graphic";
        else if (a == "--display-frames")
            displayFrames = true;
        else if (a == "--log-times")
            logTimes = true;
        else if (a == "--display") {
            if (!value(display)) return usage();
            if (display != "text" && display != "graphic") {
                std::fprintf(stderr, "devsim: --display wants text or graphic, got \"%s\"\n", display.c_str());
                return 2;
            }
        } else if (a == "--model") {
            if (!value(model)) return usage();
        } else if (a == "--listen") {
            if (!value(listen)) return usage();
        } else if (a == "--out") {
            if (!value(out)) return usage();
        } else if (a == "--models") {
            if (!value(models)) return usage();
        } else if (a == "--udp") {
            if (!value(udp)) return usage();
        } else if (a == "--journal") {
            if (!value(journal)) return usage();
        } else if (a == "--idle-timeout") {
            if (!value(idle.emplace())) return usage();
        } else if (a == "--log-limit") {
            if (!value(logLimit.emplace())) return usage();
        } else if (a == "--input") {
            if (!value(inputFile)) return usage();
        } else if (a == "--pass-phrase-file") {
            if (!value(passPhraseFile)) return usage();
        } else if (a == "--usb") {
            if (!value(usbOptions.kind)) return usage();
        } else if (a == "--usb-serial") {
            if (!value(usbOptions.serial)) return usage();
        } else if (a == "--usb-vendor") {
            if (!value(usbOptions.vendorId)) return usage();
        } else if (a == "--usb-product") {
            if (!value(usbOptions.productId)) return usage();
        } else if (a == "--usb-class") {
            if (!value(usbOptions.interfaceClass)) return usage();
        } else if (a == "--drawer-close-ms") {
            if (!value(drawerClose.emplace())) return usage();
        } else {
            std::fprintf(stderr, "devsim: unknown argument \"%s\"\n", a.c_str());
            return usage();
        }
    }
    if (list) {
        std::string folder = models.empty() ? devsim::Printer::defaultModelsFolder() : models;
        if (!plat::directoryExists(folder)) {
            std::fprintf(stderr, "devsim: no models folder %s\n", folder.c_str());
            return 1;
        }
        for (const std::string& n : devsim::Printer::listModels(models)) std::printf("%s\n", n.c_str());
        return 0;
    }
    if (model.empty() || listen.empty() || out.empty()) return usage();
    if (auto found = devsim::Printer::findModel(model, models)) {
        model = *found;
    } else {
        std::string folder = models.empty() ? devsim::Printer::defaultModelsFolder() : models;
        std::fprintf(stderr, "devsim: unknown model \"%s\"; the models in %s:\n", model.c_str(),
                     folder.c_str());
        for (const std::string& n : devsim::Printer::listModels(models))
            std::fprintf(stderr, "  %s\n", n.c_str());
        return 2;
    }
    DWORD idleMs = kDefaultIdleMs;
    if (idle && !parseSeconds(*idle, idleMs)) {
        std::fprintf(stderr, "devsim: --idle-timeout wants seconds (0 for none), got \"%s\"\n",
                     idle->c_str());
        return 2;
    }
    devsim::Options opt;
    if (logLimit && !parseCount(*logLimit, opt.logFileLimit)) {
        std::fprintf(stderr, "devsim: --log-limit wants a number of bytes (0 for none), got \"%s\"\n",
                     logLimit->c_str());
        return 2;
    }

    size_t closeMs = 0;
    if (drawerClose && (!parseCount(*drawerClose, closeMs) || closeMs > 24 * 3600 * 1000)) {
        std::fprintf(stderr, "devsim: --drawer-close-ms wants milliseconds (0 for never), got \"%s\"\n",
                     drawerClose->c_str());
        return 2;
    }
    opt.drawerCloseMs = static_cast<DWORD>(closeMs);
    graphicDisplay = display == "graphic";
    opt.graphicDisplay = graphicDisplay;
    opt.displayFrames = displayFrames;
    opt.logTimes = logTimes;

    std::string host;
    long port = 0;
    if (!splitListen(listen, host, port)) return 2;
    int inputFd = STDIN_FILENO;
    if (!inputFile.empty() && (inputFd = openInputFile(inputFile)) < 0) {
        std::fprintf(stderr, "devsim: cannot open the input %s: %s\n", inputFile.c_str(), std::strerror(errno));
        return 2;
    }

    // Signals are taken by sigwait below; block them before any thread starts.
    sigset_t sigs;
    sigemptyset(&sigs);
    sigaddset(&sigs, SIGINT);
    sigaddset(&sigs, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sigs, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGTTIN, SIG_IGN);

    opt.modelsFolder = models;
    opt.outFolder = out;
    opt.journalRoot = journal;
    if (!passPhraseFile.empty()) {
        // From a file, so that the phrase never shows in a process list; its first line.
        auto text = plat::readFile(passPhraseFile);
        if (!text) {
            std::fprintf(stderr, "devsim: cannot read the pass-phrase file %s\n", passPhraseFile.c_str());
            return 2;
        }
        opt.envelopePassPhrase = text->substr(0, text->find_first_of("\r\n"));
    }
    std::string error;
    auto printer = devsim::Printer::create(model, opt, &error);
    if (!printer) {
        std::fprintf(stderr, "devsim: %s\n", error.c_str());
        return 1;
    }
    if (graphicDisplay && printer->model().customerDisplay.kind != "graphic") {
        std::fprintf(stderr, "devsim: model %s has no graphic customer display\n", model.c_str());
        return 2;
    }
    auto server = devsim::TcpServer::start(*printer, host, static_cast<int>(port), &error);
    if (!server) {
        std::fprintf(stderr, "devsim: %s\n", error.c_str());
        return 1;
    }
    server->setIdleTimeout(idleMs);
    std::unique_ptr<devsim::PtyEndpoint> terminal;
    if (pty || !usbOptions.kind.empty()) {
        terminal = devsim::PtyEndpoint::open(*printer, &error);
        if (!terminal) {
            std::fprintf(stderr, "devsim: %s\n", error.c_str());
            return 1;
        }
    }
    std::unique_ptr<devsim::UsbDevice> usb;
    if (!usbOptions.kind.empty()) {
        usbOptions.model = model;
        usbOptions.dataPath = terminal->slavePath();
        usb = devsim::UsbDevice::plug(usbOptions, &error);
        if (!usb) {
            std::fprintf(stderr, "devsim: %s\n", error.c_str());
            return 2;
        }
    }
    // The network side answers the configuration protocol on UDP port 3289 of that address.
    std::unique_ptr<devsim::NetAgent> agent;
    std::unique_ptr<devsim::NetLink> link;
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
        // The tree's IPv4 keys and the agent's IP settings are one state from here on.
        link = std::make_unique<devsim::NetLink>(*printer, *agent);
    }
    std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    // Where this run's part of an appended log begins.
    printer->addLogLine("== devsim start: model " + model + ", listening on " + shown + ":" +
                        std::to_string(server->port()) + ", " + localTimeText());
    std::printf("devsim %s listening on %s:%d\n", model.c_str(), shown.c_str(), server->port());
    if (agent) std::printf("devsim udp %s:3289\n", udp.c_str());
    if (terminal) std::printf("devsim pty %s\n", terminal->slavePath().c_str());
    if (usb) std::printf("devsim usb plugged %s\n", usb->path().c_str());
    std::fflush(stdout);
    {
        std::lock_guard<std::mutex> guard(g_usbLock);
        g_usb = usb.get();
    }

    // A read check waiting at the exit is announced, so that a person (or a test) knows to take it.
    printer->addListener([](devsim::Signal signal) {
        if (signal != devsim::Signal::MicrCheckAtExit) return;
        std::printf("devsim micr check at the exit\n");
        std::fflush(stdout);
    });
    std::thread(readPersonCommands, printer.get(), inputFd).detach();

    int sig = 0;
    sigwait(&sigs, &sig);
    {
        std::lock_guard<std::mutex> guard(g_usbLock);
        g_usb = nullptr;
        usb.reset();
    }
    link.reset();
    agent.reset();
    terminal.reset();
    server.reset();
    printer->flushPage();
    return 0;
}
