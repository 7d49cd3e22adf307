// The check cycle: BeginInsertion (the lamp on, the printer waits for a check), EndInsertion (the
// lamp off, the read command, the wait until the check is read and released or ejected),
// BeginRemoval (the eject, the wait until the check is taken) and EndRemoval; each a chain of
// steps the model classes may replace one by one. The check's position comes only from the
// printer's status; the read's result from the receive side, through the read's events and the
// result pair. Every wait goes through the base's message-pumping sleep on the platform clock.
#include "micr/CProcCommon.h"

#include "micr/CSoMICRCtl.h"
#include "micr/MutexHold.h"
#include "micr/Refusal.h"
#include "micr/command/CCmdCommon.h"
#include "micr/settings/CRegistryInfo.h"
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"

#include <mutex>

namespace micr {

using namespace plat::opos;

namespace {

constexpr LONG kStateError = 4;
// The State property is error; a check stands half way in the path.
constexpr LONG kExStateError = 10021, kExCheckStuck = 10024;
// State ids of the slip path (station 1) and of the printer.
enum : LONG {
    kPowerOffState = 4,
    kOfflineState = 7,
    kOfflineState2 = 8,
    kPrinterOffline = 9,
    kTopNotWaiting = 14,
    kStuck = 15,
    kEmpty = 16,
    kWaitingForCheck = 17,
    kRemovalPosition = 18,
    kTaken = 19,
    kHandling = 20,
    kCheckPresent = 21,
    kInsertWait = 22,
    kOfflineExecution = 39,
};
constexpr LONG kOrdinaryCondition = 10, kOfflineExecutionCondition = 1000;
constexpr LONG kNotifyRead = 1, kNotifyEject = 3;
constexpr DWORD kPollMs = 20, kSettleMs = 500, kInsertPauseMs = 100, kOfflineGraceMs = 1000;

// The port held for this object's output from the read command to the end of EndInsertion.
class ExclusiveHold {
public:
    // Constructor and destructor pair the two Exclusive calls, so every return in EndInsertion
    // after the hold is made gives the port back. Copying is deleted because a second destructor
    // would end the hold early.
    explicit ExclusiveHold(base::IPort& port) : m_port(port) { m_port.Exclusive(1); }
    ~ExclusiveHold() { m_port.Exclusive(0); }
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;

private:
    base::IPort& m_port;
};

}   // namespace

// ---- shared pieces

bool CProcCommon::slip(LONG item) { return m_pState->IsState(item, 1) == 1; }

CStringEx CProcCommon::command(DWORD id, LONG param, int noSelect)
{
    CStringEx bytes;
    m_pCmd->GetCommand(id, param, bytes, noSelect);
    return bytes;
}

// The current MICR mode goes into the command, so the bytes belong to the moment of the call, not
// to the moment of sending.
CStringEx CProcCommon::insertCancelCommand() { return command(kCmdInsertCancel, 0, GetMicrMode()); }

bool CProcCommon::offlineExecution() { return variant() == MicrVariant::ServiceA && m_pState->IsOfflineExecution() != 0; }

// CheckError is asked first and its result wins; the condition is looked at only when it returned
// 0. A return of 0 means neither found a fault, and ext comes from the check that spoke.
LONG CProcCommon::printerFault(LONG& ext)
{
    if (const LONG r = m_pState->CheckError(&ext)) return r;
    return m_pState->CheckCondition(offlineExecution() ? kOfflineExecutionCondition : kOrdinaryCondition, &ext);
}

// A non-zero m_convertibleMode3 switches this guard off, so the error state then refuses nothing.
LONG CProcCommon::stateErrorGuard(LONG& ext)
{
    if (m_convertibleMode3 == 0 && number(PIDX_State) == kStateError) return refuse(ext, OPOS_E_ILLEGAL, kExStateError);
    return OPOS_SUCCESS;
}

LONG CProcCommon::masterBusyGuard(LONG& ext) { return CheckAsyncMode(m_pRegistry->GetMasterName(), ext); }

// With m_convertibleMode1 at 0 this object's own printer state decides; otherwise the master named
// in the registry is asked. The extended code from CheckRecovering is dropped, so the caller sees
// the same not-ready pair either way.
LONG CProcCommon::notReadyGuard(LONG& ext)
{
    LONG e = 0;
    const bool refused = m_convertibleMode1 == 0
                             ? m_pState->IsInitialized() == 0 || m_pState->IsRecovering() == 1
                             : CheckRecovering(m_pRegistry->GetMasterName(), e) != OPOS_SUCCESS;
    return refused ? refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY) : OPOS_SUCCESS;
}

