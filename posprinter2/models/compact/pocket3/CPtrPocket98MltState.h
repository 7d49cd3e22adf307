// The printer state of Pocket98's Mlt leaf: the Pocket98 state under its own name.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketState.h"

namespace posprinter2 {

class CPtrPocket98MltState : public CPtrPocket98State {
public:
    using CPtrPocket98State::CPtrPocket98State;
    ~CPtrPocket98MltState() override;
};

}   // namespace posprinter2
