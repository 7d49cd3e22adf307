// The port object of the legacy service base: configuration from the registry or a set-up record
// (through its legacy port library), the claims of this process (one lock per printer, one object
// per logical device), whom it reports to (a receiver or the service object's PM slots), removal
// with reports, and its own port properties. The connection, the writer and the value store are
// outside/IoCoreCommon's.
#include "outside/ServiceBaseL/include/SoPort.h"

#include "outside/ServiceBaseL/include/SoBase.h"

#include "outside/IoCoreCommon/ClaimLock.h"
#include "outside/IoCoreCommon/CoreCodes.h"
#include "outside/IoCoreCommon/PortObject.h"
#include "outside/IoCoreCommon/ValueControl.h"

#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <filesystem>
#include <set>

#include <sys/stat.h>

namespace servicebasel {

using namespace plat::opos;

#include "outside/IoCoreCommon/faces/PortEventsBodies.h"

namespace {

// The send report of output removed before it went (the others come from the connection).
constexpr LONG kRemoved = 2;

// The claims of this process: one lock per printer, held while any object of this core claims it;
// a logical device is claimed by one object at a time.
struct PortClaim {
    std::unique_ptr<iocore::ClaimLock> lock;
    int holders = 0;
    std::set<std::u16string> devices;
};
std::mutex g_claimMutex;
std::condition_variable_any g_deviceGiven;   // an object of this process gave its logical device back
std::map<std::string, PortClaim>& claims()
{
    static std::map<std::string, PortClaim> map;
    return map;
}

// Joins the claim this process holds on the printer, or waits in the printers' line for it (the
// lock, iocore::ClaimLock, is not held meanwhile, so that the other objects go on).
iocore::ClaimWait takeClaim(const std::string& linkKey, const std::u16string& device, LONG timeoutMs)
{
    if (timeoutMs < 0 || timeoutMs > iocore::kLongestWaitMs) timeoutMs = iocore::kLongestWaitMs;
    const std::uint64_t deadline = plat::deadlineAfter(static_cast<DWORD>(timeoutMs));
    std::unique_lock<std::mutex> l(g_claimMutex);
    for (;;) {
        PortClaim& c = claims()[linkKey];
        if (!c.devices.count(device)) {
            if (c.holders == 0) break;
            ++c.holders;
            c.devices.insert(device);
            return iocore::ClaimWait::Taken;
        }
        if (!plat::clock().waitUntil(g_deviceGiven, l, deadline)) return iocore::ClaimWait::TimedOut;
    }
    l.unlock();
    auto lock = std::make_unique<iocore::ClaimLock>(linkKey);
    const std::uint64_t now = plat::clock().nowMs();
    if (lock->take(static_cast<LONG>(deadline > now ? deadline - now : 0)) != iocore::ClaimWait::Taken)
        return iocore::ClaimWait::TimedOut;
    l.lock();
    PortClaim& c = claims()[linkKey];
    if (c.devices.count(device)) return iocore::ClaimWait::TimedOut;   // taken by another object meanwhile
    if (!c.lock) c.lock = std::move(lock);
    ++c.holders;
    c.devices.insert(device);
    return iocore::ClaimWait::Taken;
}

void giveClaim(const std::string& linkKey, const std::u16string& device)
{
    std::unique_ptr<iocore::ClaimLock> last;
    {
        std::lock_guard<std::mutex> l(g_claimMutex);
        auto it = claims().find(linkKey);
        if (it == claims().end() || !it->second.devices.erase(device)) return;
        if (--it->second.holders == 0) {
            last = std::move(it->second.lock);
            claims().erase(it);
        }
    }
    plat::notifyAll(g_deviceGiven);
    // Released outside the lock: the release wakes the next in line.
}

// Whether a claim on the printer is held by somebody other than this process's objects of this base.
LONG claimStateOf(const std::string& linkKey, const std::u16string& device)
{
    std::lock_guard<std::mutex> l(g_claimMutex);
    auto it = claims().find(linkKey);
    if (it != claims().end() && it->second.devices.count(device)) return OPOS_E_CLAIMED;
    if (it != claims().end() && it->second.holders > 0) return OPOS_E_NOTCLAIMED;
    iocore::ClaimLock probe(linkKey);
    return probe.heldElsewhere() ? OPOS_E_CLAIMED : OPOS_E_NOTCLAIMED;
}

// The index tables of the device key's serial values.
constexpr DWORD kBaudRates[] = {150,   300,   600,   1200,  2400,   4800,   9600,
                                19200, 38400, 56000, 57600, 115200, 128000, 256000};
constexpr BYTE kBitLengths[] = {7, 8};
constexpr BYTE kParityCodes[] = {0, 2, 1, 3, 4};   // none, even, odd, mark, space
constexpr BYTE kStopCodes[] = {0, 0, 2};

template <typename T, size_t N>
T indexed(const T (&table)[N], LONG index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : table[0];
}

// Where the port libraries are: this module's folder.
[[maybe_unused]] const char kModuleAnchor = 0;

}   // namespace

const char* LegacyLibraryFor(const std::string& port)
{
    struct Row {
        const char* contains;
        const char* library;
    };
    static constexpr Row kLibraries[] = {{"COM", "LegacyComIo.Dll"},
                                         {"LPT", "LegacyLptIo.dll"},
                                         {"USB", "LegacyUsbIo.dll"},
                                         {"NET", "LegacyNetIo.dll"},
                                         {"WIR", "LegacyWlanIo.dll"}};
    for (const Row& r : kLibraries)
        if (port.find(r.contains) != std::string::npos) return r.library;
    return nullptr;
}

LONG CPortRecord::Build(const std::u16string& deviceKey, const std::string& folder)
{
    serial = {};
    library.clear();
    port.clear();
    auto key = iocore::DeviceKey::open(deviceKey);
    if (!key) return OPOS_EX_PRINTER_OFF;
    auto value = key->text(u"Port");
    if (!value || value->empty()) return OPOS_EX_PRINTER_OFF;
    port = plat::toUtf8(*value);
    const char* file = LegacyLibraryFor(port);
    if (!file) return OPOS_EX_PRINTER_OFF;
    library = plat::joinPath(folder, file);
    const bool isSerial = port.find("COM") != std::string::npos;
    serial.size = isSerial ? sizeof(SERIAL_INIT_INFO) : sizeof(PORT_INIT_INFO);
    serial.libraryPath = library.c_str();
    serial.portName = port.c_str();
    serial.timeout = static_cast<DWORD>(key->number(u"Timeout", 0));
    if (isSerial) {
        serial.outputBuffer = static_cast<DWORD>(key->number(u"OutputBuf", 0));
        serial.handShake = static_cast<DWORD>(key->number(u"HandShake", 0));
        serial.baudRate = indexed(kBaudRates, key->number(u"BaudRate", 0));
        serial.dataBits = indexed(kBitLengths, key->number(u"BitLength", 0));
        serial.parity = indexed(kParityCodes, key->number(u"Parity", 0));
        serial.stopBits = indexed(kStopCodes, key->number(u"Stop", 0));
    }
    return 0;
}

struct CSoPort::Impl : iocore::PortObject {
    Impl() : PortObject("ServiceBaseL writer", AfterFailedSend::Hold) { exclusiveHolds = true; }
    std::u16string device;   // "class\name", lower case
    CPortEvents* events = nullptr;
    CSoBase* service = nullptr;
    LONG lastNotify = 0;
    std::atomic<LONG> lastOutputMode{0};
    // A record port: its library's maker and a copy of the record (over the texts below), to make
    // the way again for a claim after a release.
    LegacyIoMakeLink recordMaker = nullptr;
    SERIAL_INIT_INFO recordCopy{};
    std::string recordLibrary, recordPort;

