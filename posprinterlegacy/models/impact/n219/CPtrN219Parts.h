// The QV-N219's port part (its printer state: CPtrN219State.h).
//
// The port part: the printer's notice 1 (a form at a new position) marks the slip's side as to be
// fed (0x80007), notice 3 ends a reply wait. A slip output while that mark is set, unless its
// flags hold 0x08 or 0x20, first feeds the form to its print position (ESC = 1, GS ( G 0x54 1)
// and waits for it; the mark is cleared before. Reply expectation 100 (a side change) and 0 turn
// the state's special event on and off; 7 and 8 (the port's exclusive use) and 102 and 103 (the
// reply flag) change nothing else. An output without a station takes the station of the last
// settings sent and no other.
#pragma once

#include "posprinterlegacy/output/StateNames.h"
#include "posprinterlegacy/output/CPtrIO.h"

namespace posprinterlegacy {

class CPtrN219IO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;

    static constexpr LONG kNotifyNewPosition = 1, kNotifyMoved = 3;

    void NotifyEvent(LONG code, const BYTE* data, LONG length) override;
    void PrepareReply(LONG kind, LONG count) override;
    void PrepareOutput(CStringEx& data, printerkit::PTR_DATA_INFO& info) override;
    void PrepareOutputEx(CStringEx& data, printerkit::PTR_DATA_INFO& info, const printerkit::PRINTER_SETTINS& first,
                         const printerkit::PRINTER_SETTINS& second) override;

protected:
    // An output without a station takes the last settings' station, no other.
    bool DefaultsToPresentStation() const override { return false; }

private:
    void FeedSlip(const printerkit::PTR_DATA_INFO& info);
};

}   // namespace posprinterlegacy
