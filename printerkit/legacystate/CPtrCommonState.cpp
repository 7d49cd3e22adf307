/*
 * Turns a printer's status records into flags, queued events, log lines and go or no-go answers
 * before output. The device state takes each record under its lock, updates its own flags and then
 * passes the record to the receipt, slip and journal states, which hand ink records on to an ink
 * state. New values are compared with the stored ones before they replace them, so events and log
 * lines report changes only. An object built with a property store is bound; one built without it
 * keeps flags but queues no events. InitInstance has to run before records are taken, and until
 * the first basic status record arrives most queries answer -1 for unknown.
 */
#include "printerkit/legacystate/CPtrCommonState.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/WallClock.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/parts/PtrStatisticsIds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace printerkit::legacystate {

namespace statid = printerkit::statid;

using namespace plat::opos;

namespace {

// Store ids the state reads and writes.

enum : LONG { kReceipt = 0, kSlip = 1, kJournal = 2, kDevice = -1 };
// The device handles kinds 1, 3, 5, 6 and 8 itself. Kind 2 falls through its switch and matters
// only to the stations, which pass it to their ink state.
enum : LONG { kKindAsb = 1, kKindInk = 2, kKindExtended = 3, kKindPower = 5, kKind37 = 6, kKind3D = 8 };
// Bits of the StatusRequests setting. Where both ink bits are set, 0x20 wins, since it is tested
// first.
enum : LONG { kFlagAsb = 0x1, kFlagInk = 0x10, kFlagInk2 = 0x20 };

constexpr LONG kStatusUpdate = printerkit::COposEvent::StatusUpdate;

// A byte beyond the record's end gives 0 here and also in clear below, so the two are not
// opposites for a short record: both then say the condition is absent.
inline LONG bit(const CoreBytes& r, size_t i, int b) { return i < r.size() && (BYTE(r[i]) >> b & 1) ? 1 : 0; }
inline LONG clear(const CoreBytes& r, size_t i, int b) { return i < r.size() && !(BYTE(r[i]) >> b & 1) ? 1 : 0; }

// Zero is reserved, because the hold and notice ticks use 0 for "not set"; a clock reading of 0 is
// therefore moved to 1.
std::uint64_t tickNow()
{
    const std::uint64_t t = plat::clock().nowMs();
    return t == 0 ? 1 : t;
}

// A StatusUpdate while disabled, or a cartridge value while cartridges are not notified, goes nowhere.
bool dropped(printerkit::CPtrBaseProperty* store, LONG kind, LONG value)
{
    // Events other than status updates pass whatever the settings are.
    if (kind != kStatusUpdate) return false;
    if (store->GetPropertyNumber(PIDX_DeviceEnabled, kDevice, 1) == 0) return true;
    // 41 to 52 are the cartridge values of the three stations, four each starting at 41, 45 and
    // 49.
    return value >= 41 && value <= 52 && store->GetPropertyNumber(PIDXPtr_CartridgeNotify, kDevice, 1) == 0;
}

// One line of the status log: the local time, what changed, and a line feed. The file is opened
// without following a link in its place and made 0640; one past its size limit is deleted and
// opened again empty; a file that cannot be opened is skipped.
void writeStatusLog(const std::u16string& path, LONG maxKBytes, const std::string& text)
{
    if (path.empty()) return;
    const std::string file = plat::toUtf8(path);
    // O_APPEND puts each line at the current end of the file even when something else has written
    // to it in between.
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(file.c_str(), flags, 0640);
    if (fd < 0) return;
    struct stat st{};
    // The check is made on the opened descriptor, so what is examined is the very file that would
    // be written. Folders, devices and other special files are left alone.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    // With a limit of 100 a file of 100000 bytes still gets its line and one of 100001 bytes
    // starts over, so the file can pass the limit by one line. The second test caps the size at 4
    // GiB whatever the limit.
    if (size > static_cast<std::uintmax_t>(maxKBytes) * 1000 || size >= (std::uintmax_t{1} << 32)) {
        ::close(fd);
        ::unlink(file.c_str());
        // O_EXCL insists on creating the file: if something has appeared under the name since the
        // unlink, the line is dropped instead of written there.
        fd = ::open(file.c_str(), flags | O_EXCL, 0640);
        if (fd < 0) return;
    }
    ::fchmod(fd, 0640);
    SYSTEMTIME t{};
    GetLocalTime(&t);
    // Numbers are not padded with zeros, so five minutes and two seconds past nine reads 9:5:2.
    const std::string line = plat::format("%ld/%ld/%ld %ld:%ld:%ld\t", long(t.wMonth), long(t.wDay), long(t.wYear),
                                          long(t.wHour), long(t.wMinute), long(t.wSecond)) +
                             text + "\n";
    // The line is complete before one single write, so it is not put together in pieces. The
    // outcome is ignored on purpose of control flow: logging does not affect the status handling.
    const ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;
    ::close(fd);
}

// Anything but 0 and 2 counts as the slip, which includes the number 10 that an unbound slip gives
// its ink state.
const char* stationName(LONG station)
{
    return station == 0 ? " [Receipt]" : station == 2 ? " [Journal]" : " [Slip]";
}

// Returns null when neither ink bit is set; the station then has no ink state and its callers test
// for that.
std::unique_ptr<CPtrInkBaseState> boundInk(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events,
                                           LONG station, LONG flags)
{
    if (flags & kFlagInk2) return std::make_unique<CPtrInk2CommonState>(holder, events, station);
    if (flags & kFlagInk) return std::make_unique<CPtrInkCommonState>(holder, events, station);
    return nullptr;
}

}   // namespace

// ---- ink

CPtrInkCommonState::CPtrInkCommonState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events,
                                       LONG station)
    : m_station(station), m_holder(holder), m_events(events), m_bound(1)
{}
// Without a store the holder points at the object's own null pointer, so code may read *m_holder
// without first checking m_holder itself.
CPtrInkCommonState::CPtrInkCommonState(LONG station)
    : m_station(station), m_holder(&m_ownNull), m_events(nullptr), m_bound(0)
{}

// The holder is read again on each call, so a store that is not there simply reads as 0.
LONG CPtrInkCommonState::Number(LONG id) { return *m_holder ? (*m_holder)->GetPropertyNumber(id, m_station, 1) : 0; }

// Gives the index into the flag arrays, 0 to 6. Two numberings lead to the same place: 2 and 256
// both give 1, 8 and 1024 both give 3, and unlisted values give 0. The journal's property id
// serves every station, with m_station telling them apart.
LONG CPtrInkCommonState::GetCartridgeIndex()
{
    switch (Number(PIDXPtr_JrnCurrentCartridge)) {
    case 2:
    case 256: return 1;
    case 4:
    case 512: return 2;
    case 8:
    case 1024: return 3;
    case 16: return 4;
    case 32: return 5;
    case 64: return 6;
    default: return 0;
    }
}
LONG CPtrInkCommonState::IsInkEnd() { return m_bound ? m_inkEnd[GetCartridgeIndex()] : -1; }
LONG CPtrInkCommonState::IsHeadCleaning()
{
    if (!m_bound) return -1;
    const LONG i = GetCartridgeIndex();
    // Cleaning is not reported while the same cartridge has run out.
    return m_headCleaning[i] && !m_inkEnd[i] ? 1 : 0;
}
LONG CPtrInkCommonState::IsCartridgeRemoved() { return m_bound ? m_cartridgeRemoved[GetCartridgeIndex()] : -1; }
LONG CPtrInkCommonState::IsInkNearEnd() { return m_bound ? m_inkNearEnd[GetCartridgeIndex()] : -1; }
LONG CPtrInkCommonState::IsCartridgeOk()
{
    // This has to come first: unbound, the four queries below answer -1, which is not the 1 they
    // are compared with, and the sensor value would decide.
    if (!m_bound) return 1;
    if (IsInkEnd() == 1 || IsHeadCleaning() == 1 || IsCartridgeRemoved() == 1 || IsInkNearEnd() == 1) return 0;
    // Three answers are possible: 0 for a known condition, 1 for fine, and -1 when the sensor
    // setting has exactly this value, so callers must not treat the result as a plain yes or no.
    return Number(PIDXPtr_CapJrnCartridgeSensor) == 0x10000000 ? -1 : 1;
}

