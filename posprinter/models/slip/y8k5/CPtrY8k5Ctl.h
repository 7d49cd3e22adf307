// The control classes of the Y8k5 slip and validation printers and of the Y8k4 line, which is the
// same code with its own part classes: CPtrY8k5Ctl (every unlisted name reaching the family),
// CPtrY8k5AnkCtl, CPtrY8k5MltCtl, CPtrY8k4Ctl, CPtrY8k4AnkCtl and CPtrY8k4MltCtl. The device names
// and the classes they get are in the family lists of posprinter/CPtrFamilyApps.cpp.
//
// The family is the Y8k third generation's control (the shared flag object with bit 0x1 from a
// claim to the end of its release, ClearAllOutput, the restart confirmation, DirectIO 120, 121, 170
// and 900, the side-bound slip output) with these steps of its own:
//
//   open                  the receipt's paper values by OptionPaperType, the font and endorsement
//                         options (OnInitClassDone)
//   CheckDeviceSettings   memory switch 1 (30000 ms for the restart, "Ptrs_E"'s read-back), then the
//                         user setting; no paper index or paper type
//   ReadPaperWidth        the user setting (the fifth byte of the customize-value-3 reply) into the
//                         receipt's 0x40004 and the printer's value "QV.CustomValue.3"
//   VerifyDevice          the identity, the firmware, the font's code page, CapSlpBothSidesPrint by
//                         number 6 and the slip's validation values by 6001 (96/90 or 32/0)
//   SetupDevice           the family's set-up string with the slip setting (command 129)
//   ReadStoredSettings    what another service object of the printer stored; run at the first
//                         enable before ReadDeviceSettingsOnce (the printable width, number 15)
//   SelectSlipFace        the form check before a turn-over (side 1: 0 only with item 22; side 2:
//                         more than 68)
//   ChangePrintSide       the Y8k's, with reply mode 0 right after the turn-over's send
#pragma once

#include "posprinter/models/slip/common/CPtrY8kCtl.h"

namespace posprinter {

class CPtrY8k5Ctl : public CPtrY8k3Ctl {
public:
    using CPtrY8k3Ctl::CPtrY8k3Ctl;
    ~CPtrY8k5Ctl() override;

    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
    // The receipt's paper values by OptionPaperType (-1 or 0 single-colour, 1 two-colour, other
    // values none), the multilingual font option (0x1000D 1; the multilingual leaf any value not
    // 0) and, outside the multilingual leaf, the endorsement option (the slip's 0x40034 1).
    void OnInitClassDone() override;
    // Memory switch 1 written when it reads 0 (30000 ms for the restart); in "Ptrs_E" a failed
    // write counts when the switch reads set after the restart, else the write's failure. Then the
    // user setting. ext 1 when the printer restarted.
    LONG CheckDeviceSettings(LONG* ext) override;
    // The user setting (receipt 0x4002A bit 0x1, else -1): ESC = 1 and the customize-value-3
    // request, 5000 ms for the reply; its fifth byte '2' is width 1, any other 0, written to
    // 0x40004 and stored as "QV.CustomValue.3". A reply under 5 bytes 106/0.
    LONG ReadPaperWidth(LONG* width, LONG* ext) override;
    // The switch bit is all this family writes: nothing happens to the paper index.
    LONG WritePaperWidth(LONG width, LONG* ext) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    LONG SetupDevice(LONG* ext) override;
    // "QV.CustomValue.3" (0x36 width 0, else 1; the width then counts as read), then
    // "QV.PrinterID.2" (bit 0x40: both sides) and "QV.PrinterID.33" into a 10-byte record; the
    // multilingual leaf "QV.PrinterID.69", the printer's font name.
    LONG ReadStoredSettings(LONG* ext) override;
    // At the first enable: the stored settings, then, unless they gave the width, the printable
    // width (text 15: "360" width 1, else 0).
    void ReadDeviceSettingsOnce() override;

    // The slip.
    // The form's value is asked on the slip's side of the port (SlipFaceQueryStation, as the Y8k's).
    LONG SelectSlipFace(LONG face, LONG* ext) override;
    LONG PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment, LONG* ext) override;
    // On validation paper the Y8k's barcode path (height limit, its builders and the composite
    // one); on the receipt and on full slips the common barcode, bound to the slip's side.
    LONG PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                      LONG alignment, LONG textPosition, LONG* ext) override;
    // The slip's on validation paper: the Y8k's builders with the composite one; else the common.
    std::unique_ptr<CPtrBaseBarcode> MakeBarcodeBuilder(LONG symbology, LONG stationIndex) override;

    // The form's value before a turn-over: a side-1 form of value 0 is the one the printer shows
    // with item 22; a side-2 form must read more than this.
    static constexpr LONG kBackFormLimit = 68;

protected:
    // 5 for the Y8k5 line, 4 for the Y8k4 line.
    virtual int Line() const { return 5; }
    LONG SlipGateCondition() override;
    // The turn-over is awaited with the port back in reply mode 0.
    bool TurnOverAwaitedInSlipMode() const override { return false; }
    // The code page of a font name (exact names): the multilingual leaf knows "CHINA GB18030".
    void ApplyFontName(const std::string& name);
};

class CPtrY8k5AnkCtl : public CPtrY8k5Ctl {
public:
    using CPtrY8k5Ctl::CPtrY8k5Ctl;
    ~CPtrY8k5AnkCtl() override;
};

class CPtrY8k5MltCtl : public CPtrY8k5Ctl {
public:
    using CPtrY8k5Ctl::CPtrY8k5Ctl;
    ~CPtrY8k5MltCtl() override;

protected:
    bool Multilingual() const override { return true; }
};

class CPtrY8k4Ctl : public CPtrY8k5Ctl {
public:
    using CPtrY8k5Ctl::CPtrY8k5Ctl;
    ~CPtrY8k4Ctl() override;

protected:
    int Line() const override { return 4; }
};

class CPtrY8k4AnkCtl : public CPtrY8k4Ctl {
public:
    using CPtrY8k4Ctl::CPtrY8k4Ctl;
    ~CPtrY8k4AnkCtl() override;
};

class CPtrY8k4MltCtl : public CPtrY8k4Ctl {
public:
    using CPtrY8k4Ctl::CPtrY8k4Ctl;
    ~CPtrY8k4MltCtl() override;

protected:
    bool Multilingual() const override { return true; }
};

}   // namespace posprinter
