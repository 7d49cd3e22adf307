#include "platform/spooler/Winspool.h"

#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/spooler/Backend.h"
#include "platform/spooler/MonitorHost.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

using namespace plat::spooler;

namespace {

struct PrinterHandle {
    enum class Kind { Queue, Xcv, Server } kind = Kind::Queue;
    std::u16string queue;
    DWORD job = 0;          // the job StartDocPrinterW began, 0 when none
    HANDLE xcv = nullptr;   // the host's Xcv handle
    ACCESS_MASK access = PRINTER_ACCESS_USE;
    MonitorHost* host = nullptr;
};

std::mutex g_lock;
std::map<std::uintptr_t, PrinterHandle> g_handles;
std::uintptr_t g_nextHandle = 1;

constexpr std::u16string_view kXcvMonitorPrefix = u",XcvMonitor ";

HANDLE newHandle(PrinterHandle h)
{
    std::lock_guard<std::mutex> guard(g_lock);
    const std::uintptr_t id = g_nextHandle++;
    g_handles.emplace(id, std::move(h));
    // Odd, far from any object address: these are table numbers, not kernel objects.
    return reinterpret_cast<HANDLE>((id << 4) | 0x7);
}

std::optional<PrinterHandle> lookup(HANDLE h)
{
    const auto v = reinterpret_cast<std::uintptr_t>(h);
    if ((v & 0xF) != 0x7) return std::nullopt;
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_handles.find(v >> 4);
    if (it == g_handles.end()) return std::nullopt;
    return it->second;
}

void update(HANDLE h, const PrinterHandle& value)
{
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_handles.find(reinterpret_cast<std::uintptr_t>(h) >> 4);
    if (it != g_handles.end()) it->second = value;
}

BOOL fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

std::optional<QueueInfo> findQueue(std::u16string_view name, DWORD* error)
{
    Backend* backend = installedBackend();
    if (!backend) {
        *error = ERROR_INVALID_PRINTER_NAME;
        return std::nullopt;
    }
    std::vector<QueueInfo> queues;
    if (DWORD rc = backend->queues(&queues); rc != ERROR_SUCCESS) {
        *error = rc;
        return std::nullopt;
    }
    for (auto& q : queues)
        if (plat::equalsNoCase(q.name, name)) return q;
    *error = ERROR_INVALID_PRINTER_NAME;
    return std::nullopt;
}

// Packs strings downward from the end of a caller's buffer, as the spooler's records hold them.
class StringPacker {
public:
    StringPacker(LPBYTE buffer, DWORD bytes) : m_end(buffer + bytes) {}
    LPWSTR put(const std::u16string& s)
    {
        m_end -= (s.size() + 1) * sizeof(char16_t);
        std::memcpy(m_end, s.c_str(), (s.size() + 1) * sizeof(char16_t));
        return reinterpret_cast<LPWSTR>(m_end);
    }
    static DWORD bytes(const std::u16string& s)
    {
        return static_cast<DWORD>((s.size() + 1) * sizeof(char16_t));
    }

private:
    LPBYTE m_end;
};

void fillInfo2(PRINTER_INFO_2W* e, const QueueInfo& q, StringPacker& pack)
{
    std::memset(e, 0, sizeof(*e));
    e->pPrinterName = pack.put(q.name);
    e->pPortName = pack.put(q.port);
    e->pDriverName = pack.put(q.driver);
    e->pDatatype = pack.put(u"RAW");
    e->Attributes = PRINTER_ATTRIBUTE_LOCAL;
}

DWORD info2Bytes(const QueueInfo& q)
{
    return sizeof(PRINTER_INFO_2W) + StringPacker::bytes(q.name) + StringPacker::bytes(q.port) +
        StringPacker::bytes(q.driver) + StringPacker::bytes(u"RAW");
}

}   // namespace

bool plat::spooler::isServerHandle(HANDLE printer)
{
    auto h = lookup(printer);
    return h && h->kind == PrinterHandle::Kind::Server;
}