LONG CPtrInkCommonState::IsState(LONG item)
{
    switch (item) {
    case 26: return IsInkEnd();
    case 27: return IsHeadCleaning();
    case 28: return IsCartridgeOk();
    case 29: return IsCartridgeRemoved();
    case 30: return IsInkNearEnd();
    default: return -1;
    }
}

// Removed before ended before near end, over every cartridge.
LONG CPtrInkCommonState::CheckCondition(LONG* extended)
{
    *extended = 0;
    // Rows are removed, ended and near end; columns are receipt, slip and journal. An ended slip
    // cartridge gives kCodes[1][1] = 215.
    static constexpr LONG kCodes[3][3] = {{211, 214, 208}, {212, 215, 209}, {213, 216, 210}};
    const LONG* flags[3] = {m_cartridgeRemoved, m_inkEnd, m_inkNearEnd};
    // The kind is the outer loop, so a removed cartridge at index 1 is reported ahead of an ended
    // one at index 0.
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 0; i < 7; ++i)
            if (flags[kind][i]) {
                // An unbound slip's ink state has station 10, outside the table; it still returns
                // the error, with the extended code left at 0.
                if (m_station >= 0 && m_station <= 2) *extended = kCodes[kind][m_station];
                return OPOS_E_EXTENDED;
            }
    return OPOS_SUCCESS;
}

void CPtrInkCommonState::SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes)
{
    // Kinds, file and size limit must all be given; if one is missing, all three are cleared and
    // logging is off.
    const bool keep = kinds != 0 && !file.empty() && maxKBytes != 0;
    m_logKinds = keep ? kinds : 0;
    m_logPath = keep ? file : std::u16string();
    m_logMaxKBytes = keep ? maxKBytes : 0;
}

void CPtrInkCommonState::SetStateWithoutQueueingEvent(const CoreBytes& record)
{
    // Only the queueing is held back. Flags are still stored and changes still logged, so the next
    // record is compared with this one.
    m_suppressEvents = 1;
    SetState(record);
    m_suppressEvents = 0;
}

void CPtrInkCommonState::QueueEvent(LONG kind, LONG value)
{
    // An event stopped here is not kept for later: the caller stores the new flags regardless, so
    // the same change is not noticed again.
    if (!m_bound || m_suppressEvents || !m_events || !*m_holder || dropped(*m_holder, kind, value)) return;
    m_events->QueueEvent(kind, value, 0, 0, std::u16string());
}

// Journal 41.., receipt 45.., slip 49..
LONG CPtrInkCommonState::EventValue(LONG offset) const
{
    // Offsets are 0 for ended or removed, 1 for cleaning, 2 for near end and 3 for OK, so near end
    // on the receipt is 45 + 2 = 47.
    const LONG base = m_station == kReceipt ? 45 : m_station == kJournal ? 41 : 49;
    return base + offset;
}

// Queues events for conditions that are new and scores the cartridge: -1 while any condition
// holds, 1 when the last one has just gone, 0 when there was none before either. It must run
// before Store, which overwrites the old flags it compares with.
LONG CPtrInkCommonState::Judge(int i, const Cartridge& now)
{
    // Ended and removed share one event value, so going from one to the other queues nothing.
    const bool wasEmpty = m_inkEnd[i] || m_cartridgeRemoved[i];
    if ((now.inkEnd || now.removed) && !wasEmpty) QueueEvent(kStatusUpdate, EventValue(0));
    if (now.nearEnd && !m_inkNearEnd[i]) QueueEvent(kStatusUpdate, EventValue(2));
    if (now.headCleaning && !m_headCleaning[i] && !now.inkEnd && !now.removed)
        QueueEvent(kStatusUpdate, EventValue(1));
    const bool anyNow = now.headCleaning || now.inkEnd || now.removed || now.nearEnd;
    const bool anyOld = m_headCleaning[i] || m_inkEnd[i] || m_cartridgeRemoved[i] || m_inkNearEnd[i];
    return anyNow ? -1 : anyOld ? 1 : 0;
}

// Comes last for each record, after LogChanges and Judge have used the old flags.
void CPtrInkCommonState::Store(int i, const Cartridge& now)
{
    m_headCleaning[i] = now.headCleaning;
    m_inkEnd[i] = now.inkEnd;
    m_cartridgeRemoved[i] = now.removed;
    m_inkNearEnd[i] = now.nearEnd;
}

void CPtrInkCommonState::Log(const std::string& text)
{
    writeStatusLog(m_logPath, m_logMaxKBytes, text);
}

// Writes a line for each flag that differs from the stored one, provided the 0x2 kind is switched
// on. Cleaning has no log line.
void CPtrInkCommonState::LogChanges(int i, const Cartridge& now, const std::string& cartridge, bool nearEnd)
{
    if (!(m_logKinds & 0x2)) return;
    const std::string suffix = cartridge.empty() ? "" : " " + cartridge + stationName(m_station);
    if (now.inkEnd != m_inkEnd[i]) Log((now.inkEnd ? "Ink end" : "Ink end cleared") + suffix);
    if (now.removed != m_cartridgeRemoved[i]) Log((now.removed ? "Cartridge removed" : "Cartridge fitted") + suffix);
    // The near end is shared by two cartridges, so the caller passes nearEnd for the first one
    // only, and the line names the station without a cartridge number.
    if (nearEnd && now.nearEnd != m_inkNearEnd[i])
        Log(std::string(now.nearEnd ? "Ink near end" : "Ink near end cleared") +
            (cartridge.empty() ? "" : stationName(m_station)));
}

void CPtrInkCommonState::SetState(const CoreBytes& record)
{
    // Bits 0, 1, 2 and 5 of byte 1 fill the fields of Cartridge in their order; byte 0 is not used
    // here.
    const Cartridge now{bit(record, 1, 0), bit(record, 1, 1), bit(record, 1, 2), bit(record, 1, 5)};
    LogChanges(0, now, "", true);
    if (Judge(0, now) > 0) QueueEvent(kStatusUpdate, EventValue(3));
    Store(0, now);
}

// Cartridge 2 has its own cleaning and end bits in byte 2 and its removal in byte 1 bit 3; both
// share the near end. One OK event when the cartridges' scores add up above 0.
void CPtrInk2CommonState::SetState(const CoreBytes& record)
{
    const Cartridge first{bit(record, 1, 0), bit(record, 1, 1), bit(record, 1, 2), bit(record, 1, 5)};
    const Cartridge second{bit(record, 2, 0), bit(record, 2, 1), bit(record, 1, 3), bit(record, 1, 5)};
    LogChanges(0, first, "[1]", true);
    LogChanges(1, second, "[2]", false);
    // If cartridge 1 recovers while cartridge 2 is still out, the score is 1 - 1 = 0 and no OK
    // goes out. If cartridge 2 had no trouble, it is 1 + 0, and if both recover at once it is 2;
    // either way one OK is queued.
    const LONG score = Judge(0, first) + Judge(1, second);
    if (score > 0) QueueEvent(kStatusUpdate, EventValue(3));
    Store(0, first);
    Store(1, second);
}

