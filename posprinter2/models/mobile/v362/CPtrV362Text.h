// The label family V362's text part: the multi-font one in the label layout.
#pragma once

#include "posprinter2/models/shared/CPtrMultiFontText.h"

namespace posprinter2 {

class CPtrV362Text : public CPtrMultiFontTextPart {
public:
    using CPtrMultiFontTextPart::CPtrMultiFontTextPart;
};

}   // namespace posprinter2
