// The C467MultiFont standard family's part factory: its store, builder, text, port part (only with
// a process-id manager), rotation, page mode and preparation; the common options.
#pragma once

#include "posprinter2/models/FamilyInstanceFactory.h"
#include "posprinter2/models/standard/CPtrStandardRcmd.h"

namespace posprinter2 {

struct C467MultiFontParts : FamilyParts {
    using Rcmd = CPtrC467MultiFontRcmd;
    static constexpr ProcessIdManager kProcessIdManager = ProcessIdManager::Needed;
};
class CPtrC467MultiFontInstanceFactory : public FamilyInstanceFactory<C467MultiFontParts> {};

}   // namespace posprinter2
