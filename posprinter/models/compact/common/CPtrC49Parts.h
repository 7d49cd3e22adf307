// The C49 family's parts: the compact families' command builder with the family's changes, the
// compact port part, the rotation parts of the 42-column model, the barcode builder of the
// families with their own barcode command, and the device-preparation parts, each under the
// family's own type.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrC472DevicePreparationParts.h"
#include "posprinter/models/shared/CPtrCompactIO.h"
#include "posprinter/models/shared/CPtrCompactRcmd.h"
#include "posprinter/models/compact/common/CompactBarcode.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/text/CompactMode42CRotate.h"

namespace posprinter {

// The compact builder without the colour selection and the printer-information request, which
// these printers lack; command 81 is the common memory-switch write (the family writes its
// setting record with 82 only).
class CPtrC49Rcmd : public CPtrCompactRcmd {
public:
    using CPtrCompactRcmd::CPtrCompactRcmd;
    ~CPtrC49Rcmd() override;

    void MakeMemorySwitchSet(CStringEx& out, LONG p1, LONG p2) override;
    void MakePrintColor(CStringEx& out, LONG s, LONG colour, LONG p2) override;
    void MakePrinterInfoRequest(CStringEx& out, LONG p1) override;
};

class CPtrC49IO : public CPtrCompactIO {
public:
    using CPtrCompactIO::CPtrCompactIO;
    ~CPtrC49IO() override;
};

class CPtrC49IIMltRotate : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    ~CPtrC49IIMltRotate() override;
};

// The 42-column control's rotation part: the compact families' 42-column output.
class CPtrC49IIMode42CMltRotate : public CompactMode42CRotate<CPtrC49IIMltRotate> {
public:
    using CompactMode42CRotate::CompactMode42CRotate;
    ~CPtrC49IIMode42CMltRotate() override;
};

class CPtrC49Barcode : public CPtrCompactBarcode {
public:
    using CPtrCompactBarcode::CPtrCompactBarcode;
    ~CPtrC49Barcode() override;
};

// After the device core has re-initialised a shared printer: the common parts' settings step and
// the model check without the maker (the power-on notification stays with the claim).
class CPtrC49DevicePreparationParts : public CPtrC472DevicePreparationParts {
public:
    CPtrC49DevicePreparationParts() = default;
    ~CPtrC49DevicePreparationParts() override;
    using CPtrC472DevicePreparationParts::VerifyDevice;

    LONG AdjustDeviceSettings(LONG* changed, LONG* ext) override;
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override;

protected:
    // The multilingual parts' steps: the Thai pass mode read and copied; the identity with the
    // maker, the "-A" models and the printer's font name, then OptionDefaultCharacterSet (the
    // character set of an extended font is left as it is).
    LONG AdjustThaiPassMode(LONG* changed, LONG* ext);
    LONG VerifyMultilingualFont(LONG* modelIndex, LONG* ext);
};

// The multilingual steps over the preparation parts Base (a CPtrC49DevicePreparationParts): the
// Thai pass mode, and the identity check with the printer's font name.
template <class Base> class C49MultilingualSteps : public Base {
public:
    using Base::VerifyDevice;

    LONG AdjustDeviceSettings(LONG* changed, LONG* ext) override
    {
        return this->AdjustThaiPassMode(changed, ext);
    }
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override
    {
        return this->VerifyMultilingualFont(modelIndex, ext);
    }
};

class CPtrC49MltDevicePreparationParts : public C49MultilingualSteps<CPtrC49DevicePreparationParts> {
public:
    CPtrC49MltDevicePreparationParts() = default;
    ~CPtrC49MltDevicePreparationParts() override;
};

}   // namespace posprinter
