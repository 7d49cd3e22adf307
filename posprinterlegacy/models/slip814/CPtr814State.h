// The printer state of the QV-814 slip printers: the common state whose slip is a CPtr814SlpState.
// The printer never waits for a form nor feeds one in: it takes a form that stands on both path
// sensors at the entrance, and a form off the second path sensor is out of place.
#pragma once

#include "posprinterlegacy/output/CPtrCommonState.h"

namespace posprinterlegacy {

class CPtr814SlpState : public CPtrSlpCommonState {
public:
    using CPtrSlpCommonState::CPtrSlpCommonState;

    // 12 near end (top, bottom and the first path sensor, not the second), 14 and 15 never, 16
    // always, 17 at the entrance (both path sensors), 19 out of place (not the second); the rest
    // the common slip's.
    LONG IsState(LONG item) override;
};

class CPtr814State : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;

protected:
    std::unique_ptr<printerkit::CPtrStBaseState> MakeSlipState(bool bound) override;
};

}   // namespace posprinterlegacy
