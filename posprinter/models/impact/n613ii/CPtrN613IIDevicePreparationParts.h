// The N613II family's device-preparation parts, on the kit's CPtrDevicePreparationParts: the paper
// width read (an index 0 to 2 into the receipt's 0x40004; the width is never written), the identity
// check of N613IIIdentity.h (the same on both roads), and on the black-mark models the multi-byte
// print direction read.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"

namespace posprinter {

class CPtrN613IIBDevicePreparationParts : public CPtrDevicePreparationParts {
public:
    CPtrN613IIBDevicePreparationParts() = default;
    ~CPtrN613IIBDevicePreparationParts() override;

    LONG ReadUserSetting(LONG* value, LONG* ext) override;
    // Nothing: the family does not write the width.
    LONG SetPaperIndex(LONG current, LONG* changed, LONG* ext) override;
    LONG VerifyDevice(LONG* ext) override;

protected:
    virtual bool Multilingual() const { return false; }
};

class CPtrN613IIBMltDevicePreparationParts : public CPtrN613IIBDevicePreparationParts {
public:
    CPtrN613IIBMltDevicePreparationParts() = default;
    ~CPtrN613IIBMltDevicePreparationParts() override;

protected:
    bool Multilingual() const override { return true; }
};

class CPtrN613IIBMltBMDevicePreparationParts : public CPtrN613IIBMltDevicePreparationParts {
public:
    CPtrN613IIBMltBMDevicePreparationParts() = default;
    ~CPtrN613IIBMltBMDevicePreparationParts() override;
    // The common steps with the direction read after the paper width.
    LONG SetupDevice(LONG* ext) override;
    virtual LONG ReadMultiByteSetting(LONG* ext);
};

}   // namespace posprinter
