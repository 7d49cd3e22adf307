// The label family V362's page-mode part: the multi-font one in the label layout.
#pragma once

#include "posprinter2/models/shared/CPtrMultiFontPageMode.h"

namespace posprinter2 {

// The label layout: V362 and C467 multi-font.
class CPtrV362PageMode : public CPtrMultiFontPageModeOf<PageLayoutVariant::Label> {
public:
    using CPtrMultiFontPageModeOf::CPtrMultiFontPageModeOf;
};

}   // namespace posprinter2
