// The Pocket3 family's rotation part: the narrow-paper start, the cut escape tested and counted only.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketRotate.h"

namespace posprinter2 {

class CPtrPocket3Rotate : public CompactCutEscapeRotate<CompactNarrowPaperRotate<CPtrRotate>> {
public:
    using CompactCutEscapeRotate::CompactCutEscapeRotate;
    ~CPtrPocket3Rotate() override;
};

}   // namespace posprinter2
