// The F472 family's multi-font page-mode part.
#pragma once

#include "posprinter2/models/shared/CPtrMultiFontPageMode.h"

namespace posprinter2 {

class CPtrF472MultiFontPageMode : public CPtrMultiFontPageModeOf<PageLayoutVariant::Plain> {
public:
    using CPtrMultiFontPageModeOf::CPtrMultiFontPageModeOf;
};

}   // namespace posprinter2
