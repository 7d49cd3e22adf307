// The bounded waits after a send: for the port's send report and for the printer's completion,
// with the rules a family changes, and the clearing after an error under offline execution.
#include "printerkit/parts/CPtrIO.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace printerkit {

using namespace plat::opos;

namespace {

// Option ids.
enum : LONG {
    kOptionError = 1,
    kOptionPrintTimeout = 3,
};

// State items asked here (meaning: the device core's).
enum : LONG {
    kItemSlipTopOnly = 14,
    kItemSlipTop = 15,
    kItemFormCarried = 25,
    kItemBufferClearAwaited = 40,
};

constexpr DWORD kDefaultPrintTimeoutS = 45;

}   // namespace

LONG CPtrIO::WaitOutputEnd(LONG length, LONG* ext, const PTR_DATA_INFO& info)
{
    const LONG r = WaitSendDone(length, ext, info);
    if (r != OPOS_SUCCESS) {
        if (info.Control & PtrControl::DummyLines) {
            const long long dots = static_cast<long long>(Property(stid::RasterBandY, info.Station)) *
                Property(stid::LineWidth, info.Station) / 8;
            m_dummySize = static_cast<LONG>(dots);
        } else if (info.Control & PtrControl::DummyLength) {
            m_dummySize = length;
        }
        return r;
    }
    return WaitPrintDone(ext, info);
}

LONG CPtrIO::WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info)
{
    return WaitSendDoneWith(length, ext, info, {});
}

LONG CPtrIO::WaitSendDoneWith(LONG length, LONG* ext, const PTR_DATA_INFO& info, const SendWaitRules& rules)
{
    *ext = 0;
    if (!(info.Options & PtrOption::WaitAny)) return OPOS_SUCCESS;
    const long long wanted = static_cast<long long>(std::max<LONG>(length, 0)) * 10 + 1000;
    const DWORD limit =
        static_cast<DWORD>(std::clamp<long long>(wanted, kCommonSendLimitMinMs, kCommonSendLimitMaxMs)) +
        rules.extraLimitMs;
    // The looks come at the same moments as before, but a report ends the pause before a look,
    // and one that came before the pause began skips it. A wait that outlasts the printer's going
    // away pauses the whole time once that notice is in.
    const auto pause = [&](DWORD ms) {
        if (!rules.powerOffEnds && Polled(m_powerOff.get()))
            Pause(ms);
        else
            PauseForSend(ms, info);
    };
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < limit) {
        pause(20);
        if (info.Options & PtrOption::CheckError) {
            const LONG r = StateCheckError(ext);
            if (r != OPOS_SUCCESS) return r;
        }
        if (Polled(m_sendDone.get()) && m_lastSendId == info.OutputId) return OPOS_SUCCESS;
        if ((Polled(m_sendFailed.get()) && m_lastSendId == info.OutputId) || OutputDropped()) break;
        if (rules.powerOffEnds && Polled(m_powerOff.get())) {
            *ext = 0;
            return OPOS_E_NOHARDWARE;
        }
        if (rules.dropped && Polled(rules.dropped)) break;
        pause(50);
    }
    Pause(500);
    if (info.Options & PtrOption::CheckError) {
        const LONG r = StateCheckError(ext);
        if (r != OPOS_SUCCESS) return r;
    }
    if (info.Options & PtrOption::CheckCondition) {
        const LONG r = StateCheckCondition(info.Station, ext);
        if (r != OPOS_SUCCESS) {
            if (*ext == 0) {
                Pause(500);
                if (info.Options & PtrOption::CheckError) {
                    LONG e = 0;
                    const LONG r2 = StateCheckError(&e);
                    if (r2 != OPOS_SUCCESS) {
                        *ext = e;
                        return r2;
                    }
                }
            }
            if (KeepsDataOnError()) return r;
        }
    }
    *ext = OPOS_EX_OUTPUT_INCOMPLETE;
    return OPOS_E_ILLEGAL;
}

LONG CPtrIO::WaitPrintDone(LONG* ext, const PTR_DATA_INFO& info) { return WaitPrintDoneWith(ext, info, {}); }

DWORD CPtrIO::PrintTimeoutMs()
{
    const LONG option = Option(kOptionPrintTimeout);
    return (option > 4 ? static_cast<DWORD>(option) : kDefaultPrintTimeoutS) * 1000;
}

bool CPtrIO::KeepsDataOnError()
{
    return Option(kOptionError) == 1 || Property(pid::ClearBufferOnError) == 1;
}

LONG CPtrIO::WaitPrintDoneWith(LONG* ext, const PTR_DATA_INFO& info, const PrintWaitRules& rules)
{
    *ext = 0;
    if (Property(pid::CompletionRequest) == 0 || !(info.Options & PtrOption::WaitPrint) ||
        CompletionBySendSync())
        return OPOS_SUCCESS;
    const DWORD limit = PrintTimeoutMs();
    const DWORD start = GetTickCount();
    int busy = 0;
    while (GetTickCount() - start < limit) {
        PauseForPrint(50);
        if (WaitForSingleObject(m_completion.get(), 100) == WAIT_OBJECT_0) {
            *ext = 0;
            return OPOS_SUCCESS;
        }
        if (Polled(m_powerOff.get())) {
            *ext = 0;
            return OPOS_E_NOHARDWARE;
        }
        if (rules.bufferClearEnds && Polled(m_bufferCleared.get())) {
            *ext = OPOS_EPTR_SLP_EMPTY;
            return OPOS_E_EXTENDED;
        }
        const bool dropped = rules.dropped && Polled(rules.dropped);
        if (info.Options & PtrOption::CheckError) {
            const LONG r = StateCheckError(ext);
            if (r != OPOS_SUCCESS) return r;
        }
        if (info.Options & PtrOption::CheckCondition) {
            LONG e = 0;
            if (StateCheckCondition(info.Station, &e) != OPOS_SUCCESS) {
                Pause(1000);
                if (info.Options & PtrOption::CheckError) {
                    const LONG r = StateCheckError(ext);
                    if (r != OPOS_SUCCESS) return r;
                }
                const LONG r = StateCheckCondition(info.Station, &e);
                if (r != OPOS_SUCCESS) {
                    if (!KeepsDataOnError()) break;
                    *ext = e;
                    if (rules.clearAfterFailedCheck && !dropped && State() && State()->IsOfflineExecution())
                        ClearAfterError();
                    return r;
                }
            }
        }
        if (dropped) break;
        CPtrBaseState* s = State();
        if (!rules.paperLookWhileCarried && s && s->IsState(kItemFormCarried, 1) == 1) continue;
        if (s && (s->IsState(kItemSlipTopOnly, 1) == 1 || s->IsState(kItemSlipTop, 1) == 1)) {
            if (busy > 10) break;
            Pause(500);
            ++busy;
        } else {
            busy = 0;
        }
    }
    *ext = OPOS_EX_OUTPUT_INCOMPLETE;
    return OPOS_E_ILLEGAL;
}

void CPtrIO::ClearAfterError()
{
    CPtrBaseState* s = State();
    if (!s || !s->IsOfflineExecution() || s->IsInitialized() != 1 ||
        s->IsState(kItemBufferClearAwaited, 0) == 1)
        return;
    LONG e = 0;
    if (s->CheckError(&e) != OPOS_SUCCESS) return;
    SendBufferClear(ErrorClearReport());
}

}   // namespace printerkit
