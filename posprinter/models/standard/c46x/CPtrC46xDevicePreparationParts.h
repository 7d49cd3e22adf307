// The C46x family's share of the device preparation, one class per model group: after the device
// core has prepared a shared printer (CDevicePreparationC46x.h), the parts read its paper width,
// the C464 generation's paper type or liner-free mode, and check that it is the configured model,
// choosing the code page by its font name. The common steps (images, the initial settings, the
// width write, the waits) are the kit's CPtrDevicePreparationParts; the slots keep its names:
// SetupDevice the settings step, ReadUserSetting the paper-width read, ReadPrinterInfo the
// information value, CheckCustomValue and SetPaperType the paper-type read and write, ProbeThaiMode
// and CopyThaiFlag the multilingual setting read and its application.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/IdentitySteps.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"

namespace posprinter {

class CPtrC462DevicePreparationParts : public CPtrDevicePreparationParts {
public:
    CPtrC462DevicePreparationParts() = default;
    ~CPtrC462DevicePreparationParts() override = default;
    using CPtrDevicePreparationParts::VerifyDevice;

    // setting: -1 when the receipt reads no paper width, 1 for the narrow paper, 0 otherwise.
    LONG ReadUserSetting(LONG* setting, LONG* ext) override;
    LONG VerifyDevice(LONG* ext) override;
    // value: always -1 (the C46x parts choose no other model).
    virtual LONG VerifyDevice(LONG* value, LONG* ext);

protected:
    // The receipt's paper record follows the setting only with OptionPaperInvariable bit 0x1, or
    // always.
    enum class WidthRecord { WhenInvariable, Always };
    LONG ReadPaperWidth(WidthRecord record, LONG* setting, LONG* ext);

    // What a class's identity check does besides the common steps.
    struct Identity {
        MakerCheck maker = MakerCheck::No;
        FontNames fonts = FontNames::SingleByte;
        bool japanesePrinter = false;     // 0x1000A = 73 for code page 932
        bool clearsSingleByteMode = false;   // 0x203EC = 0 just before the code page
        bool firmwareVariant = false;     // "-A" in the firmware text: 0x203EC = 1, no code page
        bool characterSet = false;        // the default character set afterwards
        bool endsWithSuccess = false;     // 0 instead of the last read's result
    };
    LONG CheckIdentity(const Identity& rules, LONG* ext);
};

class CPtrC463DevicePreparationParts : public CPtrC462DevicePreparationParts {
public:
    CPtrC463DevicePreparationParts() = default;
    ~CPtrC463DevicePreparationParts() override = default;
    using CPtrC462DevicePreparationParts::VerifyDevice;
    // The images, the initial settings, the receipt's and the slip's download images again; the
    // slip state (0x80007) stays.
    LONG Recover(LONG* ext) override;
    LONG VerifyDevice(LONG* value, LONG* ext) override;
};

class CPtrC463MltDevicePreparationParts : public CPtrC463DevicePreparationParts {
public:
    CPtrC463MltDevicePreparationParts() = default;
    ~CPtrC463MltDevicePreparationParts() override = default;
    using CPtrC463DevicePreparationParts::VerifyDevice;
    LONG VerifyDevice(LONG* value, LONG* ext) override;
};

class CPtrC463XMltDevicePreparationParts : public CPtrC463DevicePreparationParts {
public:
    CPtrC463XMltDevicePreparationParts() = default;
    ~CPtrC463XMltDevicePreparationParts() override = default;
    using CPtrC463DevicePreparationParts::VerifyDevice;
    LONG VerifyDevice(LONG* value, LONG* ext) override;
};

class CPtrC464DevicePreparationParts : public CPtrC463DevicePreparationParts {
public:
    CPtrC464DevicePreparationParts() = default;
    ~CPtrC464DevicePreparationParts() override = default;
    using CPtrC463DevicePreparationParts::VerifyDevice;
    // The common recovery.
    LONG Recover(LONG* ext) override;
    // Paper width read and written, paper type read and written, the paper type applied.
    LONG SetupDevice(LONG* ext) override;
    LONG VerifyDevice(LONG* value, LONG* ext) override;
    // The receipt's values for the paper type (1 two-colour paper, else single-colour).
    void ApplyPaperType(LONG paperType);
    // 1 when the printer's paper type is fixed (both information bits 0x400 and 0x800).
    LONG TwoColourUnavailable() const { return m_paperTypeFixed; }

protected:
    // A paper-type read the printer does not answer inside the settings step is reported 10003.
    static LONG PaperTypeResult(LONG r, LONG* ext);
    // The paper type read and written (changed set when written), then the type the receipt
    // follows applied: single-colour when the printer's type is fixed, else the option's.
    LONG SetupPaperType(LONG* changed, LONG* ext);
};

class CPtrC464MltDevicePreparationParts : public CPtrC464DevicePreparationParts {
public:
    CPtrC464MltDevicePreparationParts() = default;
    ~CPtrC464MltDevicePreparationParts() override = default;
    using CPtrC464DevicePreparationParts::VerifyDevice;
    // Paper width read (no write), paper type, then the multilingual setting.
    LONG SetupDevice(LONG* ext) override;
    LONG ReadUserSetting(LONG* setting, LONG* ext) override;
    LONG VerifyDevice(LONG* value, LONG* ext) override;
};

class CPtrC464TackpadDevicePreparationParts : public CPtrC464DevicePreparationParts {
public:
    CPtrC464TackpadDevicePreparationParts() = default;
    ~CPtrC464TackpadDevicePreparationParts() override = default;
    // Paper width read, the liner-free mode read and applied.
    LONG SetupDevice(LONG* ext) override;
    LONG ReadUserSetting(LONG* setting, LONG* ext) override;
    // flag: 4 when the printer's paper is liner-free (both information bits 0x400 and 0x800), else 0.
    LONG CheckCustomValue(LONG* flag, LONG* ext) override;
    // mode 4: liner-free paper (0x80017 on, no near-end sensor); otherwise off.
    void ApplyLinerFreeMode(LONG mode);
};

}   // namespace posprinter
