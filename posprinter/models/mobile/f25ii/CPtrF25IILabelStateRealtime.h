// Real-time status of the second label family: the same as the first.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/mobile/common/CPtrF17LabelStateRealtime.h"

namespace posprinter {

class CPtrF25IILabelStateRealtime : public CPtrF17LabelStateRealtime {
public:
    using CPtrF17LabelStateRealtime::CPtrF17LabelStateRealtime;
};

}   // namespace posprinter
