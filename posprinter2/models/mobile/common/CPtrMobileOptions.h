// The options of the mobile families: this service's options object; the F172 ones (and the F172
// multi-font edition's) also answer the model id (0x10001, "DeviceID"), the paper-width record
// (0x40004, "OptionPaperIndex") and the paper tab (0x40032, "OptionEnablePaperTab") from the device
// key at each call, 0 when the key or the value is missing. The F472 ones put the five-font
// "Printing Properties" page (the kit's, which the first service's F47 shows too) in the place of
// the common one.
#pragma once

#include "posprinter2/output/CPtrOptions.h"
#include "printerkit/setup/CPtrF47PrintingPropertiesPage.h"

namespace posprinter2 {

class CPtrF172Options : public CPtrOptions {
public:
    using CPtrOptions::CPtrOptions;
    ~CPtrF172Options() override;
    LONG GetOption(LONG id, LONG* value) override;
};

class CPtrF172MultiFontOptions : public CPtrF172Options {
public:
    using CPtrF172Options::CPtrF172Options;
    ~CPtrF172MultiFontOptions() override;
};

class CPtrF472PrintingPropertiesPage : public printerkit::CPtrF47PrintingPropertiesPage {
public:
    using printerkit::CPtrF47PrintingPropertiesPage::CPtrF47PrintingPropertiesPage;
    ~CPtrF472PrintingPropertiesPage() override;
};

class CPtrF472MultiFontPrintingPropertiesPage : public printerkit::CPtrF47PrintingPropertiesPage {
public:
    using printerkit::CPtrF47PrintingPropertiesPage::CPtrF47PrintingPropertiesPage;
    ~CPtrF472MultiFontPrintingPropertiesPage() override;
};

class CPtrF472Options : public CPtrOptions {
public:
    using CPtrOptions::CPtrOptions;
    ~CPtrF472Options() override;
    // The family's Printing Properties page in the common one's place.
    std::unique_ptr<CPropertyPage> CreateSetupPage(printerkit::SetupPageKind kind) override;
};

class CPtrF472MultiFontOptions : public CPtrF472Options {
public:
    using CPtrF472Options::CPtrF472Options;
    ~CPtrF472MultiFontOptions() override;
    std::unique_ptr<CPropertyPage> CreateSetupPage(printerkit::SetupPageKind kind) override;
};

}   // namespace posprinter2