    void keepRecord(const PORT_INIT_INFO* record, LegacyIoMakeLink maker)
    {
        recordMaker = maker;
        recordCopy = {};
        std::memcpy(&recordCopy, record, std::min<size_t>(record->size, sizeof recordCopy));
        recordLibrary = record->libraryPath;
        recordPort = record->portName;
        recordCopy.libraryPath = recordLibrary.c_str();
        recordCopy.portName = recordPort.c_str();
    }
    // Before a claim: the way the record names, when the last release let it go.
    void remakeRecordLink()
    {
        if (link || !recordMaker) return;
        LONG ext = 0;
        link.reset(recordMaker(reinterpret_cast<const PORT_INIT_INFO*>(&recordCopy), &ext));
    }

    void connectionData(const BYTE* data, size_t n) override
    {
        if (events)
            events->DataEvent(data, static_cast<LONG>(n));
        else if (service)
            service->PMDataEvent(data, static_cast<LONG>(n));
    }
    void connectionPower(LONG state) override
    {
        power = state;
        if (events)
            events->PowerEvent(state);
        else if (service)
            service->PMPowerEvent(state);
    }
    iocore::ClaimWait takeClaim(LONG timeoutMs) override
    {
        return servicebasel::takeClaim(linkKey, device, timeoutMs);
    }
    void giveClaim() override { servicebasel::giveClaim(linkKey, device); }
    void reportSend(LONG kind, LONG id) override
    {
        if (events)
            events->SendEvent(kind, 0, id, 0);
        else if (service)
            service->PMSendEvent(kind, 0, id, 0);
    }

