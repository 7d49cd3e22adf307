// The port object of the legacy service base: configuration from the registry or a set-up record
// (through its legacy port library), and what it does as device core B's port does
// (outside/IoCoreCommon/faces/ClaimShare*.h: the claims of this process, shared with core B's
// objects of the same printer, whom it reports to, removal with reports, its own port properties).
// The connection, the writer and the value store are outside/IoCoreCommon's.
#include "outside/ServiceBaseL/include/SoPort.h"

#include "outside/ServiceBaseL/include/SoBase.h"
#include "outside/LegacyPortIo/LegacyPortIo.h"
#ifdef SOBASEL_DOUBLE
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#endif

#include "outside/IoCoreCommon/ClaimLock.h"
#include "outside/IoCoreCommon/CoreCodes.h"
#include "outside/IoCoreCommon/PortObject.h"
#include "outside/IoCoreCommon/ProcessClaims.h"
#include "outside/IoCoreCommon/SlipNotices.h"
#include "outside/IoCoreCommon/ValueControl.h"

#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <filesystem>
#include <vector>

#include <sys/stat.h>

namespace servicebasel {

using namespace plat::opos;

#include "outside/IoCoreCommon/faces/PortEventsBodies.h"
#include "outside/IoCoreCommon/faces/ClaimSharePort.h"

namespace {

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

#ifndef SOBASEL_DOUBLE
// A port library's way to the printer, run by the connection: the library opens, writes, reads and
// closes it through its plain-name entries; its key and power kind are asked of the record first.
class LibraryLink final : public iocore::PortLink {
public:
    LibraryLink(const LegacyIoEntries* entries, const PORT_INIT_INFO* record) : m_entries(entries)
    {
        std::memcpy(&m_record, record, std::min<size_t>(record->size, sizeof m_record));
        m_library = record->libraryPath;
        m_port = record->portName;
        m_record.libraryPath = m_library.c_str();
        m_record.portName = m_port.c_str();
    }
    ~LibraryLink() override { LibraryLink::close(); }
    // The library's check of the record: 0, or the extended code it refuses the record with.
    LONG check()
    {
        LONG ext = 0;
        char key[512];
        DWORD n = m_entries->linkKey(record(), key, sizeof key, &ext);
        if (n == 0 || n >= sizeof key) return ext ? ext : OPOS_EX_OUT_OF_RANGE;
        m_key = key;
        m_kind = m_entries->powerKind(record(), &ext);
        return 0;
    }
    LONG open() override
    {
        close();
        LONG ext = 0;
        LegacyIoPort* handle = m_entries->open(record(), &ext);
        std::lock_guard<std::mutex> lock(m_handleMutex);
        m_handle = handle;
        return m_handle ? OPOS_SUCCESS : OPOS_EX_PRINTER_OFF;
    }
    void close() override
    {
        {
            std::lock_guard<std::mutex> lock(m_handleMutex);
            if (m_handle) m_entries->close(m_handle);
            m_handle = nullptr;
        }
        m_slip.reset();
        m_held.clear();
        m_notices.clear();
    }
    bool write(const BYTE* data, size_t n) override
    {
        return m_handle && m_entries->write(m_handle, data, static_cast<DWORD>(n)) != 0;
    }
    size_t writeNow(const BYTE* data, size_t n) override
    {
        if (!m_handle || !m_entries->writeNow) return 0;
        return m_entries->writeNow(m_handle, data, static_cast<DWORD>(std::min<size_t>(n, 0x7FFFFFFF)));
    }
    // A release or reconnection ends the reader's wait in the library at once (from another
    // thread: the port it names is not closed meanwhile).
    void interruptRead() override
    {
        std::lock_guard<std::mutex> lock(m_handleMutex);
        if (m_handle && m_entries->interrupt) m_entries->interrupt(m_handle);
    }
    size_t read(BYTE* buf, size_t max, bool* lost) override
    {
        *lost = false;
        if (!m_held.empty()) return noticeCut(buf, takeHeld(buf, max));
        if (!m_handle) {
            *lost = true;
            return 0;
        }
        BOOL gone = 0;
        DWORD n = m_entries->read(m_handle, buf, static_cast<DWORD>(std::min<size_t>(max, 0x7FFFFFFF)), &gone);
        *lost = gone != 0;
        return noticeCut(buf, n);
    }
    // The slip station's notices (1 a new slip position, 3 a slip movement done), read from the
    // automatic status as the device cores' links read them.
    bool takeNotice(LONG* code, std::string* bytes) override
    {
        if (m_notices.empty()) return false;
        *code = m_notices.front().first;
        *bytes = m_notices.front().second;
        m_notices.pop_front();
        return true;
    }
    LONG kind() const override { return m_kind; }
    std::string key() const override { return m_key; }
    // A device file's key names its path ("dev:/dev/..."): its USB identification, as the device
    // cores answer it.
    std::u16string usbIdentification() const override
    {
        return m_key.rfind("dev:", 0) == 0 ? iocore::usbIdentificationOf(m_key.substr(4)) : std::u16string();
    }

private:
    // The read ends with the status that raised a notice; what came after it waits for the next
    // read, so that the receiver hears that status, then the notice, then the rest, in the order
    // the printer sent them (a status at a new slip position and the one at rest after it may
    // arrive in one read).
    size_t noticeCut(BYTE* buf, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            m_slip.feed(buf + i, 1);
            bool noticed = false;
            LONG code = 0;
            std::string bytes;
            while (m_slip.take(&code, &bytes)) {
                m_notices.emplace_back(code, bytes);
                noticed = true;
            }
            if (noticed && i + 1 < n) {
                m_held.insert(0, reinterpret_cast<const char*>(buf + i + 1), n - i - 1);
                return i + 1;
            }
        }
        return n;
    }
    size_t takeHeld(BYTE* buf, size_t max)
    {
        const size_t n = std::min(max, m_held.size());
        std::memcpy(buf, m_held.data(), n);
        m_held.erase(0, n);
        return n;
    }
    const PORT_INIT_INFO* record() const { return reinterpret_cast<const PORT_INIT_INFO*>(&m_record); }
    const LegacyIoEntries* m_entries;
    SERIAL_INIT_INFO m_record{};   // a copy, over the texts below
    std::string m_library, m_port, m_key;
    LONG m_kind = -1;
    LegacyIoPort* m_handle = nullptr;
    std::mutex m_handleMutex;   // the handle's changes against interruptRead
    iocore::SlipNotices m_slip;
    std::string m_held;
    std::deque<std::pair<LONG, std::string>> m_notices;
};

// The library's link for the record: nullptr with *extended when the library refuses the record.
std::unique_ptr<iocore::PortLink> libraryLink(const LegacyIoEntries* entries,
                                                               const PORT_INIT_INFO* record, LONG* extended)
{
    auto link = std::make_unique<LibraryLink>(entries, record);
    if (LONG ext = link->check()) {
        *extended = ext;
        return nullptr;
    }
    *extended = 0;
    return link;
}
#endif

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

struct CSoPort::Impl : ClaimSharePort {
    Impl() : ClaimSharePort("ServiceBaseL writer") { exclusiveHolds = true; }
    LONG lastNotify = 0;
    std::atomic<LONG> lastOutputMode{0};
    // The display's service enables its port at open, before any claim: the enabling is kept and
    // takes effect at every claim until ExitPort.
    bool enableAtClaim = false;

