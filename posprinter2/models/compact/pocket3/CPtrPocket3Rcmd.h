// The Pocket3 family's command builder: the compact body in Pocket3's form.
#pragma once

#include "posprinter2/models/shared/CPtrPocketRcmd.h"

namespace posprinter2 {

class CPtrPocket3Rcmd : public CPtrPocketRcmd {
public:
    explicit CPtrPocket3Rcmd(printerkit::CPtrBaseProperty** holder) : CPtrPocketRcmd(holder, kPocket3RcmdForm) {}
    ~CPtrPocket3Rcmd() override;
};

}   // namespace posprinter2
