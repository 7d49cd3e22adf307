// The "Paper" page: the receipt paper record (width) and the paper type.
#pragma once

#include "posprinter/setup/SetupPageSupport.h"

namespace posprinter {

class CPtrPaperWidthPage : public CPropertyPage {
public:
    CPtrPaperWidthPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    BOOL OnApply() override { return setup::applyPage(*this, m_writes, m_device); }

protected:
    virtual void FillPaperWidthList();
    void OnSelchangePaperWidth();

    setup::DeviceValues m_device;
    CPtrBaseOptions* m_options;
    setup::OptionWrites m_writes;
    std::vector<LONG> m_typeCodes;
};

}   // namespace posprinter
