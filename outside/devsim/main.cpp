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

// "dip N BBBBBBBB": DIP switch bank N set to eight binary digits, position 8 first.
bool takeDipLine(devsim::Printer& printer, std::istringstream& words, const std::string&)
{
    int bank = 0;
    std::string digits, rest;
    if (!(words >> bank >> digits) || (words >> rest) || digits.size() != 8 ||
        digits.find_first_not_of("01") != std::string::npos)
        return false;
    if (!printer.setDipSwitch(bank, static_cast<std::uint8_t>(std::stoul(digits, nullptr, 2)))) return false;
    std::printf("devsim dip %d %s\n", bank, digits.c_str());
    return true;
}

// "scan TEXT": the scanner on the peripheral port reads the rest of the line, where \r, \n, \\ and
// \xHH stand for those bytes. false for a broken escape.
bool takeScanLine(devsim::Printer& printer, std::istringstream&, const std::string& line)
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
    devsim::scanPeripheral(printer, bytes);
    std::printf("devsim scan %zu bytes\n", bytes.size());
    return true;
}

// The USB device of --usb, which "usb unplug" and "usb plug" on the input take out and put back.
std::mutex g_usbLock;
devsim::UsbDevice* g_usb = nullptr;

bool takeUsbLine(devsim::Printer&, std::istringstream& words, const std::string&)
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

// "drawer N open|close": drawer 1 or 2 opened or closed by hand.
bool takeDrawerLine(devsim::Printer& printer, std::istringstream& words, const std::string&)
{
    int drawer = 0;
    std::string action;
    if (!(words >> drawer >> action) || (drawer != 1 && drawer != 2) ||
        (action != "open" && action != "close"))
        return false;
    printer.setDrawerOpen(drawer, action == "open");
    std::printf("devsim drawer %d %s\n", drawer, action == "open" ? "open" : "closed");
    return true;
}

bool takeCoverLine(devsim::Printer& printer, std::istringstream& words, const std::string&)
{
    std::string action;
    if (!(words >> action) || (action != "open" && action != "close")) return false;
    printer.setCoverOpen(action == "open");
    std::printf("devsim cover %s\n", action == "open" ? "open" : "closed");
    return true;
}

// "paper end", "paper near" (or "near-end"), "paper present" (or "ok"): the receipt paper's state,
// confirmed in the words given.
bool takePaperLine(devsim::Printer& printer, std::istringstream& words, const std::string&)
{
    static const std::pair<const char*, devsim::Paper> kPapers[] = {
        {"end", devsim::Paper::Empty},        {"near", devsim::Paper::NearEnd},
        {"near-end", devsim::Paper::NearEnd}, {"present", devsim::Paper::Present},
        {"ok", devsim::Paper::Present},
    };
    std::string action;
    if (!(words >> action)) return false;
    const auto* paper = std::find_if(std::begin(kPapers), std::end(kPapers),
                                     [&](const auto& p) { return action == p.first; });
    if (paper == std::end(kPapers)) return false;
    printer.setPaper(paper->second);
    std::printf("devsim paper %s\n", action.c_str());
    return true;
}

// "restart": the printer goes away for its restart time and comes back as it starts.
bool takeRestartLine(devsim::Printer& printer, std::istringstream& words, const std::string&)
{
    std::string more;
    if (words >> more) return false;
    printer.requestRestart();
    std::printf("devsim restart\n");
    return true;
}

// "battery LEVEL [charging]": level 0 (empty) to 6 (full); the charger as "charging", "1" or "0".
bool takeBatteryLine(devsim::Printer& printer, std::istringstream& words, const std::string&)
{
    int level = -1;
    std::string charger;
    words >> level;
    words >> charger;
    const bool known = charger.empty() || charger == "0" || charger == "1" || charger == "charging";
    const bool charging = charger == "1" || charger == "charging";
    if (!known || !printer.setBattery(level, charging)) return false;
    std::printf("devsim battery %d%s\n", level, charging ? " charging" : "");
    return true;
}

