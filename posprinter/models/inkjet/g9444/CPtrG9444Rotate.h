// The rotated-print part of the inkjet station that prints turned through the family's page
// frame (the slip on G9444, the receipt on G9555): a rotation is bound to the slip side it
// started on, so data added after the side changed, or a flush of the slip on another side, is
// refused (106). Its setting part is the family's.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/text/SideBoundRotate.h"

namespace posprinter {

class CPtrG9444Rotate : public printerkit::SideBoundRotate<CPtrRotate> {
public:
    using SideBoundRotate::SideBoundRotate;
    ~CPtrG9444Rotate() override;

    CPtrBaseSetting* CreateSetting() override;
};

}   // namespace posprinter
