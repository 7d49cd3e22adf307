// The printer state and receipt roll state of the label family V362 over device core B's: the
// label printer's stop condition (bit 0 of the fourth automatic-status byte, ResultCodeExtended
// 100008), which the checks report and the output waits sit out; the cover events (11 once per
// opening, with ReceiptCoverOpenCount, then 12); the error statistics; "came back on line" (108
// for 5000 ms with 0x10004 = 1); the status log; and the roll's paper events (24 and 26, near end
// 25 only without a property store).
//
// Threads: the automatic status arrives on the port thread; SetAsb takes the state lock that
// CheckCondition reads under, so a check never sees half a status.
#pragma once

#include "posprinter2/models/mobile/v362/V362Codes.h"
#include "printerkit/devcore/FamilyState.h"

namespace posprinter2 {

class CPtrV362RollState : public printerkit::CPtrFamilyRollState {
public:
    explicit CPtrV362RollState(printerkit::FamilyRollCore& core);
    ~CPtrV362RollState() override;

    // Off line, cover, stop flag; paper empty by CapRecEmptySensor; near end only without a store.
    void SetAsb(const CoreBytes& record) override;
    // With the error flag set: paper empty (203, by the station's 8510), the stop flag (100008) or
    // the cover (201), the last that holds; 114 while events flow, 108 while they are held.
    LONG CheckConditionOfflineExecution(LONG station, LONG* extended) override;

    bool Stopped() const;

private:
    bool m_stop = false;
};

class CPtrV362State : public printerkit::CPtrFamilyState {
public:
    explicit CPtrV362State(printerkit::FamilyStateCore& core);
    ~CPtrV362State() override;

    // Makes the receipt's roll state (none while CapRecPresent is 0) and marks the state initialised.
    void InitInstance() override;
    // 106 before InitInstance; before the first status 106/10007 with GS a configured (0x10002 bit
    // 0x1), else 0; in off-line execution the roll's check; else the stop flag 114/100008, the
    // cover 114/201, off line with status bit B 108; the receipt's empty roll 114/203; then the
    // core's checks and the 5000 ms after the printer came back (108 with 0x10004 = 1).
    LONG CheckCondition(LONG station, LONG* extended) override;
    void SetAsb(const CoreBytes& record) override;
    // The extended status: bit 0x10 of its second byte clear sets the extended-status flag; in
    // off-line execution it is the first status.
    void SetExtAsb(const CoreBytes& record) override;

    // A status request went now: a came-back stamp within 1000 ms of it is the answer's, no
    // return of the printer.
    void NoteStatusRequest();

    bool Stopped() const;
    bool ExtendedStatusFlag() const;

private:
    // The automatic-status bits this family reads, as the previous status left them.
    struct Bits {
        bool statusA = false, offline = false, cover = false, statusB = false;
        bool mechanical = false, cutter = false, unrecoverable = false, autoRecoverable = false;
        bool stop = false;
    };
    void countErrors(const Bits& now);
    void logChanges(const Bits& now);

    Bits m_bits;
    bool m_initialised = false;
    bool m_extendedFlag = false;
    LONG m_asbFlags = 0;   // 0x10002 as last read, for a state without a store
};

}   // namespace posprinter2
