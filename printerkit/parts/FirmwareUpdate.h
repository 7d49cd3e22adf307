// What both printer services do around a firmware operation: the status update a progress step
// gives, the status update a failed operation's result gives, and the bounded retries of the
// worker that brings the printer up again afterwards, and its claim of the port.
#pragma once

#include "platform/base/Types.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/parts/CPtrBaseIO.h"

#include <functional>
#include <string>

namespace printerkit {

// The worker that brings the printer up again tries every kFirmwareRetryMs, and gives up after
// kFirmwareRetryBoundMs on the platform clock.
inline constexpr DWORD kFirmwareRetryMs = 100;
inline constexpr DWORD kFirmwareRetryBoundMs = 5 * 60 * 1000;

// A firmware operation's worker: started as thread (the one before it joined first) with the stop
// event reset, then given kFirmwareWorkerSettleMs on the platform clock; a worker that cannot start
// resets the busy event, which the worker resets at its end otherwise.
inline constexpr DWORD kFirmwareWorkerSettleMs = 100;
void StartFirmwareWorker(plat::UniqueHandle& thread, HANDLE stop, HANDLE busy, std::function<void()> body);
void JoinFirmwareWorker(plat::UniqueHandle& thread);

// Whether a firmware file opens for reading as a regular file (a device or pipe never blocks the
// open).
bool FirmwareFileReadable(const std::string& path);

// Sets the firmware-busy event for an operation and resets it when the operation ends, unless a
// worker took it over (handOn), which resets it at its own end.
class FirmwareBusyMark {
public:
    explicit FirmwareBusyMark(HANDLE event);
    ~FirmwareBusyMark();
    FirmwareBusyMark(const FirmwareBusyMark&) = delete;
    FirmwareBusyMark& operator=(const FirmwareBusyMark&) = delete;
    void handOn() { m_handedOn = true; }

private:
    HANDLE m_event;
    bool m_handedOn = false;
};

// The start of a firmware operation: *ext 0, then 0 unless another operation holds the
// firmware-busy event, which refuses this one with 106 and the not-ready code.
inline LONG RefuseWhileFirmwareBusy(HANDLE busy, LONG* ext)
{
    *ext = 0;
    if (!busy || WaitForSingleObject(busy, 0) != WAIT_OBJECT_0) return plat::opos::OPOS_SUCCESS;
    *ext = plat::opos::OPOS_EX_NOT_READY;
    return plat::opos::OPOS_E_ILLEGAL;
}

// The library's per-mille progress as a status update 2100 + 10 x (p / 100): the update for a
// new step above last (which it becomes), or 0 when there is none. 2200 never comes from here:
// the end is the service's to report.
LONG FirmwareProgressStatus(LONG perMille, LONG& last);

// The status update that follows the error event of a failed operation's result and extended
// code (the device not restored when the pair is not in the table).
LONG FirmwareFailureStatus(LONG result, LONG extended);

// A port part's claim result as the services report it: 106 with OPOS_EX_PORT_CLAIM_REFUSED for
// the claim refused (106), 106 with OPOS_EX_PRINTER_OFF for the printer off (111), any other
// result as the part gave it.
inline LONG PortClaimResult(LONG claimResult, LONG* ext)
{
    using namespace plat::opos;
    if (claimResult != OPOS_E_ILLEGAL && claimResult != OPOS_E_FAILURE) return claimResult;
    *ext = claimResult == OPOS_E_ILLEGAL ? OPOS_EX_PORT_CLAIM_REFUSED : OPOS_EX_PRINTER_OFF;
    return OPOS_E_ILLEGAL;
}

// The port part claimed again (when claimed is 0; it becomes 1) and its output let through: 0, or
// the claim's failure (PortClaimResult).
LONG ClaimPortAgain(CPtrBaseIO& io, LONG& claimed, LONG claimMs, LONG* ext);

// The port part's reply kinds that turn the printer's unsolicited bytes (DirectIO events) off and
// on again around a firmware operation, and how long the port's claim afterwards may take.
inline constexpr LONG kDirectIOEventsOff = 102, kDirectIOEventsOn = 103;
inline constexpr LONG kFirmwareClaimMs = 1000;

// A service's steps of bringing the printer up again after a firmware operation.
struct PrinterRestoreSteps {
    std::function<LONG(LONG* code)> realtimeStatus;
    std::function<LONG(LONG* ext)> initialize;
    // The claim-time printer settings; *ext other than 0: they restarted the printer.
    std::function<LONG(LONG* ext)> applySettings;
    std::function<LONG(LONG* model, LONG* ext)> verify;
    std::function<LONG(LONG* ext)> setup;
    // The station's downloaded images (receipt 0, slip 1) sent again.
    std::function<LONG(LONG station, LONG* ext)> resendImages;
};

// The printer brought up again after a firmware operation: the port claimed again
// (ClaimPortAgain), a fresh status (its failure with its code), the initialisation with the
// claim-time settings (initialised once more when they restarted the printer; a failed one is
// the status's failure unless the printer is only not ready or has output pending), the device
// check and set-up, both stations' downloaded images, and the DirectIO events on again.
LONG RestorePrinterAfterFirmware(CPtrBaseIO& io, LONG& claimed, const PrinterRestoreSteps& steps, LONG* ext);

// The steps of a control whose own are GetRealtimeStatus, InitializeDevice, VerifyDevice and
// SetupDevice, with its claim-time settings and its image resend (each called as its own
// virtual member).
template <typename Control>
PrinterRestoreSteps RestoreStepsOf(Control& c, LONG (Control::*applySettings)(LONG*),
                                   LONG (Control::*resendImages)(LONG, LONG*))
{
    PrinterRestoreSteps s;
    s.realtimeStatus = [&c](LONG* code) { return c.GetRealtimeStatus(code); };
    s.initialize = [&c](LONG* ext) { return c.InitializeDevice(ext); };
    s.applySettings = [&c, applySettings](LONG* ext) { return (c.*applySettings)(ext); };
    s.verify = [&c](LONG* model, LONG* ext) { return c.VerifyDevice(model, ext); };
    s.setup = [&c](LONG* ext) { return c.SetupDevice(ext); };
    s.resendImages = [&c, resendImages](LONG station, LONG* ext) { return (c.*resendImages)(station, ext); };
    return s;
}

enum class RetryEnd { Succeeded, GaveUp, Stopped };

// A service's firmware worker in its own terms.
struct FirmwareWorker {
    HANDLE stop = nullptr;   // ends the retries
    HANDLE busy = nullptr;   // the firmware-busy event, reset when the worker ends
    // The printer claimed and set up again, with what the service does then; false: not yet.
    std::function<bool()> takeBack;
    std::function<void(LONG status)> statusUpdate;
    // The service's report of a failed result (its ReportFirmwareResult).
    std::function<void(LONG result, LONG extended)> report;
    // The report of an update whose printer did not come back within the bound; empty: reported
    // as for 106/10002.
    std::function<void()> gaveUp;
    // What the service gives back however the retries end (what it gave up for the operation and
    // needs no printer to take back), before the busy event is reset; may be empty.
    std::function<void()> finish;
};

// The events a firmware operation's result gives, through queue (event kind 4 error or 16 status
// update, two values): 2200 for success, else the error event and the status update of
// FirmwareFailureStatus.
void QueueFirmwareResult(const std::function<void(LONG kind, LONG value1, LONG value2)>& queue, LONG result,
                         LONG extended);

// The end of an update worker once the library is done (failed: the failure was reported): the
// printer taken back every kFirmwareRetryMs until the stop event or kFirmwareRetryBoundMs, the
// busy event reset, then, unless failed, 2200 for a printer that came back or gaveUp (106/10002)
// for one that did not within the bound (nothing when the stop event ended it).
void FinishFirmwareUpdate(const FirmwareWorker& worker, bool failed);

// The printer taken back after a compare, as after an update but without events.
void TakeBackAfterFirmware(const FirmwareWorker& worker);

// Tries every everyMs until attempt succeeds, the stop event is set (Stopped) or boundMs on the
// platform clock have gone since the start (GaveUp, after that try).
RetryEnd RetryUntilBound(HANDLE stop, DWORD everyMs, DWORD boundMs, const std::function<bool()>& attempt);

// The state checks both operations of the factory-built controls make before the printer is
// given up: 106/10002 without a state, the state's own error and condition (all stations), and
// 106/10002 for a receipt that is offline or off-offline or a state not yet initialised.
LONG CheckFirmwareState(CPtrBaseState* state, LONG* ext);

// A compare on the library's firmware object, which it deletes: the object's result, with the
// compare result in *result when it succeeded.
template <typename Object>
LONG CompareWithFirmwareObject(Object* object, const std::string& fileName, LONG* result, LONG* ext)
{
    LONG value = 0;
    const std::u16string file = plat::decode(CP_ACP, fileName);
    const LONG r = object->Compare(file.c_str(), &value, ext);
    delete object;
    if (r == plat::opos::OPOS_SUCCESS && result) *result = value;
    return r;
}

// The printer given up for the firmware library once the recovery worker ended: the queued events
// and the port's outputs dropped, every setting to be sent again, the port and the state released
// (claimed becomes 0), the printer's unsolicited bytes as DirectIO events off. The port's release
// result; 106 without a port.
template <typename Events, typename Io, typename State>
LONG ReleasePrinterForFirmware(Events* events, Io* io, State* state, LONG& claimed, LONG directIOOff)
{
    if (events) events->RemoveAll(0);
    if (!io) return plat::opos::OPOS_E_ILLEGAL;
    if (auto* setting = io->GetSetting()) setting->InvalidateAll();
    io->RemoveOutput(1, -1);
    const LONG r = io->Release();
    if (state) state->Release();
    claimed = 0;
    io->PrepareReply(directIOOff, 1);
    return r;
}

}   // namespace printerkit
