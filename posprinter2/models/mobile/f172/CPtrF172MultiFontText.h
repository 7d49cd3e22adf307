// The F172 family's multi-font text part.
#pragma once

#include "posprinter2/models/shared/CPtrMultiFontText.h"

namespace posprinter2 {

class CPtrF172MultiFontText : public CPtrMultiFontTextPart {
public:
    using CPtrMultiFontTextPart::CPtrMultiFontTextPart;
};

}   // namespace posprinter2