// ---- roll

CPtrRollCommonState::CPtrRollCommonState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events,
                                         LONG station)
    : m_station(station), m_holder(holder), m_events(events), m_bound(1)
{
    // Read once, at construction: changing StatusRequests later has no influence on which ink
    // state InitInstance builds.
    m_stationFlags = *m_holder ? (*m_holder)->GetPropertyNumber(pid::StatusRequests, kDevice, 1) : 0;
}
CPtrRollCommonState::CPtrRollCommonState(LONG station, LONG stationFlags)
    : m_station(station), m_holder(&m_ownNull), m_events(nullptr), m_stationFlags(stationFlags), m_bound(0)
{}
CPtrRollCommonState::~CPtrRollCommonState() = default;

LONG CPtrRollCommonState::Number(LONG id, LONG station)
{
    return *m_holder ? (*m_holder)->GetPropertyNumber(id, station, 1) : 0;
}

// Builds the ink state where the settings call for one and then opens the object for records.
// Until this has run, SetState ignores its input and CheckCondition refuses.
void CPtrRollCommonState::InitInstance()
{
    if (m_bound) {
        // A bound station gets an ink state only with this head setting, and a second call keeps
        // the existing one together with its flags.
        if (!m_inkState && Number(stid::Head, m_station) == 4)
            m_inkState = boundInk(m_holder, m_events, m_station, m_stationFlags);
    } else if (m_stationFlags & kFlagInk2) {
        m_inkState = std::make_unique<CPtrInk2CommonState>(m_station);
    } else if (m_stationFlags & kFlagInk) {
        m_inkState = std::make_unique<CPtrInkCommonState>(m_station);
    }
    m_instanceReady = 1;
}

void CPtrRollCommonState::SetState(LONG kind, const CoreBytes& record)
{
    if (!m_instanceReady) return;
    switch (kind) {
    case kKindAsb: SetAsb(record); break;
    case kKindInk:
        if (m_inkState) {
            // The ink state has its own suppress flag, so the station's silence has to be handed
            // down explicitly.
            if (m_suppressEvents)
                m_inkState->SetStateWithoutQueueingEvent(record);
            else
                m_inkState->SetState(record);
        }
        break;
    case kKind3D: Set3DHeader(record); break;
    default: break;
    }
}

void CPtrRollCommonState::SetStateWithoutQueueingEvent(LONG kind, const CoreBytes& record)
{
    // Covers the paper events queued by SetAsb as well as the ink events, as both go through
    // SetState.
    m_suppressEvents = 1;
    SetState(kind, record);
    m_suppressEvents = 0;
}

// Journal: b2 bit 0 near end, bit 2 end; receipt: bit 1 near end, bit 3 end. Bound, a value counts
// only with its sensor. The derived paper state fires on a change; OK only out of end or near end.
void CPtrRollCommonState::SetAsb(const CoreBytes& record)
{
    m_offline = bit(record, 0, 3);
    const bool journal = m_station == kJournal;
    // On the receipt a byte 2 of 0x0A sets both values; the derived state below then lets the end
    // win.
    LONG nearEnd = bit(record, 2, journal ? 0 : 1);
    LONG end = bit(record, 2, journal ? 2 : 3);
    if (m_bound) {
        if (Number(journal ? PIDXPtr_CapJrnNearEndSensor : PIDXPtr_CapRecNearEndSensor, m_station) == 0)
            nearEnd = 0;
        if (Number(journal ? PIDXPtr_CapJrnEmptySensor : PIDXPtr_CapRecEmptySensor, m_station) == 0) end = 0;
        auto derived = [](LONG e, LONG n) { return e ? 2 : n ? 1 : 0; };
        // Going from end to near end on the receipt is 2 to 1 and queues 25; going from end to
        // fine queues 26. The journal uses 22 and 23 for the same steps.
        const int before = derived(m_paperEmpty, m_paperNearEnd), after = derived(end, nearEnd);
        if (before != after) {
            const LONG base = journal ? 21 : 24;
            if (after == 2) QueueEvent(kStatusUpdate, base);
            else if (after == 1) QueueEvent(kStatusUpdate, base + 1);
            else QueueEvent(kStatusUpdate, base + 2);
        }
    }
    // Only the paper end is logged, not the near end. The comparison needs the old value, so it
    // stands before the assignments.
    if ((m_logKinds & 0x2) && end != m_paperEmpty)
        writeStatusLog(m_logPath, m_logMaxKBytes, std::string(end ? "Paper end" : "Paper present") + stationName(m_station));
    m_paperNearEnd = nearEnd;
    m_paperEmpty = end;
}

void CPtrRollCommonState::QueueEvent(LONG kind, LONG value)
{
    if (!m_bound || m_suppressEvents || !m_events || !*m_holder || dropped(*m_holder, kind, value)) return;
    m_events->QueueEvent(kind, value, 0, 0, std::u16string());
}

LONG CPtrRollCommonState::IsState(LONG item)
{
    // An unbound roll answers -1 to every item, although it keeps its flags for CheckCondition.
    if (!m_instanceReady || !m_bound) return -1;
    const bool journal = m_station == kJournal;
    // The sensor setting is asked again at query time, so a sensor switched off after the last
    // record hides the stored flag.
    const LONG end =
        Number(journal ? PIDXPtr_CapJrnEmptySensor : PIDXPtr_CapRecEmptySensor, m_station) != 0 &&
        m_paperEmpty;
    const LONG nearEnd =
        Number(journal ? PIDXPtr_CapJrnNearEndSensor : PIDXPtr_CapRecNearEndSensor, m_station) != 0 &&
        !m_paperEmpty && m_paperNearEnd;
    switch (item) {
    case 11: return end;
    case 12: return nearEnd;
    // Without either sensor both values are 0, and the paper counts as fine.
    case 13: return !end && !nearEnd ? 1 : 0;
    case 26:
    case 27:
    case 28:
    case 29:
    case 30: return m_inkState ? m_inkState->IsState(item) : -1;
    default: return -1;
    }
}

// The paper's end stops this station's output, and any output while offline. The end counts
// with this station's own empty sensor (the journal's sensor says nothing of a receipt's end).
LONG CPtrRollCommonState::CheckCondition(LONG station, LONG* extended)
{
    *extended = 0;
    if (!m_instanceReady) return OPOS_E_ILLEGAL;
    // A roll is either receipt or journal, so anything but the receipt takes the journal's code.
    const LONG emptyCode = m_station == kReceipt ? OPOS_EPTR_REC_EMPTY : OPOS_EPTR_JRN_EMPTY;
    if (m_bound) {
        if (m_paperEmpty &&
            Number(m_station == kJournal ? PIDXPtr_CapJrnEmptySensor : PIDXPtr_CapRecEmptySensor,
                   m_station) != 0) {
            // Here station is the one about to print. An empty journal stops the journal itself,
            // but it stops the receipt only while the printer is offline.
            if (m_offline || station == m_station) {
                *extended = emptyCode;
                return OPOS_E_EXTENDED;
            }
            // With the paper out and another station printing online, the ink state is not
            // consulted.
            return OPOS_SUCCESS;
        }
        return m_inkState ? m_inkState->CheckCondition(extended) : OPOS_SUCCESS;
    }
    // Unbound, conditions count only while the printer is offline; the result is then always
    // offline and the extended code says why.
    if (!m_offline) return OPOS_SUCCESS;
    if (m_paperEmpty) {
        *extended = emptyCode;
        return OPOS_E_OFFLINE;
    }
    // Called only for the extended code; its own result is not needed.
    if (m_inkState) m_inkState->CheckCondition(extended);
    return OPOS_E_OFFLINE;
}

