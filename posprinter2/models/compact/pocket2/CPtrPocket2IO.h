// The Pocket2 family's port part: the compact port part under its own name.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketIO.h"

namespace posprinter2 {

class CPtrPocket2IO : public CPtrPocketIO {
public:
    using CPtrPocketIO::CPtrPocketIO;
    ~CPtrPocket2IO() override;
};

}   // namespace posprinter2
