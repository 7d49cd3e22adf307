// The printer state of the inkjet receipt-and-slip printers (QV-G9444, QV-G9555): the common state
// with the slip items read from the fourth automatic-status byte as these printers report their
// slip station: 0x01 waiting for a form (the insertion mode), 0x02 a form at the entry sensor,
// 0x04 the form held, 0x08 the form moving, 0x10 the station busy, 0x20 a form in the station.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"

#include <atomic>

class IOCORE_EXPORT CPtrG9kState : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;
    ~CPtrG9kState() override;

    void SetAsb(const CoreBytes& record) override;
    // The slip (station 1) once an automatic status came (-1 before): 11 moving, 14 waiting for a
    // form, 15 busy, 16 free for an insertion (no form, not waiting), 17 a form inserted, 19 no form
    // (taken away), 21 a form present, 22 held, 23 0, 38 empty (no form at all). Other items as the
    // common state.
    LONG IsState(LONG item, LONG station) override;
    // Forgets the slip's bits with the rest of the status.
    void Release() override;

private:
    std::atomic<int> m_slip{-1};
};