BOOL EnumPrintersW(DWORD, LPWSTR, DWORD level, LPBYTE buffer, DWORD bufBytes, LPDWORD needed,
                   LPDWORD returned)
{
    if (!needed || !returned || (!buffer && bufBytes)) return fail(ERROR_INVALID_PARAMETER);
    if (level != 2 && level != 4) return fail(ERROR_INVALID_LEVEL);
    *returned = 0;
    std::vector<QueueInfo> queues;
    if (Backend* backend = installedBackend()) {
        if (DWORD rc = backend->queues(&queues); rc != ERROR_SUCCESS) return fail(rc);
    }
    DWORD total = 0;
    for (const auto& q : queues)
        total += level == 2 ? info2Bytes(q)
                            : static_cast<DWORD>(sizeof(PRINTER_INFO_4W)) + StringPacker::bytes(q.name);
    *needed = total;
    if (!buffer || bufBytes < total) return fail(ERROR_INSUFFICIENT_BUFFER);
    StringPacker pack(buffer, bufBytes);
    for (size_t i = 0; i < queues.size(); ++i) {
        if (level == 2) {
            fillInfo2(reinterpret_cast<PRINTER_INFO_2W*>(buffer) + i, queues[i], pack);
        } else {
            auto* e = reinterpret_cast<PRINTER_INFO_4W*>(buffer) + i;
            e->pPrinterName = pack.put(queues[i].name);
            e->pServerName = nullptr;
            e->Attributes = PRINTER_ATTRIBUTE_LOCAL;
        }
        ++*returned;
    }
    return TRUE;
}

BOOL OpenPrinterW(LPWSTR printerName, PHANDLE printer, PRINTER_DEFAULTSW* defaults)
{
    if (!printer) return fail(ERROR_INVALID_PARAMETER);
    *printer = nullptr;
    if (!printerName) {   // the local print server
        PrinterHandle h;
        h.kind = PrinterHandle::Kind::Server;
        *printer = newHandle(std::move(h));
        return TRUE;
    }
    std::u16string_view name(printerName);
    if (name.substr(0, kXcvMonitorPrefix.size()) == kXcvMonitorPrefix) {
        MonitorHost* host = installedHost();
        if (!host) return fail(ERROR_INVALID_PRINTER_NAME);
        ACCESS_MASK granted = defaults ? defaults->DesiredAccess : SERVER_ACCESS_ENUMERATE;
        if (!plat::registryIdentity().administrator) granted &= ~SERVER_ACCESS_ADMINISTER;
        HANDLE xcv = nullptr;
        if (DWORD rc = host->openXcv(name.substr(kXcvMonitorPrefix.size()), u"", granted, &xcv);
            rc != ERROR_SUCCESS)
            return fail(rc);
        PrinterHandle h;
        h.kind = PrinterHandle::Kind::Xcv;
        h.xcv = xcv;
        h.host = host;
        *printer = newHandle(std::move(h));
        return TRUE;
    }
    DWORD error = ERROR_SUCCESS;
    auto q = findQueue(name, &error);
    if (!q) return fail(error);
    PrinterHandle h;
    h.queue = q->name;
    if (defaults && defaults->DesiredAccess) h.access = defaults->DesiredAccess;
    if ((h.access & PRINTER_ACCESS_ADMINISTER) && !plat::registryIdentity().administrator)
        return fail(ERROR_ACCESS_DENIED);
    *printer = newHandle(std::move(h));
    return TRUE;
}

BOOL ClosePrinter(HANDLE printer)
{
    auto h = lookup(printer);
    if (!h) return fail(ERROR_INVALID_HANDLE);
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_handles.erase(reinterpret_cast<std::uintptr_t>(printer) >> 4);
    }
    if (h->kind == PrinterHandle::Kind::Xcv) {
        if (installedHost() == h->host && h->host) h->host->closeXcv(h->xcv);
    } else if (h->job) {
        if (Backend* backend = installedBackend()) backend->finishJob(h->queue, h->job);
    }
    return TRUE;
}

