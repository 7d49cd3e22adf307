// The C472 family's port part: the compact families' one.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactIO.h"

namespace posprinter {

class CPtrC472IO : public CPtrCompactIO {
public:
    using CPtrCompactIO::CPtrCompactIO;
    ~CPtrC472IO() override;
};

}   // namespace posprinter
