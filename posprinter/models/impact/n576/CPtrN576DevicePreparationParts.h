// The N576 family's device-preparation parts: the N613 parts (../n613/CPtrN613DevicePreparationParts.h)
// on the device core's thread, with the paper width read into the receipt's 0x40004 and never
// written (the family has no paper-width option). The multilingual parts also read the printer's
// font type (N576Identity.h) and verify the printer with the GB18030 mode of its loaded font and the
// maker (not on the black-mark models), then apply the character-set default.
#pragma once

#include "posprinter/models/impact/common/CPtrN613DevicePreparationParts.h"

namespace posprinter {

class CPtrN576BDevicePreparationParts : public CPtrN613BDevicePreparationParts {
public:
    CPtrN576BDevicePreparationParts() = default;
    ~CPtrN576BDevicePreparationParts() override;

    // The N613 read; the index (also -1) kept as the receipt's 0x40004.
    LONG ReadUserSetting(LONG* value, LONG* ext) override;
    // Nothing sent, nothing changed.
    LONG SetPaperIndex(LONG current, LONG* changed, LONG* ext) override;
};

class CPtrN576BMltDevicePreparationParts : public CPtrN576BDevicePreparationParts {
public:
    CPtrN576BMltDevicePreparationParts() = default;
    ~CPtrN576BMltDevicePreparationParts() override;

    // The B steps, then the font type.
    LONG SetupDevice(LONG* ext) override;
    // Item 8, the maker, the model id; the loaded font's code page ("CHINA GB2312" GB mode 0 and
    // 936, "CHINA GB18030" GB mode 1 and 936, "TAIWAN BIG-5" 950, "THAI 3 PASS" 874, else 932);
    // the character-set default.
    LONG VerifyDevice(LONG* ext) override;
    virtual LONG ReadMultilingualFontType(LONG* ext);

protected:
    virtual bool VerifiesMaker() const { return true; }
};

class CPtrN576BMltBMDevicePreparationParts : public CPtrN576BMltDevicePreparationParts {
public:
    CPtrN576BMltBMDevicePreparationParts() = default;
    ~CPtrN576BMltBMDevicePreparationParts() override;

protected:
    bool VerifiesMaker() const override { return false; }
};

}   // namespace posprinter