LONG CPtrRollCommonState::CheckConditionOfflineExecution(LONG station, LONG* extended)
{
    return CheckCondition(station, extended);
}

void CPtrRollCommonState::SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes)
{
    const bool keep = kinds != 0 && !file.empty() && maxKBytes != 0;
    m_logKinds = keep ? kinds : 0;
    m_logPath = keep ? file : std::u16string();
    m_logMaxKBytes = keep ? maxKBytes : 0;
    // The ink state exists only after InitInstance, so log settings given before that do not reach
    // it.
    if (m_inkState) m_inkState->SetLogInfo(kinds, file, maxKBytes);
}

// ---- slip

CPtrSlpCommonState::CPtrSlpCommonState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events)
    : m_stationCode(1), m_holder(holder), m_events(events)
{
    m_stationFlags = *m_holder ? (*m_holder)->GetPropertyNumber(pid::StatusRequests, kDevice, 1) : 0;
}
CPtrSlpCommonState::CPtrSlpCommonState(LONG stationFlags)
    : m_stationCode(10), m_holder(&m_ownNull), m_events(nullptr), m_stationFlags(stationFlags)
{}
CPtrSlpCommonState::~CPtrSlpCommonState() = default;

LONG CPtrSlpCommonState::Number(LONG id, LONG station)
{
    return *m_holder ? (*m_holder)->GetPropertyNumber(id, station, 1) : 0;
}

void CPtrSlpCommonState::InitInstance()
{
    if (!m_inkState) {
        if (Bound()) {
            // Like a roll, a bound slip needs this head setting before it gets an ink state.
            if (Number(stid::Head, kSlip) == 4) m_inkState = boundInk(m_holder, m_events, kSlip, m_stationFlags);
        } else if (m_stationFlags & kFlagInk2) {
            // An unbound slip has an ink state only for the 0x20 bit; 0x10 alone gives none,
            // unlike the rolls. Station 10 is outside the ink code table, so its errors carry no
            // extended code.
            m_inkState = std::make_unique<CPtrInk2CommonState>(10);
        }
    }
    m_instanceReady = 1;
}

void CPtrSlpCommonState::SetState(LONG kind, const CoreBytes& record)
{
    if (!m_instanceReady) return;
    switch (kind) {
    case kKindAsb: SetAsb(record); break;
    case kKindInk:
        if (m_inkState) {
            if (m_suppressEvents)
                m_inkState->SetStateWithoutQueueingEvent(record);
            else
                m_inkState->SetState(record);
        }
        break;
    case kKindExtended: SetExtAsb(record); break;
    case kKind3D: Set3DHeader(record); break;
    default: break;
    }
}

void CPtrSlpCommonState::SetStateWithoutQueueingEvent(LONG kind, const CoreBytes& record)
{
    m_suppressEvents = 1;
    SetState(kind, record);
    m_suppressEvents = 0;
}

// Each flag is 1 when its bit is clear.
void CPtrSlpCommonState::Decode(const CoreBytes& record, bool fullSlip)
{
    // A full slip takes its two flags from byte 2, bits 5 and 6, and its paper sensors from byte
    // 3, bits 0 and 1. Otherwise all four come from byte 3: a value of 0x08 means paper at the
    // top, none at the bottom and both flags 1. A record too short gives 0, so no paper.
    m_flagB = clear(record, fullSlip ? 2 : 3, 5);
    m_flagC = clear(record, fullSlip ? 2 : 3, 6);
    m_topPaper = clear(record, 3, fullSlip ? 0 : 2);
    m_bottomPaper = clear(record, 3, fullSlip ? 1 : 3);
}

void CPtrSlpCommonState::SetAsb(const CoreBytes& record)
{
    // The one-argument form (the MICR's and the line display's printer) reads its four slip flags
    // from the fourth byte alone.
    if (!Bound()) {
        Decode(record, false);
        return;
    }
    if (Number(PIDXPtr_CapSlpPresent, kSlip) == 0) return;
    // These answers are computed from the current flags, so they must be taken before Decode
    // changes them.
    const LONG oldNearEnd = IsState(12), oldEmpty = IsState(11), oldOut = IsState(38), oldTop = m_topPaper;
    Decode(record, Number(PIDXPtr_CapSlpFullslip, kSlip) != 0);
    // Paper newly arriving at the top ends the wait for removal of the earlier slip.
    if (!oldTop && m_topPaper) (*m_holder)->SetPropertyNumber(stid::SlipRemovalWait, 0, kSlip, 1);
    // Remembers that one slip has covered both sensors. IsSlipOut uses a different rule from then
    // on, until the top sensor loses the paper or the slip is reported out.
    if (m_topPaper && m_bottomPaper) m_bothSeen = 1;
    if (oldTop && !m_topPaper) m_bothSeen = 0;
    const LONG nearEnd = IsState(12), empty = IsState(11);
    // Holds back the OK for a near end that has cleared until the out state is known, so that the
    // two causes together queue one OK instead of two. A near end that vanished because the slip
    // is empty sets nothing.
    bool okDue = false;
    if (Number(PIDXPtr_CapSlpNearEndSensor, kSlip) != 0 && nearEnd != oldNearEnd && empty != 1) {
        if (nearEnd == 1)
            QueueEvent(kStatusUpdate, 28);
        else
            okDue = true;
    }
    const LONG out = IsState(38);
    if (Number(PIDXPtr_CapSlpEmptySensor, kSlip) != 0 && out != oldOut) {
        if (out == 1) {
            QueueEvent(kStatusUpdate, 27);
            m_bothSeen = 0;
            if (okDue) QueueEvent(kStatusUpdate, 29);
        } else if (nearEnd != 1 || okDue) {
            // Reached when the slip is no longer out. With the near end still on, no OK is queued.
            QueueEvent(kStatusUpdate, 29);
        }
    } else if (okDue) {
        QueueEvent(kStatusUpdate, 29);
    }
    // An empty slip resets the print side to 0 and a newly present one sets it to 1; otherwise the
    // stored side is left as it is.
    if (empty != oldEmpty) (*m_holder)->SetPropertyNumber(PIDXPtr_SlpPrintSide, empty == 1 ? 0 : 1, kSlip, 1);
}

void CPtrSlpCommonState::SetExtAsb(const CoreBytes& record) { m_extReady = clear(record, 1, 5); }

void CPtrSlpCommonState::QueueEvent(LONG kind, LONG value)
{
    if (!Bound() || m_suppressEvents || !m_events || !*m_holder || dropped(*m_holder, kind, value)) return;
    m_events->QueueEvent(kind, value, 0, 0, std::u16string());
}

