// This service's pages of the "Device Specific Settings" sheet: the kit's pages, with what this
// service does differently in its own classes.
//
// - General: the firmware check box follows the option whenever the device reports how it reads
//   its version (0x10000 non-zero), and is greyed only when it reports nothing.
// - Status Log: with neither an option 1000 nor the kit's "TemporaryDir", the log file shown is
//   "POSPrinter.log" in the service's own log folder (<CommonAppData>/PrinterServiceL/Log), the
//   folder the printer state writes the log to, never one taken from the current folder.
// - Bitmap: LogoTool is started only by port ("COM", "LPT", "USB", "NET", "WIR"), from the module's
//   folder, with the device's values as separate arguments.
// - No Default Property page: the sheet holds at most the eight others.
#pragma once

#include "printerkit/setup/CPtrBitmapPage.h"
#include "printerkit/setup/CPtrGeneralPage.h"
#include "printerkit/setup/CPtrLogPage.h"
#include "printerkit/setup/SetupPages.h"

#include <memory>
#include <string>

namespace posprinterlegacy {

class CPtrGeneralPageL : public printerkit::CPtrGeneralPage {
public:
    using printerkit::CPtrGeneralPage::CPtrGeneralPage;
    BOOL OnInitDialog() override;
};

class CPtrLogPageL : public printerkit::CPtrLogPage {
public:
    using printerkit::CPtrLogPage::CPtrLogPage;
    BOOL OnInitDialog() override;
    // The log file shown when option 1000 is empty: "TemporaryDir" of the kit key when it is a
    // valid folder path, else the service's log folder, each with "\POSPrinter.log".
    static std::u16string DefaultLogFile();
};

class CPtrBitmapPageL : public printerkit::CPtrBitmapPage {
public:
    using printerkit::CPtrBitmapPage::CPtrBitmapPage;
    void StartLogoTool() override;

protected:
    bool PortStartsTool(const std::string& port) const override;
};

// The page object of a kind for this service's sheet (null for the Default Property page and for
// kinds the sheet never holds). toolFolder: where LogoTool is found (empty: the module's folder).
std::unique_ptr<CPropertyPage> CreateSetupPage(printerkit::SetupPageKind kind, const std::u16string& deviceKey,
                                               printerkit::CPtrBaseProperty** propertyHolder,
                                               printerkit::CPtrBaseOptions* options,
                                               const std::string& toolFolder = {});

}   // namespace posprinterlegacy
