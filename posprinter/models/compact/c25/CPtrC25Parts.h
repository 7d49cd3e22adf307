// The C25 family's parts: the compact families' command builder with the family's power-on
// notification write (always the 80 mm record), the compact port part, the rotation parts of the
// 42-column model, and the C49 family's barcode builder and device-preparation steps, each under
// the family's own type.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/compact/common/CPtrC49Parts.h"

namespace posprinter {

// 79 and 81 are the common builders; 82 writes the 80 mm record whatever width it is given, with
// the model id's low byte; no colour selection and no printer-information request.
class CPtrC25BaseRcmd : public CPtrCompactRcmd {
public:
    using CPtrCompactRcmd::CPtrCompactRcmd;
    ~CPtrC25BaseRcmd() override;

    void MakeUserSettingCommand(CStringEx& out, LONG p1) override;
    void MakeMemorySwitchSet(CStringEx& out, LONG p1, LONG p2) override;
    void MakeMemorySwitchSet2(CStringEx& out, LONG p1) override;
    void MakePrintColor(CStringEx& out, LONG s, LONG colour, LONG p2) override;
    void MakePrinterInfoRequest(CStringEx& out, LONG p1) override;
};

// The QV-C25M models' builder: the model byte of the setting mode is 0x01.
class CPtrC25Rcmd : public CPtrC25BaseRcmd {
public:
    using CPtrC25BaseRcmd::CPtrC25BaseRcmd;
    ~CPtrC25Rcmd() override;

protected:
    BYTE SettingModelByte() const override { return 0x01; }
};

class CPtrC25BaseIO : public CPtrCompactIO {
public:
    using CPtrCompactIO::CPtrCompactIO;
    ~CPtrC25BaseIO() override;
};

class CPtrC25MltRotate : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    ~CPtrC25MltRotate() override;
};

// The 42-column control's rotation part: the compact families' 42-column output.
class CPtrC25Mode42CMltRotate : public CompactMode42CRotate<CPtrC25MltRotate> {
public:
    using CompactMode42CRotate::CompactMode42CRotate;
    ~CPtrC25Mode42CMltRotate() override;
};

class CPtrC25BaseBarcode : public CPtrCompactBarcode {
public:
    using CPtrCompactBarcode::CPtrCompactBarcode;
    ~CPtrC25BaseBarcode() override;
};

class CPtrC25BaseDevicePreparationParts : public CPtrC49DevicePreparationParts {
public:
    CPtrC25BaseDevicePreparationParts() = default;
    ~CPtrC25BaseDevicePreparationParts() override;
};

class CPtrC25BaseMltDevicePreparationParts : public C49MultilingualSteps<CPtrC25BaseDevicePreparationParts> {
public:
    CPtrC25BaseMltDevicePreparationParts() = default;
    ~CPtrC25BaseMltDevicePreparationParts() override;
};

}   // namespace posprinter