// Both sensors must see paper, so a slip that covers only the top one counts as empty.
LONG CPtrSlpCommonState::IsSlipEmpty() { return !(m_topPaper && m_bottomPaper) ? 1 : 0; }
LONG CPtrSlpCommonState::IsSlipNearEnd() { return m_topPaper && m_bottomPaper && !m_flagB ? 1 : 0; }
LONG CPtrSlpCommonState::IsSlipPaperOk() { return !IsSlipEmpty() && !IsSlipNearEnd() ? 1 : 0; }
LONG CPtrSlpCommonState::IsSlipTopOnlyWithoutB() { return m_topPaper && !m_bottomPaper && !m_flagB ? 1 : 0; }
LONG CPtrSlpCommonState::IsSlipTopOnly() { return m_topPaper && !m_bottomPaper ? 1 : 0; }
LONG CPtrSlpCommonState::IsSlipTopClear() { return !m_topPaper ? 1 : 0; }
LONG CPtrSlpCommonState::IsSlipTopClearWithB() { return !m_topPaper && m_flagB ? 1 : 0; }
LONG CPtrSlpCommonState::IsSlipTopAndBottom() { return m_topPaper && m_bottomPaper ? 1 : 0; }
LONG CPtrSlpCommonState::IsSlipFlagBOrC() { return m_flagB || m_flagC ? 1 : 0; }
LONG CPtrSlpCommonState::IsSlipAtTop() { return m_topPaper; }
LONG CPtrSlpCommonState::IsSlipOut()
{
    // Before both sensors have seen the slip, flag B alone decides. Afterwards the slip is out
    // only when the bottom sensor and both flags are 0, so a remaining flag C alone still keeps it
    // in.
    if (m_bothSeen) return !m_bottomPaper && !m_flagB && !m_flagC ? 1 : 0;
    return !m_flagB ? 1 : 0;
}

LONG CPtrSlpCommonState::IsState(LONG item)
{
    // Unlike a roll, an unbound slip does answer these items once it is initialised.
    if (!m_instanceReady) return -1;
    switch (item) {
    case 11: return IsSlipEmpty();
    case 12: return IsSlipNearEnd();
    case 13: return IsSlipPaperOk();
    case 14: return IsSlipTopOnlyWithoutB();
    case 15: return IsSlipTopOnly();
    case 16:
    case 19: return IsSlipTopClear();
    case 17: return IsSlipTopClearWithB();
    case 18: return IsSlipTopAndBottom();
    case 20: return IsSlipFlagBOrC();
    case 21: return IsSlipAtTop();
    case 22: return m_flagB;
    case 23: return m_flagC;
    case 24: return m_extReady;
    case 25: return IsSlipItem25();
    case 26:
    case 27:
    case 28:
    case 29:
    case 30: return m_inkState ? m_inkState->IsState(item) : -1;
    case 38: return IsSlipOut();
    default: return -1;
    }
}

LONG CPtrSlpCommonState::CheckCondition(LONG, LONG* extended)
{
    *extended = 0;
    // An uninitialised slip blocks nothing here, while a roll in that state refuses.
    if (!m_instanceReady) return OPOS_SUCCESS;
    if (Bound()) {
        // The top sensor is judged first: no paper there means the slip station is not in use,
        // which is a wrong mode. Only then does a missing bottom, and only with an empty sensor,
        // mean the paper is out.
        if (!m_topPaper) {
            *extended = OPOS_EX_WRONG_MODE;
            return OPOS_E_ILLEGAL;
        }
        if (!m_bottomPaper && Number(PIDXPtr_CapSlpEmptySensor, kSlip) != 0) {
            *extended = OPOS_EPTR_SLP_EMPTY;
            return OPOS_E_EXTENDED;
        }
    }
    return m_inkState ? m_inkState->CheckCondition(extended) : OPOS_SUCCESS;
}

LONG CPtrSlpCommonState::CheckConditionOfflineExecution(LONG station, LONG* extended)
{
    return CheckCondition(station, extended);
}

void CPtrSlpCommonState::SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes)
{
    // The slip writes no log lines itself, so the settings matter only to its ink state.
    if (m_inkState) m_inkState->SetLogInfo(kinds, file, maxKBytes);
}

// ---- device

CPtrCommonState::CPtrCommonState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events,
                                 printerkit::CPtrStateOwner* owner)
    : m_holder(holder), m_events(events), m_owner(owner), m_statusReceived(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{}
// Without a store the given flags take the place of the StatusRequests setting, both for
// StationFlags and for the stations built later.
CPtrCommonState::CPtrCommonState(LONG capAsb) : CPtrCommonState(nullptr, nullptr, nullptr)
{
    m_defaultStationFlags = capAsb;
}
CPtrCommonState::~CPtrCommonState() = default;

LONG CPtrCommonState::Number(LONG id, LONG station) { return Bound() ? (*m_holder)->GetPropertyNumber(id, station, 1) : 0; }
void CPtrCommonState::SetNumber(LONG id, LONG value, LONG station)
{
    if (Bound()) (*m_holder)->SetPropertyNumber(id, value, station, 1);
}
// The event is a manual-reset one, so this poll with no waiting does not consume it. It stays set
// from the first basic status record until Release.
bool CPtrCommonState::StatusKnown() const { return WaitForSingleObject(m_statusReceived.get(), 0) == WAIT_OBJECT_0; }
LONG CPtrCommonState::StationFlags() { return Bound() ? Number(pid::StatusRequests, kDevice) : m_defaultStationFlags; }

// Returns null for a station that was not built and for the device's own number -1; callers have
// to check.
printerkit::CPtrStBaseState* CPtrCommonState::Station(LONG index) const
{
    switch (index) {
    case kReceipt: return m_receiptState.get();
    case kSlip: return m_slipState.get();
    case kJournal: return m_journalState.get();
    default: return nullptr;
    }
}

std::unique_ptr<printerkit::CPtrStBaseState> CPtrCommonState::MakeSlipState()
{
    if (Bound()) return std::make_unique<CPtrSlpCommonState>(m_holder, m_events);
    return std::make_unique<CPtrSlpCommonState>(m_defaultStationFlags);
}

void CPtrCommonState::InitInstance()
{
    // The lock must be recursive: FireStatusUpdateAll holds it while it calls IsState, which takes
    // it again.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (Bound()) {
        // Bound, only stations the settings declare present are built and the others stay null.
        // Unbound, all three exist.
        if (Number(PIDXPtr_CapJrnPresent, kJournal) != 0)
            m_journalState = std::make_unique<CPtrRollCommonState>(m_holder, m_events, kJournal);
        if (Number(PIDXPtr_CapRecPresent, kReceipt) != 0)
            m_receiptState = std::make_unique<CPtrRollCommonState>(m_holder, m_events, kReceipt);
        if (Number(PIDXPtr_CapSlpPresent, kSlip) != 0) m_slipState = MakeSlipState();
    } else {
        m_journalState = std::make_unique<CPtrRollCommonState>(kJournal, m_defaultStationFlags);
        m_receiptState = std::make_unique<CPtrRollCommonState>(kReceipt, m_defaultStationFlags);
        m_slipState = MakeSlipState();
    }
    // The stations ignore records until their own InitInstance has run, so this comes before the
    // device starts to accept records.
    for (auto* s : {m_journalState.get(), m_receiptState.get(), m_slipState.get()})
        if (s) s->InitInstance();
    m_instanceReady = 1;
}

void CPtrCommonState::SetState(LONG kind, LONG value)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Other kinds are ignored in this form. There is no ready check, so a power change is taken
    // even before InitInstance.
    if (kind == kKindPower) SetPower(value);
}

