// The control classes of the inkjet family: CPtrG9444Ctl (QV-G9444 and every other name of the
// family) and CPtrG9555Ctl (QV-G9555U and QV-G9555E, the two-sided slip), which differ in the
// property class their part factory makes. The device names and the classes they get are in the
// family list of posprinter/CPtrFamilyApps.cpp.
//
// The part factory makes the family's property store, command builder and information part; the
// other parts are the common ones. At claim CheckDeviceSettings runs memory switch 1 (written, with
// the printer's restart, when its bit is clear), then memory switch 8 for the font-size types of
// receipt and slip, then customized value 3 for the receipt's paper width (no width is written);
// SetupDevice sends the family's own set-up bytes. The slot names of the family's steps in the
// common control:
//
//   ReadMemorySwitch1        CheckMemorySwitch       EnableMemorySwitch1 WriteMemorySwitch
//   ReadMemorySwitch8        ReadPaperWidth          ApplyMultilingualFont OnOpenHook
//   CheckPrinterSettings     CheckDeviceSettings
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/control/CPtrCommonCtl.h"

namespace posprinter {

// The family's set-up bytes: ESC = 1, justification and margin, the clear-on-error settings
// (GS ( J, GS ( H), GS ( H @, the panel buttons by OptionPanel, the slip's removal settings,
// InitDeviceCustom (mode 800); then the statistics, and on the claim road state item 5 and the
// state initialised.
LONG SendG9444SetupSequence(const printerkit::DeviceSetupParts& parts, bool claimRoad, LONG* ext);
// Memory switch 8 asked (GS ( E 2 0 4 8): bytes 3 and 4 of the answer give the font-size types of
// receipt and slip. "1" switches the station to type 1; any other byte switches it to type 0 when
// bothWays, else leaves it. 106/10007 without an answer; 106 (ext 0) for an answer of nine bytes or
// fewer or a refused switch.
LONG ReadG9444FontSizeSetting(const printerkit::DeviceSetupParts& parts, bool bothWays, LONG* ext);
// Customized value 3 asked when the receipt reads its paper width (bit 0 of 0x4002A): byte 4 of the
// answer gives the width index ("2" 3, "4" 2, "5" 0, else 1), stored as the receipt's 0x40004.
// *value -1 when not asked. 106/10007 without an answer or for an answer shorter than five bytes.
LONG ReadG9444PaperWidth(const printerkit::DeviceSetupParts& parts, LONG* value, LONG* ext);

class CPtrG9444Ctl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrG9444Ctl() override;

    // Memory switch 1, the font-size types, the paper width; ext 1 after a restart or when the
    // width read reports one, so the claim initialises the printer again.
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG ReadPaperWidth(LONG* width, LONG* ext) override;
    LONG SetupDevice(LONG* ext) override;
    // The font-size types of receipt and slip by OptionRecFontSizeType and OptionSlpFontSizeType,
    // for the stations whose 0x40031 is 1.
    void OnOpenHook() override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
    // A GroupID other than "Ptrs_S" turns the clear-on-error setting 0x10004 off.
    void OnInitClassDone() override;

    // The common recovery loop with the asynchronous part's recovering flag set throughout.
    void RunStatusThread() override;
    // The common rotated print, but a block the station's rotation part refuses (the slip turned
    // to its other side since the block began) is that refusal with 10010, not nothing printed;
    // the journal copy of a synchronous send holds the bytes as sent, station setting in front.
    LONG FlushRotatedData(LONG stationIndex, LONG* ext) override;

    // Release leaves the slip as it is: a pending insertion is not cancelled, nothing fed out.
    void ReleaseSlip() override;
    // The printer back after a restart: gone (group-0 item 4, 7 or 8) within half the time, then
    // ready (item 5, or 6 when 0x10007 is set and GroupID is read and neither "Ptrs_E" nor
    // "Ptrs_P") while item 9 (back, not yet usable) is clear; "Ptrs_P" without CapPowerReporting
    // settles 5000 ms more. Polled in 500 ms steps; ext 1 when back, 106/10019 past the time.
    LONG WaitForPrinterReady(DWORD timeoutMs, LONG* ext) override;

    virtual LONG ReadFontSizeSetting(LONG* ext);
    virtual bool IsG9555() const { return false; }

    // The slip, driven by the printer's slip items (group 1): 11 a form moving, 14 waiting for a
    // form, 15 no removal or feed may start, 16 insertion possible without 14, 17 a form inserted,
    // 21 a form present, 22 the form held in printing position.
    //
    // BeginInsertion: the insertion mode (GS ( G 0x50 with the receipt switch 0x51) unless the
    // printer waits already, then up to the timeout (-1 none) for item 17; 114/10007 when the
    // insertion mode does not come within 5000 ms, 112 past the timeout, 106/10010 when neither 14
    // nor 16 is set.
    LONG BeginInsertion(LONG timeout, LONG* ext) override;
    // The waiting form fed in (GS ( G 0x52), the front side chosen and the form settled; without a
    // form 114/204, in any other state 106/10010.
    LONG EndInsertion(LONG* ext) override;
    // 114/204 while the printer waits for a form; the common feed-out and wait with a present form
    // that may leave; 106/10010 otherwise. With a removal under way (0x80009) only the wait.
    LONG BeginRemoval(LONG timeout, LONG* ext) override;
    // The front side asked of the slip (the side argument is not used by the family): the printer's
    // slip status ('7' ':' status NUL) must hold no error bit (106/10010); an answer without ':' or
    // none in 5000 ms is 106/10007.
    LONG SelectSlipFace(LONG face, LONG* ext) override;

    virtual LONG WaitSlipInsertion(LONG timeout, LONG* ext);
    virtual LONG StartSlipInsertion(LONG* ext);
    virtual LONG FeedInsertedSlip(LONG* ext);
    // At most 10000 ms for the form to stop moving (106/10010 after); a form that lets go of its
    // printing position (item 22) for more than 2000 ms without coming back is given back
    // (the insertion cancelled).
    virtual LONG WaitSlipSettled(LONG* ext);

    static constexpr DWORD kInsertionModeWaitMs = 5000, kSettleWaitMs = 10000, kLetGoMs = 2000;
    static constexpr DWORD kRestartPollMs = 500, kPowerSettleMs = 5000;
};

class CPtrG9555Ctl : public CPtrG9444Ctl {
public:
    using CPtrG9444Ctl::CPtrG9444Ctl;
    ~CPtrG9555Ctl() override;
    bool IsG9555() const override { return true; }
};

}   // namespace posprinter