// Offline execution has its own state for a check left in the path, 39, which is tested instead of
// 15.
LONG CProcCommon::stuckCheckGuard(LONG& ext)
{
    if (m_convertibleMode2 != 0) return OPOS_SUCCESS;
    if (slip(offlineExecution() ? kOfflineExecution : kStuck)) return refuse(ext, OPOS_E_FAILURE, kExCheckStuck);
    return OPOS_SUCCESS;
}

// Runs the recovery that m_bRecoveryRequired asks for before a method goes on. Only missing
// hardware stops it at the start, and the flag then stays set; other errors from CheckError do not
// prevent the recovery.
LONG CProcCommon::recoverIfRequired(LONG& ext)
{
    if (const LONG r = m_pState->CheckError(&ext); r == OPOS_E_NOHARDWARE) return r;
    bool recover = false;
    {
        // The flag is copied and the mutex let go before RecoverDevice, so that other users of the
        // power flags are not held up for the length of a recovery.
        MutexHold hold(m_hPowerMutex);
        recover = m_bRecoveryRequired != 0;
    }
    if (!recover) return OPOS_SUCCESS;
    // A failed recovery returns with the flag still set, so the next call tries again.
    if (const LONG r = RecoverDevice(ext)) return r;
    MutexHold hold(m_hPowerMutex);
    m_bRecoveryRequired = 0;
    return OPOS_SUCCESS;
}

// Recovery comes first, so that the fault and offline tests judge the printer after it. State 9
// counts as offline only outside offline execution.
LONG CProcCommon::CheckPtrError(LONG& ext)
{
    ext = 0;
    if (const LONG r = recoverIfRequired(ext)) return r;
    if (const LONG r = printerFault(ext)) return r;
    if (!offlineExecution() && slip(kPrinterOffline)) return OPOS_E_OFFLINE;
    return OPOS_SUCCESS;
}

// The looser check for the removal side: it looks neither at the condition nor at the offline
// state, so those alone do not stop a caller from finishing a removal.
LONG CProcCommon::BE_CheckPtrError(LONG& ext)
{
    ext = 0;
    if (const LONG r = recoverIfRequired(ext)) return r;
    return m_pState->CheckError(&ext);
}

// For models with HasMicrStatusBack at 0, EI_Insert sets mode 1 itself, so a new insertion is
// refused here until the read has put the mode back to 0.
LONG CProcCommon::BI_CheckMicrState(LONG& ext)
{
    ext = 0;
    return GetMicrMode() == 1 ? refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE) : OPOS_SUCCESS;
}
LONG CProcCommon::EI_CheckMicrState(LONG& ext) { return BI_CheckMicrState(ext); }
LONG CProcCommon::BR_CheckMicrState(LONG& ext) { return BI_CheckMicrState(ext); }

// ---- BeginInsertion