// "sensor N on|off": sensor 2 or 3 of the fourth automatic-status byte (bits 2 and 3).
bool takeSensorLine(devsim::Printer& printer, std::istringstream& words, const std::string&)
{
    int sensor = 0;
    std::string action, rest;
    const bool read = (words >> sensor >> action) && !(words >> rest) && (action == "on" || action == "off");
    if (!read || !printer.setSensor(sensor, action == "on")) return false;
    std::printf("devsim sensor %d %s\n", sensor, action.c_str());
    return true;
}

// "label take": the label waiting at the peeler is taken.
bool takeLabelLine(devsim::Printer& printer, std::istringstream& words, const std::string&)
{
    std::string action;
    if (!(words >> action) || action != "take") return false;
    std::printf(printer.takeLabel() ? "devsim label taken\n" : "devsim label take: no label waits\n");
    return true;
}

// "slip insert [VALUE]", "slip remove" or "slip take": a person's form in the slip station.
bool takeSlipLine(devsim::Printer& printer, std::istringstream& words, const std::string&)
{
    std::string action, value;
    if (!(words >> action) || (action != "insert" && action != "remove" && action != "take")) return false;
    if (action == "insert" && (words >> value))
        std::printf(printer.insertSlip(value) ? "devsim slip inserted\n"
                                              : "devsim slip insert: no insertion waits\n");
    else if (action == "insert")
        std::printf(printer.insertSlip() ? "devsim slip inserted\n"
                                         : "devsim slip insert: no insertion waits\n");
    else
        std::printf(printer.removeSlip() ? "devsim slip removed\n" : "devsim slip remove: no form to take\n");
    return true;
}

// "micr insert LINE": a check at the MICR reader's entrance, its line the rest of the input line
// (in double quotes or not); "micr take": the check taken from the exit (or as it comes out).
bool takeMicrLine(devsim::Printer& printer, std::istringstream& words, const std::string&)
{
    std::string action, text;
    if (!(words >> action) || (action != "insert" && action != "take")) return false;
    if (action == "take") {
        std::printf(printer.takeMicrCheck() ? "devsim micr check taken\n" : "devsim micr take: no check\n");
        return true;
    }
    std::getline(words >> std::ws, text);
    // A line written in double quotes is taken without them.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    std::printf(printer.offerMicrCheck(text) ? "devsim micr check offered\n"
                                             : "devsim micr insert: the path is not free or no reader\n");
    return true;
}

// "ink receipt|slip near-end|empty|removed|cleaning|ok": a station's ink cartridge.
bool takeInkLine(devsim::Printer& printer, std::istringstream& words, const std::string&)
{
    static const std::pair<const char*, devsim::Printer::Ink> kInks[] = {
        {"near-end", devsim::Printer::Ink::NearEnd},
        {"empty", devsim::Printer::Ink::Empty},
        {"removed", devsim::Printer::Ink::Removed},
        {"cleaning", devsim::Printer::Ink::Cleaning},
        {"ok", devsim::Printer::Ink::Ok}};
    std::string station, state, rest;
    const bool read = (words >> station >> state) && !(words >> rest);
    const auto* ink =
        std::find_if(std::begin(kInks), std::end(kInks), [&](const auto& k) { return state == k.first; });
    if (!read || (station != "receipt" && station != "slip") || ink == std::end(kInks)) return false;
    printer.setInk(station == "slip" ? devsim::Printer::InkStation::Slip
                                     : devsim::Printer::InkStation::Receipt,
                   ink->second);
    std::printf("devsim ink %s %s\n", station.c_str(), state.c_str());
    return true;
}

// "asb refuse|take": GS a refused (no automatic status switched on) or taken again.
bool takeAsbLine(devsim::Printer& printer, std::istringstream& words, const std::string&)
{
    std::string action, rest;
    if (!(words >> action) || (words >> rest) || (action != "refuse" && action != "take")) return false;
    printer.setAutoStatusRefused(action == "refuse");
    std::printf("devsim asb %s\n", action.c_str());
    return true;
}

// "counter N VALUE": maintenance counter N (1 to 127) gets the total VALUE.
bool takeCounterLine(devsim::Printer& printer, std::istringstream& words, const std::string&)
{
    int number = 0;
    long long total = -1;
    std::string rest;
    if (!(words >> number >> total) || (words >> rest) || number < 1 || number > 127 || total < 0 ||
        total > 0xFFFFFFFFll)
        return false;
    devsim::setMaintenanceCounter(printer, number, static_cast<std::uint32_t>(total));
    std::printf("devsim counter %d %lld\n", number, total);
    return true;
}

