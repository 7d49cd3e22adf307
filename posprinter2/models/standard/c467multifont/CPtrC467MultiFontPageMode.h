// The C467MultiFont family's page-mode part.
#pragma once

#include "posprinter2/models/shared/CPtrMultiFontPageMode.h"

namespace posprinter2 {

class CPtrC467MultiFontPageMode : public CPtrMultiFontPageModeOf<PageLayoutVariant::Label> {
public:
    using CPtrMultiFontPageModeOf::CPtrMultiFontPageModeOf;
};

}   // namespace posprinter2