    // A printer's port (InitPort mode 1): its service waits for the report of each output it sends.
    bool printerPort = false;

    LONG enable()
    {
        // A display's and a printer's service wait for the report of every block they send: with
        // the writer idle the block goes out from the caller's thread and its report comes before
        // Output returns, without a hand-off to the writer and back.
        setFromCaller(service || printerPort ? iocore::PortObject::FromCaller::WhenIdle
                                             : iocore::PortObject::FromCaller::Never);
        if (!claimed && service) {
            enableAtClaim = true;
            return OPOS_SUCCESS;
        }
        return ClaimSharePort::enable();
    }
    // A library's port: its entries and a copy of the record (over the texts below), to make the
    // way again for a claim after a release.
    const LegacyIoEntries* recordLibraryEntries = nullptr;
    SERIAL_INIT_INFO recordCopy{};
    std::string recordLibrary, recordPort;

    void keepRecord(const PORT_INIT_INFO* record, const LegacyIoEntries* entries)
    {
        recordLibraryEntries = entries;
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
#ifndef SOBASEL_DOUBLE
        if (link || !recordLibraryEntries) return;
        LONG ext = 0;
        link = libraryLink(recordLibraryEntries, reinterpret_cast<const PORT_INIT_INFO*>(&recordCopy), &ext);
#endif
    }

