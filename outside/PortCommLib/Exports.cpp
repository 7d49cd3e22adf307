// The exported entry points: the library's state (the selected port, the open session, the
// settings the callers make) and the calls that reach the port list and the session.
#include "outside/PortCommLib/PortCommLib.h"
#include "outside/PortCommLib/PortList.h"
#include "outside/PortCommLib/PortSession.h"
#include "outside/PortCommLib/SimTransport.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <algorithm>
#include <cstring>
#include <mutex>

using namespace portcomm;

namespace {

// Implements the library's C entry points over one process-wide state: a selected port, at most
// one open session on it and a few settings. A caller selects a port with QVC_SetPort, opens it
// with QVC_Open and then reads, writes and asks through that session. The port list is loaded from
// its file whenever it is needed, so it is not part of the state. Calls take a counted reference
// to the session under the mutex and use it after letting go. Callbacks live in an object of their
// own with its own locks, so they can be registered before a port is open and stay registered
// after it closes.
constexpr DWORD kAccessVersion = 0x00010000;
// Asking a port for its printer while listing it.
constexpr DWORD kProbeMs = 500;

struct Library {
    // The callbacks outlive the library's state, whose end closes the port and its thread.
    Library()
    {
        // Function statics end in the reverse order of their construction, so this first use must
        // stay inside the constructor.
        callbacks();
        installSimTransport();
    }
    ~Library()
    {
        if (session) session->close();
    }
    std::mutex mutex;   // the fields; never held while calling into a session or a callback
    bool selected = false;
    // Meaningful only while selected is true. QVC_PortSetting and QVC_CommunicationTest update
    // parts of it later, so it can differ from the record the caller passed.
    PortEntry entry{};
    // Resolved from the record once, in QVC_SetPort; a later change to the list file does not move
    // a port that is already selected.
    std::optional<Target> target;
    // Null while the port is closed. Shared, because a call on one thread may still be using the
    // session when another thread closes it.
    std::shared_ptr<PortSession> session;
    // The mode of the last successful open, kept after closing so that QVC_ReopenPort can use it
    // again.
    DWORD mode = 0;
    // Tells QVC_ReopenPort whether to run the printer's initialisation again on the new session.
    bool initialized = false;
    bool connector = false;
    bool disableOffOffline = false;
    DWORD caller = 0;
    DWORD modelType = 0;
};

Library& lib()
{
    static Library l;
    return l;
}

// Returns a counted copy, so the object lives until the caller is done even if the port is closed
// meanwhile. The result may be null, and a session that was closed in between can still be handed
// out to a caller that asked earlier.
std::shared_ptr<PortSession> currentSession()
{
    std::lock_guard<std::mutex> l(lib().mutex);
    return lib().session;
}

std::u16string wide(const WCHAR* s) { return s ? std::u16string(s, plat::wcslen16(s)) : std::u16string(); }

// The size counts characters including the ending zero, not bytes. A three-letter name needs size
// 4; with size 3 the buffer receives an empty string, never a cut-off name.
DWORD copyOut(const std::u16string& text, WCHAR* buffer, DWORD size)
{
    if (!buffer || size == 0) return QVC_ERR_ARGUMENT;
    if (text.size() + 1 > size) {
        buffer[0] = 0;
        return QVC_ERR_BUFFER_TOO_SMALL;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return QVC_SUCCESS;
}

// Fills the device name (and what else the printer tells) of a record from the printer on an
// open session. false when the printer does not answer.
bool askPrinter(PortSession& s, PortEntry& e, DWORD timeoutMs)
{
    // This first request decides whether the printer answers at all; the later ones are optional,
    // and a field whose request fails keeps its earlier content. The timeout is passed whole to
    // each request, so the total wait can exceed it.
    if (!s.realTimeStatus(1, timeoutMs)) return false;
    if (auto name = s.identityText('C', timeoutMs)) setText(e.szDeviceName, plat::toUtf16(*name));
    if (auto fw = s.identityText('A', timeoutMs)) setText(e.szSoftwareVersion, plat::toUtf16(*fw));
    std::string id = s.deviceId();
    if (!id.empty()) {
        setText(e.szUsbInfo, plat::toUtf16(id));
        // The name the printer itself gave wins; the model taken from the device id only fills a
        // gap.
        if (getText(e.szDeviceName).empty()) setText(e.szDeviceName, plat::toUtf16(modelFromDeviceId(id)));
    }
    return true;
}

// Runs f on a session for the target: the open one when it goes to the same place (a second
// connection would not be served), else a shared one opened for the purpose.
template <typename F> DWORD withSession(const Target& t, const SerialSettings& settings, F&& f)
{
    auto cur = currentSession();
    // Targets are compared by key, so two records with different names for the same place share
    // the session. The settings argument is not applied in that case: the open port keeps its own.
    if (cur && cur->target().key() == t.key()) {
        // A lost connection on the open port is reported as such and does not lead to a second
        // connection.
        if (!cur->connected()) return QVC_ERR_DISCONNECTED;
        return f(*cur);
    }
    std::shared_ptr<PortSession> s;
    DWORD r = PortSession::open(t, settings, Sharing::Shared, Reporting::Quiet, s);
    if (r != QVC_SUCCESS) return r;
    r = f(*s);
    // Only the session opened here is closed; the caller's open port, used above, stays open.
    s->close();
    return r;
}

// Stores a name learned from the printer in the list file, so that later listings need not ask
// again. A port that is not in the file, such as a USB printer found by scanning, is left out, and
// the file is written only when the name really changes.
void rememberDeviceName(const PortEntry& e)
{
    std::u16string name = getText(e.szPortName);
    std::u16string device = getText(e.szDeviceName);
    if (name.empty() || device.empty()) return;
    std::string path = portListPath();
    auto list = loadPortList(path);
    for (KnownPort& p : list) {
        if (p.name == name && p.deviceName != device) {
            p.deviceName = device;
            savePortList(path, list);
            return;
        }
    }
}

// Every port the library knows: the list file's ports, then USB printers present.
std::vector<PortEntry> knownPorts()
{
    std::vector<PortEntry> out;
    // The places already listed from the file; the USB scan below checks against them so that one
    // printer does not appear twice.
    std::vector<std::string> keys;
    int index = 0;
    for (const KnownPort& p : loadPortList(portListPath())) {
        // A stored target goes first; without one the port's name itself must lead to the target,
        // as QVC_AddPort made sure when it stored the port.
        auto t = p.target.empty() ? targetFromName(p.name, p.kind) : parseTarget(p.target, p.kind);
        // An entry that leads nowhere is skipped before index is raised, so the numbering has no
        // gaps.
        if (!t) continue;
        PortEntry e = makeEntry(p.kindText, p.name, *t, p.deviceName, index++);
        if (p.serial) {
            e.nBaudRate = p.serial->baud;
            e.nParity = p.serial->parity;
            e.nDataBits = p.serial->dataBits;
            e.nStopBits = p.serial->stopBits;
            e.nFlowControl = p.serial->flow;
        }
        if (p.spoolerQueue) {
            e.nOrigin = 3;
            e.bUsePortPath = 1;
        }
        keys.push_back(t->key());
        out.push_back(e);
    }
    for (const FoundDevice& d : scanDevices(PortKind::Usb)) {
        Target t;
        t.kind = PortKind::Usb;
        t.device = d.path;
        // The file's entry wins over the scanned one, which keeps the name and device name stored
        // there.
        if (std::find(keys.begin(), keys.end(), t.key()) != keys.end()) continue;
        PortEntry e = makeEntry(u"USB", d.name, t, u"", index++);
        setText(e.szDeviceId, d.deviceId);
        out.push_back(e);
    }
    return out;
}

// Reports the full number of ports even when fewer fit. With 5 ports and a capacity of 2, two
// records are filled, count is 5 and the result is still success, so callers compare count with
// capacity. Capacity 0 just asks for the number. The list is an array of pointers to the caller's
// records; null slots are passed over and their ports not moved to another slot.
DWORD fillList(const std::vector<PortEntry>& ports, PortEntry** list, DWORD capacity, DWORD* count)
{
    *count = static_cast<DWORD>(ports.size());
    for (DWORD i = 0; i < capacity && i < ports.size(); ++i)
        if (list[i]) *list[i] = ports[i];
    return QVC_SUCCESS;
}

// Capability names behind the feature numbers of QVC_IsSupported.
struct FeatureRow {
    DWORD feature;
    const char* capability;
};
// A feature number without a row here is answered with QVC_ERR_NOT_SUPPORTED by QVC_IsSupported,
// without asking the printer.
constexpr FeatureRow kFeatures[] = {
    {QVC_FEATURE_AUTOSTATUS, "asb"},
    {QVC_FEATURE_DRAWER, "drawer"},
    {QVC_FEATURE_AUTOCUTTER, "autocutter"},
    {QVC_FEATURE_BUZZER, "buzzer"},
    {QVC_FEATURE_RASTER, "rasterImage"},
    {QVC_FEATURE_BLUETOOTH, "bluetooth"},
    {QVC_FEATURE_MEMORYSWITCH, "memorySwitch"},
    {QVC_FEATURE_CUSTOMIZEVALUE, "customizeValue"},
    {QVC_FEATURE_PROCESSID, "processId"},
    {QVC_FEATURE_BATTERY, "battery"},
    {QVC_FEATURE_WATERMARK, "watermark"},
    {QVC_FEATURE_ARP, "arp"},
};

// Works in two locked steps with the slow opening between them, so other calls are not held up
// while the port connects. The target and settings are copied in the first step because the
// opening must not read the shared fields.
DWORD openSelected(DWORD mode)
{
    Target t;
    SerialSettings settings;
    {
        std::lock_guard<std::mutex> l(lib().mutex);
        if (!lib().selected || !lib().target) return QVC_ERR_NOT_OPEN;
        if (lib().session) return QVC_ERR_ALREADY_OPEN;
        t = *lib().target;
        settings = serialSettingsOf(lib().entry);
    }
    std::shared_ptr<PortSession> s;
    DWORD r = PortSession::open(t, settings, mode == 1 ? Sharing::Exclusive : Sharing::Shared,
                                Reporting::ToCallbacks, s);
    if (r != QVC_SUCCESS) return r;
    // The lock was released during the opening, so the check for an existing session has to be
    // made again before this one is stored.
    std::lock_guard<std::mutex> l(lib().mutex);
    if (lib().session) {
        // Another thread opened it meanwhile.
        s->close();
        return QVC_ERR_ALREADY_OPEN;
    }
    lib().session = s;
    lib().mode = mode;
    // A new session has not been initialised yet, whatever was done on the one before.
    lib().initialized = false;
    return QVC_SUCCESS;
}

// Takes the session out of the state under the lock and closes it after the lock is released. Of
// two threads closing at once, only one gets the session. Closing a closed port succeeds, and the
// port stays selected, so it can be opened again without QVC_SetPort.
DWORD closeSelected()
{
    std::shared_ptr<PortSession> s;
    {
        std::lock_guard<std::mutex> l(lib().mutex);
        s = std::move(lib().session);
        lib().session.reset();
    }
    if (s) s->close();
    return QVC_SUCCESS;
}

// The local reference keeps the session alive while f runs, and f runs without the library's
// mutex, so it may take as long as its timeout.
template <typename F> DWORD onSession(F&& f)
{
    auto s = currentSession();
    if (!s) return QVC_ERR_NOT_OPEN;
    return f(*s);
}

// The buffer is emptied before the request, so every failure after the argument check leaves an
// empty string there.
DWORD identityOut(std::uint8_t n, WCHAR* buffer, DWORD size)
{
    if (!buffer || size == 0) return QVC_ERR_ARGUMENT;
    buffer[0] = 0;
    return onSession([&](PortSession& s) -> DWORD {
        auto text = s.identityText(n, 1000);
        // Silence on a live connection is a timeout; on a broken one it is a disconnection.
        if (!text) return s.connected() ? QVC_ERR_TIMEOUT : QVC_ERR_DISCONNECTED;
        return copyOut(plat::toUtf16(*text), buffer, size);
    });
}

// A capability the printer lacks is a success with 0 in out. An error means that the question
// could not be put, for example because no port is open.
DWORD hasCapability(const std::string& name, DWORD* out)
{
    if (!out) return QVC_ERR_ARGUMENT;
    *out = 0;
    return onSession([&](PortSession& s) -> DWORD {
        auto caps = s.capabilities();
        *out = std::find(caps.begin(), caps.end(), name) != caps.end() ? 1 : 0;
        return QVC_SUCCESS;
    });
}

// Sets the function and its context under one lock, so that a reader holding the lock never sees a
// new function with an old context. A second registration replaces the first.
template <typename P> DWORD registerProc(P proc, void* context, P Callbacks::*slot, void* Callbacks::*ctx)
{
    if (!proc) return QVC_ERR_NULL_CALLBACK;
    auto& cb = callbacks();
    std::lock_guard<std::mutex> l(cb.mutex);
    cb.*slot = proc;
    cb.*ctx = context;
    return QVC_SUCCESS;
}

// Takes dispatch before the mutex, as QVC_UnregistReciveDataCallBack does; the opposite order in
// one of them could deadlock. dispatch is recursive, so a callback may unregister itself from
// inside its own call.
template <typename P> void unregisterProc(P Callbacks::*slot, void* Callbacks::*ctx)
{
    auto& cb = callbacks();
    // Waits for a call in progress on the library's thread (or is that call).
    std::lock_guard<std::recursive_mutex> d(cb.dispatch);
    std::lock_guard<std::mutex> l(cb.mutex);
    cb.*slot = nullptr;
    cb.*ctx = nullptr;
}

}   // namespace

// ---- Port list

QVC_API DWORD QVC_EnumPort(PortEntry** list, DWORD capacity, DWORD* count, DWORD flag)
{
    // A null list is accepted with capacity 0, the way to ask for the number of ports only.
    if (!count || (capacity > 0 && !list)) return QVC_ERR_ARGUMENT;
    std::vector<PortEntry> ports = knownPorts();
    // Only flag 0 contacts printers; other values return the names already known. Ports are asked
    // one after another, so each unnamed port that does not answer lengthens the call.
    if (flag == 0) {
        PortEntry current{};
        bool haveCurrent = false;
        {
            std::lock_guard<std::mutex> l(lib().mutex);
            if (lib().selected) {
                current = lib().entry;
                haveCurrent = true;
            }
        }
        for (PortEntry& e : ports) {
            if (!getText(e.szDeviceName).empty()) continue;
            // The entries come from knownPorts with their targets filled in, so no list is passed
            // for looking them up.
            auto t = resolveTarget(e, {});
            if (!t) continue;
            auto cur = currentSession();
            // The selected port is already open: its known name is copied, since a second
            // connection would compete with the session.
            if (cur && haveCurrent && cur->target().key() == t->key()) {
                setText(e.szDeviceName, getText(current.szDeviceName));
                continue;
            }
            std::shared_ptr<PortSession> s;
            // A port that cannot be opened stays in the result, just without a device name.
            if (PortSession::open(*t, serialSettingsOf(e), Sharing::Shared, Reporting::Quiet, s) !=
                QVC_SUCCESS)
                continue;
            if (askPrinter(*s, e, kProbeMs)) rememberDeviceName(e);
            s->close();
        }
    }
    return fillList(ports, list, capacity, count);
}

QVC_API DWORD QVC_AddPort(const PortEntry* entry)
{
    if (!entry) return QVC_ERR_ARGUMENT;
    std::u16string kind = getText(entry->szInterface);
    std::u16string name = getText(entry->szPortName);
    auto k = kindFromText(kind);
    if (!k || name.empty()) return QVC_ERR_ARGUMENT;
    // The name becomes a section of the list and, for the callers, part of file names.
    std::string n8 = plat::toUtf8(name);
    // A network name has to parse as a target itself, while names of the other kinds only have to
    // pass the check for use in file names.
    if (*k == PortKind::Net ? !targetFromName(name, *k) : !plat::isSafeName(n8)) return QVC_ERR_ARGUMENT;
    std::u16string path = getText(entry->szPortPath);
    std::string target;
    if (!path.empty()) {
        target = plat::toUtf8(path);
        if (!parseTarget(target, *k)) return QVC_ERR_ARGUMENT;
        // Stored without the record's own trailing name.
        if (target.rfind("tcp://", 0) == 0 || target.rfind("sim://", 0) == 0) {
            size_t slash = target.find('/', 6);
            if (slash != std::string::npos) target.resize(slash);
        }
    } else if (!targetFromName(name, *k)) {
        // Without a path the name must lead to a target by itself. The target is then stored empty
        // and worked out from the name at each reading.
        return QVC_ERR_ARGUMENT;
    }
    KnownPort p;
    p.name = name;
    p.kind = *k;
    p.kindText = kind;
    p.target = target;
    p.deviceName = getText(entry->szDeviceName);
    if (*k == PortKind::Serial) p.serial = serialSettingsOf(*entry);
    std::string file = portListPath();
    auto list = loadPortList(file);
    // The name alone identifies a port. Adding an existing name replaces its whole entry, so
    // fields not set above fall back to their defaults.
    auto it = std::find_if(list.begin(), list.end(), [&](const KnownPort& x) { return x.name == name; });
    if (it != list.end())
        *it = p;
    else
        list.push_back(p);
    return savePortList(file, list) ? QVC_SUCCESS : QVC_ERR_FAILED;
}

// Only the record's name is looked at. The selected port and its session are not touched, even if
// they belong to the removed entry. A USB printer known only from the scan has no entry and gives
// QVC_ERR_NOT_FOUND.
QVC_API DWORD QVC_RemovePort(const PortEntry* entry)
{
    if (!entry) return QVC_ERR_ARGUMENT;
    std::u16string name = getText(entry->szPortName);
    std::string file = portListPath();
    auto list = loadPortList(file);
    auto it = std::find_if(list.begin(), list.end(), [&](const KnownPort& x) { return x.name == name; });
    if (it == list.end()) return QVC_ERR_NOT_FOUND;
    list.erase(it);
    return savePortList(file, list) ? QVC_SUCCESS : QVC_ERR_FAILED;
}

QVC_API DWORD QVC_SetPort(const PortEntry* entry)
{
    if (!entry) return QVC_ERR_ARGUMENT;
    auto list = loadPortList(portListPath());
    auto t = resolveTarget(*entry, list);
    // Checked before anything is closed, so a record that cannot be resolved leaves the current
    // port selected and open.
    if (!t) return QVC_ERR_ARGUMENT;
    PortEntry e = *entry;
    if (getText(e.szDeviceName).empty())
        for (const KnownPort& p : list)
            if (p.name == getText(e.szPortName)) setText(e.szDeviceName, p.deviceName);
    // Has to come before the lock below: closeSelected takes the same mutex, which is not
    // recursive. The new port is only selected here, not opened.
    closeSelected();
    std::lock_guard<std::mutex> l(lib().mutex);
    lib().selected = true;
    lib().entry = e;
    lib().target = t;
    lib().initialized = false;
    return QVC_SUCCESS;
}

QVC_API DWORD QVC_GetPort(PortEntry* entry)
{
    if (!entry) return QVC_ERR_ARGUMENT;
    std::lock_guard<std::mutex> l(lib().mutex);
    if (!lib().selected) return QVC_ERR_NOT_OPEN;
    *entry = lib().entry;
    return QVC_SUCCESS;
}

// Changes the line settings of the selected port. The name and path in the record are not compared
// with the selection.
QVC_API DWORD QVC_PortSetting(const PortEntry* entry)
{
    if (!entry) return QVC_ERR_ARGUMENT;
    SerialSettings s = serialSettingsOf(*entry);
    std::shared_ptr<PortSession> session;
    {
        std::lock_guard<std::mutex> l(lib().mutex);
        if (!lib().selected) return QVC_ERR_NOT_OPEN;
        session = lib().session;
    }
    // An open port takes them now; only settings it took are kept.
    if (session) {
        DWORD r = session->applySettings(s);
        if (r != QVC_SUCCESS) return r;
    }
    // The stored record is what openSelected reads its settings from, so the values kept here also
    // apply to the next opening.
    std::lock_guard<std::mutex> l(lib().mutex);
    PortEntry& e = lib().entry;
    e.bSoftwareSetting = entry->bSoftwareSetting;
    e.nBaudRate = s.baud;
    e.nParity = s.parity;
    e.nDataBits = s.dataBits;
    e.nStopBits = s.stopBits;
    e.nFlowControl = s.flow;
    return QVC_SUCCESS;
}

// ---- The open port

QVC_API DWORD QVC_Open(DWORD mode)
{
    // Mode 1 opens the port exclusively, mode 0 shared.
    if (mode > 1) return QVC_ERR_ARGUMENT;
    return openSelected(mode);
}

QVC_API DWORD QVC_Close() { return closeSelected(); }

QVC_API DWORD QVC_Read(BYTE* buffer, DWORD length, DWORD* received, DWORD timeoutMs)
{
    // Cleared before the checks, so the count is 0 after any refusal, including a closed port.
    if (received) *received = 0;
    if (!buffer || length == 0 || !received) return QVC_ERR_ARGUMENT;
    return onSession([&](PortSession& s) { return s.read(buffer, length, received, timeoutMs); });
}

QVC_API DWORD QVC_Write(const BYTE* buffer, DWORD length, DWORD* written, DWORD timeoutMs)
{
    if (written) *written = 0;
    if (!buffer || !written) return QVC_ERR_ARGUMENT;
    // Writing nothing succeeds on an open port without reaching the session, whereas QVC_Read
    // refuses a length of 0.
    if (length == 0) return currentSession() ? QVC_SUCCESS : QVC_ERR_NOT_OPEN;
    return onSession([&](PortSession& s) { return s.write(buffer, length, written, timeoutMs); });
}

QVC_API DWORD QVC_GetStatus(DWORD* status)
{
    if (!status) return QVC_ERR_ARGUMENT;
    *status = 0;
    return onSession([&](PortSession& s) { return s.status(status); });
}

QVC_API DWORD QVC_Initialize()
{
    DWORD r = onSession([](PortSession& s) { return s.initialize(); });
    // Remembered only after success, so that a reopening does not repeat an initialisation that
    // never worked.
    if (r == QVC_SUCCESS) {
        std::lock_guard<std::mutex> l(lib().mutex);
        lib().initialized = true;
    }
    return r;
}

QVC_API DWORD QVC_Purge()
{
    return onSession([](PortSession& s) { return s.purge(); });
}

QVC_API DWORD QVC_Reset() { return QVC_ReopenPort(); }

// Closes the port and opens it again in the last mode that worked, or in mode 0 if there was none;
// a port that is selected but closed is simply opened. If the opening fails, the port stays
// selected and the initialized flag is kept, so a later attempt still repeats the initialisation.
QVC_API DWORD QVC_ReopenPort()
{
    DWORD mode;
    bool initialized;
    {
        std::lock_guard<std::mutex> l(lib().mutex);
        if (!lib().selected) return QVC_ERR_NOT_OPEN;
        // Both values are copied first because a successful openSelected clears initialized.
        mode = lib().mode;
        initialized = lib().initialized;
    }
    closeSelected();
    DWORD r = openSelected(mode);
    if (r == QVC_SUCCESS && initialized) r = QVC_Initialize();
    return r;
}

// Drops the selection as well as the session, so QVC_SetPort is needed before the next opening.
// Registered callbacks and the caller number stay.
QVC_API DWORD QVC_Terminate()
{
    closeSelected();
    std::lock_guard<std::mutex> l(lib().mutex);
    lib().selected = false;
    lib().target.reset();
    lib().initialized = false;
    return QVC_SUCCESS;
}

QVC_API DWORD QVC_CommunicationTest(PortEntry* entry)
{
    if (!entry) return QVC_ERR_ARGUMENT;
    auto t = resolveTarget(*entry, loadPortList(portListPath()));
    if (!t) return QVC_ERR_ARGUMENT;
    // The printer's answers go into a copy; the caller's record is unchanged unless the whole test
    // succeeds.
    PortEntry e = *entry;
    DWORD r = withSession(*t, serialSettingsOf(e), [&](PortSession& s) -> DWORD {
        return askPrinter(s, e, 1000) ? QVC_SUCCESS
                                      : (s.connected() ? QVC_ERR_TIMEOUT : QVC_ERR_DISCONNECTED);
    });
    if (r != QVC_SUCCESS) return r;
    // Only the three fields that askPrinter fills are handed back.
    std::memcpy(entry->szDeviceName, e.szDeviceName, sizeof e.szDeviceName);
    std::memcpy(entry->szSoftwareVersion, e.szSoftwareVersion, sizeof e.szSoftwareVersion);
    std::memcpy(entry->szUsbInfo, e.szUsbInfo, sizeof e.szUsbInfo);
    rememberDeviceName(e);
    std::lock_guard<std::mutex> l(lib().mutex);
    // When the tested port is also the selected one, its stored name is refreshed, so
    // QVC_GetDeviceName returns the new name without another QVC_SetPort.
    if (lib().selected && lib().target && lib().target->key() == t->key())
        std::memcpy(lib().entry.szDeviceName, e.szDeviceName, sizeof e.szDeviceName);
    return QVC_SUCCESS;
}

QVC_API DWORD QVC_EnumDevPort(const WCHAR* kind, PortEntry** list, DWORD capacity, DWORD* count)
{
    if (!kind || !count || (capacity > 0 && !list)) return QVC_ERR_ARGUMENT;
    std::u16string kindText = wide(kind);
    auto k = kindFromText(kindText);
    if (!k) return QVC_ERR_ARGUMENT;
    std::vector<PortEntry> ports;
    std::vector<std::string> keys;
    int index = 0;
    // Devices found by the scan come first and win over list entries for the same place, the
    // reverse of knownPorts. The list then adds ports that the scan did not find.
    for (const FoundDevice& d : scanDevices(*k)) {
        Target t;
        t.kind = *k;
        t.device = d.path;
        keys.push_back(t.key());
        PortEntry e = makeEntry(kindText, d.name, t, u"", index++);
        setText(e.szDeviceId, d.deviceId);
        ports.push_back(e);
    }
    for (const KnownPort& p : loadPortList(portListPath())) {
        if (p.kind != *k) continue;
        auto t = p.target.empty() ? targetFromName(p.name, p.kind) : parseTarget(p.target, p.kind);
        if (!t || std::find(keys.begin(), keys.end(), t->key()) != keys.end()) continue;
        keys.push_back(t->key());
        ports.push_back(makeEntry(kindText, p.name, *t, p.deviceName, index++));
    }
    return fillList(ports, list, capacity, count);
}

QVC_API DWORD QVC_FindPort(const WCHAR* portName, PortEntry* entry)
{
    if (!portName || !entry) return QVC_ERR_ARGUMENT;
    std::u16string name = wide(portName);
    // Listed ports and present USB printers are searched first, so a listed name wins over a
    // device of the same name.
    for (const PortEntry& e : knownPorts())
        if (getText(e.szPortName) == name) {
            *entry = e;
            return QVC_SUCCESS;
        }
    // USB is left out because knownPorts has scanned it already; network ports can only be found
    // through the list.
    for (PortKind k : {PortKind::Serial, PortKind::Parallel, PortKind::Bluetooth})
        for (const FoundDevice& d : scanDevices(k))
            if (d.name == name) {
                Target t;
                t.kind = k;
                t.device = d.path;
                *entry = makeEntry(kindText(k), d.name, t, u"", 0);
                return QVC_SUCCESS;
            }
    return QVC_ERR_NOT_FOUND;
}

// ---- Back-up of the port list

QVC_API DWORD QVC_Backup(const WCHAR* file)
{
    std::string path = plat::toUtf8(wide(file));
    if (!file || !plat::isAbsolutePath(path)) return QVC_ERR_ARGUMENT;
    // When the list file cannot be read, for instance because no port was ever added, the backup
    // is written as an empty file and the call still succeeds.
    std::string bytes = plat::readFile(portListPath()).value_or("");
    return plat::writeFileAtomic(path, bytes, 0644) ? QVC_SUCCESS : QVC_ERR_FAILED;
}

QVC_API DWORD QVC_FileCheck(const WCHAR* file)
{
    std::string path = plat::toUtf8(wide(file));
    if (!file || !plat::isAbsolutePath(path)) return QVC_ERR_ARGUMENT;
    if (!plat::fileExists(path)) return QVC_ERR_NOT_FOUND;
    return isValidPortList(path) ? QVC_SUCCESS : QVC_ERR_NOT_SUPPORTED;
}

// The content is checked before the list is touched, so a file that is not a port list leaves the
// present one as it was. The selected port and its session are not affected.
QVC_API DWORD QVC_Restore(const WCHAR* file)
{
    DWORD r = QVC_FileCheck(file);
    if (r != QVC_SUCCESS) return r;
    auto bytes = plat::readFile(plat::toUtf8(wide(file)));
    if (!bytes) return QVC_ERR_FAILED;
    // The folder may not exist yet if no list was saved before on this machine.
    plat::createDirectories(plat::parentPath(portListPath()), 0755);
    return plat::writeFileAtomic(portListPath(), *bytes, 0644) ? QVC_SUCCESS : QVC_ERR_FAILED;
}

// ---- Settings of the session

QVC_API DWORD QVC_SetDisableOffOffline()
{
    std::lock_guard<std::mutex> l(lib().mutex);
    lib().disableOffOffline = true;
    return QVC_SUCCESS;
}

QVC_API DWORD QVC_SetResponseACK(DWORD on)
{
    // Stored beside the callbacks and not in the session, so it can be set before a port is open.
    callbacks().responseAck = on != 0;
    return QVC_SUCCESS;
}

// Goes straight to the open session; the library's own state holds no copy of it.
QVC_API DWORD QVC_SetFlowCtrlForced(DWORD on)
{
    return onSession([&](PortSession& s) { return s.setFlowForced(on != 0); });
}

QVC_API DWORD QVC_RecoverySending()
{
    return onSession([](PortSession& s) { return s.recoverSending(); });
}

QVC_API DWORD QVC_SetModelType(DWORD type)
{
    std::lock_guard<std::mutex> l(lib().mutex);
    lib().modelType = type;
    return QVC_SUCCESS;
}

QVC_API DWORD QVC_SetCaller(DWORD caller)
{
    std::lock_guard<std::mutex> l(lib().mutex);
    lib().caller = caller;
    return QVC_SUCCESS;
}

QVC_API DWORD QVC_GetCaller(DWORD* caller)
{
    if (!caller) return QVC_ERR_ARGUMENT;
    std::lock_guard<std::mutex> l(lib().mutex);
    *caller = lib().caller;
    return QVC_SUCCESS;
}

QVC_API DWORD QVC_SetPortConnector(DWORD on)
{
    std::lock_guard<std::mutex> l(lib().mutex);
    // Setting needs a selected port, but QVC_IsPortConnectorEnabled answers without one.
    if (!lib().selected) return QVC_ERR_NOT_OPEN;
    lib().connector = on != 0;
    return QVC_SUCCESS;
}

QVC_API DWORD QVC_IsPortConnectorEnabled(DWORD* state)
{
    if (!state) return QVC_ERR_ARGUMENT;
    std::lock_guard<std::mutex> l(lib().mutex);
    *state = lib().connector ? 1 : 0;
    return QVC_SUCCESS;
}

// ---- What the port and its printer tell

QVC_API DWORD QVC_GetDeviceName(WCHAR* buffer, DWORD size)
{
    std::u16string name;
    {
        std::lock_guard<std::mutex> l(lib().mutex);
        // The comma expression empties the buffer and yields the error; a null or zero-sized
        // buffer is reported as a bad argument instead. The port need only be selected, not open,
        // because the name comes from the stored record.
        if (!lib().selected) return buffer && size ? (buffer[0] = 0, QVC_ERR_NOT_OPEN) : QVC_ERR_ARGUMENT;
        name = getText(lib().entry.szDeviceName);
    }
    return copyOut(name, buffer, size);
}

QVC_API DWORD QVC_GetPortName(WCHAR* buffer, DWORD size)
{
    std::u16string name;
    {
        std::lock_guard<std::mutex> l(lib().mutex);
        if (!lib().selected) return buffer && size ? (buffer[0] = 0, QVC_ERR_NOT_OPEN) : QVC_ERR_ARGUMENT;
        name = getText(lib().entry.szPortName);
    }
    return copyOut(name, buffer, size);
}

// Asks the printer itself, so unlike the device name this needs an open port and can time out.
QVC_API DWORD QVC_GetSerialNumber(WCHAR* buffer, DWORD size) { return identityOut('D', buffer, size); }
QVC_API DWORD QVC_GetFirmVersion(WCHAR* buffer, DWORD size) { return identityOut('A', buffer, size); }

QVC_API DWORD QVC_GetAccessVersion(DWORD* version)
{
    if (!version) return QVC_ERR_ARGUMENT;
    *version = kAccessVersion;
    return QVC_SUCCESS;
}

// A known feature that the printer lacks gives success with 0; an unknown number gives
// QVC_ERR_NOT_SUPPORTED, also with 0. The result has to be checked to tell them apart.
QVC_API DWORD QVC_IsSupported(DWORD feature, DWORD* value)
{
    if (!value) return QVC_ERR_ARGUMENT;
    *value = 0;
    for (const FeatureRow& row : kFeatures)
        if (row.feature == feature) return hasCapability(row.capability, value);
    return QVC_ERR_NOT_SUPPORTED;
}

QVC_API DWORD QVC_IsWatermarkSupported(DWORD* supported)
{
    return QVC_IsSupported(QVC_FEATURE_WATERMARK, supported);
}
QVC_API DWORD QVC_IsARPSupported(DWORD* supported) { return QVC_IsSupported(QVC_FEATURE_ARP, supported); }

// For kind 1, group 2 and function 3 the name looked for is "command-1-2-3"; it must match a
// capability of the open printer exactly.
QVC_API DWORD QVC_IsEnableCommand(DWORD kind, DWORD group, DWORD function, DWORD* enabled)
{
    // A model lists the setting commands it takes as "command-<kind>-<group>-<function>".
    return hasCapability("command-" + std::to_string(kind) + "-" + std::to_string(group) + "-" +
                             std::to_string(function),
                         enabled);
}

// ---- Callbacks

QVC_API DWORD QVC_RegisterStatusProc(QVC_STATUS_PROC proc, void* context)
{
    return registerProc(proc, context, &Callbacks::statusProc, &Callbacks::statusContext);
}

QVC_API DWORD QVC_UnregisterStatusProc()
{
    unregisterProc(&Callbacks::statusProc, &Callbacks::statusContext);
    return QVC_SUCCESS;
}

QVC_API DWORD QVC_RegisterBatStatusProc(QVC_BATSTATUS_PROC proc, void* context)
{
    return registerProc(proc, context, &Callbacks::batteryProc, &Callbacks::batteryContext);
}

QVC_API DWORD QVC_UnregisterBatStatusProc()
{
    unregisterProc(&Callbacks::batteryProc, &Callbacks::batteryContext);
    return QVC_SUCCESS;
}

QVC_API DWORD QVC_RegisterDeviceStateCallback(QVC_DEVICESTATE_CALLBACK callback, void* context)
{
    return registerProc(callback, context, &Callbacks::deviceState, &Callbacks::deviceStateContext);
}

QVC_API DWORD QVC_UnregisterDeviceStateCallback()
{
    unregisterProc(&Callbacks::deviceState, &Callbacks::deviceStateContext);
    return QVC_SUCCESS;
}

QVC_API DWORD QVC_RegistRawStatusCallBack(QVC_RAWSTATUS_CALLBACK callback, void* context)
{
    return registerProc(callback, context, &Callbacks::raw, &Callbacks::rawContext);
}

QVC_API void QVC_UnregistRawStatusCallback() { unregisterProc(&Callbacks::raw, &Callbacks::rawContext); }

// Unlike the other callbacks, receivers add up: each registration gets its own entry and handle,
// even for the same function and prefix.
QVC_API DWORD QVC_RegistReciveDataCallBack(const BYTE* prefix, DWORD prefixLength,
                                           QVC_RECEIVE_CALLBACK callback, void** registration, void* context)
{
    if (!callback) return QVC_ERR_NULL_CALLBACK;
    // An empty prefix would take every reply away from the readers.
    if (!prefix || prefixLength == 0 || prefixLength > 16 || !registration) return QVC_ERR_ARGUMENT;
    auto& cb = callbacks();
    std::lock_guard<std::mutex> l(cb.mutex);
    Callbacks::Receiver r;
    r.id = cb.nextId++;
    // The bytes are copied, so the caller's prefix buffer may go away after the call.
    r.prefix.assign(prefix, prefix + prefixLength);
    r.callback = callback;
    r.context = context;
    cb.receivers.push_back(r);
    // Raised with every change to the receivers, here and when one is removed.
    cb.version++;
    *registration = reinterpret_cast<void*>(static_cast<std::intptr_t>(r.id));
    return QVC_SUCCESS;
}

QVC_API DWORD QVC_UnregistReciveDataCallBack(void* registration)
{
    auto& cb = callbacks();
    // Held first, so the call waits for a callback that is running under dispatch; a receiver may
    // still remove itself from within its own call.
    std::lock_guard<std::recursive_mutex> d(cb.dispatch);
    std::lock_guard<std::mutex> l(cb.mutex);
    // The handle is the id number carried in a pointer, not an address, so a stale or foreign
    // value is merely not found and is never dereferenced.
    int id = static_cast<int>(reinterpret_cast<std::intptr_t>(registration));
    auto it =
        std::find_if(cb.receivers.begin(), cb.receivers.end(), [&](const auto& r) { return r.id == id; });
    if (it == cb.receivers.end()) return QVC_ERR_NOT_FOUND;
    cb.receivers.erase(it);
    cb.version++;
    return QVC_SUCCESS;
}
