// The Pocket1 family's port part: the compact port part under its own name.
#pragma once

#include "posprinter2/models/compact/common/CPtrPocketIO.h"

namespace posprinter2 {

class CPtrPocket1IO : public CPtrPocketIO {
public:
    using CPtrPocketIO::CPtrPocketIO;
    ~CPtrPocket1IO() override;
};

}   // namespace posprinter2
