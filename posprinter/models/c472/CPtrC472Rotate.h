// The C472 family's receipt rotation parts: the common rotation part under the family's names. The
// 42-column controls print rotated through the 42-column type.
#pragma once

#include "posprinter/parts/CPtrRotate.h"

namespace posprinter {

class CPtrC472Rotate : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    ~CPtrC472Rotate() override;
};

class CPtrC472Mode42CRotate : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    ~CPtrC472Mode42CRotate() override;
};

}   // namespace posprinter
