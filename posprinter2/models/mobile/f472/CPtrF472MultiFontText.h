// The F472 family's multi-font text part.
#pragma once

#include "posprinter2/models/shared/CPtrMultiFontText.h"

namespace posprinter2 {

class CPtrF472MultiFontText : public CPtrMultiFontTextPart {
public:
    using CPtrMultiFontTextPart::CPtrMultiFontTextPart;
};

}   // namespace posprinter2
