// The C472 family's receipt rotation parts: the common rotation part under the family's name, and
// the 42-column controls' part with the compact families' 42-column output.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/text/CompactMode42CRotate.h"

namespace posprinter {

class CPtrC472Rotate : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    ~CPtrC472Rotate() override;
};

class CPtrC472Mode42CRotate : public CompactMode42CRotate<CPtrC472Rotate> {
public:
    using CompactMode42CRotate::CompactMode42CRotate;
    ~CPtrC472Mode42CRotate() override;
};

}   // namespace posprinter