LONG CProcCommon::BeginInsertion(LONG timeout, LONG& ext)
{
    ext = 0;
    if (const LONG r = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return r;
    // -1 means no limit, and 0 is allowed and gives a single look; other negative values are
    // refused before the printer is asked anything.
    if (timeout < 0 && timeout != -1) return refuse(ext, OPOS_E_ILLEGAL, badArgument(1));
    // The first step with a non-zero result ends the chain. BI_Ready must stay last because it
    // switches the lamp on: a refusal by an earlier step then leaves the lamp as it was.
    for (auto step : {&CProcCommon::stateErrorGuard, &CProcCommon::masterBusyGuard, &CProcCommon::CheckPtrError,
                      &CProcCommon::stuckCheckGuard, &CProcCommon::notReadyGuard, &CProcCommon::BI_CheckMicrState,
                      &CProcCommon::BI_CheckPracticable, &CProcCommon::BI_Ready})
        if (const LONG r = (this->*step)(ext)) return r;
    return BI_Wait(timeout, ext);
}

LONG CProcCommon::BI_CheckPracticable(LONG& ext)
{
    ext = 0;
    if (!slip(kEmpty) || (offlineExecution() && slip(kOfflineExecution)))
        return refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    return OPOS_SUCCESS;
}

LONG CProcCommon::BI_Ready(LONG& ext) { return LEDCtrl(1, ext); }

// The wait before each look runs without the delivery lock, and the lock is held only while the
// states are judged. A timeout leaves the lamp on; EndInsertion is what switches it off.
LONG CProcCommon::BI_Wait(LONG timeout, LONG& ext)
{
    ext = 0;
    // Elapsed time is an unsigned difference and so survives the wrap of the tick count: a start
    // of 0xFFFFFFF0 and a present tick of 0x10 give 0x20, or 32 ms.
    const DWORD start = GetTickCount();
    do {
        AwaitPortReport(kPollMs);
        std::lock_guard look(m_deliveryLock);
        if (slip(kWaitingForCheck)) return OPOS_SUCCESS;
        if (const LONG r = printerFault(ext)) return r;
    } while (timeout == -1 || GetTickCount() - start < static_cast<DWORD>(timeout));
    return OPOS_E_TIMEOUT;
}

// ---- EndInsertion

LONG CProcCommon::EndInsertion(LONG& ext)
{
    ext = 0;
    LONG scratch = 0;
    // The early refusals that end the printer's insertion wait.
    auto endingWait = [&](LONG r) {
        EI_ReleaseInsertWaitMode(scratch);
        return r;
    };
    if (const LONG r = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) {
        // A device that is open and claimed but no longer enabled may still have its lamp on and
        // the printer waiting, so the wait is ended even though the call is refused. Without the
        // claim nothing is sent.
        if (CheckState(kMustBeOpen | kMustBeClaimed) == OPOS_SUCCESS) EI_ReleaseInsertWaitMode(scratch);
        return r;
    }
    if (const LONG r = stateErrorGuard(ext)) return r;
    if (const LONG r = masterBusyGuard(ext)) return endingWait(r);
    if (const LONG r = CheckPtrError(ext)) {
        // EI_Wait returns this same pair for a read that ran out of time. Changing it here lets
        // the caller tell a refusal before the read from a read that was given up.
        if (r == OPOS_E_ILLEGAL && ext == OPOS_EX_OUTPUT_INCOMPLETE) ext = OPOS_EX_NOT_READY;
        return endingWait(r);
    }
    if (const LONG r = stuckCheckGuard(ext)) return r;
    if (const LONG r = notReadyGuard(ext)) return r;
    if (const LONG r = EI_CheckSlipState(ext)) return endingWait(r);
    if (const LONG r = EI_CheckMicrState(ext)) return endingWait(r);
    if (HasReadingDetails == 1) {
        if (const LONG r = EI_SetDSSInfo(ext)) return endingWait(r);
    }
    // EI_Wait returns whatever the pair holds at its end, so a pair left by an earlier read must
    // be gone before the new command is sent.
    setInsertResult(0, 0);
    m_pPort->Notify(kNotifyRead);
    ExclusiveHold hold(*m_pPort);
    for (auto step : {&CProcCommon::EI_Ready, &CProcCommon::EI_CheckPracticable, &CProcCommon::EI_Insert})
        if (const LONG r = (this->*step)(ext)) return r;
    const LONG r = EI_Wait(ext);
    // A new check has been read, so a removal left unfinished before it no longer counts; the next
    // BeginRemoval sends its own eject instead of resuming the old wait.
    if (r == OPOS_SUCCESS) m_bRemovalPending = 0;
    return r;
}

// The order of the tests picks the code: state 21 gives the wrong mode even when state 22 is
// missing too, and only after that does a missing state 22 mean that there is no check.
LONG CProcCommon::EI_CheckSlipState(LONG& ext)
{
    ext = 0;
    if (slip(kCheckPresent)) return refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (offlineExecution() && slip(kOfflineExecution)) return refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (!slip(kInsertWait)) return refuse(ext, OPOS_E_EXTENDED, kMicrNoCheck);
    return OPOS_SUCCESS;
}

LONG CProcCommon::EI_SetDSSInfo(LONG& ext)
{
    ext = 0;
    if (OutputSync(command(kCmdReadingDetails, m_pRegistry->IsAutoRemove(), 0), 0, 0, 0) != OPOS_SUCCESS)
        return refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    return OPOS_SUCCESS;
}

// State 22 is tested again because the check can be pulled out after EI_CheckSlipState. Both ways
// switch the lamp off, the failing one through EI_ReleaseInsertWaitMode.
LONG CProcCommon::EI_Ready(LONG& ext)
{
    ext = 0;
    if (slip(kInsertWait)) return LEDCtrl(0, ext);
    LONG scratch = 0;
    EI_ReleaseInsertWaitMode(scratch);
    return refuse(ext, OPOS_E_EXTENDED, kMicrNoCheck);
}

LONG CProcCommon::EI_CheckPracticable(LONG& ext)
{
    ext = 0;
    if (!slip(kInsertWait)) return refuse(ext, OPOS_E_EXTENDED, kMicrNoCheck);
    if (!slip(kWaitingForCheck)) return refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    return OPOS_SUCCESS;
}

// The line feed and the insert command are joined into one buffer, so EI_Insert sends both with a
// single OutputSync, the line feed first.
LONG CProcCommon::GetInsertionCmd(DWORD font, CStringEx& bytes)
{
    bytes = command(kCmdLineFeed, 0, 0);
    const CStringEx insert = command(kCmdInsertCheck, static_cast<LONG>(font), 1);
    bytes.insert(bytes.end(), insert.begin(), insert.end());
    return OPOS_SUCCESS;
}

LONG CProcCommon::EI_Insert(LONG& ext)
{
    ext = 0;
    // The events are cleared before the command goes out. Cleared later, they could lose a quick
    // answer; not cleared, an event from the last read would make EI_Wait release or end this one
    // at once.
    for (const plat::UniqueHandle* e : {&m_hInsertDoneEvent, &m_hReleaseEvent, &m_hRemoveEvent, &m_hDataQueuedEvent})
        ResetEvent(e->get());
    // Models with HasMicrStatusBack at 0 have the mode kept by hand: 1 from here on, and 0 again
    // on release, on eject or at the end of EI_Wait.
    if (HasMicrStatusBack == 0) SetMicrMode(1);
    m_pControl->SleepWPM(kInsertPauseMs);
    CStringEx bytes;
    GetInsertionCmd(m_pRegistry->GetReadFont(), bytes);
    if (OutputSync(bytes, 0, 0, 0) != OPOS_SUCCESS) return refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    return OPOS_SUCCESS;
}

void CProcCommon::reportReadFailure(LONG result, LONG extended)
{
    std::lock_guard hold(m_readLock);
    // Data already queued wins: the read has its result, and a fault that comes after it must not
    // replace that result. The read lock keeps this test and the storing of the failure together.
    if (isSet(m_hDataQueuedEvent)) return;
    setInsertResult(result, extended);
    SetInsertionError(result, extended, kLocusInput, std::u16string());
    // The printer switched off ends the read with its own pair unless an error event took it.
    if (result == OPOS_E_NOHARDWARE && insertResult() != std::pair<LONG, LONG>(0, 0)) setInsertResult(result, extended);
}

// Looks at the printer about every 20 ms and takes the first case that fits: fault, power off,
// lost printer, wanted release or eject, finished, insertion done, still handling, and last no
// check. Every way out of the loop is a break, so that the events, the mode and the result pair
// are settled in one place below it.
LONG CProcCommon::EI_Wait(LONG& ext)
{
    ext = 0;
    // "DataWaitTime" absent or 0: the default limit (0 would end every read at its first pass).
    DWORD maxWait = m_pRegistry->GetMaxWaitTime();
    if (maxWait == 0) maxWait = kDefaultDataWaitMs;
    // Built once, before the loop, because the bytes depend on the MICR mode. Built inside
    // cancelWait they would sometimes be made after SetMicrMode(0) and differ.
    const CStringEx cancel = insertCancelCommand();
    auto cancelWait = [&] {
        OutputSync(cancel, 1, 1, 0);
        m_pControl->SleepWPM(kSettleMs);
    };
    const bool serial = GetDeviceIF() == CRegistryInfo::kPortSerial;
    LONG scratch = 0;
    auto ejectIfWanted = [&] {
        // On a serial port the check is ejected after a failure only if RemoveOnReadErrorAlways is
        // 1; on other ports it is ejected regardless of that setting.
        if (RemoveOnReadErrorAlways == 1 || !serial) SetRemoveMicr(scratch);
    };
    ResetEvent(m_hOnlineEvent.get());
    // This event marks a running offline count. Left set from before, it would make the first
    // offline look measure from offlineTick 0 and so run out at once on a machine that has been up
    // for more than a second.
    ResetEvent(m_hOfflineTimerEvent.get());
    bool released = false, timedOut = false;
    const DWORD start = GetTickCount();
    DWORD offlineTick = 0;
    for (;;) {
        AwaitPortReport(kPollMs);
        // Each look judges whole deliveries; it lets go before anything is sent or waited for.
        std::unique_lock look(m_deliveryLock);
        LONG e = 0;
        if (const LONG r = printerFault(e)) {
            look.unlock();
            reportReadFailure(r, e);
            endRead();
            cancelWait();
            ejectIfWanted();
            break;
        }
        if (slip(kPowerOffState)) {
            look.unlock();
            // A result that was queued before the power went stands. No eject is sent in this
            // branch, unlike in the fault and lost cases.
            if (!isSet(m_hDataQueuedEvent)) {
                SetMicrMode(0);
                reportReadFailure(OPOS_E_NOHARDWARE, 0);
            }
            endRead();
            cancelWait();
            break;
        }
        bool offlineRunOut = false;
        // A serial printer gets 1000 ms of offline grace. First seen offline at tick 5000, it is
        // still waited for at 6000 and given up at 6001. If m_hOnlineEvent is set in between, the
        // count is dropped and the next offline look starts a new one.
        if ((slip(kOfflineState) || slip(kOfflineState2)) && serial) {
            if (!isSet(m_hOfflineTimerEvent)) {
                ResetEvent(m_hOnlineEvent.get());
                SetEvent(m_hOfflineTimerEvent.get());
                offlineTick = GetTickCount();
            } else if (isSet(m_hOnlineEvent)) {
                ResetEvent(m_hOnlineEvent.get());
                ResetEvent(m_hOfflineTimerEvent.get());
            } else if (GetTickCount() - offlineTick > kOfflineGraceMs) {
                offlineRunOut = true;
            }
        }
        bool lost = false, powerOff = false;
        {
            // Both power flags are read under one hold, and powerOff is kept to choose the result
            // code after the locks are gone. The power mutex is taken inside the delivery lock, as
            // in BR_Wait; keep that order wherever both are needed.
            MutexHold hold(m_hPowerMutex);
            powerOff = m_bPowerOff != 0;
            lost = slip(kPrinterOffline) || offlineRunOut || m_bRecoveryRequired != 0 || powerOff;
        }
        if (lost) {
            look.unlock();
            endRead();
            cancelWait();
            ejectIfWanted();
            reportReadFailure(powerOff ? OPOS_E_NOHARDWARE : OPOS_E_OFFLINE, 0);
            break;
        }
        if (!released && (isSet(m_hReleaseEvent) || isSet(m_hRemoveEvent))) {
            // With both events set the release wins; the eject is sent only when the remove event
            // stands alone. The released flag lets this happen once in a read.
            const bool eject = !isSet(m_hReleaseEvent);
            look.unlock();
            if (eject)
                SetRemoveMicr(scratch);
            else
                SetReleaseMicr(scratch);
            released = true;
            // The printer's answer to the release is judged by the next look.
            continue;
        }
        // Finished means state 18 with the MICR mode at 0. Where the mode is kept by hand it is
        // still 1 until the release or eject above, so the loop cannot end here before one of
        // them.
        if (EI_CheckFinished(e) == OPOS_SUCCESS) {
            look.unlock();
            endRead();
            if (WaitAfterRead == 1) m_pControl->SleepWPM(kSettleMs);
            if (HasMicrStatusBack == 0) SetMicrMode(0);
            // With IsFireErrorEvent set the pair is cleared, so EndInsertion returns success even
            // if the receive side had stored an error.
            if (m_pRegistry->IsFireErrorEvent()) setInsertResult(0, 0);
            break;
        }
        // The insertion ended without the check reaching the removal position. The pair is left as
        // the receive side set it and becomes the result.
        if (isSet(m_hInsertDoneEvent)) {
            look.unlock();
            cancelWait();
            break;
        }
        if (slip(kHandling)) {
            // The limit runs from the start of EI_Wait and does not begin again after a release.
            // It is tested only while the printer is still handling the check, since the other
            // cases end the loop themselves.
            if (GetTickCount() - start >= maxWait) {
                timedOut = true;
                // The delivery lock is still held here; leaving the loop body destroys it, so the
                // clean-up below runs without it.
                break;
            }
            continue;
        }
        // None of the known states holds any longer, so the check is taken to be gone from the
        // path.
        look.unlock();
        endRead();
        cancelWait();
        reportReadFailure(OPOS_E_EXTENDED, kMicrNoCheck);
        break;
    }
    ResetEvent(m_hOnlineEvent.get());
    ResetEvent(m_hOfflineTimerEvent.get());
    if (timedOut) {
        // The read is given up: a result that arrives later is ignored.
        endRead();
        setInsertResult(OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE);
        SetInsertionError(OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, kLocusInput, std::u16string());
        // The cancel goes out only while the mode is still 1; a release or eject that has already
        // put it to 0 needs none.
        if (GetMicrMode() == 1) cancelWait();
    }
    // Covers the exits that did not reset the mode. Left at 1, it would make BI_CheckMicrState
    // refuse the next insertion.
    if (HasMicrStatusBack == 0) SetMicrMode(0);
    const auto [result, extended] = insertResult();
    ext = extended;
    return result;
}

LONG CProcCommon::EI_CheckFinished(LONG& ext) { return BR_CheckPracticable(ext); }

// Nothing is sent once the insertion is done or the printer has a fault, and the mode then stays
// as it is. The return is success even so, because EI_Wait judges the outcome by its next look.
LONG CProcCommon::SetReleaseMicr(LONG& ext)
{
    ext = 0;
    const CStringEx bytes = command(kCmdSetReleaseMicr, TypeIdValidation != 0 ? 1 : 0, 1);
    LONG e = 0;
    if (!isSet(m_hInsertDoneEvent) && printerFault(e) == OPOS_SUCCESS) {
        OutputSync(bytes, 0, 0, 0);
        if (HasMicrStatusBack == 0) SetMicrMode(0);
    }
    return OPOS_SUCCESS;
}

// Unlike the release, the eject is sent without looking at the fault state, since EI_Wait also
// uses it after an error. The result of the sending is ignored.
LONG CProcCommon::SetRemoveMicr(LONG& ext)
{
    ext = 0;
    OutputSync(command(kCmdRemoveCheck, 0, 0), 0, 0, 0);
    if (HasMicrStatusBack == 0) SetMicrMode(0);
    return OPOS_SUCCESS;
}

// The lamp goes off whatever the state, and a lamp error does not hold back the cancel. The cancel
// is sent only in state 14, followed by 500 ms for the printer to settle.
LONG CProcCommon::EI_ReleaseInsertWaitMode(LONG& ext)
{
    ext = 0;
    LONG scratch = 0;
    LEDCtrl(0, scratch);
    if (slip(kTopNotWaiting)) {
        if (OutputSync(insertCancelCommand(), 1, 0, 0) != OPOS_SUCCESS) return OPOS_E_ILLEGAL;
        m_pControl->SleepWPM(kSettleMs);
    }
    return OPOS_SUCCESS;
}

LONG CProcCommon::RL_ReleaseInsertWaitMode(LONG& ext)
{
    ext = 0;
    LONG scratch = 0;
    LEDCtrl(0, scratch);
    m_pControl->SleepWPM(kSettleMs);
    return OPOS_SUCCESS;
}

// ---- BeginRemoval and EndRemoval

LONG CProcCommon::BeginRemoval(LONG timeout, LONG& ext)
{
    ext = 0;
    // BR_CheckPracticable sets this flag on a refusal, and EI_Wait calls it over and over. It is
    // cleared here so that the test below sees only the refusal of this call.
    m_bRemovalRefused = 0;
    if (const LONG r = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return r;
    if (timeout < 0 && timeout != -1) return refuse(ext, OPOS_E_ILLEGAL, badArgument(1));
    if (const LONG r = masterBusyGuard(ext)) return r;
    LONG practicableExt = 0;
    const LONG practicable = BR_CheckPracticable(practicableExt);
    bool resume = false;
    // An earlier removal did not finish. If the check is still in the removal position, the full
    // path below ejects again; if that position is refused, the check has moved on and only the
    // wait is resumed.
    if (m_bRemovalPending && practicable != OPOS_SUCCESS) {
        if (!m_bRemovalRefused) {
            m_bRemovalPending = 0;
            return refuse(ext, OPOS_SUCCESS, 0);
        }
        if (const LONG r = BE_CheckPtrError(ext)) {
            m_bRemovalPending = 1;
            return r;
        }
        // The eject was sent before: wait again for the check to be taken.
        resume = true;
    }
    if (!resume) {
        ext = 0;
        if (const LONG r = CheckPtrError(ext)) return r;
        if (m_convertibleMode1 == 0 && m_pState->IsInitialized() == 0) return refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
        if (const LONG r = BR_CheckMicrState(ext)) return r;
        if (const LONG r = BR_CheckPracticable(ext)) return r;
        m_pPort->Notify(kNotifyEject);
        if (const LONG r = BR_Remove(ext)) return r;
    }
    const LONG r = BR_Wait(timeout, ext);
    // With a timeout of 0, a check not taken at the single look gives OPOS_E_TIMEOUT and leaves
    // the removal pending. The next call then goes on waiting without a second eject, unless the
    // check is back in the removal position.
    m_bRemovalPending = r != OPOS_SUCCESS ? 1 : 0;
    return r;
}

LONG CProcCommon::BR_CheckPracticable(LONG& ext)
{
    ext = 0;
    if (slip(kRemovalPosition) && GetMicrMode() == 0) return OPOS_SUCCESS;
    m_bRemovalRefused = 1;
    return refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
}

// The code of a failed sending is passed on as the extended code, where the sends of the insertion
// report not ready.
LONG CProcCommon::BR_Remove(LONG& ext)
{
    ext = 0;
    if (const LONG s = OutputSync(command(kCmdRemoveCheck, 0, 0), 0, 0, 0)) return refuse(ext, OPOS_E_ILLEGAL, s);
    return OPOS_SUCCESS;
}

LONG CProcCommon::BR_Wait(LONG timeout, LONG& ext)
{
    ext = 0;
    const DWORD start = GetTickCount();
    do {
        AwaitPortReport(kPollMs);
        std::lock_guard look(m_deliveryLock);
        // In offline execution the check counts as taken once state 39 is gone. The comparison is
        // with 0 itself, so no other return of IsState passes for taken.
        const bool taken = offlineExecution() ? m_pState->IsState(kOfflineExecution, 1) == 0 : slip(kTaken);
        if (taken) return OPOS_SUCCESS;
        if (const LONG r = m_pState->CheckError(&ext)) return r;
        MutexHold hold(m_hPowerMutex);
        // The printer restarted: its path is empty again.
        if (m_bRecoveryRequired) return OPOS_SUCCESS;
    } while (timeout == -1 || GetTickCount() - start < static_cast<DWORD>(timeout));
    return OPOS_E_TIMEOUT;
}

LONG CProcCommon::BR_CheckMicrCheckPlace(LONG& ext)
{
    ext = 0;
    return slip(kCheckPresent) ? OPOS_SUCCESS : refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
}

// Sends no eject; it only confirms that the check has gone. The pending flag is cleared after all
// steps have passed, so a refusal here leaves an unfinished removal open to be resumed.
LONG CProcCommon::EndRemoval(LONG& ext)
{
    ext = 0;
    if (const LONG r = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return r;
    if (const LONG r = masterBusyGuard(ext)) return r;
    if (const LONG r = BE_CheckPtrError(ext)) return r;
    if (m_convertibleMode1 == 0 && m_pState->IsInitialized() == 0) return refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    for (auto step : {&CProcCommon::ER_CheckMicrState, &CProcCommon::ER_CheckPracticable, &CProcCommon::ER_Remove})
        if (const LONG r = (this->*step)(ext)) return r;
    m_bRemovalPending = 0;
    return OPOS_SUCCESS;
}

// With the mode not 0, state 20 tells that a check is still in the path; without it the call
// simply came at the wrong time.
LONG CProcCommon::ER_CheckMicrState(LONG& ext)
{
    ext = 0;
    if (GetMicrMode() == 0) return OPOS_SUCCESS;
    return slip(kHandling) ? refuse(ext, OPOS_E_EXTENDED, kMicrCheckPresent) : refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
}

// States 20 and 21 mean the check is still there, and state 19 is the one that passes. Anything
// else means that no removal has got this far.
LONG CProcCommon::ER_CheckPracticable(LONG& ext)
{
    ext = 0;
    if (slip(kHandling) || slip(kCheckPresent)) return refuse(ext, OPOS_E_EXTENDED, kMicrCheckPresent);
    return slip(kTaken) ? OPOS_SUCCESS : refuse(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
}

// A last look at state 20, in case the printer has begun handling a check since the step before.
LONG CProcCommon::ER_Remove(LONG& ext)
{
    ext = 0;
    return slip(kHandling) ? refuse(ext, OPOS_E_EXTENDED, kMicrCheckPresent) : OPOS_SUCCESS;
}

}   // namespace micr
