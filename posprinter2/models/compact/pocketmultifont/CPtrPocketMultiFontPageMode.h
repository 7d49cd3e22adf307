// The multi-font compact family's page-mode part: the multi-font one with the compact cut escape.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketText.h"
#include "posprinter2/models/shared/CPtrMultiFontPageMode.h"

namespace posprinter2 {

class CPtrPocketMultiFontPageMode : public CompactCutEscapePageMode<CPtrMultiFontPageModeOf<PageLayoutVariant::Plain>> {
public:
    using CompactCutEscapePageMode::CompactCutEscapePageMode;
};

}   // namespace posprinter2
