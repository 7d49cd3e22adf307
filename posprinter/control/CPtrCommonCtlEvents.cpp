// The control's event side: the values an ErrorEvent carries (station, level, the text of the
// error), the response that goes back to the asynchronous worker, event queueing, and ClearOutput
// with the printer-buffer clear that families call after dropping their output.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/parts/ErrorTexts.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/PtrCommandIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kDevice = -1;
constexpr LONG kEventStatusUpdate = 16;
constexpr LONG kEventError = 4;
constexpr LONG kTransactionNormal = 12;   // leave transaction mode, dropping what was collected
constexpr LONG kLeavePageMode = 3;
constexpr LONG kRemoveAllOutput = 1;

constexpr PTR_DATA_INFO kBufferClearRecord{-1, -2, 1, 0x208, -1, 0, 0x50, 0};
constexpr LONG kStateMechanicalError = 0, kStateCutterError = 1;
constexpr DWORD kBufferClearWaitMs = 5000, kBufferClearPollMs = 50;

}   // namespace

void CPtrCommonCtl::PrepareErrorEvent(LONG resultCode, LONG extended, LONG locus)
{
    const bool fatal = extended == OPOS_EX_UNRECOVERABLE || resultCode == OPOS_E_NOHARDWARE;
    SetProperty(pid::ErrorStation, locus);
    SetProperty(pid::ErrorLevel, fatal ? PTR_EL_FATAL : PTR_EL_RECOVERABLE);
    if (m_property)
        m_property->SetPropertyString(pid::ErrorString, printerkit::ErrorEventText(resultCode, extended), kDevice, 1);
}

void CPtrCommonCtl::SetErrorResponse(LONG response)
{
    if (m_async) m_async->SetErrorResponse(response);
}

void CPtrCommonCtl::QueueOposEvent(LONG type, LONG value1, LONG value2, LONG value3,
                                   const std::u16string& text)
{
    if (!m_events) return;
    if (type == kEventStatusUpdate && Property(PIDX_DeviceEnabled) == 0) return;
    m_events->QueueEvent(type, value1, value2, value3, text);
}

LONG CPtrCommonCtl::IsSharedJournalBusy()
{
    return m_ejState && WaitForSingleObject(m_ejState.get(), 0) == WAIT_OBJECT_0 ? 1 : 0;
}

void CPtrCommonCtl::DropPendingOutput()
{
    for (size_t s = 0; s < m_transaction.size(); ++s) {
        if (m_transaction[s]) m_transaction[s]->SetControl(kTransactionNormal);
        if (m_journalTransaction[s]) m_journalTransaction[s]->SetControl(kTransactionNormal);
    }
    for (CPtrRotate* r : m_rotate)
        if (r) r->SetRotation(PtrRotation::Normal);
    for (CPtrPageMode* p : m_pageMode)
        if (p) p->PageModePrint(kLeavePageMode);
    if (m_events) m_events->RemoveAll(kEventError);
    if (m_async) m_async->ClearJobs();
    if (m_io) {
        m_io->RemoveOutput(kRemoveAllOutput, -1);
        // Outputs dropped from the port may carry settings already recorded as sent.
        m_io->GetSetting()->InvalidateAll();
    }
}

LONG CPtrCommonCtl::ClearPrinterBuffer(LONG* ext)
{
    *ext = 0;
    if (Property(pid::StatusRequests) == 0) return NotSupported(ext);
    DeviceSetup setup = Setup();
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(Property(pid::ClearBufferOnError) == 1 ? cmd::ClearBuffers : cmd::Recover));
    const LONG r = setup.Send(b, kBufferClearRecord, ext);
    if (r != OPOS_SUCCESS) return r;
    const std::uint64_t start = plat::clock().nowMs();
    const auto errorSet = [&] {
        return m_state &&
            (m_state->IsState(kStateMechanicalError, 0) == 1 || m_state->IsState(kStateCutterError, 0) == 1);
    };
    while (errorSet()) {
        if (plat::clock().nowMs() - start >= kBufferClearWaitMs) return OPOS_E_FAILURE;
        PauseUnlessStopped(kBufferClearPollMs);
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::ClearOutput(LONG* ext)
{
    *ext = 0;
    if (IsSharedJournalBusy()) return OPOS_E_BUSY;
    DropPendingOutput();
    LONG data = 0, recoverExt = 0;
    BSTR text = nullptr;
    RecoverFromError(&data, &text, &recoverExt);   // what is left to recover is the next call's
    if (text) SysFreeString(text);
    return OPOS_SUCCESS;
}

}   // namespace posprinter
