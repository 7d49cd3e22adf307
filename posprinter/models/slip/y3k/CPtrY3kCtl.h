// The control classes of the hybrid receipt and slip printers with a stamp unit ("QV-Y3111"):
// CPtrY3kAnkCtl for the four names of the family list (posprinter/CPtrFamilyApps.cpp, compared
// without regard to case) and CPtrY3kCtl for any other name reaching the family.
//
// The family is the third Y8k generation's control with its shared flags (CQVInfo bit 0x1 from a
// claim to the end of its release), restart wait, side change, insertion and both-sides rule; what
// differs:
//
//   CheckDeviceSettings   memory switch 1 only (with the "Ptrs_E" read-back), then the user
//                         setting (customize value 3) decides the receipt's narrow paper
//   VerifyDevice          the identity and firmware, the code page of the font name, the
//                         both-sides capability by information number 6
//   SetupDevice           the kit's set-up string with GS ( H 0x40 and the slip setting
//   DirectIO 1800         StampSlip: the form stamped on its face (ESC o), then the back chosen;
//                         the next slip output carries the form to it (0x80007)
//   enable                the printable width ("420": the narrow paper), at every enable
//   SetBitmap             the receipt only
//   Release               refused (113) while the journal share is busy, as ClearOutput is
#pragma once

#include "posprinter/models/slip/common/CPtrY8kCtl.h"

namespace posprinter {

class CPtrY3kCtl : public CPtrY8k3Ctl {
public:
    using CPtrY8k3Ctl::CPtrY8k3Ctl;
    ~CPtrY3kCtl() override;

    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
    // The open-time settings: the multilingual font option and the endorsement option.
    void OnInitClassDone() override;

    // Memory switch 1 (written with its restart; in "Ptrs_E" a failed write counts when the
    // switch reads as set after the restart), then ReadUserSetting; ext 1 after a restart.
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    LONG SetupDevice(LONG* ext) override;
    // 1800 StampSlip; every other command the common DirectIO.
    LONG DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext) override;
    // Number 1 to 20 (300001), receipt or slip present (300002), CapRecBitmap (10009), the slip
    // refused (10006); then the common SetBitmap.
    LONG SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,
                   LONG* ext) override;
    // The common EndInsertion, then the form's movement awaited.
    LONG EndInsertion(LONG* ext) override;
    // Refused (113) and nothing changed while the journal share is busy.
    LONG Release(LONG* ext) override;
    // At every enable (the width never counts as read): the information part's printable width,
    // "420" (any case) the receipt's narrow paper 0x40004 1, any other text 0; unread, unchanged.
    void ReadDeviceSettingsOnce() override;

    // Customize value 3, the slip printers' one read (ReadSlipUserSetting): the fifth byte '2' is
    // the 420-dot paper (the receipt's 0x40004 1, else 0), kept as "QV.CustomValue.3".
    virtual LONG ReadUserSetting(LONG* narrow, LONG* ext);
    // DirectIO 1800: claimed and enabled; 106/10019 before the set-up, 106/10010 while the slip
    // moves (item 11), 113 while State is not idle; the state's error and slip condition, the
    // slip's pending output flushed; then ESC = 1 GS ( G 0x30 0x04 ESC o and, after the
    // movement, GS ( G 0x30 0x44, in reply mode 100 throughout (0 at the end). A failed send
    // counts statistics 0x2000D and sends nothing more. 0x80007 of the slip is set after the
    // stamp.
    virtual LONG StampSlip(LONG* ext);
    // The stamp's end (slip item 24 cleared) awaited up to kStampWaitMs on the platform clock;
    // the state's error or condition ends it at once; 106/10010 at the limit.
    virtual LONG WaitForStampEnd(LONG* ext);

    static constexpr DWORD kStampWaitMs = 10000;
    static constexpr DWORD kStampPollMs = 50;

protected:
    // The single-byte leaf's property store (CPtrY3kAnkProperty) in the part factory.
    virtual bool AnkLeaf() const { return false; }
    // The stamp part's both-sides capability: 1 where the endorsement unit is installed.
    void ApplyEndorsementInstallation(bool installed) { SetBothSidesPrint(installed); }
};

class CPtrY3kAnkCtl : public CPtrY3kCtl {
public:
    using CPtrY3kCtl::CPtrY3kCtl;
    ~CPtrY3kAnkCtl() override;

protected:
    bool AnkLeaf() const override { return true; }
};

}   // namespace posprinter
