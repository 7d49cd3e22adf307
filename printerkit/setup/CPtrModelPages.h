// The pages model families append to the setup sheet: "GB Mode" and "Multi-byte Character Print"
// of the multilingual impact family, "Special Font" of the two label families. Each edits options
// only its family's options class knows (ids 35 to 37).
#pragma once

#include "printerkit/setup/SetupPageSupport.h"

namespace printerkit {

class CPtrN613GBModePage : public setup::OptionsPage {
public:
    CPtrN613GBModePage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<LONG> m_codes;
};

class CPtrN613MultiByteCharacterPrintPage : public setup::OptionsPage {
public:
    CPtrN613MultiByteCharacterPrintPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnClickAvoid();
};

class CPtrF17LabelUserFontPage : public setup::OptionsPage {
public:
    CPtrF17LabelUserFontPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CPtrF25IILabelUserFontPage : public CPtrF17LabelUserFontPage {
public:
    using CPtrF17LabelUserFontPage::CPtrF17LabelUserFontPage;
};

}   // namespace printerkit
