/*
 * Carries a printer through a firmware operation and back into service: it marks the operation
 * busy, runs its worker thread, turns progress and results into events, and retries until the
 * printer is claimed and set up again. The caller and the worker share two events: stop ends the
 * retries, and busy stays set until the mark or the worker resets it. In the claim, restore and
 * check sequences a result other than OPOS_SUCCESS ends the sequence early and goes back to the
 * caller.
 */
#include "printerkit/parts/FirmwareUpdate.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/DevicePort.h"
#include "printerkit/station/StationUnits.h"

#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace printerkit {

using namespace plat::opos;

namespace {
constexpr LONG kStep = 10;
constexpr LONG kErrorEvent = 4, kStatusUpdateEvent = 16;
constexpr LONG kDone = 100;
}   // namespace

void StartFirmwareWorker(plat::UniqueHandle& thread, HANDLE stop, HANDLE busy, std::function<void()> body)
{
    // The old worker is joined before the stop event is reset; the other way round it could miss
    // its stop and go on retrying.
    JoinFirmwareWorker(thread);
    ResetEvent(stop);
    thread.reset(plat::startThread(
        [body = std::move(body)] {
            body();
            return DWORD{0};
        },
        0, nullptr));
    // Without a thread no worker is left to reset the busy event, and later operations would be
    // refused.
    if (!thread) ResetEvent(busy);
    plat::sleepMs(kFirmwareWorkerSettleMs);
}

void JoinFirmwareWorker(plat::UniqueHandle& thread)
{
    if (!thread) return;
    // This only waits and does not set the stop event, so a worker that is still retrying holds
    // the caller until its body returns.
    WaitForSingleObject(thread.get(), INFINITE);
    thread.reset();
}

