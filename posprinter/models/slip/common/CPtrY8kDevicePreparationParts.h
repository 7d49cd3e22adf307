// The slip family's device-preparation parts: what the device core's thread does with a
// QV-Y8111 printer while the device is shared, on the kit's CPtrDevicePreparationParts. The second
// and third generations send the family's set-up string (SendY8kSetupSequence), which the claim-time
// set-up of the family's control sends too.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"

namespace posprinter {

// The family's set-up string: the kit's sequence with the justification argument -1, the extended
// status enable (command 10004) after the margin when information number 6000 (the back head) is
// not 0, command 112 with 1 after the clear-on-error settings on the third generation, and no
// slip setting at its end (with slipSetting, command 129 with the slip's 0x40423 ends it). An
// unreadable 6000 ends it with that result before anything is sent. The slip families' one
// sequence (SendSlipSetupSequence) in this form.
LONG SendY8kSetupSequence(const DeviceSetup& setup, CPtrBaseInfo* info, CPtrCommonRcmd* rcmd, bool third,
                          LONG* ext, bool slipSetting = false);

class CPtrY8kDevicePreparationParts : public CPtrDevicePreparationParts {
public:
    CPtrY8kDevicePreparationParts() = default;
    ~CPtrY8kDevicePreparationParts() override;

    // The paper-index bit of memory switch 8 against option 5 (absent counts as 0); ext 1 when it
    // was written. A failed write in the group "Ptrs_E" (the printer may have restarted for another
    // service object) is accepted when, after the restart, the switch reads as the option wants;
    // otherwise the write's failure is the result.
    LONG SetupDevice(LONG* ext) override;
    // Writes the bit when it differs (not with option 24 bit 0x1) and waits up to 30000 ms for the
    // restart, the port held throughout.
    LONG SetPaperIndex(LONG current, LONG* changed, LONG* ext) override;

    // The identity: information number 8 must be 0 and number 1 the model id (106 with 10003
    // otherwise), the multi-byte code page by the font name (text 13) where CapCharacterSet is 11,
    // and CapSlpBothSidesPrint by information number 6 (an unreadable 6 is the result).
    LONG VerifyDevice(LONG* ext) override;

    static constexpr DWORD kRestartWaitMs = 30000;

protected:
    // Steps shared by the generations: the checks of numbers 8 and 1 (and, for the later
    // generations, the maker text 10); the code page; the both-sides capability from number 6.
    LONG CheckIdentity(bool maker, LONG* ext);
    void ChooseCodePage(bool resetLanguage);
    LONG ApplyBothSides();
};

class CPtrY8k2DevicePreparationParts : public CPtrY8kDevicePreparationParts {
public:
    CPtrY8k2DevicePreparationParts() = default;
    ~CPtrY8k2DevicePreparationParts() override;
    LONG InitializeDevice(LONG* ext) override;
    // The paper index as the first generation's, then the paper-type bit of memory switch 8
    // against option 6 by the same pattern; ext 1 when a bit was written.
    LONG SetupDevice(LONG* ext) override;
    // The paper-type bit (the fifth switch character, the reply's seventh byte): -1 when the
    // printer keeps no paper type, else 0 or 1.
    LONG CheckCustomValue(LONG* flag, LONG* ext) override;
    // Option 6: -1 or 0 type 0, 1 type 1, any other value the type just read (written again).
    LONG SetPaperType(LONG current, LONG* changed, LONG* ext) override;
    // As the first generation's, with the maker text "TALVO" checked, an unreadable number 6
    // skipped, the slip's reverse-side values by number 6001 (its result is the result) and the
    // default character set applied.
    LONG VerifyDevice(LONG* ext) override;

protected:
    virtual bool ThirdGeneration() const { return false; }
    // The slip's 0x4002B where information number 6001 is set (0x4002A then 0x60).
    virtual LONG ReverseSideValue() const { return 93; }
    // Whether choosing the code page puts the language number 0x203EC back to 0.
    virtual bool CodePageResetsLanguage() const { return true; }
    // The stations' character sets again where 0x103FB is set, else CharacterSet from option 1039.
    void ApplyDefaultCharacterSet();
};

class CPtrY8k3DevicePreparationParts : public CPtrY8k2DevicePreparationParts {
public:
    CPtrY8k3DevicePreparationParts() = default;
    ~CPtrY8k3DevicePreparationParts() override;

protected:
    bool ThirdGeneration() const override { return true; }
};

}   // namespace posprinter
