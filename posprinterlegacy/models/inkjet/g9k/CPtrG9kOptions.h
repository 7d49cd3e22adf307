// The installer's options of an inkjet slip printer: this service's options with option 35, the
// page-mode width ("OptionPageModeWidth" of the device key, -1 when absent; 1 narrow with two
// colours, 2 wide with one), and the "PageMode" page on the setup sheet of a model that lets the
// width be chosen (8600 of the receipt non-zero).
#pragma once

#include "posprinterlegacy/output/CPtrOptions.h"

namespace posprinterlegacy {

class CPtrG9kOptions : public CPtrOptions {
public:
    enum : LONG { OptionPageModeWidth = 35 };
    static constexpr char kPageModeWidthName[] = "OptionPageModeWidth";

    CPtrG9kOptions(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder);

    LONG GetOption(LONG id, LONG* value) override;
    // 35 with persist: also written to the device key (106 when the key cannot be written; the
    // value is not taken then).
    LONG SetOption(LONG id, LONG value, LONG persist) override;
    LONG GetOptionName(LONG id, std::u16string& name) override;
    void CreateSetupPages() override;

private:
    LONG m_pageModeWidth;
};

}   // namespace posprinterlegacy
