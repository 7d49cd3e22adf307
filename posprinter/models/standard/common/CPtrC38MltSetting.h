// The setting part of the multilingual C38 and C382 printers: as the C464's, except that a Thai
// changed set sends the line spacing only when the station's line-spacing property itself changed
// (and then the Thai value).
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/standard/common/CPtrC464MltSetting.h"

namespace posprinter {

class CPtrC38MltSetting : public CPtrC464MltSetting {
public:
    using CPtrC464MltSetting::CPtrC464MltSetting;

protected:
    Variant ThaiVariant(bool changedSet) override;
};

// The C382 family runs the same code.
class CPtrC382MltSetting : public CPtrC38MltSetting {
public:
    using CPtrC38MltSetting::CPtrC38MltSetting;
};

}   // namespace posprinter