    LONG initPort(const char16_t* deviceKey, LONG mode, LONG* extended)
    {
        if (extended) *extended = 0;
        std::u16string name = deviceKey ? deviceKey : u"";
        auto key = iocore::DeviceKey::open(name);
        if (mode != ModePrinter && mode != ModeDisplay && mode != ModeMicr) key.reset();
        if (!key) {
            if (extended) *extended = OPOS_EX_PRINTER_OFF;
            return OPOS_E_ILLEGAL;
        }
        auto c = iocore::readDeviceConfig(*key);
        LONG ext = OPOS_EX_OUT_OF_RANGE;
#ifndef SOBASEL_DOUBLE
        if (mode == ModePrinter || mode == ModeMicr) {
            // The library the "Port" value names, from this module's folder, with the key's record.
            CPortRecord record;
            ext = record.Build(name, plat::moduleFolder(&kModuleAnchor));
            LegacyIoMakeLink make = ext ? nullptr : legacyLibrary(record.library);
            if (make) {
                link.reset(make(record.Record(), &ext));
                if (link) keepRecord(record.Record(), make);
            }
            if (!link && !ext) ext = OPOS_EX_PRINTER_OFF;
        } else
#endif
        {
            c.port = netAsTcp(c.port);
            link = iocore::makeLink(c, &ext);
        }
        if (!link) {
            if (extended) *extended = ext;
            plat::tracef("ServiceBaseL: no usable port for %s", plat::toUtf8(name).c_str());
            return OPOS_E_ILLEGAL;
        }
        config = c;
        device = plat::toLower(c.deviceClass + u"\\" + c.logicalName);
        linkKey = link->key();
        return OPOS_SUCCESS;
    }

    LONG initRecord(const PORT_INIT_INFO* record, LONG* extended)
    {
        if (extended) *extended = 0;
        auto fail = [extended](LONG ext) {
            if (extended) *extended = ext;
            return OPOS_E_ILLEGAL;
        };
        if (!record || record->size < sizeof(PORT_INIT_INFO) || !record->libraryPath || !record->portName)
            return fail(OPOS_EX_OUT_OF_RANGE);
        LONG ext = OPOS_EX_OUT_OF_RANGE;
#ifdef SOBASEL_DOUBLE
        // The double: the record's port is the fake printer of that port value.
        iocore::DeviceConfig named;
        named.port = plat::toUtf16(record->portName);
        link = iocore::makeLink(named, &ext);
#else
        LegacyIoMakeLink make = legacyLibrary(record->libraryPath);
        if (!make) return fail(OPOS_EX_PRINTER_OFF);
        link.reset(make(record, &ext));
        if (link) keepRecord(record, make);
#endif
        if (!link) {
            plat::tracef("ServiceBaseL: %s refused the port %s", record->libraryPath, record->portName);
            return fail(ext ? ext : OPOS_EX_OUT_OF_RANGE);
        }
        iocore::DeviceConfig c;
        c.deviceClass = u"Port";
        c.logicalName = plat::toUtf16(record->portName);
        c.port = c.logicalName;
        config = c;
        // A port of its own: it joins the claim this process holds on the printer, never refused
        // as a second object of the device.
        device = plat::toUtf16(plat::format("record:%p", static_cast<const void*>(this)));
        linkKey = link->key();
        return OPOS_SUCCESS;
    }