void CPtrCommonState::SetState(LONG kind, const CoreBytes& record)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_instanceReady) return;
    // The device flags are updated before the stations see the record, because the full report
    // below reads them through IsState and needs the status event that SetAsb sets.
    switch (kind) {
    case kKindAsb: SetAsb(record); break;
    case kKindExtended: SetExtAsb(record); break;
    case kKindPower: SetPower(record); break;
    case kKind37: Set37Header(record); break;
    case kKind3D: Set3DHeader(record); break;
    default: break;
    }
    printerkit::CPtrStBaseState* const stations[] = {m_journalState.get(), m_receiptState.get(), m_slipState.get()};
    // FireStatusUpdateAll was called before any status was there. The stations take this first
    // record silently, then one full report goes out, so no condition is queued both as a change
    // and as part of the report.
    if (m_reportPending && kind == kKindAsb) {
        for (auto* s : stations)
            if (s) s->SetStateWithoutQueueingEvent(kind, record);
        FireStatusUpdateDeficientEvent();
        // Cleared only after the report, as SetAsb above relies on it to hold back its cover
        // events.
        m_reportPending = 0;
        return;
    }
    for (auto* s : stations)
        if (s) s->SetState(kind, record);
}

void CPtrCommonState::SetAsb(const CoreBytes& r)
{
    // All bits go into locals first; the members keep the previous record until the end, for the
    // comparisons in between.
    const LONG drawer = bit(r, 0, 2), offline = bit(r, 0, 3), cover = bit(r, 0, 5), feeding = bit(r, 0, 6);
    const LONG mechanical = bit(r, 1, 2), cutter = bit(r, 1, 3), unrecoverable = bit(r, 1, 5),
               autoRecoverable = bit(r, 1, 6);
    const bool bound = Bound();
    LONG slipAtTop = 0;
    // Worked out here from the raw record because the slip state receives it only after this
    // method. The bit choice matches the top sensor in its Decode.
    if (bound && Number(PIDXPtr_CapSlpPresent, kSlip) != 0)
        slipAtTop = clear(r, 3, Number(PIDXPtr_CapSlpFullslip, kSlip) != 0 ? 0 : 2);
    if (cover != m_coverOpen && bound && Number(PIDXPtr_CapCoverSensor, kDevice) != 0) {
        if (cover) {
            if (!m_reportPending) QueueEvent(kStatusUpdate, 11);
            if (m_owner)
                m_owner->CountStatistics(slipAtTop || m_extendedFlag ? statid::SlipCoverOpenCount
                                                                     : statid::ReceiptCoverOpenCount,
                                         1);
        } else if (!m_reportPending) {
            QueueEvent(kStatusUpdate, 12);
        }
    }
    if (bound && m_owner) {
        // Each error counts once, when its bit goes from 0 to 1, not with each record that repeats
        // it.
        if (!m_mechanicalError && mechanical) m_owner->CountStatistics(statid::HomeErrorCount, 1);
        if (!m_autoRecoverableError && autoRecoverable && !cover)
            m_owner->CountStatistics(statid::MaximumTempReachedCount, 1);
        if (!m_cutterError && cutter) m_owner->CountStatistics(statid::FailedPaperCutCount, 1);
        if (!m_unrecoverableError && unrecoverable) m_owner->CountStatistics(statid::PrinterFaultCount, 1);
    }
    // Back online after a '#' notice: output waits a while, unless a '$' came just before.
    if (m_offline && !offline && m_notice23Seen) {
        m_onlineHoldStart = tickNow();
        if (m_notice24Tick != 0) {
            // With a '$' at tick 10000, going online at 10400 cancels the wait, since 400 is below
            // 1000. At 11200 the wait starts, and it ends with the next '$' or '%' or by time in
            // CheckCondition.
            const std::uint64_t since = m_onlineHoldStart - m_notice24Tick;
            m_notice24Tick = 0;
            if (since < 1000) m_onlineHoldStart = 0;
        }
        m_notice23Seen = 0;
    }
    // An unrecoverable error is treated like a power off, so the next power on restarts the status
    // thread.
    if (unrecoverable) m_powerOffSeen = 1;
    if (m_logKinds) {
        // Pairs each stored flag with its new value. Kind 0x1 covers errors, 0x2 ordinary state
        // changes; it must be built before the members are overwritten.
        const struct {
            LONG kind, old, now;
            const char *set, *cleared;
        } lines[] = {
            {0x1, m_mechanicalError, mechanical, "Mechanical error", "Mechanical error cleared"},
            {0x1, m_cutterError, cutter, "Cutter error", "Cutter error cleared"},
            {0x1, m_unrecoverableError, unrecoverable, "Unrecoverable error", "Unrecoverable error cleared"},
            {0x1, m_autoRecoverableError, autoRecoverable, "Auto-recoverable error", "Auto-recoverable error cleared"},
            {0x2, m_paperFeeding, feeding, "Feed button pressed", "Feed button released"},
            {0x2, m_coverOpen, cover, "Cover open", "Cover closed"},
            {0x2, m_drawerHigh, drawer, "Drawer connector high", "Drawer connector low"},
            {0x2, m_offline, offline, "Offline", "Online"},
        };
        for (const auto& l : lines)
            if ((m_logKinds & l.kind) && l.old != l.now) writeStatusLog(m_logPath, m_logMaxKBytes, l.now ? l.set : l.cleared);
    }
    m_drawerHigh = drawer;
    m_offline = offline;
    m_coverOpen = cover;
    m_paperFeeding = feeding;
    m_mechanicalError = mechanical;
    m_cutterError = cutter;
    m_unrecoverableError = unrecoverable;
    m_autoRecoverableError = autoRecoverable;
    // Set last, so whoever finds the status known also finds the flags filled in.
    SetEvent(m_statusReceived.get());
}

void CPtrCommonState::SetExtAsb(const CoreBytes& record) { m_extendedFlag = clear(record, 1, 0); }

void CPtrCommonState::SetPower(LONG condition)
{
    // With no store there are no events or power settings, so the number is kept unchecked.
    if (!Bound()) {
        m_powerCondition = condition;
        return;
    }
    // With standard power reporting, off and offline cannot be told apart, so both become the
    // combined state 4.
    if (Number(PIDX_CapPowerReporting, kDevice) == 1 && (condition == 2 || condition == 3)) condition = 4;
    if (condition > 4 || condition < 0) return;
    const bool notify = Number(PIDX_PowerNotify, kDevice) == 1;
    if (condition >= 2) {
        // Condition 3 becomes 2003. Comparing with the stored PowerState keeps a repeated
        // condition from queueing a second event.
        const LONG value = 2000 + condition;
        if (Number(PIDX_PowerState, kDevice) != value) {
            if (notify) QueueEvent(kStatusUpdate, value);
            SetNumber(PIDX_PowerState, value, kDevice);
        }
        if (condition == 2) m_powerOffSeen = 1;
        m_powerCondition = condition;
    } else if (condition == 1) {
        // Power on is published only once m_initialized is set; the steps below run regardless.
        if (m_initialized && Number(PIDX_PowerState, kDevice) != 2001) {
            if (notify) QueueEvent(kStatusUpdate, 2001);
            SetNumber(PIDX_PowerState, 2001, kDevice);
        }
        // After a power off or an unrecoverable error this is a restart: the status thread starts
        // again, and notices or an output hold from before no longer apply. Without one, the
        // condition just returns to 0.
        if (m_powerOffSeen) {
            if (m_owner) m_owner->StartStatusThread();
            m_notice23Seen = 0;
            m_onlineHoldStart = 0;
            m_notice24Tick = 0;
            m_powerOffSeen = 0;
            m_powerCondition = 1;
        } else {
            m_powerCondition = 0;
        }
    } else {
        m_powerCondition = 0;
    }
}

