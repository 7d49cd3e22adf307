// The "Slip" page: the removal feed length and direction, the insertion light, the endorsement font
// and the slip paper type.
#pragma once

#include "posprinter/setup/SetupPageSupport.h"

namespace posprinter {

class CPtrSlipPage : public CPropertyPage {
public:
    CPtrSlipPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    BOOL OnApply() override { return setup::applyPage(*this, m_writes, m_device); }

private:
    setup::DeviceValues m_device;
    CPtrBaseOptions* m_options;
    setup::OptionWrites m_writes;
    int m_removeLength = 0;
    int m_removeLimit = 0;
};

}   // namespace posprinter
