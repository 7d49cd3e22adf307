// The printer states of the F472 family and its multi-font edition: the mobile families' state
// (mobile/common/CPtrMobileState.h) under their own names.
#pragma once

#include "posprinter2/models/mobile/common/CPtrMobileState.h"

namespace posprinter2 {

class CPtrF472State : public CPtrMobileState {
public:
    using CPtrMobileState::CPtrMobileState;
    ~CPtrF472State() override;
};

class CPtrF472MultiFontState : public CPtrMobileState {
public:
    using CPtrMobileState::CPtrMobileState;
    ~CPtrF472MultiFontState() override;
};

}   // namespace posprinter2
