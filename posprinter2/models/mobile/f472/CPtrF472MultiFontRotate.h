// The F472 family's multi-font rotation part.
#pragma once

#include "posprinter2/models/shared/CPtrMultiFontRotate.h"

namespace posprinter2 {

class CPtrF472MultiFontRotate : public CPtrMultiFontRotate {
public:
    using CPtrMultiFontRotate::CPtrMultiFontRotate;
};

}   // namespace posprinter2
