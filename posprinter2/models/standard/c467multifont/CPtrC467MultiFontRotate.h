// The C467MultiFont family's rotation part.
#pragma once

#include "posprinter2/models/shared/CPtrMultiFontRotate.h"

namespace posprinter2 {

class CPtrC467MultiFontRotate : public CPtrMultiFontRotate {
public:
    using CPtrMultiFontRotate::CPtrMultiFontRotate;
};

}   // namespace posprinter2