// "set PATH VALUE": the value is the rest of the line, blanks included.
bool takeSetLine(devsim::Printer& printer, std::istringstream& words, const std::string&)
{
    std::string path, value;
    if (!(words >> path)) return false;
    std::getline(words >> std::ws, value);
    printer.setSetting(path, value);
    std::printf("devsim set %s %s\n", path.c_str(), value.c_str());
    return true;
}

// A person's lines, one command a line by its first word (the table below); a line no command
// takes is named and skipped. The end of the input ends nothing: devsim runs until it is stopped.
// take() answers false for a line it does not know, which is named with the command's own form
// (hint) or with the forms of every command.
struct PersonCommand {
    const char* word;
    const char* form;   // in the list of every command
    const char* hint;   // nullptr: the list of every command
    bool (*take)(devsim::Printer& printer, std::istringstream& words, const std::string& line);
};

const PersonCommand kPersonCommands[] = {
    {"drawer", "drawer 1|2 open|close", nullptr, takeDrawerLine},
    {"dip", "dip 1|2 BBBBBBBB of the model's banks", nullptr, takeDipLine},
    {"scan", "scan TEXT", nullptr, takeScanLine},
    {"set", "set PATH VALUE", "set PATH VALUE", takeSetLine},
    {"battery", "battery 0..6 [charging]", "battery 0..6 [charging]", takeBatteryLine},
    {"sensor", "sensor 2|3 on|off", "sensor 2|3 on|off", takeSensorLine},
    {"label", "label take", nullptr, takeLabelLine},
    {"slip", "slip insert [VALUE]|remove|take", nullptr, takeSlipLine},
    {"micr", "micr insert LINE|take", nullptr, takeMicrLine},
    {"ink", "ink receipt|slip STATE", "ink receipt|slip near-end|empty|removed|cleaning|ok", takeInkLine},
    {"asb", "asb refuse|take", nullptr, takeAsbLine},
    {"counter", "counter N VALUE", "counter 1..127 VALUE", takeCounterLine},
    {"cover", "cover open|close", nullptr, takeCoverLine},
    {"paper", "paper end|near|near-end|present|ok", nullptr, takePaperLine},
    {"restart", "restart", nullptr, takeRestartLine},
    {"usb", "usb plug|unplug", nullptr, takeUsbLine},
};

// The forms of every command, as an unknown line is answered.
const std::string& everyCommandForm()
{
    static const std::string forms = [] {
        std::string all;
        for (const PersonCommand& c : kPersonCommands) all += (all.empty() ? "" : ", ") + std::string(c.form);
        return all;
    }();
    return forms;
}

void readPersonCommands(devsim::Printer* printer, int inputFd)
{
    PersonInput input(inputFd);
    std::string line;
    while (input.nextLine(line)) {
        std::istringstream words(line);
        std::string what;
        if (!(words >> what)) continue;
        const auto* command = std::find_if(std::begin(kPersonCommands), std::end(kPersonCommands),
                                           [&](const PersonCommand& c) { return what == c.word; });
        if (command == std::end(kPersonCommands) || !command->take(*printer, words, line))
            std::fprintf(stderr, "devsim: unknown input \"%s\" (%s)\n", line.c_str(),
                         command != std::end(kPersonCommands) && command->hint ? command->hint
                                                                               : everyCommandForm().c_str());
        std::fflush(stdout);
    }
}

// What the command line asks for.
struct Arguments {
    bool list = false, pty = false, displayFrames = false, logTimes = false;
    std::string display = "text";
    std::string model, listen, out, models, udp, journal, passPhraseFile, inputFile;
    std::optional<std::string> idle, logLimit, drawerClose;
    devsim::UsbOptions usb;
};

template <auto Flag> void setFlag(Arguments& args) { args.*Flag = true; }
template <auto Text> std::string& textOf(Arguments& args) { return args.*Text; }
template <auto Text> std::string& givenTextOf(Arguments& args) { return (args.*Text).emplace(); }
template <auto Text> std::string& usbTextOf(Arguments& args) { return args.usb.*Text; }

