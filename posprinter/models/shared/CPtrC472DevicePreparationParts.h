// The C472 family's share of the device preparation: after the device core has re-initialised a
// shared printer, the parts read its paper width and paper type again and check that it is the
// configured model. The power-on notification stays with the control's claim-time steps. The
// multilingual classes read and apply the Thai pass mode instead of the paper type, and choose
// the code page by the printer's font name.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/IdentitySteps.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"

namespace posprinter {

class CPtrC472DevicePreparationParts : public CPtrDevicePreparationParts {
public:
    CPtrC472DevicePreparationParts() = default;
    ~CPtrC472DevicePreparationParts() override = default;
    using CPtrDevicePreparationParts::VerifyDevice;

    // The settings step and the identity check that the common Initialize runs.
    LONG SetupDevice(LONG* ext) override;
    LONG VerifyDevice(LONG* ext) override;

    // changed: 1 when the printer's settings were rewritten (and it restarted).
    virtual LONG AdjustDeviceSettings(LONG* changed, LONG* ext);
    // widthFlag: -1 when not read, 1 for 58 mm paper, 0 for 80 mm.
    virtual LONG ReadPaperWidth(LONG* widthFlag, LONG* ext);
    // modelIndex is always -1: the C472 parts never choose another model.
    virtual LONG VerifyDevice(LONG* modelIndex, LONG* ext);
    // The receipt's colour capabilities and page and raster values for paper type 1 (two-colour)
    // or any other (single-colour).
    void ApplyPaperType(LONG paperType);

protected:
    // The extended code of a paper-type read the printer does not answer (0: the read's own).
    virtual LONG PaperTypeNoReplyExt() const { return 0; }
    // Reads the printer information and checks item 8, the maker text (MakerCheck::Yes with
    // device-information kind 2) and the model id: 0, the read's error, or 106 with 10003.
    // *last is the result of the model id's read.
    LONG CheckIdentity(MakerCheck maker, LONG* last, LONG* ext);
    // The multilingual classes' steps. fontSet: whether stations with an extended font (0x103FB)
    // take the font's character set again at the end of the identity check.
    enum class FontCharacterSet { Reapplied, Kept };
    LONG AdjustMultilingual(LONG* changed, LONG* ext);
    LONG VerifyMultilingual(LONG* modelIndex, LONG* ext,
                            FontCharacterSet fontSet = FontCharacterSet::Reapplied);
};

class CPtrC472Mode42CDevicePreparationParts : public CPtrC472DevicePreparationParts {
public:
    CPtrC472Mode42CDevicePreparationParts() = default;
    ~CPtrC472Mode42CDevicePreparationParts() override = default;
};

class CPtrC532MltDevicePreparationParts : public CPtrC472DevicePreparationParts {
public:
    CPtrC532MltDevicePreparationParts() = default;
    ~CPtrC532MltDevicePreparationParts() override = default;
    using CPtrC472DevicePreparationParts::VerifyDevice;
    LONG AdjustDeviceSettings(LONG* changed, LONG* ext) override;
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override;
};

class CPtrC532Mode42CMltDevicePreparationParts : public CPtrC472Mode42CDevicePreparationParts {
public:
    CPtrC532Mode42CMltDevicePreparationParts() = default;
    ~CPtrC532Mode42CMltDevicePreparationParts() override = default;
    using CPtrC472Mode42CDevicePreparationParts::VerifyDevice;
    LONG AdjustDeviceSettings(LONG* changed, LONG* ext) override;
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override;
};

}   // namespace posprinter
