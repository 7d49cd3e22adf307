// The F172 family's multi-font rotation part.
#pragma once

#include "posprinter2/models/shared/CPtrMultiFontRotate.h"

namespace posprinter2 {

class CPtrF172MultiFontRotate : public CPtrMultiFontRotate {
public:
    using CPtrMultiFontRotate::CPtrMultiFontRotate;
};

}   // namespace posprinter2
