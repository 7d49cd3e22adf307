// The C47 family's parts: the compact families' command builder and port part, the common rotation
// part, and the C472 family's device-preparation steps, each under the family's own type.
#pragma once

#include "posprinter/KitNames.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/CPtrC472DevicePreparationParts.h"
#include "posprinter/models/shared/CPtrCompactIO.h"
#include "posprinter/models/shared/CPtrCompactRcmd.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/text/CompactMode42CRotate.h"

namespace posprinter {

class CPtrC47Rcmd : public CPtrCompactRcmd {
public:
    using CPtrCompactRcmd::CPtrCompactRcmd;
    ~CPtrC47Rcmd() override;
};

class CPtrC47IO : public CPtrCompactIO {
public:
    using CPtrCompactIO::CPtrCompactIO;
    ~CPtrC47IO() override;
};

class CPtrC47Rotate : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    ~CPtrC47Rotate() override;
};

// The 42-column controls' rotation part: the compact families' 42-column output.
class CPtrC47Mode42CRotate : public CompactMode42CRotate<CPtrC47Rotate> {
public:
    using CompactMode42CRotate::CompactMode42CRotate;
    ~CPtrC47Mode42CRotate() override;
};

// After the device core has re-initialised a shared printer: the paper width and type again and
// the model check (no maker check), as the C472 family's parts; an unanswered paper-type read
// gives 10003.
class CPtrC47DevicePreparationParts : public CPtrC472DevicePreparationParts {
public:
    CPtrC47DevicePreparationParts() = default;
    ~CPtrC47DevicePreparationParts() override;

protected:
    // An unanswered paper-type read: the printer is not the configured one.
    LONG PaperTypeNoReplyExt() const override { return plat::opos::OPOS_EX_WRONG_PRINTER; }
};

// The multilingual leaves' parts: the paper width and the Thai pass mode, and the multilingual
// identity check with the font-name table.
class CPtrC53MltDevicePreparationParts : public CPtrC47DevicePreparationParts {
public:
    CPtrC53MltDevicePreparationParts() = default;
    ~CPtrC53MltDevicePreparationParts() override;
    using CPtrC47DevicePreparationParts::VerifyDevice;
    LONG AdjustDeviceSettings(LONG* changed, LONG* ext) override { return AdjustMultilingual(changed, ext); }
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override { return VerifyMultilingual(modelIndex, ext); }
};

class CPtrC47Mode42CDevicePreparationParts : public CPtrC47DevicePreparationParts {
public:
    CPtrC47Mode42CDevicePreparationParts() = default;
    ~CPtrC47Mode42CDevicePreparationParts() override;
};

class CPtrC53Mode42CMltDevicePreparationParts : public CPtrC47Mode42CDevicePreparationParts {
public:
    CPtrC53Mode42CMltDevicePreparationParts() = default;
    ~CPtrC53Mode42CMltDevicePreparationParts() override;
    using CPtrC47Mode42CDevicePreparationParts::VerifyDevice;
    LONG AdjustDeviceSettings(LONG* changed, LONG* ext) override { return AdjustMultilingual(changed, ext); }
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override { return VerifyMultilingual(modelIndex, ext); }
};

}   // namespace posprinter