namespace {

std::u16string queueKey(const std::u16string& queue, LPCWSTR key)
{
    std::u16string path = std::u16string(kPrintersKey) + u"\\" + queue;
    if (key && *key) path += u"\\" + std::u16string(key);
    return path;
}

std::u16string driverKey(std::u16string_view name) { return std::u16string(kDriversKey) + u"\\" + std::u16string(name); }

std::u16string orEmpty(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

// The paths of a zero-terminated list that ends with an empty one, as REG_MULTI_SZ bytes.
std::vector<BYTE> multiSz(LPCWSTR list)
{
    std::u16string all;
    for (const char16_t* p = list; p && *p; p += std::char_traits<char16_t>::length(p) + 1)
        all += std::u16string(p) + u'\0';
    all += u'\0';
    const auto* b = reinterpret_cast<const BYTE*>(all.data());
    return std::vector<BYTE>(b, b + all.size() * sizeof(char16_t));
}

}   // namespace

namespace {

struct Papers {
    std::vector<std::u16string> names;
    std::vector<WORD> numbers;
};

Papers papersOf(const std::u16string& driver)
{
    Papers p;
    const std::u16string key = driverKey(driver);
    if (auto b = plat::regGetBinary(HKEY_LOCAL_MACHINE, key, u"Paper Names")) {
        std::u16string all(reinterpret_cast<const char16_t*>(b->data()), b->size() / sizeof(char16_t));
        for (size_t at = 0; at < all.size() && all[at];) {
            const size_t end = all.find(u'\0', at);
            p.names.push_back(all.substr(at, end - at));
            if (end == std::u16string::npos) break;
            at = end + 1;
        }
    }
    if (auto b = plat::regGetBinary(HKEY_LOCAL_MACHINE, key, u"Papers"))
        for (size_t i = 0; i + 1 < b->size(); i += 2) p.numbers.push_back(static_cast<WORD>((*b)[i] | ((*b)[i + 1] << 8)));
    return p;
}

// The queue's device mode: its own when one was written, else one for the driver's first paper.
std::vector<BYTE> devModeOf(const QueueInfo& q)
{
    if (auto b = plat::regGetBinary(HKEY_LOCAL_MACHINE, queueKey(q.name, nullptr), u"Default DevMode");
        b && b->size() >= sizeof(DEVMODEW))
        return *b;
    DEVMODEW d{};
    const std::u16string name = q.name.substr(0, 31);
    std::memcpy(d.dmDeviceName, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    d.dmSpecVersion = 0x0401;
    d.dmSize = sizeof(DEVMODEW);
    d.dmCopies = 1;
    const Papers p = papersOf(q.driver);
    if (!p.names.empty() && !p.numbers.empty()) {
        d.dmFields = DM_PAPERSIZE | DM_FORMNAME;
        d.dmPaperSize = static_cast<short>(p.numbers.front());
        const std::u16string form = p.names.front().substr(0, 31);
        std::memcpy(d.dmFormName, form.c_str(), (form.size() + 1) * sizeof(char16_t));
    }
    const auto* b = reinterpret_cast<const BYTE*>(&d);
    return std::vector<BYTE>(b, b + sizeof(d));
}

}   // namespace

BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD bufBytes, LPDWORD needed)
{
    auto h = lookup(printer);
    if (!h || h->kind != PrinterHandle::Kind::Queue) return fail(ERROR_INVALID_HANDLE);
    if (!needed || (!buffer && bufBytes)) return fail(ERROR_INVALID_PARAMETER);
    if (level != 2 && level != 4 && level != 6 && level != 8) return fail(ERROR_INVALID_LEVEL);
    DWORD error = ERROR_SUCCESS;
    auto q = findQueue(h->queue, &error);
    if (!q) return fail(error);
    std::vector<BYTE> devMode;
    if (level == 8) devMode = devModeOf(*q);
    *needed = level == 2   ? info2Bytes(*q)
        : level == 4       ? static_cast<DWORD>(sizeof(PRINTER_INFO_4W)) + StringPacker::bytes(q->name)
        : level == 6       ? static_cast<DWORD>(sizeof(PRINTER_INFO_6))
                           : static_cast<DWORD>(sizeof(PRINTER_INFO_8W) + devMode.size());
    if (!buffer || bufBytes < *needed) return fail(ERROR_INSUFFICIENT_BUFFER);
    StringPacker pack(buffer, bufBytes);
    if (level == 2) {
        fillInfo2(reinterpret_cast<PRINTER_INFO_2W*>(buffer), *q, pack);
    } else if (level == 4) {
        auto* e = reinterpret_cast<PRINTER_INFO_4W*>(buffer);
        e->pPrinterName = pack.put(q->name);
        e->pServerName = nullptr;
        e->Attributes = PRINTER_ATTRIBUTE_LOCAL;
    } else if (level == 6) {
        reinterpret_cast<PRINTER_INFO_6*>(buffer)->dwStatus = q->status;
    } else {
        // The device mode follows the record, aligned as the record is.
        std::memcpy(buffer + sizeof(PRINTER_INFO_8W), devMode.data(), devMode.size());
        reinterpret_cast<PRINTER_INFO_8W*>(buffer)->pDevMode =
            reinterpret_cast<DEVMODEW*>(buffer + sizeof(PRINTER_INFO_8W));
    }
    return TRUE;
}

BOOL SetPrinterW(HANDLE printer, DWORD level, LPBYTE info, DWORD command)
{
    auto h = lookup(printer);
    if (!h || h->kind != PrinterHandle::Kind::Queue) return fail(ERROR_INVALID_HANDLE);
    if (level != 8 || command != 0) return fail(ERROR_INVALID_LEVEL);
    const auto* p = reinterpret_cast<const PRINTER_INFO_8W*>(info);
    if (!p || !p->pDevMode || p->pDevMode->dmSize < sizeof(DEVMODEW)) return fail(ERROR_INVALID_PARAMETER);
    if (!(h->access & PRINTER_ACCESS_ADMINISTER)) return fail(ERROR_ACCESS_DENIED);
    DWORD error = ERROR_SUCCESS;
    if (!findQueue(h->queue, &error)) return fail(error);
    const auto* b = reinterpret_cast<const BYTE*>(p->pDevMode);
    const std::vector<BYTE> data(b, b + p->pDevMode->dmSize + p->pDevMode->dmDriverExtra);
    const LSTATUS rc = plat::regSetValue(HKEY_LOCAL_MACHINE, queueKey(h->queue, nullptr), u"Default DevMode", REG_BINARY, data);
    return rc == ERROR_SUCCESS ? TRUE : fail(static_cast<DWORD>(rc));
}

int DeviceCapabilitiesW(LPCWSTR device, LPCWSTR, WORD capability, LPWSTR output, const DEVMODEW*)
{
    if (!device || (capability != DC_PAPERS && capability != DC_PAPERNAMES)) return -1;
    DWORD error = ERROR_SUCCESS;
    auto q = findQueue(device, &error);
    if (!q) {
        SetLastError(error);
        return -1;
    }
    const Papers p = papersOf(q->driver);
    const size_t count = std::min(p.names.size(), p.numbers.size());
    if (output) {
        for (size_t i = 0; i < count; ++i) {
            if (capability == DC_PAPERS) {
                reinterpret_cast<WORD*>(output)[i] = p.numbers[i];
            } else {
                char16_t* slot = output + i * kPaperNameChars;
                std::memset(slot, 0, kPaperNameChars * sizeof(char16_t));
                const std::u16string name = p.names[i].substr(0, kPaperNameChars - 1);
                std::memcpy(slot, name.data(), name.size() * sizeof(char16_t));
            }
        }
    }
    return static_cast<int>(count);
}

DWORD SetPrinterDataExW(HANDLE printer, LPCWSTR key, LPCWSTR valueName, DWORD type, const BYTE* data, DWORD bytes)
{
    auto h = lookup(printer);
    if (!h || h->kind != PrinterHandle::Kind::Queue) return ERROR_INVALID_HANDLE;
    if (!valueName || (!data && bytes)) return ERROR_INVALID_PARAMETER;
    if (!(h->access & PRINTER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
    std::vector<BYTE> value(data, data + bytes);
    return static_cast<DWORD>(plat::regSetValue(HKEY_LOCAL_MACHINE, queueKey(h->queue, key), valueName, type, value));
}

DWORD GetPrinterDataExW(HANDLE printer, LPCWSTR key, LPCWSTR valueName, LPDWORD type, LPBYTE data, DWORD bytes,
                        LPDWORD needed)
{
    auto h = lookup(printer);
    if (!h || h->kind != PrinterHandle::Kind::Queue) return ERROR_INVALID_HANDLE;
    if (!valueName || !needed || (!data && bytes)) return ERROR_INVALID_PARAMETER;
    DWORD found = 0;
    auto value = plat::regGetBinary(HKEY_LOCAL_MACHINE, queueKey(h->queue, key), valueName, &found);
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (type) *type = found;
    *needed = static_cast<DWORD>(value->size());
    if (!data || bytes < value->size()) return ERROR_MORE_DATA;
    if (!value->empty()) std::memcpy(data, value->data(), value->size());
    return ERROR_SUCCESS;
}

DWORD SetPrinterDataW(HANDLE printer, LPCWSTR valueName, DWORD type, const BYTE* data, DWORD bytes)
{
    return SetPrinterDataExW(printer, kDriverDataKey, valueName, type, data, bytes);
}

DWORD GetPrinterDataW(HANDLE printer, LPCWSTR valueName, LPDWORD type, LPBYTE data, DWORD bytes, LPDWORD needed)
{
    return GetPrinterDataExW(printer, kDriverDataKey, valueName, type, data, bytes, needed);
}

HANDLE AddPrinterW(LPWSTR, DWORD level, LPBYTE info)
{
    if (level != 2) {
        SetLastError(ERROR_INVALID_LEVEL);
        return nullptr;
    }
    auto* p = reinterpret_cast<PRINTER_INFO_2W*>(info);
    const auto refuse = [](DWORD error) -> HANDLE {
        SetLastError(error);
        return nullptr;
    };
    if (!p || !p->pPrinterName || !*p->pPrinterName || !p->pPortName || !p->pDriverName)
        return refuse(ERROR_INVALID_PARAMETER);
    if (!plat::registryIdentity().administrator) return refuse(ERROR_ACCESS_DENIED);
    const std::u16string name = p->pPrinterName;
    // A name the data key cannot carry is no queue name.
    if (name.find(u'\\') != std::u16string::npos || name.find(u',') != std::u16string::npos)
        return refuse(ERROR_INVALID_PRINTER_NAME);
    const std::u16string driver = p->pDriverName;
    const std::u16string source = driverKey(driver);
    if (driver.empty() || !plat::regKeyExists(HKEY_LOCAL_MACHINE, source)) return refuse(ERROR_UNKNOWN_PRINTER_DRIVER);
    Backend* backend = installedBackend();
    if (!backend) return refuse(ERROR_INVALID_PRINTER_NAME);
    QueueInfo q{name, p->pPortName, driver};
    if (DWORD rc = backend->createQueue(q); rc != ERROR_SUCCESS) return refuse(rc);
    // Data a queue of this name left behind are not the new queue's.
    const std::u16string target = queueKey(name, kDriverDataKey);
    plat::regDeleteTree(HKEY_LOCAL_MACHINE, queueKey(name, nullptr));
    const std::u16string defaults = source + u"\\" + kDriverDataKey;
    for (const auto& value : plat::regValueNames(HKEY_LOCAL_MACHINE, defaults)) {
        DWORD type = 0;
        if (auto data = plat::regGetBinary(HKEY_LOCAL_MACHINE, defaults, value, &type))
            plat::regSetValue(HKEY_LOCAL_MACHINE, target, value, type, *data);
    }
    PrinterHandle h;
    h.queue = name;
    h.access = PRINTER_ALL_ACCESS;
    return newHandle(std::move(h));
}

BOOL DeletePrinter(HANDLE printer)
{
    auto h = lookup(printer);
    if (!h || h->kind != PrinterHandle::Kind::Queue) return fail(ERROR_INVALID_HANDLE);
    if (!(h->access & PRINTER_ACCESS_ADMINISTER)) return fail(ERROR_ACCESS_DENIED);
    Backend* backend = installedBackend();
    if (!backend) return fail(ERROR_INVALID_PRINTER_NAME);
    if (DWORD rc = backend->deleteQueue(h->queue); rc != ERROR_SUCCESS) return fail(rc);
    plat::regDeleteTree(HKEY_LOCAL_MACHINE, queueKey(h->queue, nullptr));
    return TRUE;
}

BOOL AddPrinterDriverW(LPWSTR, DWORD level, LPBYTE info)
{
    if (level != 3) return fail(ERROR_INVALID_LEVEL);
    auto* d = reinterpret_cast<DRIVER_INFO_3W*>(info);
    if (!d || !d->pName || !*d->pName) return fail(ERROR_INVALID_PARAMETER);
    if (!plat::registryIdentity().administrator) return fail(ERROR_ACCESS_DENIED);
    const std::u16string key = driverKey(d->pName);
    LSTATUS rc = plat::regSetDword(HKEY_LOCAL_MACHINE, key, u"Version", d->cVersion);
    const std::pair<const char16_t*, LPWSTR> texts[] = {
        {u"Driver", d->pDriverPath}, {u"Data File", d->pDataFile}, {u"Configuration File", d->pConfigFile},
        {u"Help File", d->pHelpFile}, {u"Monitor", d->pMonitorName}, {u"Datatype", d->pDefaultDataType}};
    for (const auto& [name, text] : texts)
        if (rc == ERROR_SUCCESS) rc = plat::regSetString(HKEY_LOCAL_MACHINE, key, name, orEmpty(text));
    if (rc == ERROR_SUCCESS)
        rc = plat::regSetValue(HKEY_LOCAL_MACHINE, key, u"Dependent Files", REG_MULTI_SZ, multiSz(d->pDependentFiles));
    return rc == ERROR_SUCCESS ? TRUE : fail(static_cast<DWORD>(rc));
}

BOOL GetPrinterDriverW(HANDLE printer, LPWSTR, DWORD level, LPBYTE buffer, DWORD bufBytes, LPDWORD needed)
{
    auto h = lookup(printer);
    if (!h || h->kind != PrinterHandle::Kind::Queue) return fail(ERROR_INVALID_HANDLE);
    if (!needed || (!buffer && bufBytes)) return fail(ERROR_INVALID_PARAMETER);
    if (level != 3) return fail(ERROR_INVALID_LEVEL);
    DWORD error = ERROR_SUCCESS;
    auto q = findQueue(h->queue, &error);
    if (!q) return fail(error);
    const std::u16string key = driverKey(q->driver);
    if (q->driver.empty() || !plat::regKeyExists(HKEY_LOCAL_MACHINE, key)) return fail(ERROR_UNKNOWN_PRINTER_DRIVER);
    auto text = [&](const char16_t* name) {
        return plat::regGetString(HKEY_LOCAL_MACHINE, key, name).value_or(u"");
    };
    const std::u16string texts[] = {q->driver,         u"Windows x64",      text(u"Driver"), text(u"Data File"),
                                    text(u"Configuration File"), text(u"Help File"), text(u"Monitor"),
                                    text(u"Datatype")};
    std::u16string dependent(2, u'\0');
    if (auto b = plat::regGetBinary(HKEY_LOCAL_MACHINE, key, u"Dependent Files"); b && b->size() >= 4)
        dependent.assign(reinterpret_cast<const char16_t*>(b->data()), b->size() / sizeof(char16_t));
    DWORD total = sizeof(DRIVER_INFO_3W) + static_cast<DWORD>(dependent.size() * sizeof(char16_t));
    for (const auto& t : texts) total += StringPacker::bytes(t);
    *needed = total;
    if (!buffer || bufBytes < total) return fail(ERROR_INSUFFICIENT_BUFFER);
    StringPacker pack(buffer, bufBytes);
    auto* d = reinterpret_cast<DRIVER_INFO_3W*>(buffer);
    std::memset(d, 0, sizeof(*d));
    d->cVersion = plat::regGetDword(HKEY_LOCAL_MACHINE, key, u"Version").value_or(3);
    // The list keeps its inner zeros: packed as one text without the last of them.
    d->pDependentFiles = pack.put(dependent.substr(0, dependent.size() - 1));
    LPWSTR* fields[] = {&d->pName,     &d->pEnvironment, &d->pDriverPath,  &d->pDataFile,
                        &d->pConfigFile, &d->pHelpFile,  &d->pMonitorName, &d->pDefaultDataType};
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = pack.put(texts[i]);
    return TRUE;
}

DWORD StartDocPrinterW(HANDLE printer, DWORD level, LPBYTE docInfo)
{
    auto h = lookup(printer);
    if (!h || h->kind != PrinterHandle::Kind::Queue) return fail(ERROR_INVALID_HANDLE);
    if (level != 1) return fail(ERROR_INVALID_LEVEL);
    if (h->job) return fail(ERROR_INVALID_PRINTER_STATE);
    std::u16string title;
    if (docInfo) {
        auto* d = reinterpret_cast<DOC_INFO_1W*>(docInfo);
        if (d->pDatatype && !plat::equalsNoCase(std::u16string_view(d->pDatatype), u"RAW"))
            return fail(ERROR_INVALID_DATATYPE);
        if (d->pDocName) title = d->pDocName;
    }
    Backend* backend = installedBackend();
    if (!backend) return fail(ERROR_INVALID_PRINTER_NAME);
    DWORD job = 0;
    if (DWORD rc = backend->createJob(h->queue, title, &job); rc != ERROR_SUCCESS) return fail(rc);
    h->job = job;
    update(printer, *h);
    return job;
}

BOOL StartPagePrinter(HANDLE printer)
{
    auto h = lookup(printer);
    if (!h || !h->job) return fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

BOOL EndPagePrinter(HANDLE printer) { return StartPagePrinter(printer); }

BOOL WritePrinter(HANDLE printer, LPVOID data, DWORD bytes, LPDWORD written)
{
    auto h = lookup(printer);
    if (!h || !h->job) return fail(ERROR_INVALID_HANDLE);
    if (!written || (!data && bytes)) return fail(ERROR_INVALID_PARAMETER);
    *written = 0;
    Backend* backend = installedBackend();
    if (!backend) return fail(ERROR_INVALID_HANDLE);
    if (DWORD rc = backend->writeJob(h->queue, h->job, static_cast<const BYTE*>(data), bytes);
        rc != ERROR_SUCCESS)
        return fail(rc);
    *written = bytes;
    return TRUE;
}

BOOL EndDocPrinter(HANDLE printer)
{
    auto h = lookup(printer);
    if (!h || !h->job) return fail(ERROR_INVALID_HANDLE);
    Backend* backend = installedBackend();
    DWORD rc = backend ? backend->finishJob(h->queue, h->job) : static_cast<DWORD>(ERROR_INVALID_HANDLE);
    h->job = 0;
    update(printer, *h);
    return rc == ERROR_SUCCESS ? TRUE : fail(rc);
}

BOOL SetJobW(HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD command)
{
    auto h = lookup(printer);
    if (!h || h->kind != PrinterHandle::Kind::Queue) return fail(ERROR_INVALID_HANDLE);
    if (level != 0 || job) return fail(ERROR_INVALID_LEVEL);
    Backend* backend = installedBackend();
    if (!backend) return fail(ERROR_INVALID_HANDLE);
    if (DWORD rc = backend->controlJob(h->queue, jobId, command); rc != ERROR_SUCCESS) return fail(rc);
    return TRUE;
}

BOOL EnumPortsW(LPWSTR, DWORD level, LPBYTE buffer, DWORD bufBytes, LPDWORD needed, LPDWORD returned)
{
    MonitorHost* host = installedHost();
    if (!host) {
        if (!needed || !returned) return fail(ERROR_INVALID_PARAMETER);
        *needed = 0;
        *returned = 0;
        return level == 1 || level == 2 ? TRUE : fail(ERROR_INVALID_LEVEL);
    }
    return host->enumPorts(level, buffer, bufBytes, needed, returned);
}

BOOL XcvDataW(HANDLE xcv, LPCWSTR dataName, PBYTE in, DWORD inBytes, PBYTE out, DWORD outBytes, PDWORD needed,
              PDWORD status)
{
    auto h = lookup(xcv);
    if (!h || h->kind != PrinterHandle::Kind::Xcv || h->host != installedHost())
        return fail(ERROR_INVALID_HANDLE);
    if (DWORD rc = h->host->xcvData(h->xcv, dataName, in, inBytes, out, outBytes, needed, status);
        rc != ERROR_SUCCESS)
        return fail(rc);
    return TRUE;
}

HANDLE RevertToPrinterSelf()
{
    static int token;
    return reinterpret_cast<HANDLE>(&token);
}

BOOL ImpersonatePrinterClient(HANDLE token)
{
    return token == RevertToPrinterSelf() ? TRUE : fail(ERROR_INVALID_HANDLE);
}
