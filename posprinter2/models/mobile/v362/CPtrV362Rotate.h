// The label family V362's rotation part: the multi-font one in the label layout.
#pragma once

#include "posprinter2/models/shared/CPtrMultiFontRotate.h"

namespace posprinter2 {

class CPtrV362Rotate : public CPtrMultiFontRotate {
public:
    using CPtrMultiFontRotate::CPtrMultiFontRotate;
};

}   // namespace posprinter2
