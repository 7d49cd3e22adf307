// The printer state of the label printers (QV-V13 family) and their liner-free sister: the common
// state with item 42, "a label waits to be taken" at the peeler, from bit 0x04 of the fourth
// automatic-status byte (these printers have no slip, whose flag B the bit is elsewhere). While it
// is set the receipt's condition is 114 with 100008.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"

#include <atomic>

class IOCORE_EXPORT CPtrV13State : public CPtrCommonState {
public:
    static constexpr LONG kItemLabelWaiting = 42;
    static constexpr LONG kLabelWaiting = 100008;

    using CPtrCommonState::CPtrCommonState;
    ~CPtrV13State() override;

    void SetAsb(const CoreBytes& record) override;
    // Item 42: 1 or 0 once an automatic status came, -1 before; other items as the common state.
    LONG IsState(LONG item, LONG station) override;
    LONG CheckCondition(LONG kind, LONG reserved, LONG statusCode, LONG mask, LONG* extended) override;

private:
    std::atomic<LONG> m_labelWaiting{-1};
};

class IOCORE_EXPORT CPtrV13LinerFreeState : public CPtrV13State {
public:
    using CPtrV13State::CPtrV13State;
    ~CPtrV13LinerFreeState() override;
};
