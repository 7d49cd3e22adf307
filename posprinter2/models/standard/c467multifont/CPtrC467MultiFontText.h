// The C467MultiFont family's text part.
#pragma once

#include "posprinter2/models/shared/CPtrMultiFontText.h"

namespace posprinter2 {

class CPtrC467MultiFontText : public CPtrMultiFontTextPart {
public:
    using CPtrMultiFontTextPart::CPtrMultiFontTextPart;
};

}   // namespace posprinter2