// '0' power off; '1' power on, which without a power off first ends the statistics run.
void CPtrCommonState::SetPower(const CoreBytes& record)
{
    // The notice character is at index 1, so a shorter record has none.
    if (record.size() < 2) return;
    if (record[1] == '0') {
        m_powerCondition = 2;
        m_powerOffSeen = 1;
    } else if (record[1] == '1') {
        if (m_owner) {
            // With no power off seen, the statistics have not been closed, so they are saved
            // before the thread starts again. The thread starts in both cases here, unlike in the
            // numeric form above.
            if (!m_powerOffSeen) m_owner->SaveStatistics();
            m_owner->StartStatusThread();
        }
        m_powerOffSeen = 0;
        m_notice23Seen = 0;
        m_onlineHoldStart = 0;
        m_notice24Tick = 0;
        m_powerCondition = 1;
    }
    // Any notice but '0' is logged as power on.
    if (m_logKinds & 0x1) writeStatusLog(m_logPath, m_logMaxKBytes, record[1] == '0' ? "Power off" : "Power on");
}

void CPtrCommonState::Set37Header(const CoreBytes& record)
{
    if (record.size() < 3) return;
    if (record[1] == '#') {
        m_notice23Seen = 1;
    } else if ((record[1] == '$' || record[1] == '%') && record.size() == 3) {
        // Ends a running output hold at once. If none is running, the time is kept, as the notice
        // may arrive just before the online status and then prevents the hold.
        if (m_onlineHoldStart != 0) {
            m_onlineHoldStart = 0;
            m_notice24Tick = 0;
        } else {
            m_notice24Tick = tickNow();
        }
    }
}

void CPtrCommonState::QueueEvent(LONG kind, LONG value)
{
    // There is no suppress flag at device level; callers test m_reportPending themselves where
    // events must wait.
    if (!Bound() || !m_events || dropped(*m_holder, kind, value)) return;
    m_events->QueueEvent(kind, value, 0, 0, std::u16string());
}

LONG CPtrCommonState::IsState(LONG item, LONG station)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_instanceReady) return -1;
    if (item >= 4 && item <= 8) {
        // Items 4 to 8 ask for conditions 2, 1, 0, 3 and 4, so item 6 is true for condition 0.
        // They are answered before the status test because power does not depend on a status
        // record.
        static constexpr LONG kCondition[] = {2, 1, 0, 3, 4};
        return m_powerCondition == kCondition[item - 4] ? 1 : 0;
    }
    if (!StatusKnown()) return -1;
    if ((item >= 11 && item <= 30) || item == 38) {
        printerkit::CPtrStBaseState* s = Station(station);
        return s ? s->IsState(item) : -1;
    }
    switch (item) {
    case 0: return m_mechanicalError;
    case 1: return m_cutterError;
    case 2: return m_autoRecoverableError;
    case 3: return m_unrecoverableError;
    case 9: return m_offline;
    // Without a cover sensor the cover always reads as closed, and so it does unbound, where
    // Number gives 0.
    case 10: return Number(PIDXPtr_CapCoverSensor, kDevice) != 0 ? m_coverOpen : 0;
    case 31: return m_extendedFlag;
    case 32: return m_drawerHigh;
    default: return -1;
    }
}

