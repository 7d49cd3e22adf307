// The N613II port part: the kit's port part with a cancel event for the offline-execution mode.
// When the extended automatic status reports the receipt going offline (item 9, index 0, newly set)
// with an error (item 10 or 11) while the printer runs in offline-execution mode, the part drops
// the queued output, clears the printer's buffers and signals the cancel event; a sender waiting
// for its output or its print then ends at its next pass (106 with 10015, or the printer's error)
// instead of at its time limit. The next output resets the event.
//
// The extended status and the cancel run on the device core's callback thread; the waits run on
// the sending thread inside the I/O lock. The cancel event is their only hand-over; the buffer clear
// goes out without the I/O lock, as the kit's callback buffer clear does.
#pragma once

#include "platform/base/Sync.h"
#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrIO.h"

namespace posprinter {

class CPtrN613II_IO : public CPtrIO {
public:
    CPtrN613II_IO(CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder, CPtrCommonRcmd** rcmdHolder,
                  CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder);
    ~CPtrN613II_IO() override;

    LONG OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override;
    LONG WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info) override;
    LONG WaitPrintDone(LONG* ext, const PTR_DATA_INFO& info) override;
    // The offline-execution cancel: with the printer in offline-execution mode, initialised, no
    // buffer clear awaited (item 40) and no error, the queued output is dropped, the cancel event
    // signalled and the buffers cleared.
    void ClearAfterError() override;
    // The extended automatic status: stored; the receipt newly offline (item 9) with item 10 or 11
    // cancels in offline-execution mode.
    void OnOfflineStatus(const CStringEx& reply) override;

    bool CancelSignalled() const;

private:
    plat::UniqueHandle m_cancel;
};

}   // namespace posprinter
