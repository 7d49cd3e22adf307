// The printer state of the Pocket98 models (the Mlt leaf and the multi-font edition): device core
// B's state that also keeps bits 2 and 3 of the fourth automatic-status byte (the paper sensors
// the control's DirectIO 2100 reports). Both are 1 until the first status. The factory makes it
// with devcore::MakeFamilyState<CPtrPocket98MltState> (or <CPtrPocket98MultiFontState>); the
// control reads it with ReadPocket98Sensors.
//
// Threads: SetAsb runs on the port thread under the state's lock; the control reads the bits on
// the application's thread without it, so they are atomics.
#pragma once

#include "printerkit/devcore/FamilyState.h"

#include <atomic>

namespace posprinter2 {

class CPtrPocket98State : public printerkit::CPtrFamilyState {
public:
    using CPtrFamilyState::CPtrFamilyState;
    ~CPtrPocket98State() override;

    void SetAsb(const CoreBytes& record) override;

    // Bit 2 and bit 3 of the fourth byte of the last automatic status, as 1 or 0.
    virtual LONG GetAsbByte4Bit2() const { return m_byte4Bit2; }
    virtual LONG GetAsbByte4Bit3() const { return m_byte4Bit3; }

private:
    std::atomic<LONG> m_byte4Bit2{1};
    std::atomic<LONG> m_byte4Bit3{1};
};

// The paper-sensor bits of a Pocket98 state (bit 2 and bit 3 of the fourth automatic-status byte,
// as 1 or 0); false, with nothing read, for any other state.
bool ReadPocket98Sensors(printerkit::CPtrBaseState* state, LONG* bit2, LONG* bit3);

}   // namespace posprinter2