bool checkDisplay(const std::string& display)
{
    if (display == "text" || display == "graphic") return true;
    std::fprintf(stderr, "devsim: --display wants text or graphic, got \"%s\"\n", display.c_str());
    return false;
}

// An option of the command line: a flag (set) or one with a value (the argument after it, into
// valueOf(), then checked by check() when there is one).
struct Option {
    const char* name;
    void (*set)(Arguments& args);
    std::string& (*valueOf)(Arguments& args);
    bool (*check)(const std::string& value);
};

const Option kOptions[] = {
    {"--list-models", setFlag<&Arguments::list>, nullptr, nullptr},
    {"--pty", setFlag<&Arguments::pty>, nullptr, nullptr},
    {"--graphic-display", [](Arguments& args) { args.display = "graphic"; }, nullptr, nullptr},
    {"--display-frames", setFlag<&Arguments::displayFrames>, nullptr, nullptr},
    {"--log-times", setFlag<&Arguments::logTimes>, nullptr, nullptr},
    {"--display", nullptr, textOf<&Arguments::display>, checkDisplay},
    {"--model", nullptr, textOf<&Arguments::model>, nullptr},
    {"--listen", nullptr, textOf<&Arguments::listen>, nullptr},
    {"--out", nullptr, textOf<&Arguments::out>, nullptr},
    {"--models", nullptr, textOf<&Arguments::models>, nullptr},
    {"--udp", nullptr, textOf<&Arguments::udp>, nullptr},
    {"--journal", nullptr, textOf<&Arguments::journal>, nullptr},
    {"--idle-timeout", nullptr, givenTextOf<&Arguments::idle>, nullptr},
    {"--log-limit", nullptr, givenTextOf<&Arguments::logLimit>, nullptr},
    {"--input", nullptr, textOf<&Arguments::inputFile>, nullptr},
    {"--pass-phrase-file", nullptr, textOf<&Arguments::passPhraseFile>, nullptr},
    {"--usb", nullptr, usbTextOf<&devsim::UsbOptions::kind>, nullptr},
    {"--usb-serial", nullptr, usbTextOf<&devsim::UsbOptions::serial>, nullptr},
    {"--usb-vendor", nullptr, usbTextOf<&devsim::UsbOptions::vendorId>, nullptr},
    {"--usb-product", nullptr, usbTextOf<&devsim::UsbOptions::productId>, nullptr},
    {"--usb-class", nullptr, usbTextOf<&devsim::UsbOptions::interfaceClass>, nullptr},
    {"--drawer-close-ms", nullptr, givenTextOf<&Arguments::drawerClose>, nullptr},
};

// The arguments in their order; the exit code when the program ends with them (--help, or an
// argument it does not take).
std::optional<int> parseArguments(int argc, char** argv, Arguments& args)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        const auto* option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                          [&](const Option& o) { return a == o.name; });
        if (option == std::end(kOptions)) {
            std::fprintf(stderr, "devsim: unknown argument \"%s\"\n", a.c_str());
            return usage();
        }
        if (option->set) {
            option->set(args);
            continue;
        }
        if (i + 1 >= argc) return usage();
        std::string& value = option->valueOf(args);
        value = argv[++i];
        if (option->check && !option->check(value)) return 2;
    }
    return std::nullopt;
}

int listModels(const std::string& models)
{
    std::string folder = models.empty() ? devsim::Printer::defaultModelsFolder() : models;
    if (!plat::directoryExists(folder)) {
        std::fprintf(stderr, "devsim: no models folder %s\n", folder.c_str());
        return 1;
    }
    for (const std::string& n : devsim::Printer::listModels(models)) std::printf("%s\n", n.c_str());
    return 0;
}

// The model file's name for the one a person wrote; false, with the models there, when none is.
bool resolveModel(std::string& model, const std::string& models)
{
    if (auto found = devsim::Printer::findModel(model, models)) {
        model = *found;
        return true;
    }
    std::string folder = models.empty() ? devsim::Printer::defaultModelsFolder() : models;
    std::fprintf(stderr, "devsim: unknown model \"%s\"; the models in %s:\n", model.c_str(), folder.c_str());
    for (const std::string& n : devsim::Printer::listModels(models))
        std::fprintf(stderr, "  %s\n", n.c_str());
    return false;
}

