// The pages model families append to the setup sheet: "GB Mode" and "Multi-byte Character Print"
// of the multilingual impact family, "Special Font" of the two label families. Each edits options
// only its family's options class knows (ids 35 to 37).
#pragma once

#include "posprinter/setup/SetupPageSupport.h"

namespace posprinter {

class CPtrN613GBModePage : public CPropertyPage {
public:
    CPtrN613GBModePage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnApply() override { return setup::applyPage(*this, m_writes, m_device); }

private:
    setup::DeviceValues m_device;
    CPtrBaseOptions* m_options;
    setup::OptionWrites m_writes;
    std::vector<LONG> m_codes;
};

class CPtrN613MultiByteCharacterPrintPage : public CPropertyPage {
public:
    CPtrN613MultiByteCharacterPrintPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnApply() override { return setup::applyPage(*this, m_writes, m_device); }

private:
    void OnClickAvoid();

    setup::DeviceValues m_device;
    CPtrBaseOptions* m_options;
    setup::OptionWrites m_writes;
};

class CPtrF17LabelUserFontPage : public CPropertyPage {
public:
    CPtrF17LabelUserFontPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnApply() override { return setup::applyPage(*this, m_writes, m_device); }

private:
    setup::DeviceValues m_device;
    CPtrBaseOptions* m_options;
    setup::OptionWrites m_writes;
};

class CPtrF25IILabelUserFontPage : public CPtrF17LabelUserFontPage {
public:
    using CPtrF17LabelUserFontPage::CPtrF17LabelUserFontPage;
};

}   // namespace posprinter
