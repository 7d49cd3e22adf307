// The printer state of the Pocket98 models (the Mlt leaf and the multi-font edition): device core
// B's state that also keeps bits 2 and 3 of the fourth automatic-status byte (the paper sensors
// the control's DirectIO 2100 reports). Both are 1 until the first status. The factory makes it
// with devcore::MakeFamilyState<CPtrPocket98MltState> (or <CPtrPocket98MultiFontState>); the
// control finds it with devcore::FamilyState<CPtrPocket98State>.
//
// Threads: SetAsb runs on the port thread under the state's lock; the control reads the bits on
// the application's thread without it, so they are atomics.
#pragma once

#include "posprinter2/devcore/FamilyCore.h"

#include <atomic>

namespace posprinter2 {

class CPtrPocket98State : public devcore::CoreCommonState {
public:
    using CPtrCommonState::CPtrCommonState;
    ~CPtrPocket98State() override;

    void SetAsb(const CoreBytes& record) override;

    // Bit 2 and bit 3 of the fourth byte of the last automatic status, as 1 or 0.
    virtual LONG GetAsbByte4Bit2() const { return m_byte4Bit2; }
    virtual LONG GetAsbByte4Bit3() const { return m_byte4Bit3; }

private:
    std::atomic<LONG> m_byte4Bit2{1};
    std::atomic<LONG> m_byte4Bit3{1};
};

}   // namespace posprinter2