// The numbers of the options into the printer's options and the idle time; false, with a
// message, for one that is not a number of its kind.
bool takeNumbers(const Arguments& args, devsim::Options& opt, DWORD& idleMs)
{
    if (args.idle && !parseSeconds(*args.idle, idleMs)) {
        std::fprintf(stderr, "devsim: --idle-timeout wants seconds (0 for none), got \"%s\"\n",
                     args.idle->c_str());
        return false;
    }
    if (args.logLimit && !parseCount(*args.logLimit, opt.logFileLimit)) {
        std::fprintf(stderr, "devsim: --log-limit wants a number of bytes (0 for none), got \"%s\"\n",
                     args.logLimit->c_str());
        return false;
    }
    size_t closeMs = 0;
    if (args.drawerClose && (!parseCount(*args.drawerClose, closeMs) || closeMs > 24 * 3600 * 1000)) {
        std::fprintf(stderr, "devsim: --drawer-close-ms wants milliseconds (0 for never), got \"%s\"\n",
                     args.drawerClose->c_str());
        return false;
    }
    opt.drawerCloseMs = static_cast<DWORD>(closeMs);
    return true;
}

// The pass phrase from a file, so that it never shows in a process list: its first line.
bool readPassPhrase(const std::string& file, std::string& phrase)
{
    auto text = plat::readFile(file);
    if (!text) {
        std::fprintf(stderr, "devsim: cannot read the pass-phrase file %s\n", file.c_str());
        return false;
    }
    phrase = text->substr(0, text->find_first_of("\r\n"));
    return true;
}

// Signals are taken by sigwait in main; they are blocked before any thread starts.
sigset_t blockSignals()
{
    sigset_t sigs;
    sigemptyset(&sigs);
    sigaddset(&sigs, SIGINT);
    sigaddset(&sigs, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sigs, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGTTIN, SIG_IGN);
    return sigs;
}

// The running printer and its ways in, ended in the reverse order.
struct Devices {
    std::unique_ptr<devsim::Printer> printer;
    std::unique_ptr<devsim::TcpServer> server;
    std::unique_ptr<devsim::PtyEndpoint> terminal;
    std::unique_ptr<devsim::UsbDevice> usb;
    std::unique_ptr<devsim::NetAgent> agent;
    std::unique_ptr<devsim::NetLink> link;
};

// The serial and USB ways in and the network side; the exit code when one cannot start.
std::optional<int> startWaysIn(Arguments& args, Devices& d)
{
    std::string error;
    if (args.pty || !args.usb.kind.empty()) {
        d.terminal = devsim::PtyEndpoint::open(*d.printer, &error);
        if (!d.terminal) {
            std::fprintf(stderr, "devsim: %s\n", error.c_str());
            return 1;
        }
    }
    if (!args.usb.kind.empty()) {
        args.usb.model = args.model;
        args.usb.dataPath = d.terminal->slavePath();
        d.usb = devsim::UsbDevice::plug(args.usb, &error);
        if (!d.usb) {
            std::fprintf(stderr, "devsim: %s\n", error.c_str());
            return 2;
        }
    }
    // The network side answers the configuration protocol on UDP port 3289 of that address.
    if (!args.udp.empty()) {
        devsim::NetSettings net;
        net.serialNumber = d.printer->model().serialNumber;
        devsim::NetAgent::Options o;
        o.address = args.udp;
        d.agent = devsim::NetAgent::start(net, o, &error);
        if (!d.agent) {
            std::fprintf(stderr, "devsim: %s\n", error.c_str());
            return 1;
        }
        // The tree's IPv4 keys and the agent's IP settings are one state from here on.
        d.link = std::make_unique<devsim::NetLink>(*d.printer, *d.agent);
    }
    return std::nullopt;
}

