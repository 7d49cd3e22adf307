// The multi-font compact family's rotation part: the multi-font one with the compact cut escape.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketRotate.h"
#include "posprinter2/models/shared/CPtrMultiFontRotate.h"

namespace posprinter2 {

class CPtrPocketMultiFontRotate : public CompactCutEscapeRotate<CompactNarrowPaperRotate<CPtrMultiFontRotate>> {
public:
    using CompactCutEscapeRotate::CompactCutEscapeRotate;
};

}   // namespace posprinter2
