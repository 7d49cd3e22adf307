// The inkjet family's port part: the kit's port part with the family's setting part, the slip's
// print side set again before slip output once the printer took a new form, the font selection
// kept as the printer received it, and the family's reply sorting.
//
// - An output for the current station (-1) goes to the station the setting part selected last
//   (the slip while a form is held), not to the first station the printer has.
// - Port notification 1 (a new form: its front side) sets the slip's SlpPrintSide to 1 and its
//   0x80007 (the side to be set again); 2 is remembered with its tick; 3 ends a wait for a slip
//   movement (reply kind 101).
// - With 0x80007 set, a slip output whose Control has neither 0x08 nor 0x20 first sends the side
//   (ESC = 1 and the slip's print start), waits up to 2000 ms for the form to move (slip item 11)
//   and up to 10000 ms for it to stop; 0x80007 is cleared and 0x80008 (the side just set) holds
//   until the next port output.
// - After an output for a station its 0x80015 (the font in the data) is what the printer received
//   (0x80016); a failed output takes 0x80016 back into 0x80015, so the next data selects the font
//   again.
//
// Threads: the side change runs on the sending thread inside the I/O lock; notifications and
// replies come on the device core's callback thread and touch only events, counters and the
// property store (which has its own lock).
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrIO.h"

#include <atomic>

namespace posprinter {

class CPtrG9444IO : public CPtrIO {
public:
    CPtrG9444IO(CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder, CPtrCommonRcmd** rcmdHolder,
                CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder);
    ~CPtrG9444IO() override;

    // Port notifications of the slip: 1 a new form, 2 noted, 3 a slip movement done.
    static constexpr LONG kNotifyNewForm = 1, kNotifyNoted = 2, kNotifyMoved = 3;
    // Slip side change waits: the form starts moving, then stops.
    static constexpr DWORD kSideStartMs = kSlipCarryStartMs, kSideSettleMs = kSlipCarrySettleMs;

    void NotifyEvent(LONG code, const BYTE* data, LONG length) override;
    LONG OutputCommandEx(const CStringEx& data, const PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                         const PRINTER_SETTINS& second, LONG* ext) override;
    LONG OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override;
    void PrepareOutputEx(CStringEx& data, PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                         const PRINTER_SETTINS& second) override;
    void PrepareOutput(CStringEx& data, PTR_DATA_INFO& info) override;
    LONG OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext) override;
    // Replies of three bytes or more by their second byte: "!", "'", "2", "+", ":", "1", "r" are
    // counted for a waiting request and never passed on; " ", "*", "?" are dropped; a 7-byte '"'
    // completes a process id; "#" (3 bytes) drops the queued output, "$" and "%" (3 bytes) end the
    // line; anything else (and every reply of one or two bytes) becomes DirectIO events byte by
    // byte.
    void OnReceiveData(const CStringEx& reply) override;
    CPtrBaseSetting* CreateSetting() override;

    // The tick of the last notification 2, 0 before any.
    DWORD LastNotedTick() const { return m_notedTick; }

private:
    // The current station (-1) as the station the setting part selected last.
    void ResolveStation(PTR_DATA_INFO& info);
    // The slip's side set again before slip output (see above).
    void ChangeSlipSide(const PTR_DATA_INFO& info);
    // The station's font as received (ok) or back to the received one (failed).
    void SettleFont(const PTR_DATA_INFO& info, bool ok);

    std::atomic<DWORD> m_notedTick{0};
    std::atomic<bool> m_sideChanged{false};
};

}   // namespace posprinter
