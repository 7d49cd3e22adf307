/*
 * Shares one printer port with other objects of the same printer and runs the drawer's kick and
 * close wait over it. Init comes first: it builds the command bytes, starts the port and opens the
 * named events and the semaphore that tell the objects about each other; PrepareObjects must
 * follow before a preparation can start. A kick or close wait claims the port, lets the printer's
 * status settle and checks it for errors before going on. Send results come back through the
 * owner's callback handler, while drawer levels and status arrivals come through the shared
 * events. Shutdown undoes all this in a fixed order.
 */
#include "drawer/PortRelay.h"

#include "drawer/CSoDrawerCtl.h"
#include "drawer/DrawerTiming.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "posshared/SettingReason.h"

#include <algorithm>
#include <cstring>

namespace drawer {

using namespace plat::opos;
using posshared::CStringEx;

namespace {

constexpr LONG kDrawerCategory = 4;
constexpr LONG kGroupSingle = 5, kGroupMulti = 6;
constexpr LONG kEnableAll = 31;
constexpr DWORD kCustomValueIoctl = CSoPort::IoGetNumber;
constexpr char16_t kExtendedStatusValue[] = u"QV.CustomValue.12";
constexpr BYTE kExtendedStatusOn[] = {0x31, 0x00, 0x00, 0x00};
constexpr BYTE kExtendedStatusCommand[] = {0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF};
constexpr BYTE kSelectPrinter[] = {0x1B, 0x3D, 0x01};
constexpr BYTE kAutomaticStatusAll[] = {0x1D, 0x61, 0xFF};
constexpr BYTE kRealtimePrinterStatus[] = {0x1B, 0x3D, 0x01, 0x10, 0x04, 0x01};
// Two separate scales for "off": this one is compared with the port's own power property, the next
// with the monitor's power state and the PowerState property. They must not be exchanged.
constexpr LONG kPowerOff = 2;
constexpr LONG kPowerStateOff = 2002;

// Polls with a zero wait. The events are manual-reset, so looking does not use up the signal, and
// a null handle counts as not signalled. Not for the connection semaphore, where a successful wait
// lowers the count.
bool signalled(HANDLE h) { return h && WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }

void append(CStringEx& s, const BYTE* bytes, size_t n) { s.insert(s.end(), bytes, bytes + n); }

// Creates a manual-reset event or opens the one that already has this name. In the second case the
// initial state is ignored, so an object that joins later sees the current state and does not
// disturb it.
HANDLE sharedEvent(const std::string& name, bool initial)
{
    return CreateEventW(nullptr, TRUE, initial ? TRUE : FALSE, plat::toUtf16(name).c_str());
}

}   // namespace

// ---- preparation parts

CDrawerPreparationParts::CDrawerPreparationParts() : CDevicePreparationParts(kDrawerCategory) {}
CDrawerPreparationParts::~CDrawerPreparationParts() = default;

// Both pointers are borrowed, so they must outlive the parts or at least the preparation that runs
// them.
void CDrawerPreparationParts::Attach(CDrawerStatistics* statistics, IDrawerPreparation* port)
{
    m_statistics = statistics;
    m_port = port;
}

// The device check: a status request, then the monitor, which is not asked when the request
// failed. If the monitor alone fails, the extended code stays 0; EnableDevice turns a 0 into
// OPOS_EX_NOT_READY.
LONG CDrawerPreparationParts::Initialize(LONG* extended)
{
    if (!m_port) return 0;
    LONG ext = 0;
    bool ok = m_port->RequestStatus(ext) == 1 && m_port->CheckMonitor() == OPOS_SUCCESS;
    if (extended) *extended = ext;
    return ok ? 1 : 0;
}

LONG CDrawerPreparationParts::Recover(LONG*) { return 1; }

// ---- the port control

CPortRelay::CPortRelay() = default;

// Shutdown must come first, because releasing the port still signals the shared objects that
// CloseShared closes.
CPortRelay::~CPortRelay()
{
    Shutdown();
    CloseShared();
}

LONG CPortRelay::SetCapability(LONG id, LONG value)
{
    if (!m_owner) return 0;
    if (id == PIDX_CapStatisticsReporting) m_owner->m_capStatisticsReporting = value;
    if (id == PIDX_CapUpdateStatistics) m_owner->m_capUpdateStatistics = value;
    return 0;
}

// With the first option at 0, a claim tests the printer's power and may start the preparation; at
// 1, ClaimDevice requests the status itself. With the second at 0, offline causes are mapped to
// OPOS_E_FAILURE and drawer operations demand an initialized state.
void CPortRelay::SetOptions(LONG a, LONG b, LONG c)
{
    m_optionA = a;
    m_optionB = b;
    m_optionC = c;
}

// Rebuilds both byte strings from the settings. Without the status bit m_status stays empty, and
// RequestStatus takes its zero length as "nothing to ask".
void CPortRelay::BuildCommands()
{
    const CDrawerSettingValues& s = m_owner->m_settings;
    const BYTE t = static_cast<BYTE>(s.PulseUnits() & 0xFF);
    const BYTE m = s.m_connectorPin == 5 ? 1 : 0;
    m_kick.clear();
    m_status.clear();
    append(m_kick, kSelectPrinter, sizeof kSelectPrinter);
    if (s.m_realtimeKick) {
        const BYTE pulse[] = {0x10, 0x14, 0x01, m, t};
        append(m_kick, pulse, sizeof pulse);
    } else {
        // The off time is four times the on time, held within one byte. A pulse of 100 ms in units
        // of 2 ms gives t = 50 and off = 200; t = 63 gives 252, while 64 would overflow at 256 and
        // so gets 255.
        const BYTE off = t <= 63 ? static_cast<BYTE>(t * 4) : 0xFF;
        const BYTE pulse[] = {0x1B, 0x70, m, t, off};
        append(m_kick, pulse, sizeof pulse);
    }
    if (s.m_statusBit) {
        append(m_kick, kAutomaticStatusAll, sizeof kAutomaticStatusAll);
        append(m_status, kSelectPrinter, sizeof kSelectPrinter);
        append(m_status, kAutomaticStatusAll, sizeof kAutomaticStatusAll);
    }
    m_kickLength = static_cast<LONG>(m_kick.size());
    m_statusLength = static_cast<LONG>(m_status.size());
}

// Asks the port once per object for a custom value and, if it is switched on, lengthens the
// commands. It runs right after a successful claim with m_portLock held, and after BuildCommands,
// whose buffers it extends.
void CPortRelay::QueryCustomValue()
{
    if (m_customValueAsked) return;
    // Set before the request, so a failed request is not repeated and the extra bytes cannot be
    // appended twice.
    m_customValueAsked = true;
    std::vector<BYTE> out(2048, 0);
    DWORD returned = 0;
    // The name's length is passed in bytes with its terminating null: 18 UTF-16 units, 36 bytes.
    if (m_port.IOCtl(kCustomValueIoctl, kExtendedStatusValue, sizeof kExtendedStatusValue, out.data(),
                     static_cast<DWORD>(out.size()), &returned) != 0)
        return;
    // The buffer starts zeroed, so bytes that a short reply leaves out compare as zero.
    if (std::memcmp(out.data(), kExtendedStatusOn, sizeof kExtendedStatusOn) != 0) return;
    if (m_owner->m_state) m_owner->m_state->EnableOfflineExecutionSetting();
    append(m_kick, kExtendedStatusCommand, sizeof kExtendedStatusCommand);
    m_kickLength = static_cast<LONG>(m_kick.size());
    // Without the status bit no status request exists, and none is made of these bytes alone.
    if (m_statusLength > 0) {
        append(m_status, kExtendedStatusCommand, sizeof kExtendedStatusCommand);
        m_statusLength = static_cast<LONG>(m_status.size());
    }
}

// Nulls the handles as it closes them, so it can run again, as it does when Init is followed by
// the destructor.
void CPortRelay::CloseShared()
{
    for (HANDLE& h : m_shared) {
        if (h) CloseHandle(h);
        h = nullptr;
    }
}

const std::string& CPortRelay::portName() const { return m_owner->m_settings.m_portName; }

void CPortRelay::traceUnreachable() const
{
    plat::traceFailure(
        "the printer at the port \"%s\" is off: nothing answers there, or it reports its power off",
        portName().c_str());
}

// Why the port did not start: no port named, or one device core B cannot set up.
void CPortRelay::tracePortFailure(const CDrawerSettingValues& s) const
{
    const posshared::COposRegistry key("\\ServiceOPOS", s.m_deviceKey.c_str(), 0);
    if (s.m_portName.empty()) {
        posshared::traceMissingValue(key, "Port", posshared::ValueKind::Text);
        return;
    }
    posshared::traceWrongValue(key, "Port",
                               "names the port \"" + s.m_portName +
                                   "\", which cannot be set up (a port text such as TCP:host:port or COM1)");
}

// Returns 1 on success and 0 on failure. The port may already be started when a later step fails;
// m_portStarted records that so Shutdown can end it. m_property is set near the end, so Shutdown
// skips ReleasePort, which needs the shared objects, when Init stopped early.
int CPortRelay::Init(CSoDrawerCtl* owner, CCommonProperty* property)
{
    if (!owner || !property) return 0;
    m_owner = owner;
    BuildCommands();
    m_deviceKey = owner->m_deviceKey;
    LONG ext = 0;
    if (m_port.InitPort(m_deviceKey.c_str(), CSoPort::ModeDrawer, &owner->m_callbacks, &ext) != 0) {
        tracePortFailure(owner->m_settings);
        return 0;
    }
    m_portStarted = true;
    // The core's port delivers callbacks and writes only while claimed: it is enabled at each claim.
    LONG kind = 0;
    if (m_port.GetProperty(CSoPort::PropPortKind, &kind) != 0) return 0;
    // The port kind decides the power reporting capability: 1 and 2 are passed on as they are, -1
    // becomes 0, and another value fails Init.
    switch (kind) {
    case 1: property->SetNumber(PIDX_CapPowerReporting, 1); break;
    case 2: property->SetNumber(PIDX_CapPowerReporting, 2); break;
    case -1: property->SetNumber(PIDX_CapPowerReporting, 0); break;
    default: return 0;
    }

    const CDrawerSettingValues& s = owner->m_settings;
    const std::string& prefix = s.m_objectNamePrefix;
    CloseShared();
    // Counts the objects that hold the port: TakePort adds one and ReleasePort takes one away, up
    // to ten.
    m_shared[ConnectionCount] =
        CreateSemaphoreW(nullptr, 0, 10, plat::toUtf16(prefix + "Connection Count").c_str());
    m_shared[PortConnect] = sharedEvent(prefix + "Port Connect", false);
    m_shared[PortNotUsed] = sharedEvent(prefix + "Port Not Used", true);
    m_shared[ReleaseRequest] = sharedEvent(prefix + "Release Request", false);
    // Starts signalled, so the first kick requests a fresh status before it trusts the drawer
    // levels.
    m_shared[RecoveryNeeded] = sharedEvent(prefix + "Recovery Needed", true);
    m_shared[AsbReceived] = sharedEvent(prefix + "ASB Received", false);
    const bool high = s.m_openPhase != 0;
    // The open phase picks which signal level means closed and which means open. For drawer A with
    // m_openPhase 1, closed is "Drawer A Low" and open is "DrawerOpen_A_HIGH"; with 0 the two
    // levels change places.
    const char* closed =
        s.m_drawerB ? (high ? "Drawer B Low" : "Drawer B High") : (high ? "Drawer A Low" : "Drawer A High");
    const char* open = s.m_drawerB ? (high ? "DrawerOpen_B_HIGH" : "DrawerOpen_B_LOW")
                                   : (high ? "DrawerOpen_A_HIGH" : "DrawerOpen_A_LOW");
    m_shared[ClosedLevel] = sharedEvent(prefix + closed, false);
    // Named after the device key and not the port, so objects of the same logical device share the
    // claim even though others share the port. Backslashes become spaces because Windows reads
    // them in object names as namespace separators.
    std::string claimed = std::string(kObjectNamePrefix) + s.m_deviceKey + " - Claimed";
    std::replace(claimed.begin(), claimed.end(), '\\', ' ');
    m_shared[ClaimedEvent] = sharedEvent(claimed, false);
    m_shared[OpenLevel] = sharedEvent(prefix + open, false);
    m_shared[RealtimeResponse] = sharedEvent(prefix + "Realtime Command Response", false);
    for (HANDLE h : m_shared)
        if (!h) return 0;

    m_statusCapable = s.m_statusBit;
    // A drawer without a second device beside it has a status of its own even if the setting says
    // otherwise. KickDrawer relies on this to skip a kick when the drawer is open.
    m_uniqueStatus = (s.m_uniqueStatus || s.m_dualDevice == 0) ? 1 : 0;
    m_property = property;
    m_groupKind = s.m_deviceName.size() >= 7 &&
            plat::equalsNoCase(std::string_view(s.m_deviceName).substr(0, 7), "Multi_B")
        ? kGroupMulti
        : kGroupSingle;
    return 1;
}

// Creates what does not exist yet, so it can be called again. The done event starts signalled;
// EnableDevice resets it before each start.
LONG CPortRelay::PrepareObjects(CDrawerStatistics* statistics)
{
    m_statistics = statistics;
    if (!m_factory) m_factory = new CDevicePreparationFactory();
    if (!m_parts) {
        m_parts = new CDrawerPreparationParts();
        m_parts->Attach(statistics, this);
    }
    if (!m_preparation) m_preparation = m_factory->CreateInstance(m_deviceKey);
    if (!m_preparation) return OPOS_E_ILLEGAL;
    if (!m_preparationDone) m_preparationDone = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    return m_preparationDone ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
}

bool CPortRelay::Claimed() const { return m_property && m_property->GetNumber(PIDX_Claimed) != 0; }

bool CPortRelay::PortHeld()
{
    std::lock_guard lock(m_portLock);
    return m_portHeld;
}

// Counts under the lock so two threads cannot get the same id; send results are waited for and
// output is removed by this id.
LONG CPortRelay::NextOutputId()
{
    std::lock_guard lock(m_portLock);
    return m_outputCounter++;
}

// The caller holds m_portLock and has just claimed the port. The early return keeps the shared
// count at one per holding object.
void CPortRelay::TakePort(bool announce)
{
    if (m_portHeld) return;
    m_port.Enable(kEnableAll);
    ReleaseSemaphore(m_shared[ConnectionCount], 1, nullptr);
    ResetEvent(m_shared[PortNotUsed]);
    m_portHeld = true;
    if (announce) SetEvent(m_shared[PortConnect]);
}

// The started flag also ends the recursion between ClaimPort and EnableDevice, which call each
// other.
bool CPortRelay::PreparationWanted(ClaimPrepare prepare) const
{
    return !m_preparationStarted && m_optionA == 0 && prepare == ClaimPrepare::Yes;
}

// Tries to claim at once, then deals with another holder: with ClaimWait::Yes it asks for the port
// and claims again, otherwise it gives way to an object that is asking. Yielded means the port was
// still in use after giving way; Failed comes with the reason in extended.
PortClaim CPortRelay::ClaimPort(LONG& extended, ClaimWait wait, LONG timeoutMs, ClaimPrepare prepare)
{
    // Runs after the locked blocks have ended, since EnableDevice leads to calls that take the
    // lock again. Its result is dropped: the port is held whether or not the preparation succeeds.
    auto held = [&] {
        if (PreparationWanted(prepare)) {
            LONG ignored = 0;
            EnableDevice(ignored);
        }
        return PortClaim::Held;
    };
    if (PortHeld()) return held();

    LONG r;
    {
        std::lock_guard lock(m_portLock);
        r = m_port.Claim(timeoutMs);
        if (r == OPOS_SUCCESS) {
            LONG power = 0;
            // A printer that is off gives the claim back before TakePort, so neither the shared
            // count nor the events have changed.
            if (m_optionA == 0 && m_port.GetProperty(CSoPort::PropPowerState, &power) == 0 &&
                power == kPowerOff) {
                m_port.Release();
                extended = OPOS_EX_PRINTER_OFF;
                return PortClaim::Failed;
            }
            QueryCustomValue();
            TakePort(true);
        }
    }
    if (r == OPOS_SUCCESS) return held();
    if (r != OPOS_E_ILLEGAL && r != OPOS_E_TIMEOUT) {
        extended = OPOS_EX_PRINTER_OFF;
        return PortClaim::Failed;
    }

    // Another object holds the port.
    extended = OPOS_EX_PORT_CLAIM_REFUSED;
    if (wait == ClaimWait::Yes) {
        SetEvent(m_shared[ReleaseRequest]);
        // The time spent waiting comes off the claim's own timeout: 5000 ms leaves 4000, and 800
        // leaves 0. If the port was freed in time, the full timeout remains, and -1 is passed on
        // unchanged.
        if (WaitForSingleObject(m_shared[PortNotUsed], timing::kPortReleaseMs) != WAIT_OBJECT_0 &&
            timeoutMs != -1)
            timeoutMs = timeoutMs <= static_cast<LONG>(timing::kPortReleaseMs)
                ? 0
                : timeoutMs - static_cast<LONG>(timing::kPortReleaseMs);
        {
            std::lock_guard lock(m_portLock);
            r = m_port.Claim(timeoutMs);
            if (r == OPOS_SUCCESS) {
                QueryCustomValue();
                TakePort(false);
            }
        }
        // Withdrawn whether or not the claim succeeded, or other objects would go on giving way.
        ResetEvent(m_shared[ReleaseRequest]);
    } else {
        // Someone else asks for the port: leave it to them, for as long as this claim would wait.
        const std::uint64_t deadline = plat::clock().nowMs() +
            static_cast<std::uint64_t>(timeoutMs < 0 ? timing::kPortReleaseMs : timeoutMs);
        while (signalled(m_shared[ReleaseRequest]) && plat::clock().nowMs() < deadline)
            Sleep(timing::kReleasePollMs);
        Sleep(timing::kReleasePollMs);
        if (!signalled(m_shared[PortNotUsed])) return PortClaim::Yielded;
        {
            std::lock_guard lock(m_portLock);
            r = m_port.Claim(timeoutMs);
            if (r == OPOS_SUCCESS) TakePort(false);
        }
    }
    if (r == OPOS_SUCCESS) return held();
    extended =
        (r == OPOS_E_ILLEGAL || r == OPOS_E_TIMEOUT) ? OPOS_EX_PORT_CLAIM_REFUSED : OPOS_EX_PRINTER_OFF;
    return PortClaim::Failed;
}

// Returns 1 when the port was given up and 0 when it was kept or not held. A claimed device keeps
// its port and loses the preparation alone.
int CPortRelay::ReleasePort()
{
    bool keep;
    {
        std::lock_guard lock(m_portLock);
        keep = Claimed() || !m_portHeld;
    }
    if (keep) {
        if (m_optionA == 0) StopPreparation();
        return 0;
    }
    // Stopped outside the lock, because the device check takes the same lock through PortHeld. The
    // held flag is therefore tested again afterwards.
    if (m_optionA == 0) StopPreparation();
    std::lock_guard lock(m_portLock);
    if (!m_portHeld) return 0;
    if (m_port.Release() == OPOS_SUCCESS) {
        // Takes this object's count out, then adds one and removes it again, because
        // ReleaseSemaphore is what reports the previous count. With three holders the count drops
        // to 2 and remaining is 2; a sole holder gets 0 and announces the port as unused.
        WaitForSingleObject(m_shared[ConnectionCount], 0);
        LONG remaining = 0;
        ReleaseSemaphore(m_shared[ConnectionCount], 1, &remaining);
        WaitForSingleObject(m_shared[ConnectionCount], 0);
        if (remaining == 0) SetEvent(m_shared[PortNotUsed]);
    }
    m_portHeld = false;
    return 1;
}

// Claims the port if the device is not claimed, checks the power, then starts the preparation and
// waits for its device check. It is also entered from ClaimPort, so m_preparationStarted is
// switched with exchange to let one caller through.
LONG CPortRelay::EnableDevice(LONG& extended)
{
    extended = 0;
    LONG power = 0;
    if (!Claimed()) {
        // The nested claim must not start the preparation that this call starts.
        const bool started = m_preparationStarted.exchange(true);
        PortClaim c = ClaimPort(extended, ClaimWait::Yes, timing::kPortReleaseMs, ClaimPrepare::Yes);
        // Puts the earlier value back, so that the exchange further down decides who starts the
        // preparation.
        m_preparationStarted = started;
        if (c != PortClaim::Held) {
            // The claim may fail for another reason while the monitor already knows the power is
            // off; both cases are reported as no hardware.
            if (extended == OPOS_EX_PRINTER_OFF ||
                m_owner->m_monitor.PowerStateFromEvents() == kPowerStateOff) {
                traceUnreachable();
                extended = 0;
                return OPOS_E_NOHARDWARE;
            }
            return OPOS_E_ILLEGAL;
        }
    }
    m_port.GetProperty(CSoPort::PropPowerState, &power);
    if (power == kPowerOff) {
        traceUnreachable();
        return OPOS_E_NOHARDWARE;
    }
    // Started (or being started) already: the preparation's own device check claims the port too.
    if (m_preparationStarted.exchange(true)) return OPOS_SUCCESS;
    if (!m_preparation || !m_preparationDone) {
        m_preparationStarted = false;
        extended = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    // Must precede the start: the event may still be signalled from its creation or an earlier
    // run, and the wait below would return at once.
    ResetEvent(m_preparationDone);
    if (m_preparation->StartWithParts(m_groupKind, m_preparationDone, m_parts, m_owner->m_state) !=
        OPOS_SUCCESS) {
        m_preparationStarted = false;
        // Another object of this printer runs the drawer's preparation already.
        if (m_preparation->IsRunning(m_groupKind)) return OPOS_SUCCESS;
        extended = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    // These values stand if the wait times out, so a preparation that does not finish counts as a
    // failed check.
    LONG checked = 0, checkedExtended = OPOS_EX_NOT_READY;
    if (WaitForSingleObject(m_preparationDone, timing::kPreparationMs) == WAIT_OBJECT_0)
        checked = m_preparation->GetLastResult(m_groupKind, &checkedExtended);
    // A device check that failed (or never ran) leaves no monitor watching the drawer.
    if (checked != 1) {
        m_preparation->Stop(m_groupKind);
        m_preparationStarted = false;
        extended = checkedExtended ? checkedExtended : OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

// The exchange lets one caller stop the preparation; repeated calls do nothing.
void CPortRelay::StopPreparation()
{
    if (m_preparationStarted.exchange(false) && m_preparation) m_preparation->Stop(m_groupKind);
}

LONG CPortRelay::StoreResult(LONG result, LONG extended)
{
    m_owner->StoreResult(result, extended);
    return result;
}

// Claims without starting the preparation. The Claimed property is set before the shared event and
// the monitor refresh, so this object does not take its own claim for someone else's.
LONG CPortRelay::ClaimDevice(LONG timeoutMs)
{
    LONG ext = 0;
    if (ClaimPort(ext, ClaimWait::Yes, timeoutMs, ClaimPrepare::No) == PortClaim::Held) {
        if (m_optionA == 1 && RequestStatus(ext) != 1) return StoreResult(OPOS_E_ILLEGAL, ext);
        m_property->SetNumber(PIDX_Claimed, 1);
        SetEvent(m_shared[ClaimedEvent]);
        m_owner->m_monitor.Refresh();
        return StoreResult(OPOS_SUCCESS, 0);
    }
    // The event tells the two refusals apart: a device claimed by another object is a timeout, a
    // port that could not be had is an illegal state.
    if (signalled(m_shared[ClaimedEvent])) return StoreResult(OPOS_E_TIMEOUT, 0);
    if (ext == OPOS_EX_PRINTER_OFF) traceUnreachable();
    return StoreResult(OPOS_E_ILLEGAL, ext);
}

LONG CPortRelay::ReleaseDevice()
{
    ResetEvent(m_shared[ClaimedEvent]);
    // Must be cleared before ReleasePort, which keeps the port as long as the device counts as
    // claimed. A device that is still enabled keeps the port for its monitor.
    m_property->SetNumber(PIDX_Claimed, 0);
    if (m_property->GetNumber(PIDX_DeviceEnabled))
        m_owner->m_monitor.Refresh();
    else
        ReleasePort();
    return StoreResult(OPOS_SUCCESS, 0);
}

LONG CPortRelay::IsClaimedElsewhere()
{
    return signalled(m_shared[ClaimedEvent]) && !Claimed() ? OPOS_E_CLAIMED : OPOS_SUCCESS;
}

// Waits for the first automatic status, polling for up to five seconds if the drawer can report
// status. Signalling RecoveryNeeded makes the next kick send a status request first.
int CPortRelay::WaitActive()
{
    HANDLE active = m_owner->m_state->GetActiveHandle();
    if (signalled(active)) return 1;
    SetEvent(m_shared[RecoveryNeeded]);
    if (m_statusCapable) {
        const std::uint64_t deadline = plat::clock().nowMs() + timing::kActiveWaitMs;
        while (!signalled(active) && plat::clock().nowMs() < deadline) Sleep(timing::kActivePollMs);
    }
    return signalled(active) ? 1 : 0;
}

// Turns an offline result into OPOS_E_FAILURE if a listed cause explains it: OPOS_E_OFFLINE with
// OPOS_EPTR_COVER_OPEN is mapped, while the same result with an unlisted cause stays offline.
LONG CPortRelay::MapOfflineResult(LONG result, LONG extended) const
{
    static constexpr LONG kOfflineCauses[] = {
        OPOS_EPTR_COVER_OPEN,
        OPOS_EPTR_REC_EMPTY,
        OPOS_EPTR_REC_CARTRIDGE_REMOVED,
        OPOS_EPTR_REC_CARTRIDGE_EMPTY,
        OPOS_EPTR_REC_HEAD_CLEANING,
        OPOS_EX_UNRECOVERABLE,
        OPOS_EX_CUTTER,
        OPOS_EX_MECHANICAL,
        OPOS_EX_AUTO_RECOVERABLE,
    };
    if (result == OPOS_E_OFFLINE && m_optionB == 0 &&
        std::find(std::begin(kOfflineCauses), std::end(kOfflineCauses), extended) != std::end(kOfflineCauses))
        return OPOS_E_FAILURE;
    return result;
}

LONG CPortRelay::CheckPrinter(LONG& extended)
{
    CPtrCommonState* state = m_owner->m_state;
    LONG r = state->CheckError(&extended);
    if (r != OPOS_SUCCESS) return r;
    return state->CheckCondition(state->IsOfflineExecution() ? 1002 : 10, &extended);
}

// Without extended result information the cause is dropped and the result is stored unmapped, even
// if map is true.
LONG CPortRelay::ReportCheckFailure(LONG result, LONG extended, bool map)
{
    if (m_owner->m_settings.m_extendedResultInfo) {
        if (map) result = MapOfflineResult(result, extended);
        return StoreResult(result, extended);
    }
    return StoreResult(result, 0);
}

// Succeeds in two stages: the request is reported as sent, then the automatic status arrives.
// Returns 1 or 0; the port must be held unless there is no status command at all.
LONG CPortRelay::RequestStatus(LONG& extended)
{
    if (m_statusLength == 0) return 1;
    if (!PortHeld()) return 0;
    // Recovering: output the port held back after a failed send goes out again.
    if (signalled(m_shared[RecoveryNeeded])) m_port.SetProperty(CSoPort::PropResumeOutput, 0);
    // Reset before the output, or a status that arrived earlier would pass as the answer to this
    // request.
    ResetEvent(m_shared[AsbReceived]);
    const LONG id = NextOutputId();
    LONG r = m_port.Output(m_status.data(), m_statusLength, id, CSoPort::OutReply);
    if (r != 0) {
        extended = r == OPOS_EX_WRONG_MODE ? OPOS_EX_PORT_WRONG_MODE : OPOS_EX_NOT_READY;
        return 0;
    }
    LONG result = 100, extra = -1;
    m_owner->m_callbacks.WaitSendResult(id, timing::kStatusSentMs, result, extra);
    // 100 is the preset value and means that no send result came.
    if (result == 100) {
        if (extra == 0) m_port.Remove(CSoPort::RemoveOutput, id);
        extended = OPOS_EX_NOT_READY;
        return 0;
    }
    if (result != 0) {
        extended = OPOS_EX_NOT_READY;
        return 0;
    }
    if (WaitForSingleObject(m_shared[AsbReceived], timing::kStatusArrivedMs) != WAIT_OBJECT_0) {
        extended = OPOS_EX_NO_REPLY;
        return 0;
    }
    extended = 0;
    return 1;
}

LONG CPortRelay::CheckMonitor()
{
    if (m_owner->m_monitor.CycleResult()) return OPOS_SUCCESS;
    return m_owner->m_monitor.RunCycle() ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
}

// Waits up to 40 seconds and once more for 5. Failures are stored here, so KickDrawer can return
// the ResultCode property; success is left for the caller to store.
LONG CPortRelay::AwaitKickSent(LONG outputId)
{
    LONG result = 100, extra = -1;
    CCallbackHandler& callbacks = m_owner->m_callbacks;
    if (!callbacks.WaitSendResult(outputId, timing::kKickSentMs, result, extra))
        callbacks.WaitSendResult(outputId, timing::kKickSentAgainMs, result, extra);
    if (result == 0 || result == 2) return OPOS_SUCCESS;
    if (result != 100) return StoreResult(OPOS_E_NOHARDWARE, 0);
    // If the output can still be removed, the kick is reported as incomplete. Otherwise a nonzero
    // extra value makes the port resume its output, and the kick counts as sent.
    if (m_port.Remove(CSoPort::RemoveOutput, outputId) == 0)
        return StoreResult(OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE);
    if (extra != 0) {
        m_port.SetProperty(CSoPort::PropResumeOutput, 0);
        return OPOS_SUCCESS;
    }
    m_port.Remove(CSoPort::RemoveOne, outputId);
    return StoreResult(OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE);
}

// Common start of a kick and a close wait. Failures are already stored when it returns, so callers
// pass them on unchanged; success stores nothing.
LONG CPortRelay::BeginDrawerOperation(CheckConditions conditions, LONG& ext)
{
    if (ClaimPort(ext, ClaimWait::Yes, timing::kPortReleaseMs, ClaimPrepare::Yes) != PortClaim::Held)
        return StoreResult(OPOS_E_ILLEGAL, ext);
    CPtrCommonState* state = m_owner->m_state;
    // The result is not needed: if no status came, the checks below decide.
    WaitActive();
    LONG r = state->CheckError(&ext);
    if (r != OPOS_SUCCESS) return ReportCheckFailure(r, ext, false);
    if (conditions == CheckConditions::Yes) {
        r = state->CheckCondition(state->IsOfflineExecution() ? 1002 : 10, &ext);
        if (r != OPOS_SUCCESS) return ReportCheckFailure(r, ext, true);
    }
    if (m_optionB == 0 && !state->IsInitialized()) return StoreResult(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    return OPOS_SUCCESS;
}

// Sends the kick and, if the drawer reports status, confirms that it opened. A realtime kick skips
// the condition check, though not the error check.
LONG CPortRelay::KickDrawer()
{
    if (IsClaimedElsewhere()) return StoreResult(OPOS_E_CLAIMED, 0);
    // A drawer reported apart from any other that is open already needs no kick.
    if (m_uniqueStatus && m_statusCapable && !signalled(m_shared[ClosedLevel]) &&
        !signalled(m_shared[RecoveryNeeded]))
        return StoreResult(OPOS_SUCCESS, 0);
    LONG ext = 0;
    LONG r = BeginDrawerOperation(
        m_owner->m_settings.m_realtimeKick ? CheckConditions::No : CheckConditions::Yes, ext);
    if (r != OPOS_SUCCESS) return r;
    if (signalled(m_shared[RecoveryNeeded])) {
        if (RequestStatus(ext) != 1) return StoreResult(OPOS_E_ILLEGAL, ext);
        // Cleared after a successful request, so a failed one leaves the next kick to try again.
        ResetEvent(m_shared[RecoveryNeeded]);
    }

    const LONG id = NextOutputId();
    // Cleared before the output, so an open signal from an earlier kick cannot confirm this one.
    ResetEvent(m_shared[OpenLevel]);
    r = m_port.Output(m_kick.data(), m_kickLength, id,
                      m_statusCapable ? CSoPort::OutReply : CSoPort::OutQueued);
    if (r == OPOS_EX_WRONG_MODE) return StoreResult(OPOS_E_ILLEGAL, OPOS_EX_PORT_WRONG_MODE);
    if (r != 0) {
        // The port refused the kick: the printer's own error or condition is reported if there is
        // one, and "not ready" otherwise.
        r = CheckPrinter(ext);
        if (r == OPOS_SUCCESS) {
            r = OPOS_E_ILLEGAL;
            ext = OPOS_EX_NOT_READY;
        }
        return ReportCheckFailure(r, ext, true);
    }
    if (AwaitKickSent(id) != OPOS_SUCCESS) return m_property->GetNumber(PIDX_ResultCode);

    if (m_statusCapable) {
        const std::uint64_t deadline = plat::clock().nowMs() + timing::kDrawerOpenWaitMs;
        // Either sign ends the wait: the open event, or the closed event going away. The kick
        // fails if neither is seen within five seconds.
        while (!signalled(m_shared[OpenLevel]) && signalled(m_shared[ClosedLevel]) &&
               plat::clock().nowMs() < deadline)
            Sleep(timing::kDrawerPollMs);
        if (!signalled(m_shared[OpenLevel]) && signalled(m_shared[ClosedLevel]))
            return StoreResult(OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE);
    }
    return StoreResult(OPOS_SUCCESS, 0);
}

// Returns at once if the drawer is closed or cannot report its status. Otherwise it waits
// beepTimeout ms in silence, then beeps and pauses by turns. With 3000 and a delay of 0, the first
// beep comes after three seconds and the pauses last 10 ms; a beepTimeout of -1 becomes an
// infinite wait without beeps.
LONG CPortRelay::WaitDrawerClose(LONG beepTimeout, LONG frequency, LONG duration, LONG delay)
{
    if (IsClaimedElsewhere()) return StoreResult(OPOS_E_CLAIMED, 0);
    LONG ext = 0;
    LONG r = BeginDrawerOperation(CheckConditions::Yes, ext);
    if (r != OPOS_SUCCESS) return r;
    if (signalled(m_shared[ClosedLevel]) || !m_statusCapable) return StoreResult(OPOS_SUCCESS, 0);

    const HANDLE watched[2] = {m_shared[ClosedLevel], m_shared[RecoveryNeeded]};
    DWORD w = WaitForMultipleObjects(2, watched, FALSE, static_cast<DWORD>(beepTimeout));
    while (w == WAIT_TIMEOUT) {
        Beep(static_cast<DWORD>(frequency), static_cast<DWORD>(duration));
        w = WaitForMultipleObjects(2, watched, FALSE,
                                   std::max<DWORD>(static_cast<DWORD>(delay), timing::kShortestBeepDelayMs));
    }
    // Index 1 is RecoveryNeeded: the status became unreliable before the drawer closed, so the
    // printer's error is reported, or "not ready" if it has none. If both events are signalled,
    // the lower index wins and the drawer counts as closed.
    if (w != WAIT_OBJECT_0 + 1) return StoreResult(OPOS_SUCCESS, 0);
    r = m_owner->m_state->CheckError(&ext);
    if (r != OPOS_SUCCESS) return ReportCheckFailure(r, ext, false);
    return StoreResult(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
}

// Kicks even if the printer reports an error or a bad condition, provided it has power. The result
// is returned and not stored, with the reason in extended.
LONG CPortRelay::ForcedKick(LONG& extended)
{
    LONG id = NextOutputId();
    if (ClaimPort(extended, ClaimWait::Yes, timing::kPortReleaseMs, ClaimPrepare::Yes) != PortClaim::Held)
        return OPOS_E_ILLEGAL;
    const std::string& kind = m_owner->m_settings.m_portKind;
    // How power is judged depends on the port kind: USB and NET use the PowerState property, while
    // COM and LPT must answer a realtime request within six seconds. Other kinds are refused.
    if (kind == "USB" || kind == "NET") {
        if (m_property->GetNumber(PIDX_PowerState) == kPowerStateOff) {
            extended = 0;
            return OPOS_E_NOHARDWARE;
        }
    } else if (kind == "COM" || kind == "LPT") {
        ResetEvent(m_shared[RealtimeResponse]);
        m_port.SetProperty(CSoPort::PropResumeOutput, 0);
        LONG r =
            m_port.Output(kRealtimePrinterStatus, sizeof kRealtimePrinterStatus, id, CSoPort::OutRealtime);
        if (r != 0) {
            extended = r == OPOS_EX_WRONG_MODE ? OPOS_EX_PORT_WRONG_MODE : OPOS_EX_NOT_READY;
            return OPOS_E_ILLEGAL;
        }
        if (WaitForSingleObject(m_shared[RealtimeResponse], timing::kRealtimeAnswerMs) != WAIT_OBJECT_0) {
            extended = 0;
            return OPOS_E_NOHARDWARE;
        }
    } else {
        extended = OPOS_EX_PRINTER_OFF;
        return OPOS_E_ILLEGAL;
    }

    LONG ext = 0;
    const bool ready = CheckPrinter(ext) == OPOS_SUCCESS;
    // A fresh id, since the realtime request may have used the first one.
    id = NextOutputId();
    // A printer that is not ready gets the kick as immediate output instead of the usual mode.
    LONG o = m_port.Output(m_kick.data(), m_kickLength, id,
                           ready ? (m_statusCapable ? CSoPort::OutReply : CSoPort::OutQueued)
                                 : CSoPort::OutImmediate);
    extended = o;
    if (o == 0) return OPOS_SUCCESS;
    if (o == OPOS_EX_WRONG_MODE) {
        extended = OPOS_EX_PORT_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    LONG r = CheckPrinter(extended);
    if (r == OPOS_SUCCESS) {
        r = OPOS_E_ILLEGAL;
        extended = OPOS_EX_NOT_READY;
    }
    if (!m_owner->m_settings.m_extendedResultInfo) extended = 0;
    return r;
}

// Can be called again, because what it frees is nulled or flagged. The port is released while the
// shared objects still exist; the destructor closes those afterwards.
void CPortRelay::Shutdown()
{
    if (m_property) ReleasePort();
    // The parts go below: the preparation must not run them any more.
    StopPreparation();
    if (m_portStarted) {
        m_port.ExitPort();
        m_portStarted = false;
    }
    if (m_factory) {
        // The preparation belongs to the factory, so it is handed back before the factory is
        // deleted and is not deleted here.
        if (m_preparation) m_factory->ReleaseInstance(m_deviceKey);
        delete m_factory;
        m_factory = nullptr;
    }
    delete m_parts;
    m_parts = nullptr;
    m_preparation = nullptr;
    if (m_preparationDone) CloseHandle(m_preparationDone);
    m_preparationDone = nullptr;
}

}   // namespace drawer
