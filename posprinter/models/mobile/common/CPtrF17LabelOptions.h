// The options of the F17 label models: the special font (35 OptionUserFont) and its size (36
// OptionUserFontSize); the setup sheet always gets the Special Font page.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/CPtrFamilyOptions.h"

namespace posprinter {

class CPtrF17LabelOptions : public CPtrFamilyOptions {
public:
    CPtrF17LabelOptions(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder);
    void CreateSetupPages() override;

protected:
    virtual std::unique_ptr<CPropertyPage> CreateUserFontPage();

private:
    LONG m_userFont;
    LONG m_userFontSize;
};

}   // namespace posprinter
