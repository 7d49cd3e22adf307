// The printer states of the F172 family and its multi-font edition: the mobile families' state
// (mobile/common/CPtrMobileState.h) under their own names.
#pragma once

#include "posprinter2/models/mobile/common/CPtrMobileState.h"

namespace posprinter2 {

class CPtrF172State : public CPtrMobileState {
public:
    using CPtrMobileState::CPtrMobileState;
    ~CPtrF172State() override;
};

class CPtrF172MultiFontState : public CPtrMobileState {
public:
    using CPtrMobileState::CPtrMobileState;
    ~CPtrF172MultiFontState() override;
};

}   // namespace posprinter2
