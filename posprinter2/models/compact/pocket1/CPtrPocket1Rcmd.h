// The Pocket1 family's command builder: the compact body in Pocket1's form.
#pragma once

#include "posprinter2/models/shared/CPtrPocketRcmd.h"

namespace posprinter2 {

class CPtrPocket1Rcmd : public CPtrPocketRcmd {
public:
    explicit CPtrPocket1Rcmd(printerkit::CPtrBaseProperty** holder) : CPtrPocketRcmd(holder, kPocket1RcmdForm) {}
    ~CPtrPocket1Rcmd() override;
};

}   // namespace posprinter2
