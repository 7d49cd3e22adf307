// The "PageMode" page of the setup sheet (dialog 10106): the page-mode width of a model that lets
// it be chosen (8600 of the receipt non-zero), "Narrow Width, 2 Colors" (1) or "Wide Width, 1
// Color" (2), kept as option 35 in the device key. Elsewhere its list is empty and greyed, and its
// OK writes nothing.
#pragma once

#include "printerkit/setup/SetupPageSupport.h"

namespace posprinterlegacy {

class CPtrG9kPageModePage : public printerkit::setup::OptionsPage {
public:
    enum : UINT { IDD = 10106 };
    enum : int { IDC_PAGE_MODE_WIDTH = 1000 };
    enum : UINT { IDS_NARROW_WIDTH = 10001, IDS_WIDE_WIDTH = 10002 };

    CPtrG9kPageModePage(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrBaseOptions* options);
    BOOL OnInitDialog() override;
    void OnOK() override;
};

}   // namespace posprinterlegacy
