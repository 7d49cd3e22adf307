// The "Color Bitmap" page: how colour and grey images become dots (halftone method, brightness),
// the primary and secondary colours, and the gradation of multi-tone printers.
#pragma once

#include "printerkit/setup/SetupPageSupport.h"

namespace printerkit {

class CPtrColorBitmapPage : public CPropertyPage {
public:
    CPtrColorBitmapPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    BOOL OnApply() override { return setup::applyPage(*this, m_writes, m_device); }

private:
    void OnSelchangeHalftone();
    bool TwoColor() const;

    setup::DeviceValues m_device;
    CPtrBaseOptions* m_options;
    setup::OptionWrites m_writes;
};

}   // namespace printerkit