    // "NET:host[:port]" as the device cores write it: "TCP:host:port" (9100 by default).
    static std::u16string netAsTcp(const std::u16string& port)
    {
        std::string p = plat::toUtf8(port);
        if (plat::toUpper(p).rfind("NET:", 0) != 0) return port;
        std::string rest = p.substr(4);
        if (rest.find(':') == std::string::npos) rest += ":9100";
        return plat::toUtf16("TCP:" + rest);
    }

    // Whether the folder and every file that the name may load there (the name itself, or its
    // ".so" for a "Name.dll", without regard to case) are written by their owner alone (root or
    // this process's user), and each such file is a regular file of its own (no link): checked
    // before anything of the file runs. At least one such file must be there.
    static bool ownerOnly(const std::string& folder, const std::string& name)
    {
        auto owned = [](const struct stat& st) {
            return !(st.st_mode & (S_IWGRP | S_IWOTH)) && (st.st_uid == 0 || st.st_uid == ::geteuid());
        };
        struct stat dir {};
        if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode) || !owned(dir)) return false;
        std::string so = name;
        if (so.size() > 4 && plat::equalsNoCase(std::string_view(so).substr(so.size() - 4), ".dll"))
            so.replace(so.size() - 4, 4, ".so");
        bool found = false;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            std::string file = entry.path().filename().string();
            if (!plat::equalsNoCase(file, name) && !plat::equalsNoCase(file, so)) continue;
            struct stat st {};
            if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !owned(st)) return false;
            found = true;
        }
        return found;
    }

    // The entry point of the library at path, loaded once per process and kept: the links it made
    // run its code for as long as a connection holds them.
    [[maybe_unused]] static LegacyIoMakeLink legacyLibrary(const std::string& path)
    {
        static std::mutex mutex;
        static std::map<std::string, LegacyIoMakeLink> loaded;
        std::lock_guard<std::mutex> l(mutex);
        if (auto it = loaded.find(path); it != loaded.end()) return it->second;
        // Only an absolute path names a library.
        auto slash = path.rfind('/');
        if (path.empty() || path[0] != '/' || slash == 0 || slash + 1 == path.size()) return nullptr;
        std::string folder = path.substr(0, slash), name = path.substr(slash + 1);
        if (!ownerOnly(folder, name)) {
            plat::tracef("ServiceBaseL: refused %s: missing, a link, or others may write it", path.c_str());
            return nullptr;
        }
        HMODULE m = plat::loadModuleFromFolder(folder, name);
        if (!m) {
            plat::tracef("ServiceBaseL: %s", plat::lastModuleError().c_str());
            return nullptr;
        }
        auto make = plat::symbol<LegacyIoMakeLink>(m, kLegacyIoMakeLink);
        if (!make) {
            FreeLibrary(m);
            return nullptr;
        }
        loaded[path] = make;
        return make;
    }
};

#include "outside/IoCoreCommon/faces/PortBodies.h"

LONG CSoPort::InitPort(const char16_t* deviceKey, LONG mode, CPortEvents* events, LONG* extended)
{
    ExitPort();
    if (mode == ModeDisplay) mode = 0;   // the display hands its service object
    LONG r = m_impl->initPort(deviceKey, mode, extended);
    if (r == OPOS_SUCCESS) m_impl->events = events;
    return r;
}

LONG CSoPort::InitPort(const void* record, LONG mode, CPortEvents* events, LONG* extended)
{
    ExitPort();
    if (mode != ModeRecord) {
        if (extended) *extended = OPOS_EX_OUT_OF_RANGE;
        return OPOS_E_ILLEGAL;
    }
    LONG r = m_impl->initRecord(static_cast<const PORT_INIT_INFO*>(record), extended);
    if (r == OPOS_SUCCESS) m_impl->events = events;
    return r;
}

LONG CSoPort::InitPort(const char16_t* deviceKey, LONG mode, CSoBase* service, LONG* extended)
{
    ExitPort();
    LONG r = m_impl->initPort(deviceKey, mode == ModeDisplay ? mode : 0, extended);
    if (r == OPOS_SUCCESS) m_impl->service = service;
    return r;
}

