// The C466 family's port part: the standard port part under its own name.
#pragma once

#include "posprinter2/models/standard/common/CPtrStandardIO.h"

namespace posprinter2 {

class CPtrC466IO : public CPtrStandardIO {
public:
    using CPtrStandardIO::CPtrStandardIO;
    ~CPtrC466IO() override;
};

}   // namespace posprinter2
