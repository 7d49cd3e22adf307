// The F172 family's multi-font page-mode part.
#pragma once

#include "posprinter2/models/shared/CPtrMultiFontPageMode.h"

namespace posprinter2 {

// The plain layout: F172, F472 and compact multi-font.
class CPtrF172MultiFontPageMode : public CPtrMultiFontPageModeOf<PageLayoutVariant::Plain> {
public:
    using CPtrMultiFontPageModeOf::CPtrMultiFontPageModeOf;
};

}   // namespace posprinter2
