// The "Slip" page: the removal feed length and direction, the insertion light, the endorsement font
// and the slip paper type.
#pragma once

#include "printerkit/setup/SetupPageSupport.h"

namespace printerkit {

class CPtrSlipPage : public setup::OptionsPage {
public:
    CPtrSlipPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

private:
    void OnClickEndorseFont();

    int m_removeLength = 0;
    int m_removeLimit = 0;
};

}   // namespace printerkit
