// The setting part of the multilingual C464 printers: their Thai sets ask the font as the plain
// font command (the sideways slip's command is never used), leave out the slip's paper type and
// take the line spacing from the family's own Thai adjustment object.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrSetting.h"

#include <memory>

namespace posprinter {

class CPtrC464MltSetting : public CPtrSetting {
public:
    CPtrC464MltSetting(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder);
    ~CPtrC464MltSetting() override;

    CStringEx MakeAllSettings(LONG station, LONG rotation, LONG forceLineStart) override;
    CStringEx MakeChangedSettings(LONG station, LONG rotation, LONG forceLineStart) override;
    CStringEx MakeAllSettingsThai(LONG station, LONG rotation, LONG forceLineStart) override;
    CStringEx MakeChangedSettingsThai(LONG station, LONG rotation, LONG forceLineStart) override;

protected:
    // How the Thai sets differ; the C38 family changes the changed set's spacing rule.
    virtual Variant ThaiVariant(bool changedSet);

private:
    std::unique_ptr<CPtrThaiPrintAdjustment> m_ownThai;
};

}   // namespace posprinter
