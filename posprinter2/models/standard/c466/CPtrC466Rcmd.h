// The C466 family's command builder: the standard builder under its own name.
#pragma once

#include "posprinter2/models/standard/common/CPtrStandardRcmd.h"

namespace posprinter2 {

// C466 (plain, Ank and Mlt): the standard body with the service's font selection.
class CPtrC466Rcmd : public CPtrStandardRcmd {
public:
    using CPtrStandardRcmd::CPtrStandardRcmd;
    ~CPtrC466Rcmd() override;
};

}   // namespace posprinter2
