// The "General" page: panel buttons, error codes, output-complete behaviour and its timeout, the
// firmware version check.
#pragma once

#include "printerkit/setup/SetupPageSupport.h"

namespace printerkit {

class CPtrGeneralPage : public setup::OptionsPage {
public:
    CPtrGeneralPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

private:
    int m_timeout = 45;
};

}   // namespace printerkit
