// The Pocket2 family's command builder: the compact body in Pocket2's form.
#pragma once

#include "posprinter2/models/shared/CPtrPocketRcmd.h"

namespace posprinter2 {

class CPtrPocket2Rcmd : public CPtrPocketRcmd {
public:
    explicit CPtrPocket2Rcmd(printerkit::CPtrBaseProperty** holder) : CPtrPocketRcmd(holder, kPocket2RcmdForm) {}
    ~CPtrPocket2Rcmd() override;
};

}   // namespace posprinter2
