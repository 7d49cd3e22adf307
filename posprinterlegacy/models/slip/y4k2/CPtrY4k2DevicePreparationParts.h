// The hybrid slip printers' parts of the shared-device preparation (the QV-Y4k2 family, the
// QV-Y4333 and the QV-N367).
#pragma once

#include "posprinterlegacy/models/slip/y4k2/CPtrY4k2Parts.h"
#include "posprinterlegacy/service/CPtrDevicePreparationParts.h"

namespace posprinterlegacy {

// The shared printer's check: the common identity checks, the language with the Japanese firmware
// level, and below firmware 96 the slip's barcodes dropped; the firmware read's result.
class CPtrY4k2DevicePreparationParts : public CPtrDevicePreparationParts {
public:
    LONG VerifyDevice(LONG* model, LONG* ext) override;

protected:
    virtual LanguageRule LanguageRuleOfCheck() const { return hybrid::kLanguageRule; }
    virtual bool ChecksFirmware() const { return true; }
    // The line chars kept when the slip barcodes are dropped: the receipt's too.
    virtual bool KeepsReceiptLineChars() const { return true; }
};

// The common check, then the language without the firmware level rule; nothing for the firmware.
class CPtrY4333DevicePreparationParts : public CPtrY4k2DevicePreparationParts {
protected:
    LanguageRule LanguageRuleOfCheck() const override { return {}; }
    bool ChecksFirmware() const override { return false; }
};

class CPtrN367DevicePreparationParts : public CPtrY4k2DevicePreparationParts {
protected:
    bool KeepsReceiptLineChars() const override { return false; }
};

CPtrDevicePreparationParts* MakeY4k2PreparationParts();
CPtrDevicePreparationParts* MakeY4333PreparationParts();
CPtrDevicePreparationParts* MakeN367PreparationParts();

}   // namespace posprinterlegacy