void CSoPort::ExitPort()
{
    Release();
    Impl& d = *m_impl;
    d.link.reset();
    d.config.reset();
    d.linkKey.clear();
    d.device.clear();
    d.events = nullptr;
    d.service = nullptr;
    d.lastNotify = 0;
    d.recordMaker = nullptr;
}

LONG CSoPort::Claim(LONG timeoutMs)
{
    Impl& d = *m_impl;
    if (!d.config) return OPOS_E_ILLEGAL;
    if (d.claimed) return OPOS_SUCCESS;
    d.remakeRecordLink();
    // Held elsewhere: refused at once without a time-out, timed out after one.
    return d.claim(timeoutMs, timeoutMs == 0 ? OPOS_E_ILLEGAL : OPOS_E_TIMEOUT);
}

LONG CSoPort::Output(const BYTE* data, LONG length, LONG outputId, LONG mode)
{
    Impl& d = *m_impl;
    bool knownMode = mode >= 0 && mode < (OutMarkB << 1);
    if (d.outputBlocked || !knownMode) return OPOS_EX_WRONG_MODE;
    d.lastOutputMode = mode;
    return d.queue(data, length, outputId, (mode & (OutImmediate | OutRealtime)) != 0);
}

LONG CSoPort::Remove(LONG kind, LONG outputId)
{
    Impl& d = *m_impl;
    if (kind < RemoveOutputAndInput || kind > RemoveOutput || (kind == RemoveOne && outputId == -1)) return 1;
    std::vector<LONG> removed =
        d.removeQueued([outputId](LONG id) { return outputId == -1 || id == outputId; });
    for (LONG id : removed) d.reportSend(kRemoved, id);
    // Input is handed over as it arrives; nothing of it waits here.
    return (outputId == -1 || !removed.empty()) ? 0 : 1;
}

LONG CSoPort::Notify(LONG kind, LONG, LONG)
{
    if (!m_impl->config) return OPOS_E_ILLEGAL;
    m_impl->lastNotify = kind;
    return OPOS_SUCCESS;
}

LONG CSoPort::LastNotify() const { return m_impl->lastNotify; }
LONG CSoPort::LastOutputMode() const { return m_impl->lastOutputMode; }

LONG CSoPort::GetProperty(LONG id, LONG* value)
{
    if (!value) return OPOS_E_ILLEGAL;
    Impl& d = *m_impl;
    switch (id) {
    case PropNotClaimedResult:
        if (!d.config) return OPOS_E_ILLEGAL;
        *value = d.claimed ? OPOS_SUCCESS : claimStateOf(d.linkKey, d.device);
        return OPOS_SUCCESS;
    case PropFirmwareMode: *value = d.config ? 1 : 0; return OPOS_SUCCESS;
    default: return d.property(id, value);
    }
}

LONG CSoPort::SetProperty(LONG id, LONG value)
{
    if (id != PropResumeOutput) return m_impl->setProperty(id, value);
    m_impl->resume();
    return OPOS_SUCCESS;
}

LONG CSoPort::IOCtl(DWORD code, const void* input, DWORD inputSize, void* output, DWORD outputSize,
                    DWORD* returned)
{
    if (returned) *returned = 0;
    Impl& d = *m_impl;
    if (d.linkKey.empty()) return ERROR_INVALID_PARAMETER;
    if (code == IoUsbIdentification) {
        std::u16string usb;
        if (d.connection)
            usb = d.connection->usbIdentification();
        else if (d.link)
            usb = d.link->usbIdentification();
        if (usb.empty()) return ERROR_NOT_SUPPORTED;
        if (!output || outputSize < (usb.size() + 1) * 2) return ERROR_INSUFFICIENT_BUFFER;
        std::memcpy(output, usb.c_str(), (usb.size() + 1) * 2);
        if (returned) *returned = static_cast<DWORD>(usb.size());
        return 0;
    }
    return iocore::valueStoreControl(d.linkKey, iocore::TextUnit::Utf16, code,
                                     static_cast<const char16_t*>(input), inputSize, output, outputSize,
                                     returned);
}

}   // namespace servicebasel
