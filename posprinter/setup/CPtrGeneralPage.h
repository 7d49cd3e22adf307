// The "General" page: panel buttons, error codes, output-complete behaviour and its timeout, the
// firmware version check.
#pragma once

#include "posprinter/setup/SetupPageSupport.h"

namespace posprinter {

class CPtrGeneralPage : public CPropertyPage {
public:
    CPtrGeneralPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    BOOL OnApply() override { return setup::applyPage(*this, m_writes, m_device); }

private:
    setup::DeviceValues m_device;
    CPtrBaseOptions* m_options;
    setup::OptionWrites m_writes;
    int m_timeout = 45;
};

}   // namespace posprinter
