#include "outside/PortCommLib/PortList.h"

#include "platform/base/Path.h"
#include "platform/base/PortName.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace portcomm {

namespace {

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

bool allDigits(std::string_view s)
{
    return !s.empty() && s.size() <= 5 &&
        std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Host names and dotted addresses: letters, digits, '.', '-' (and ':' inside [..] for IPv6).
bool isHostName(std::string_view h)
{
    if (h.empty() || h.size() > 253) return false;
    return std::all_of(h.begin(), h.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
            c == '-';
    });
}

std::optional<Target> parseHostPort(std::string_view text)
{
    Target t;
    t.way = Target::Way::Tcp;
    t.kind = PortKind::Net;
    size_t colon = text.rfind(':');
    std::string_view host = text;
    if (colon != std::string_view::npos) {
        std::string_view port = text.substr(colon + 1);
        if (!allDigits(port)) return std::nullopt;
        t.port = std::stoi(std::string(port));
        if (t.port <= 0 || t.port > 65535) return std::nullopt;
        host = text.substr(0, colon);
    }
    if (!isHostName(host)) return std::nullopt;
    t.host = std::string(host);
    return t;
}

// A device file below /dev whose every element is a safe name.
bool isDevicePath(std::string_view p) { return plat::isDeviceFile(p, plat::DeviceFolders::AnyBelowDev); }

bool isCharacterDevice(const std::string& p)
{
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// The device of a device path: the path itself, or, when the path is no device but the folder
// above its last element is one, that device with the port's name after it ("/dev/pts/3/WVNPRT1").
std::string deviceOfPath(std::string_view p)
{
    std::string whole(p);
    if (isCharacterDevice(whole)) return whole;
    const size_t slash = whole.rfind('/');
    if (slash != std::string::npos && slash > 5 && isCharacterDevice(whole.substr(0, slash)))
        return whole.substr(0, slash);
    return whole;
}

std::string_view lastElement(std::string_view p)
{
    const size_t slash = p.rfind('/');
    return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

// A port name carries at most five digits.
constexpr plat::PortNumberLimit kNameNumberLimit{5, 99999};

std::string narrow(std::u16string_view s) { return plat::toUtf8(s); }

int numberOf(const plat::ProfileFile& f, std::u16string_view section, std::u16string_view key, int fallback)
{
    auto v = f.get(section, key);
    if (!v || v->empty()) return fallback;
    return plat::wtoi(v->c_str());
}

}   // namespace

std::optional<PortKind> kindFromText(std::u16string_view text)
{
    if (text == u"COM" || text == u"SERIAL") return PortKind::Serial;
    if (text == u"LPT") return PortKind::Parallel;
    if (text == u"USB") return PortKind::Usb;
    if (text == u"NET") return PortKind::Net;
    if (text == u"BT") return PortKind::Bluetooth;
    return std::nullopt;
}

const char16_t* kindText(PortKind kind)
{
    switch (kind) {
    case PortKind::Serial: return u"SERIAL";
    case PortKind::Parallel: return u"LPT";
    case PortKind::Usb: return u"USB";
    case PortKind::Net: return u"NET";
    case PortKind::Bluetooth: return u"BT";
    }
    return u"";
}

std::string Target::key() const
{
    switch (way) {
    case Way::Device: return "dev:" + device;
    case Way::Tcp: return "tcp:" + plat::toLower(host) + ":" + std::to_string(port);
    case Way::Sim: return "sim:" + model;
    }
    return {};
}

std::string Target::path(std::u16string_view portName) const
{
    switch (way) {
    // A device not named after the port carries the port's name as its last element.
    case Way::Device: {
        const std::string name = narrow(portName);
        if (name.empty() || lastElement(device) == name || !plat::isSafeName(name)) return device;
        return device + "/" + name;
    }
    case Way::Tcp: return "tcp://" + host + ":" + std::to_string(port) + "/" + narrow(portName);
    case Way::Sim: return "sim://" + model + "/" + narrow(portName);
    }
    return {};
}

std::optional<Target> parseTarget(std::string_view text, PortKind kind)
{
    if (startsWith(text, "tcp://")) {
        std::string_view rest = text.substr(6);
        rest = rest.substr(0, rest.find('/'));
        auto t = parseHostPort(rest);
        if (t) t->kind = kind;
        return t;
    }
    if (startsWith(text, "sim://")) {
        std::string_view rest = text.substr(6);
        rest = rest.substr(0, rest.find('/'));
        if (!plat::isSafeName(rest)) return std::nullopt;
        Target t;
        t.way = Target::Way::Sim;
        t.kind = kind;
        t.model = std::string(rest);
        return t;
    }
    if (kind != PortKind::Net && isDevicePath(text)) {
        Target t;
        t.way = Target::Way::Device;
        t.kind = kind;
        t.device = deviceOfPath(text);
        return t;
    }
    return std::nullopt;
}

std::optional<Target> targetFromName(std::u16string_view wname, PortKind kind)
{
    std::string name = narrow(wname);
    if (kind == PortKind::Net) return parseHostPort(name);
    if (!plat::isSafeName(name)) return std::nullopt;
    Target t;
    t.way = Target::Way::Device;
    t.kind = kind;
    // The system's own names for the first ports, else a device of that name.
    auto numbered = [&](plat::NumberedPort port) {
        unsigned n = plat::portNumber(name, port, kNameNumberLimit);
        return n ? plat::portDevicePath(port, n) : "/dev/" + name;
    };
    switch (kind) {
    case PortKind::Serial: t.device = numbered(plat::NumberedPort::Serial); break;
    case PortKind::Parallel: t.device = numbered(plat::NumberedPort::Parallel); break;
    case PortKind::Usb: t.device = "/dev/usb/" + name; break;
    case PortKind::Bluetooth: t.device = "/dev/" + name; break;
    case PortKind::Net: break;
    }
    return t;
}

std::string portListPath()
{
    return plat::joinPath(plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "PortCommLib"),
                          "ports.ini");
}

std::vector<KnownPort> loadPortList(const std::string& path)
{
    std::vector<KnownPort> out;
    auto file = plat::ProfileFile::load(path);
    if (!file) return out;
    for (const std::u16string& section : file->sectionNames()) {
        if (section.empty()) continue;
        KnownPort p;
        p.name = section;
        p.kindText = file->get(section, u"Kind").value_or(u"");
        auto kind = kindFromText(p.kindText);
        if (!kind) continue;
        p.kind = *kind;
        p.target = narrow(file->get(section, u"Target").value_or(u""));
        p.deviceName = file->get(section, u"DeviceName").value_or(u"");
        p.spoolerQueue = numberOf(*file, section, u"SpoolerQueue", 0) == 1;
        if (file->get(section, u"Baud")) {
            SerialSettings s;
            s.baud = numberOf(*file, section, u"Baud", s.baud);
            s.parity = numberOf(*file, section, u"Parity", s.parity);
            s.dataBits = numberOf(*file, section, u"DataBits", s.dataBits);
            s.stopBits = numberOf(*file, section, u"StopBits", s.stopBits);
            s.flow = numberOf(*file, section, u"FlowControl", s.flow);
            p.serial = s;
        }
        out.push_back(std::move(p));
    }
    return out;
}

bool savePortList(const std::string& path, const std::vector<KnownPort>& ports)
{
    plat::ProfileFile file = plat::ProfileFile::load(path).value_or(plat::ProfileFile::parse(""));
    for (const std::u16string& s : file.sectionNames()) file.removeSection(s);
    for (const KnownPort& p : ports) {
        file.set(p.name, u"Kind", p.kindText.empty() ? kindText(p.kind) : p.kindText);
        if (!p.target.empty()) file.set(p.name, u"Target", plat::toUtf16(p.target));
        if (!p.deviceName.empty()) file.set(p.name, u"DeviceName", p.deviceName);
        if (p.spoolerQueue) file.set(p.name, u"SpoolerQueue", u"1");
        if (p.serial) {
            file.set(p.name, u"Baud", plat::toUtf16(std::to_string(p.serial->baud)));
            file.set(p.name, u"Parity", plat::toUtf16(std::to_string(p.serial->parity)));
            file.set(p.name, u"DataBits", plat::toUtf16(std::to_string(p.serial->dataBits)));
            file.set(p.name, u"StopBits", plat::toUtf16(std::to_string(p.serial->stopBits)));
            file.set(p.name, u"FlowControl", plat::toUtf16(std::to_string(p.serial->flow)));
        }
    }
    if (!plat::createDirectories(plat::parentPath(path), 0755)) return false;
    return file.save(path);
}

bool isValidPortList(const std::string& path)
{
    auto file = plat::ProfileFile::load(path);
    if (!file) return false;
    for (const std::u16string& section : file->sectionNames()) {
        if (section.empty()) continue;
        auto kind = kindFromText(file->get(section, u"Kind").value_or(u""));
        if (!kind) return false;
        std::string target = narrow(file->get(section, u"Target").value_or(u""));
        bool ok = target.empty() ? targetFromName(section, *kind).has_value()
                                 : parseTarget(target, *kind).has_value();
        if (!ok) return false;
    }
    return true;
}

namespace {

// A remote port record may carry only its path: the path then says how the printer is reached.
std::optional<PortKind> kindFromPath(std::string_view path)
{
    if (startsWith(path, "tcp://")) return PortKind::Net;
    if (startsWith(path, "sim://")) return PortKind::Usb;
    if (!isDevicePath(path)) return std::nullopt;
    const std::string device = deviceOfPath(path);
    if (startsWith(device, "/dev/usb/lp")) return PortKind::Usb;
    if (startsWith(device, "/dev/lp")) return PortKind::Parallel;
    if (startsWith(device, "/dev/rfcomm")) return PortKind::Bluetooth;
    return PortKind::Serial;
}

}   // namespace

std::optional<Target> resolveTarget(const PortEntry& entry, const std::vector<KnownPort>& list)
{
    auto kind = kindFromText(getText(entry.szInterface));
    std::u16string path = getText(entry.szPortPath);
    if (!kind && entry.bUsePortPath == 1 && !path.empty()) kind = kindFromPath(narrow(path));
    if (!kind) return std::nullopt;
    if (!path.empty()) return parseTarget(narrow(path), *kind);
    std::u16string name = getText(entry.szPortName);
    if (name.empty()) return std::nullopt;
    for (const KnownPort& p : list) {
        if (p.name == name && p.kind == *kind)
            return p.target.empty() ? targetFromName(name, *kind) : parseTarget(p.target, *kind);
    }
    return targetFromName(name, *kind);
}

SerialSettings serialSettingsOf(const PortEntry& e)
{
    SerialSettings s;
    if (e.nBaudRate > 0) s.baud = e.nBaudRate;
    if (e.nParity >= 0 && e.nParity <= 2) s.parity = e.nParity;
    if (e.nDataBits == 7 || e.nDataBits == 8) s.dataBits = e.nDataBits;
    s.stopBits = e.nStopBits == 2 ? 2 : 1;
    if (e.nFlowControl >= 0 && e.nFlowControl <= 2) s.flow = e.nFlowControl;
    return s;
}

namespace {

std::string readSmallFile(const std::string& p)
{
    auto s = plat::readFile(p);
    if (!s) return {};
    return plat::trim(s->substr(0, 256));
}

bool hasPrefixAndNumber(std::string_view name, std::string_view prefix)
{
    return name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix &&
        allDigits(name.substr(prefix.size()));
}

}   // namespace

std::vector<FoundDevice> scanDevices(PortKind kind, const std::string& devRoot, const std::string& sysRoot)
{
    std::vector<FoundDevice> out;
    auto add = [&](const std::string& folder, const std::string& name) {
        FoundDevice d;
        d.name = plat::toUtf16(name);
        d.path = plat::joinPath(folder, name);
        out.push_back(std::move(d));
    };
    switch (kind) {
    case PortKind::Serial:
        for (const std::string& n : plat::listDirectory(devRoot)) {
            if (hasPrefixAndNumber(n, "ttyUSB") || hasPrefixAndNumber(n, "ttyACM")) {
                add(devRoot, n);
            } else if (hasPrefixAndNumber(n, "ttyS")) {
                // The kernel makes ttyS nodes for every possible UART; type 0 means none is there.
                std::string type = readSmallFile(sysRoot + "/class/tty/" + n + "/type");
                if (!type.empty() && type != "0") add(devRoot, n);
            }
        }
        break;
    case PortKind::Parallel:
        for (const std::string& n : plat::listDirectory(devRoot))
            if (hasPrefixAndNumber(n, "lp")) add(devRoot, n);
        break;
    case PortKind::Usb: {
        std::string folder = plat::joinPath(devRoot, "usb");
        for (const std::string& n : plat::listDirectory(folder)) {
            if (!hasPrefixAndNumber(n, "lp")) continue;
            add(folder, n);
            // The USB device is the parent of the printer interface.
            std::string dev = sysRoot + "/class/usbmisc/" + n + "/device/..";
            std::string vid = readSmallFile(dev + "/idVendor");
            std::string pid = readSmallFile(dev + "/idProduct");
            std::string serial = readSmallFile(dev + "/serial");
            if (!vid.empty() && !pid.empty())
                out.back().deviceId =
                    plat::toUtf16("USB#VID_" + plat::toUpper(vid) + "&PID_" + plat::toUpper(pid) + "#" +
                                  (serial.empty() ? n : serial) + "#" + n);
        }
        break;
    }
    case PortKind::Bluetooth:
        for (const std::string& n : plat::listDirectory(devRoot))
            if (hasPrefixAndNumber(n, "rfcomm")) add(devRoot, n);
        break;
    case PortKind::Net: break;
    }
    std::sort(out.begin(), out.end(), [](const FoundDevice& a, const FoundDevice& b) {
        if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
        return a.name < b.name;
    });
    return out;
}

void setText(WCHAR (&field)[QVC_TEXT], std::u16string_view text)
{
    std::memset(field, 0, sizeof field);
    size_t n = std::min(text.size(), QVC_TEXT - 1);
    std::copy_n(text.begin(), n, field);
}

std::u16string getText(const WCHAR (&field)[QVC_TEXT])
{
    size_t n = 0;
    while (n < QVC_TEXT && field[n]) ++n;
    return std::u16string(field, n);
}

PortEntry makeEntry(std::u16string_view kind, std::u16string_view name, const Target& target,
                    std::u16string_view deviceName, int deviceIndex)
{
    PortEntry e;
    std::memset(&e, 0, sizeof e);
    setText(e.szInterface, kind);
    setText(e.szPortName, name);
    e.nDeviceIndex = deviceIndex;
    setText(e.szPortPath, plat::toUtf16(target.path(name)));
    setText(e.szDeviceName, deviceName);
    e.nBaudRate = 9600;
    e.nDataBits = 8;
    e.nStopBits = 1;
    e.bSoftwareSetting = 1;
    if (target.kind == PortKind::Usb) {
        e.bUsbPrinterClass = 1;
        setText(e.szUsbId, name);
    }
    return e;
}

std::string modelFromDeviceId(std::string_view id)
{
    size_t start = 0;
    while (start < id.size()) {
        size_t end = id.find(';', start);
        std::string_view field =
            id.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        size_t colon = field.find(':');
        if (colon != std::string_view::npos) {
            std::string key = plat::toUpper(plat::trim(field.substr(0, colon)));
            if (key == "MDL" || key == "MODEL") return plat::trim(field.substr(colon + 1));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {};
}

}   // namespace portcomm
