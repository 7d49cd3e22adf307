// The Pocket3 family's port part: the compact port part under its own name.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketIO.h"

namespace posprinter2 {

class CPtrPocket3IO : public CPtrPocketIO {
public:
    using CPtrPocketIO::CPtrPocketIO;
    ~CPtrPocket3IO() override;
};

}   // namespace posprinter2
