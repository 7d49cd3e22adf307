// The multi-font compact family's port part: the compact port part under its own name.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketIO.h"

namespace posprinter2 {

class CPtrPocketMultiFontIO : public CPtrPocketIO {
public:
    using CPtrPocketIO::CPtrPocketIO;
    ~CPtrPocketMultiFontIO() override;
};

}   // namespace posprinter2
