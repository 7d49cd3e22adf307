// Printer change notifications: a watcher thread per handle looks at the backend's queue list on
// the platform clock and keeps what was added or deleted until FindNextPrinterChangeNotification
// reads it.
#include "platform/spooler/Backend.h"
#include "platform/spooler/Winspool.h"

#include "platform/base/Sync.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

using namespace plat::spooler;

namespace {

constexpr DWORD kLookMs = 250;

struct Entry {
    std::u16string name, port, driver;
};

struct Watch {
    HANDLE event = nullptr;   // the caller's handle
    HANDLE stop = nullptr;
    DWORD filter = 0;
    std::vector<WORD> fields;
    std::mutex lock;
    DWORD changes = 0;
    std::vector<Entry> entries;
    std::thread thread;
};

std::mutex g_watchesLock;
std::map<HANDLE, std::shared_ptr<Watch>> g_watches;

std::map<std::u16string, Entry> queueList()
{
    std::map<std::u16string, Entry> out;
    std::vector<QueueInfo> queues;
    if (Backend* backend = installedBackend(); backend && backend->queues(&queues) == ERROR_SUCCESS)
        for (const auto& q : queues) out[q.name] = Entry{q.name, q.port, q.driver};
    return out;
}

void run(Watch* w, std::map<std::u16string, Entry> known)
{
    while (WaitForSingleObject(w->stop, kLookMs) == WAIT_TIMEOUT) {
        auto now = queueList();
        DWORD changes = 0;
        std::vector<Entry> entries;
        for (const auto& [name, e] : now)
            if (!known.count(name)) {
                changes |= PRINTER_CHANGE_ADD_PRINTER;
                entries.push_back(e);
            }
        for (const auto& [name, e] : known)
            if (!now.count(name)) {
                changes |= PRINTER_CHANGE_DELETE_PRINTER;
                entries.push_back(e);
            }
        known = std::move(now);
        changes &= w->filter;
        if (!changes) continue;
        {
            std::lock_guard<std::mutex> guard(w->lock);
            w->changes |= changes;
            w->entries.insert(w->entries.end(), entries.begin(), entries.end());
        }
        SetEvent(w->event);
    }
}

std::shared_ptr<Watch> findWatch(HANDLE change)
{
    std::lock_guard<std::mutex> guard(g_watchesLock);
    auto it = g_watches.find(change);
    return it == g_watches.end() ? nullptr : it->second;
}

}   // namespace

HANDLE FindFirstPrinterChangeNotification(HANDLE printer, DWORD filter, DWORD, void* notifyOptions)
{
    if (!isServerHandle(printer)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    }
    auto w = std::make_shared<Watch>();
    w->filter = filter;
    if (const auto* options = static_cast<const PRINTER_NOTIFY_OPTIONS*>(notifyOptions)) {
        if (options->Version != 2 || (options->Count && !options->pTypes)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        for (DWORD t = 0; t < options->Count; ++t) {
            const auto& type = options->pTypes[t];
            if (type.Type != PRINTER_NOTIFY_TYPE || (type.Count && !type.pFields)) continue;
            w->fields.insert(w->fields.end(), type.pFields, type.pFields + type.Count);
        }
    }
    w->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    w->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!w->event || !w->stop) {
        if (w->event) CloseHandle(w->event);
        if (w->stop) CloseHandle(w->stop);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    // The queues there now are known: only what changes from here on is told.
    w->thread = std::thread(run, w.get(), queueList());
    std::lock_guard<std::mutex> guard(g_watchesLock);
    g_watches.emplace(w->event, w);
    return w->event;
}

BOOL FindNextPrinterChangeNotification(HANDLE change, DWORD* changes, void*, void** info)
{
    auto w = findWatch(change);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD taken = 0;
    std::vector<Entry> entries;
    {
        std::lock_guard<std::mutex> guard(w->lock);
        taken = w->changes;
        entries.swap(w->entries);
        w->changes = 0;
        ResetEvent(w->event);
    }
    if (changes) *changes = taken;
    if (!info) return TRUE;
    *info = nullptr;
    if (w->fields.empty()) return TRUE;
    // One data entry per queue and field; the texts follow the entries in the same block.
    const size_t count = entries.size() * w->fields.size();
    size_t textBytes = 0;
    for (const auto& e : entries)
        textBytes += (e.name.size() + e.port.size() + e.driver.size() + 3) * sizeof(char16_t);
    const size_t head = offsetof(PRINTER_NOTIFY_INFO, aData) + std::max<size_t>(count, 1) * sizeof(PRINTER_NOTIFY_INFO_DATA);
    auto* block = static_cast<BYTE*>(std::calloc(1, head + textBytes * w->fields.size()));
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    auto* out = reinterpret_cast<PRINTER_NOTIFY_INFO*>(block);
    out->Version = 2;
    BYTE* text = block + head;
    DWORD n = 0;
    for (size_t id = 0; id < entries.size(); ++id) {
        for (WORD field : w->fields) {
            const std::u16string* value = field == PRINTER_NOTIFY_FIELD_PRINTER_NAME ? &entries[id].name
                                          : field == PRINTER_NOTIFY_FIELD_PORT_NAME  ? &entries[id].port
                                          : field == PRINTER_NOTIFY_FIELD_DRIVER_NAME ? &entries[id].driver
                                                                                      : nullptr;
            if (!value) continue;
            PRINTER_NOTIFY_INFO_DATA& d = out->aData[n++];
            d.Type = PRINTER_NOTIFY_TYPE;
            d.Field = field;
            d.Id = static_cast<DWORD>(id);
            const DWORD bytes = static_cast<DWORD>((value->size() + 1) * sizeof(char16_t));
            std::memcpy(text, value->c_str(), bytes);
            d.NotifyData.Data.cbBuf = bytes;
            d.NotifyData.Data.pBuf = text;
            text += bytes;
        }
    }
    out->Count = n;
    *info = out;
    return TRUE;
}

BOOL FindClosePrinterChangeNotification(HANDLE change)
{
    std::shared_ptr<Watch> w;
    {
        std::lock_guard<std::mutex> guard(g_watchesLock);
        auto it = g_watches.find(change);
        if (it == g_watches.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        w = it->second;
        g_watches.erase(it);
    }
    SetEvent(w->stop);
    w->thread.join();
    CloseHandle(w->stop);
    CloseHandle(w->event);
    return TRUE;
}

BOOL FreePrinterNotifyInfo(PRINTER_NOTIFY_INFO* info)
{
    std::free(info);
    return TRUE;
}