    // The port's own notices (201 notification mode on, 202 off, 203 a power notice; on the real
    // links also the slip station's 1 and 3, read from the automatic status) reach the receiver as
    // NotifyEvent, the display's service object as PMNotifyEvent.
    void connectionNotice(LONG code, const BYTE* data, size_t n) override
    {
#ifdef SOBASEL_DOUBLE
        if (code == fake::kPortEventNotice) {
            if (events && data && n == 4)
                events->PortEvent(static_cast<LONG>(DWORD{data[0]} | DWORD{data[1]} << 8 | DWORD{data[2]} << 16 |
                                                    DWORD{data[3]} << 24));
            return;
        }
#endif
        if (events)
            events->NotifyEvent(code, data, static_cast<LONG>(n));
        else if (service)
            service->PMNotifyEvent(code, data, static_cast<LONG>(n));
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
        // A display whose key names no port has no device to reach.
        if (mode == ModeDisplay && c.port.empty()) {
            if (extended) *extended = OPOS_EX_PRINTER_OFF;
            plat::tracef("ServiceBaseL: no Port for %s", plat::toUtf8(name).c_str());
            return OPOS_E_ILLEGAL;
        }
        LONG ext = OPOS_EX_OUT_OF_RANGE;
#ifndef SOBASEL_DOUBLE
        if (mode == ModePrinter || mode == ModeMicr) {
            // The library the "Port" value names, from this module's folder, with the key's record.
            CPortRecord record;
            ext = record.Build(name, plat::moduleFolder(&kModuleAnchor));
            const LegacyIoEntries* entries = ext ? nullptr : legacyLibrary(record.library);
            if (entries) {
                link = libraryLink(entries, record.Record(), &ext);
                if (link) keepRecord(record.Record(), entries);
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
        printerPort = mode == ModePrinter;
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
        const LegacyIoEntries* entries = legacyLibrary(record->libraryPath);
        if (!entries) return fail(OPOS_EX_PRINTER_OFF);
        link = libraryLink(entries, record, &ext);
        if (link) keepRecord(record, entries);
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

    // The entries of the library at path, loaded once per process and kept: the ports it opened
    // run its code for as long as a connection holds them.
    [[maybe_unused]] static const LegacyIoEntries* legacyLibrary(const std::string& path)
    {
        static std::mutex mutex;
        static std::map<std::string, LegacyIoEntries> loaded;
        std::lock_guard<std::mutex> l(mutex);
        if (auto it = loaded.find(path); it != loaded.end()) return &it->second;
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
        LegacyIoEntries e;
        e.open = plat::symbol<LegacyIoOpenFn>(m, kLegacyIoOpen);
        e.write = plat::symbol<LegacyIoWriteFn>(m, kLegacyIoWrite);
        e.read = plat::symbol<LegacyIoReadFn>(m, kLegacyIoRead);
        e.powerKind = plat::symbol<LegacyIoPowerKindFn>(m, kLegacyIoPowerKind);
        e.linkKey = plat::symbol<LegacyIoLinkKeyFn>(m, kLegacyIoLinkKey);
        e.close = plat::symbol<LegacyIoCloseFn>(m, kLegacyIoClose);
        e.interrupt = plat::symbol<LegacyIoInterruptFn>(m, kLegacyIoInterrupt);
        e.writeNow = plat::symbol<LegacyIoWriteNowFn>(m, kLegacyIoWriteNow);
        if (!e.complete()) {
            FreeLibrary(m);
            return nullptr;
        }
        return &(loaded[path] = e);
    }
};

#include "outside/IoCoreCommon/faces/PortBodies.h"
#include "outside/IoCoreCommon/faces/ClaimShareBodies.h"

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
    d.enableAtClaim = false;
    d.printerPort = false;
    d.lastNotify = 0;
    d.recordLibraryEntries = nullptr;
}

LONG CSoPort::Claim(LONG timeoutMs)
{
    Impl& d = *m_impl;
    if (!d.config) return OPOS_E_ILLEGAL;
    if (d.claimed) return OPOS_SUCCESS;
    d.remakeRecordLink();
    // Held elsewhere: refused at once without a time-out, timed out after one.
    const LONG rc = d.claim(timeoutMs, timeoutMs == 0 ? OPOS_E_ILLEGAL : OPOS_E_TIMEOUT);
    if (rc == OPOS_SUCCESS && d.enableAtClaim) d.ClaimSharePort::enable();
    return rc;
}

LONG CSoPort::Output(const BYTE* data, LONG length, LONG outputId, LONG mode)
{
    Impl& d = *m_impl;
    bool knownMode = mode >= 0 && mode < (OutMarkB << 1);
    if (d.outputBlocked || !knownMode) return OPOS_EX_WRONG_MODE;
    d.lastOutputMode = mode;
    return d.queue(data, length, outputId, (mode & (OutImmediate | OutRealtime)) != 0);
}

LONG CSoPort::Notify(LONG kind, LONG, LONG)
{
    if (!m_impl->config) return OPOS_E_ILLEGAL;
    m_impl->lastNotify = kind;
    return OPOS_SUCCESS;
}

LONG CSoPort::LastNotify() const { return m_impl->lastNotify; }
LONG CSoPort::LastOutputMode() const { return m_impl->lastOutputMode; }

}   // namespace servicebasel
