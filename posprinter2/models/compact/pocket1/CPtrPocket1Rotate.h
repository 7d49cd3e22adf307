// The Pocket1 family's rotation parts: the common block, and the 42-column start in its 42-column mode.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketRotate.h"

namespace posprinter2 {

// The base of the 42-column rotation only: the service's common part.
class CPtrPocket1Rotate : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    ~CPtrPocket1Rotate() override;
};

class CPtrPocket1Mode42CRotate : public printerkit::CompactMode42CRotate<CPtrPocket1Rotate> {
public:
    using CompactMode42CRotate::CompactMode42CRotate;
    ~CPtrPocket1Mode42CRotate() override;
};

}   // namespace posprinter2
