// The "Printing Properties" page of the mobile families with five fixed receipt fonts (the first
// service's F47, the second service's F472 and its multi-font edition): five fixed
// characters-per-line choices (one of them with a 17-dot line), the line spacing and the default
// character set.
#pragma once

#include "printerkit/setup/SetupPageSupport.h"

namespace printerkit {

class CPtrF47PrintingPropertiesPage : public CPropertyPage {
public:
    CPtrF47PrintingPropertiesPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    BOOL OnApply() override { return setup::applyPage(*this, m_writes, m_device); }

protected:
    void FillLineCharsList();
    void ClampSpacing();
    void InitCharacterSetList();
    void OnSelchangeLineChars();

private:
    setup::DeviceValues m_device;
    CPtrBaseOptions* m_options;
    setup::OptionWrites m_writes;
    int m_entry = -1;   // the remembered entry
    int m_spacing = 0;
    bool m_receipt = false;
};

}   // namespace printerkit
