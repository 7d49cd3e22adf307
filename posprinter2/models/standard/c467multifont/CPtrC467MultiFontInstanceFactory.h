// The C467MultiFont standard family's part factory: its store, builder, text, port part (only with
// a process-id manager), rotation, page mode and preparation; the common options.
#pragma once

#include "posprinter2/models/shared/FamilyInstanceFactory.h"
#include "posprinter2/models/standard/common/CPtrStandardProperty.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontIO.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontPageMode.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontPreparationParts.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontRcmd.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontRotate.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontText.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontProperty.h"

namespace posprinter2 {

struct C467MultiFontParts : FamilyParts {
    using Property = CPtrC467MultiFontProperty;
    using Rcmd = CPtrC467MultiFontRcmd;
    using Text = CPtrC467MultiFontText;
    using IO = CPtrC467MultiFontIO;
    using Rotate = CPtrC467MultiFontRotate;
    using PageMode = CPtrC467MultiFontPageMode;
    using Preparation = CPtrC467MultiFontDevicePreparationParts;
    static constexpr ProcessIdManager kProcessIdManager = ProcessIdManager::Needed;
};
class CPtrC467MultiFontInstanceFactory : public FamilyInstanceFactory<C467MultiFontParts> {};

}   // namespace posprinter2
