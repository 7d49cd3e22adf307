// The "Options" page: up to three free switches (Option1 to Option3) whose captions the device key
// holds (OptionName1 to OptionName3).
#pragma once

#include "printerkit/setup/SetupPageSupport.h"

namespace printerkit {

class CPtrOptionPage : public CPropertyPage {
public:
    explicit CPtrOptionPage(CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnApply() override { return setup::applyPage(*this, m_writes, m_device); }

private:
    setup::DeviceValues m_device{nullptr};
    CPtrBaseOptions* m_options;
    setup::OptionWrites m_writes;
};

}   // namespace printerkit