bool FirmwareFileReadable(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // The type is read from the open descriptor, so the answer is about the very file that was
    // opened.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

FirmwareBusyMark::FirmwareBusyMark(HANDLE event) : m_event(event) { SetEvent(m_event); }

FirmwareBusyMark::~FirmwareBusyMark()
{
    // After handOn the event stays set beyond this object's life, until the worker resets it.
    if (!m_handedOn) ResetEvent(m_event);
}

LONG FirmwareProgressStatus(LONG perMille, LONG& last)
{
    // Integer division rounds down to whole steps of ten percent: 457 / 100 * 10 gives 40, which
    // with last at 30 returns OPOS_SUE_UF_PROGRESS + 40. A repeated or lower step returns 0, and
    // so does 1000, which gives kDone and leaves last as it was.
    const LONG v = perMille / (10 * kStep) * kStep;
    if (v <= last || v == kDone) return 0;
    last = v;
    return OPOS_SUE_UF_PROGRESS + v;
}

LONG FirmwareFailureStatus(LONG result, LONG extended)
{
    struct Row {
        LONG result, extended, status;
    };
    static constexpr Row kRows[] = {
        {OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD, OPOS_SUE_UF_FAILED_DEV_UNKNOWN},
        {OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE, OPOS_SUE_UF_FAILED_DEV_OK},
        {OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, OPOS_SUE_UF_FAILED_DEV_UNKNOWN},
        {OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, OPOS_SUE_UF_COMPLETE_DEV_NOT_RESTORED},
        {OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, OPOS_SUE_UF_FAILED_DEV_OK},
    };
    LONG status = OPOS_SUE_UF_COMPLETE_DEV_NOT_RESTORED;
    for (const Row& r : kRows)
        if (r.result == result && r.extended == extended) status = r.status;
    return status;
}

LONG ClaimPortAgain(CPtrBaseIO& io, LONG& claimed, LONG claimMs, LONG* ext)
{
    if (claimed == 0) {
        if (const LONG r = PortClaimResult(io.Claim(claimMs), ext); r != OPOS_SUCCESS) return r;
        // Set only once the claim succeeded, so a further call claims again after a failure and
        // skips the claim after a success.
        claimed = 1;
    }
    io.SetPortProperty(CSoPort::PropOutputBlocked, 0);
    return OPOS_SUCCESS;
}

LONG RestorePrinterAfterFirmware(CPtrBaseIO& io, LONG& claimed, const PrinterRestoreSteps& steps, LONG* ext)
{
    *ext = 0;
    if (const LONG r = ClaimPortAgain(io, claimed, kFirmwareClaimMs, ext); r != OPOS_SUCCESS) return r;
    LONG code = 0;
    if (const LONG r = steps.realtimeStatus(&code); r != OPOS_SUCCESS) {
        *ext = code;
        return r;
    }
    LONG r = steps.initialize(ext);
    if (r == OPOS_SUCCESS) {
        if (const LONG s = steps.applySettings(ext); s != OPOS_SUCCESS) return s;
        // The settings restarted the printer: it is initialised once more.
        if (*ext != 0) r = steps.initialize(ext);
    }
    if (r != OPOS_SUCCESS) {
        LONG value = 0;
        const LONG status = steps.realtimeStatus(&value);
        if (status != OPOS_SUCCESS && value != OPOS_EX_OUTPUT_INCOMPLETE && value != OPOS_EX_NOT_READY) {
            *ext = value;
            return status;
        }
        return r;
    }
    LONG model = -1;
    if (const LONG v = steps.verify(&model, ext); v != OPOS_SUCCESS) return v;
    if (const LONG v = steps.setup(ext); v != OPOS_SUCCESS) return v;
    if (const LONG v = steps.resendImages(kIndexReceipt, ext); v != OPOS_SUCCESS) return v;
    if (const LONG v = steps.resendImages(kIndexSlip, ext); v != OPOS_SUCCESS) return v;
    // Reached only when the steps before it succeeded; an earlier return does not turn the
    // DirectIO events on.
    io.PrepareReply(kDirectIOEventsOn, 1);
    return OPOS_SUCCESS;
}

RetryEnd RetryUntilBound(HANDLE stop, DWORD everyMs, DWORD boundMs, const std::function<bool()>& attempt)
{
    const std::uint64_t bound = plat::deadlineAfter(boundMs);
    // The wait comes before the attempt, so the first try is made after everyMs, and a stop event
    // already set prevents it. The bound is checked only after a failed try: one that succeeds
    // late still counts, and a running attempt is not cut short.
    while (WaitForSingleObject(stop, everyMs) == WAIT_TIMEOUT) {
        if (attempt()) return RetryEnd::Succeeded;
        if (plat::clock().nowMs() >= bound) return RetryEnd::GaveUp;
    }
    return RetryEnd::Stopped;
}

void QueueFirmwareResult(const std::function<void(LONG kind, LONG value1, LONG value2)>& queue, LONG result,
                         LONG extended)
{
    if (result == OPOS_SUCCESS) {
        queue(kStatusUpdateEvent, OPOS_SUE_UF_COMPLETE, 0);
        return;
    }
    queue(kErrorEvent, result, extended);
    queue(kStatusUpdateEvent, FirmwareFailureStatus(result, extended), 0);
}

void FinishFirmwareUpdate(const FirmwareWorker& worker, bool failed)
{
    // The printer restarts with its new firmware and does not answer for a while: only the bound
    // makes its absence the update's result.
    const RetryEnd end = RetryUntilBound(worker.stop, kFirmwareRetryMs, kFirmwareRetryBoundMs, worker.takeBack);
    if (worker.finish) worker.finish();
    // The operation is over before the application hears of its end, so that a compare or a print
    // it makes on that news is not refused as busy.
    ResetEvent(worker.busy);
    if (failed) return;
    if (end == RetryEnd::Succeeded) worker.statusUpdate(OPOS_SUE_UF_COMPLETE);
    if (end != RetryEnd::GaveUp) return;
    if (worker.gaveUp)
        worker.gaveUp();
    else
        worker.report(OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF);
}

void TakeBackAfterFirmware(const FirmwareWorker& worker)
{
    // How the retries ended is not looked at: the busy event is reset in the same way after a
    // success, a stop or the bound.
    RetryUntilBound(worker.stop, kFirmwareRetryMs, kFirmwareRetryBoundMs, worker.takeBack);
    if (worker.finish) worker.finish();
    ResetEvent(worker.busy);
}

LONG CheckFirmwareState(CPtrBaseState* state, LONG* ext)
{
    // The common level of the condition check, and the receipt's state items offline and
    // off-offline.
    constexpr LONG kCommonLevel = -2, kReceipt = 0, kItemOffline = 7, kItemOffOffline = 8;
    if (!state) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    // The state's own error is asked first, so that its code reaches the caller instead of the
    // general OPOS_EX_NOT_READY below.
    if (const LONG r = state->CheckError(ext); r != OPOS_SUCCESS) return r;
    if (const LONG r = state->CheckCondition(kCommonLevel, 0, 0, 0, ext); r != OPOS_SUCCESS) return r;
    if (state->IsState(kItemOffOffline, kReceipt) == 1 || state->IsState(kItemOffline, kReceipt) == 1 ||
        !state->IsInitialized()) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

}   // namespace printerkit
