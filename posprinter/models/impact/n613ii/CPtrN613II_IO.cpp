/*
 * Lets a failure in offline-execution mode end a send or print wait before its time limit. One
 * event joins the two sides: the error path empties the queue and sets it, both waits pass it to
 * the base class's wait loops as their drop condition, and each new output resets it before
 * sending.
 */
#include "posprinter/models/impact/n613ii/CPtrN613II_IO.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrBaseSetting.h"
#include "printerkit/parts/PtrCommandIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kItemBufferClearAwaited = 40;

}   // namespace

// The event is manual-reset because one cancel may have to end two waits, the send wait and then
// the print wait. It stays set until the next output resets it.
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
    // The reset comes before the base class sends; done afterwards, it could wipe out a cancel
    // raised by this very output.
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
    // The offline-execution cancel drops the print awaited: the printer's error or condition, else 10015.
    PrintWaitRules rules;
    rules.dropped = m_cancel.get();
    return WaitPrintDoneWith(ext, info, rules);
}

void CPtrN613II_IO::ClearAfterError()
{
    CPtrBaseState* s = State();
    // Each of these returns comes before the queue, the event or the printer is touched, so a
    // refused cancel changes nothing.
    if (!s || !s->IsOfflineExecution() || s->IsInitialized() != 1 || s->IsState(kItemBufferClearAwaited, 0) == 1)
        return;
    LONG e = 0;
    if (s->CheckError(&e) != OPOS_SUCCESS) return;
    CSoPort* port = Port();
    if (!port) return;
    // The queue is emptied before the event is set, so a sender released by the event has no old
    // output left behind it.
    port->Remove(3, -1);
    SetEvent(m_cancel.get());
    // Sent at once, without the I/O lock that the waiting sender holds.
    const CStringEx clear = Command(cmd::ClearBuffers);
    if (!clear.empty()) port->Output(clear.data(), static_cast<LONG>(clear.size()), -1, CSoPort::ModeImmediate);
    // The queue has been dropped either way, so the settings are invalidated even when the builder
    // returns no clear command.
    GetSetting()->InvalidateAll();
}

void CPtrN613II_IO::OnOfflineStatus(const CStringEx& reply) { OnReceiptOfflineStatus(reply); }

}   // namespace posprinter
