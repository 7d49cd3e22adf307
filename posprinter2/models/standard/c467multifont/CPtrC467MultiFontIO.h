// The C467MultiFont family's port part: the standard port part under its own name.
#pragma once

#include "posprinter2/models/standard/common/CPtrStandardIO.h"

namespace posprinter2 {

class CPtrC467MultiFontIO : public CPtrStandardIO {
public:
    using CPtrStandardIO::CPtrStandardIO;
    ~CPtrC467MultiFontIO() override;
};

}   // namespace posprinter2
