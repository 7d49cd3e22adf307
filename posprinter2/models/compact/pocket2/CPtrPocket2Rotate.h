// The Pocket2 family's rotation part: the sideways block with the narrow-paper start.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketRotate.h"

namespace posprinter2 {

class CPtrPocket2Rotate : public CompactNarrowPaperRotate<CPtrRotate> {
public:
    using CompactNarrowPaperRotate::CompactNarrowPaperRotate;
    ~CPtrPocket2Rotate() override;
};

}   // namespace posprinter2