LONG CPtrCommonState::NoStatusYet(LONG* extended)
{
    // If automatic status was requested, its absence means the printer has not answered, and
    // output is refused. If it was not requested, no record is expected and nothing is held up.
    if (StationFlags() & kFlagAsb) {
        *extended = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonState::CheckError(LONG* extended)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    *extended = 0;
    if (!m_instanceReady) return OPOS_E_ILLEGAL;
    if (!StatusKnown()) return NoStatusYet(extended);
    if (m_powerCondition == 2) return OPOS_E_NOHARDWARE;
    LONG code = 0;
    // One code is reported, the first in this order: with both a cutter and a mechanical error the
    // answer is mechanical. The auto-recoverable error counts only with the cover closed, as in
    // the statistics.
    if (m_unrecoverableError)
        code = OPOS_EX_UNRECOVERABLE;
    else if (m_mechanicalError)
        code = OPOS_EX_MECHANICAL;
    else if (m_cutterError)
        code = OPOS_EX_CUTTER;
    else if (m_autoRecoverableError && !m_coverOpen)
        code = OPOS_EX_AUTO_RECOVERABLE;
    if (code == 0) return OPOS_SUCCESS;
    *extended = code;
    return OPOS_E_FAILURE;
}

LONG CPtrCommonState::CheckCondition(LONG kind, LONG, LONG, LONG, LONG* extended)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    *extended = 0;
    if (!m_instanceReady) return OPOS_E_ILLEGAL;
    if (!StatusKnown()) return NoStatusYet(extended);
    LONG rc;
    // Kind 10 skips the online checks: an open cover stops it only when the printer is also
    // offline.
    if (kind == 10) {
        rc = CheckConditionTrazel(extended);
    } else if (m_coverOpen) {
        *extended = OPOS_EPTR_COVER_OPEN;
        rc = OPOS_E_EXTENDED;
    } else if (m_offline && m_paperFeeding) {
        rc = OPOS_E_OFFLINE;
    } else if (kind >= 0 && kind <= 2) {
        // Kinds 0 to 2 are station numbers and get the paper and mode checks; other kinds get the
        // offline check alone.
        rc = CheckConditionSt(kind, extended);
    } else {
        rc = CheckConditionElse(extended);
    }
    if (rc != OPOS_SUCCESS) return rc;
    // The hold counts only when the buffer is cleared on errors, and only after all checks above
    // have passed, so a concrete cause is reported first.
    if (Bound() && Number(pid::ClearBufferOnError, kDevice) == 1 && m_onlineHoldStart != 0) {
        // After 5000 ms output is still refused; from 5001 ms on the hold is dropped.
        if (tickNow() - m_onlineHoldStart < 5001) return OPOS_E_OFFLINE;
        m_onlineHoldStart = 0;
    }
    if (m_badDevice) {
        *extended = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

// The printed station first, then the others that share its paper path.
LONG CPtrCommonState::CheckStations(LONG station, LONG* extended)
{
    printerkit::CPtrStBaseState* order[3] = {};
    switch (station) {
    case kReceipt: order[0] = m_receiptState.get(); order[1] = m_journalState.get(); break;
    // Only slip output asks the slip state; for receipt and journal the slip's influence is
    // checked in CheckConditionSt.
    case kSlip: order[0] = m_slipState.get(); order[1] = m_receiptState.get(); order[2] = m_journalState.get(); break;
    default: order[0] = m_journalState.get(); order[1] = m_receiptState.get(); break;
    }
    for (auto* s : order) {
        if (!s) continue;
        // The printing station is passed along, not the asked one, so a roll can tell whether its
        // empty paper concerns this output.
        const LONG rc = s->CheckCondition(station, extended);
        if (rc != OPOS_SUCCESS) return rc;
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonState::CheckConditionSt(LONG station, LONG* extended)
{
    const LONG rc = CheckStations(station, extended);
    if (rc != OPOS_SUCCESS) return rc;
    // Tested after the stations, so an empty paper or a missing cartridge is named before the
    // plain offline answer.
    if (m_offline) return OPOS_E_OFFLINE;
    // Item 21 is paper at the slip's top sensor: while a slip is inserted, receipt and journal may
    // not print.
    if (station != kSlip && m_slipState && m_slipState->IsState(21) == 1) {
        *extended = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (station == kSlip && m_slipState) {
        if (m_slipState->IsState(21) == 0) {
            *extended = OPOS_EX_WRONG_MODE;
            return OPOS_E_ILLEGAL;
        }
        // Asked without regard to the empty sensor setting, so this is stricter than the slip
        // state's own check, and it also covers an unbound slip, whose own check skips the
        // sensors.
        if (m_slipState->IsState(11) == 1) {
            *extended = OPOS_EPTR_SLP_EMPTY;
            return OPOS_E_EXTENDED;
        }
    }
    return OPOS_SUCCESS;
}

// Conditions matter here only while offline; online, the answer is success. The open cover always
// gives the same extended code, and openCoverOffline only picks the result that goes with it.
LONG CPtrCommonState::OfflineCheck(bool openCoverOffline, LONG stationKind, LONG* extended)
{
    if (!m_offline) return OPOS_SUCCESS;
    if (m_coverOpen) {
        *extended = OPOS_EPTR_COVER_OPEN;
        return openCoverOffline ? OPOS_E_OFFLINE : OPOS_E_EXTENDED;
    }
    if (m_paperFeeding) return OPOS_E_OFFLINE;
    LONG rc = OPOS_SUCCESS;
    // A negative kind asks each roll on its own behalf. The kind 10 matches no roll, so an empty
    // paper then stops the output only because the roll is offline too.
    if (m_receiptState) rc = m_receiptState->CheckCondition(stationKind < 0 ? kReceipt : stationKind, extended);
    if (*extended == 0 && m_journalState) rc = m_journalState->CheckCondition(stationKind < 0 ? kJournal : stationKind, extended);
    // If no roll names a cause, the answer is still offline.
    return rc != OPOS_SUCCESS ? rc : OPOS_E_OFFLINE;
}

LONG CPtrCommonState::CheckConditionElse(LONG* extended) { return OfflineCheck(false, -1, extended); }
LONG CPtrCommonState::CheckConditionTrazel(LONG* extended) { return OfflineCheck(true, 10, extended); }

void CPtrCommonState::FireStatusUpdateAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!Bound()) return;
    // Power is reported at once, since the store already knows it. Cover, paper and ink may have
    // to wait for the first status record.
    if (Number(PIDX_CapPowerReporting, kDevice) != 0 && Number(PIDX_PowerNotify, kDevice) == 1) {
        const LONG power = Number(PIDX_PowerState, kDevice);
        if (power >= 2001 && power <= 2004) QueueEvent(kStatusUpdate, power);
    }
    if (!StatusKnown()) {
        // The next basic status record triggers the report in SetState.
        m_reportPending = 1;
        return;
    }
    FireStatusUpdateDeficientEvent();
}

// The whole picture in a fixed order: cover, then each station's paper, then its cartridge.
void CPtrCommonState::FireStatusUpdateDeficientEvent()
{
    // Expects the status to be known; otherwise IsState answers -1, which counts as neither empty
    // nor near end.
    if (!Bound()) return;
    if (Number(PIDXPtr_CapCoverSensor, kDevice) != 0)
        QueueEvent(kStatusUpdate, IsState(10, kDevice) == 1 ? 11 : 12);
    struct Paper {
        LONG station, emptyCap, nearCap, emptyItem, base;
    };
    // The base is the empty value, followed by near end and OK: for the receipt 24, 25 and 26. The
    // slip is judged by item 38, the same one its change events use, not by item 11.
    static constexpr Paper kPaper[] = {
        {kJournal, PIDXPtr_CapJrnEmptySensor, PIDXPtr_CapJrnNearEndSensor, 11, 21},
        {kReceipt, PIDXPtr_CapRecEmptySensor, PIDXPtr_CapRecNearEndSensor, 11, 24},
        {kSlip, PIDXPtr_CapSlpEmptySensor, PIDXPtr_CapSlpNearEndSensor, 38, 27}};
    for (const Paper& p : kPaper) {
        const bool emptySensor = Number(p.emptyCap, p.station) != 0, nearSensor = Number(p.nearCap, p.station) != 0;
        const bool empty = IsState(p.emptyItem, p.station) == 1, nearEnd = IsState(12, p.station) == 1;
        if (emptySensor && empty) QueueEvent(kStatusUpdate, p.base);
        if (nearSensor && nearEnd) QueueEvent(kStatusUpdate, p.base + 1);
        // OK needs at least one sensor, so a station with none gets no paper event.
        if ((emptySensor || nearSensor) && !empty && !nearEnd) QueueEvent(kStatusUpdate, p.base + 2);
    }
    if (!(Number(pid::StatusRequests, kDevice) & (kFlagInk | kFlagInk2))) return;
    static constexpr struct {
        LONG station, base;
    } kInk[] = {{kJournal, 41}, {kReceipt, 45}, {kSlip, 49}};
    for (const auto& ink : kInk) {
        // At most one event per station, the first that applies. A station without an ink state
        // answers -1 throughout and gets none.
        if (IsState(28, ink.station) == 1) QueueEvent(kStatusUpdate, ink.base + 3);
        else if (IsState(29, ink.station) == 1 || IsState(26, ink.station) == 1) QueueEvent(kStatusUpdate, ink.base);
        else if (IsState(30, ink.station) == 1) QueueEvent(kStatusUpdate, ink.base + 2);
        else if (IsState(27, ink.station) == 1) QueueEvent(kStatusUpdate, ink.base + 1);
    }
}

// The option names a file; only its last component counts, and only a safe name: the log lives in
// the service's own log folder, whatever folder the option names.
std::u16string CPtrCommonState::StatusLogFile(const std::u16string& option)
{
    const std::string text = plat::toUtf8(option);
    // Both kinds of slash end a folder part, so logs\status.txt and logs/status.txt both give
    // status.txt.
    const size_t cut = text.find_last_of("/\\");
    const std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
    // The empty result here, and when the folder cannot be made, makes SetLogInfo switch logging
    // off.
    if (!plat::isSafeName(name)) return std::u16string();
    const std::string folder = plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "PrinterServiceL/Log");
    if (!plat::createDirectories(folder, 0755)) return std::u16string();
    return plat::toUtf16(plat::joinPath(folder, name));
}

// Under the lock, as the receive thread writes the same conditions.
void CPtrCommonState::Release()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_drawerHigh = m_offline = m_coverOpen = m_paperFeeding = 0;
    m_mechanicalError = m_cutterError = m_unrecoverableError = m_autoRecoverableError = 0;
    m_extendedFlag = 0;
    m_powerCondition = 0;
    // From here on a numeric power on no longer updates PowerState.
    m_initialized = 0;
    m_recovering = 0;
    // Makes the status unknown again, so the cleared flags are not taken for real readings;
    // station items answer -1 until the next basic status record.
    ResetEvent(m_statusReceived.get());
}

void CPtrCommonState::SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const std::u16string path = StatusLogFile(file);
    const bool keep = kinds != 0 && !path.empty() && maxKBytes != 0;
    m_logKinds = keep ? kinds : 0;
    m_logPath = keep ? path : std::u16string();
    m_logMaxKBytes = keep ? maxKBytes : 0;
    // The stations get the resolved path, not the option text, and an empty path turns their
    // logging off too. They exist only after InitInstance, so earlier settings reach the device
    // alone.
    for (auto* s : {m_receiptState.get(), m_slipState.get(), m_journalState.get()})
        if (s) s->SetLogInfo(kinds, path, maxKBytes);
}

}   // namespace printerkit::legacystate