// The printer, its TCP server and the other ways in; the exit code when one cannot start.
std::optional<int> startDevices(Arguments& args, const devsim::Options& opt, const std::string& host,
                                long port, DWORD idleMs, Devices& d)
{
    std::string error;
    d.printer = devsim::Printer::create(args.model, opt, &error);
    if (!d.printer) {
        std::fprintf(stderr, "devsim: %s\n", error.c_str());
        return 1;
    }
    if (opt.graphicDisplay && d.printer->model().customerDisplay.kind != "graphic") {
        std::fprintf(stderr, "devsim: model %s has no graphic customer display\n", args.model.c_str());
        return 2;
    }
    d.server = devsim::TcpServer::start(*d.printer, host, static_cast<int>(port), &error);
    if (!d.server) {
        std::fprintf(stderr, "devsim: %s\n", error.c_str());
        return 1;
    }
    d.server->setIdleTimeout(idleMs);
    return startWaysIn(args, d);
}

// The start line of this run's part of an appended log, and where the printer can be reached.
void announce(const Arguments& args, const std::string& host, const Devices& d)
{
    std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    d.printer->addLogLine("== devsim start: model " + args.model + ", listening on " + shown + ":" +
                          std::to_string(d.server->port()) + ", " + localTimeText());
    std::printf("devsim %s listening on %s:%d\n", args.model.c_str(), shown.c_str(), d.server->port());
    if (d.agent) std::printf("devsim udp %s:3289\n", args.udp.c_str());
    if (d.terminal) std::printf("devsim pty %s\n", d.terminal->slavePath().c_str());
    if (d.usb) std::printf("devsim usb plugged %s\n", d.usb->path().c_str());
    std::fflush(stdout);
}

void stopDevices(Devices& d)
{
    {
        std::lock_guard<std::mutex> guard(g_usbLock);
        g_usb = nullptr;
        d.usb.reset();
    }
    d.link.reset();
    d.agent.reset();
    d.terminal.reset();
    d.server.reset();
    d.printer->flushPage();
}

}   // namespace

int main(int argc, char** argv)
{
    // Pages of up to 9 MB are drawn and freed again and again. Left to itself, glibc raises its
    // mmap threshold to their size after the first is freed and serves the later ones from the
    // heap, which then keeps growing in pieces: the resident size crept past 64 MiB under a long
    // random mix. With the threshold fixed, every such buffer goes back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    Arguments args;
    if (auto code = parseArguments(argc, argv, args)) return *code;
    if (args.list) return listModels(args.models);
    if (args.model.empty() || args.listen.empty() || args.out.empty()) return usage();
    if (!resolveModel(args.model, args.models)) return 2;
    DWORD idleMs = kDefaultIdleMs;
    devsim::Options opt;
    if (!takeNumbers(args, opt, idleMs)) return 2;
    opt.graphicDisplay = args.display == "graphic";
    opt.displayFrames = args.displayFrames;
    opt.logTimes = args.logTimes;

    std::string host;
    long port = 0;
    if (!splitListen(args.listen, host, port)) return 2;
    int inputFd = STDIN_FILENO;
    if (!args.inputFile.empty() && (inputFd = openInputFile(args.inputFile)) < 0) {
        std::fprintf(stderr, "devsim: cannot open the input %s: %s\n", args.inputFile.c_str(),
                     std::strerror(errno));
        return 2;
    }
    sigset_t sigs = blockSignals();

    opt.modelsFolder = args.models;
    opt.outFolder = args.out;
    opt.journalRoot = args.journal;
    if (!args.passPhraseFile.empty() && !readPassPhrase(args.passPhraseFile, opt.envelopePassPhrase))
        return 2;
    Devices devices;
    if (auto code = startDevices(args, opt, host, port, idleMs, devices)) return *code;
    announce(args, host, devices);
    {
        std::lock_guard<std::mutex> guard(g_usbLock);
        g_usb = devices.usb.get();
    }

    // A read check waiting at the exit is announced, so that a person (or a test) knows to take it.
    devices.printer->addListener([](devsim::Signal signal) {
        if (signal != devsim::Signal::MicrCheckAtExit) return;
        std::printf("devsim micr check at the exit\n");
        std::fflush(stdout);
    });
    std::thread(readPersonCommands, devices.printer.get(), inputFd).detach();

    int sig = 0;
    sigwait(&sigs, &sig);
    stopDevices(devices);
    return 0;
}
