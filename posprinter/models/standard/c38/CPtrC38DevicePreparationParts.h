// The device-preparation parts of the multi-byte C38 and C382 controls: what the parts do when the
// device core's thread initialises or recovers the printer, on the kit's CPtrDevicePreparationParts
// (whose slot names they keep: SetupDevice the settings step, ReadUserSetting the paper-width read,
// ProbeThaiMode and CopyThaiFlag the multilingual setting). The exchanges and the identity check
// are the controls' (C38Steps.h). The plain controls take the kit's parts.
//
//   C38:  the common settings step (width read and write, the multilingual setting), then the
//         multilingual setting asked again;
//   C382: the paper width (GS I n into the receipt's 0x40004), the paper type (no reply: 10003)
//         read and written, the multilingual setting.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/standard/c38/C38Steps.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"

namespace posprinter {

class CPtrC38MltDevicePreparationParts : public CPtrDevicePreparationParts {
public:
    CPtrC38MltDevicePreparationParts() = default;
    ~CPtrC38MltDevicePreparationParts() override;

    LONG SetupDevice(LONG* ext) override;
    LONG ReadUserSetting(LONG* setting, LONG* ext) override;
    LONG VerifyDevice(LONG* ext) override;
    // The custom value 7 query without an option test.
    LONG ProbeThaiMode(LONG* ext) override;

protected:
    virtual const C38Generation& Generation() const { return kC38Generation; }
};

class CPtrC382MltDevicePreparationParts : public CPtrC38MltDevicePreparationParts {
public:
    CPtrC382MltDevicePreparationParts() = default;
    ~CPtrC382MltDevicePreparationParts() override;

protected:
    const C38Generation& Generation() const override { return kC382Generation; }
};

}   // namespace posprinter
