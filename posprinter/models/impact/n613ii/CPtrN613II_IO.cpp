#include "posprinter/models/impact/n613ii/CPtrN613II_IO.h"

#include "platform/base/Clock.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrBaseSetting.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <algorithm>

namespace posprinter {

using namespace plat::opos;
namespace PtrOption = printerkit::PtrOption;

namespace {

constexpr LONG kItemSlipTopOnly = 14, kItemSlipTop = 15, kItemBufferClearAwaited = 40;

}   // namespace

CPtrN613II_IO::CPtrN613II_IO(CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder,
                             CPtrCommonRcmd** rcmdHolder, CPtrOptions* options, COposEvent* events,
                             IEJPtrStoreAccessPtr** storeHolder)
    : CPtrIO(propertyHolder, stateHolder, rcmdHolder, options, events, storeHolder),
      m_cancel(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No))
{}

CPtrN613II_IO::~CPtrN613II_IO() = default;

bool CPtrN613II_IO::CancelSignalled() const { return Polled(m_cancel.get()); }

LONG CPtrN613II_IO::OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    ResetEvent(m_cancel.get());
    return CPtrIO::OutputWithOptions(data, info, ext);
}

LONG CPtrN613II_IO::WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info)
{
    // The offline-execution cancel drops the output awaited.
    SendWaitRules rules;
    rules.dropped = m_cancel.get();
    return WaitSendDoneWith(length, ext, info, rules);
}

LONG CPtrN613II_IO::WaitPrintDone(LONG* ext, const PTR_DATA_INFO& info)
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
        if (Polled(m_bufferCleared.get())) {
            *ext = OPOS_EPTR_SLP_EMPTY;
            return OPOS_E_EXTENDED;
        }
        if (Polled(m_cancel.get())) {
            // The output was dropped: the printer's error or condition, else 10015.
            if (info.Options & PtrOption::CheckError) {
                const LONG r = StateCheckError(ext);
                if (r != OPOS_SUCCESS) return r;
            }
            LONG e = 0;
            if ((info.Options & PtrOption::CheckCondition) && StateCheckCondition(info.Station, &e) != OPOS_SUCCESS) {
                Pause(1000);
                if (info.Options & PtrOption::CheckError) {
                    const LONG r = StateCheckError(ext);
                    if (r != OPOS_SUCCESS) return r;
                }
                const LONG r = StateCheckCondition(info.Station, &e);
                if (r != OPOS_SUCCESS && KeepsDataOnError()) {
                    *ext = e;
                    return r;
                }
            }
            break;
        }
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
                    if (State() && State()->IsOfflineExecution()) ClearAfterError();
                    return r;
                }
            }
        }
        CPtrBaseState* s = State();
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

void CPtrN613II_IO::ClearAfterError()
{
    CPtrBaseState* s = State();
    if (!s || !s->IsOfflineExecution() || s->IsInitialized() != 1 || s->IsState(kItemBufferClearAwaited, 0) == 1)
        return;
    LONG e = 0;
    if (s->CheckError(&e) != OPOS_SUCCESS) return;
    CSoPort* port = Port();
    if (!port) return;
    port->Remove(3, -1);
    SetEvent(m_cancel.get());
    // Sent at once, without the I/O lock that the waiting sender holds.
    const CStringEx clear = Command(cmd::ClearBuffers);
    if (!clear.empty()) port->Output(clear.data(), static_cast<LONG>(clear.size()), -1, CSoPort::ModeImmediate);
    GetSetting()->InvalidateAll();
}

void CPtrN613II_IO::OnOfflineStatus(const CStringEx& reply) { OnReceiptOfflineStatus(reply); }

}   // namespace posprinter
