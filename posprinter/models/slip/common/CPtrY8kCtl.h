// The control classes of the Y8k slip and validation printers, in three generations with a
// multilingual leaf each: CPtrY8kCtl (also every unlisted name reaching the family), CPtrY8kMltCtl,
// CPtrY8k2Ctl, CPtrY8k2MltCtl, CPtrY8k3Ctl and CPtrY8k3MltCtl. The device names and the classes
// they get are in the family list of posprinter/CPtrFamilyApps.cpp.
//
// The part factory makes the generation's property store, command builder, port part, information
// part and device-preparation parts. At claim CheckDeviceSettings runs memory switch 1, the paper
// index of memory switch 8 and, from the second generation, its paper type, each written with a
// 30000 ms restart wait; a failed write of a printer in the group "Ptrs_E" (another service object
// of the device may have restarted it) counts when the setting reads back as wanted. The slot
// names of the family's steps in the common control:
//
//   AdjustMemorySwitches     CheckDeviceSettings     ApplyPaperIndexSetting  WritePaperWidth
//   ReadPaperTypeSetting     CheckCustomValue116     ApplyPaperTypeSetting   WritePaperType
//   WaitForDeviceRestart     WaitForPrinterReady     SelectSlipFeedMode      SetSlipFullMode
//   SelectSlipPrintSide      RejectSlipCommand       PrepareSlipInsertion    PrepareInsertion
//   FlushSlipOutput          FlushSlipData           PrepareSlipSideChange   SelectSlipFace
//   WaitForSlipTurnOver      WaitForSlipOut          EjectSlip               FeedOutSlip
//   WaitForSlipRemoval       WaitForRemoval
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/control/CPtrCommonCtl.h"

class CQVInfo;

namespace posprinter {

class CPtrY8kCtl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrY8kCtl() override;

    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
    // A GroupID read and other than "Ptrs_S" (exactly) turns the clear-on-error setting 0x10004
    // off; then the generation's open-time settings.
    void OnInitClassDone() override;

    // Memory switch 1, the paper index (and, from the second generation, the paper type); ext 1
    // when the printer restarted, so the claim initialises it again.
    LONG CheckDeviceSettings(LONG* ext) override;
    // Memory switch 1 written (ESC = 1, command 82, the port held) and 30000 ms for the restart.
    LONG WriteMemorySwitch(LONG* ext) override;
    // The paper index of memory switch 8 by option 5 (absent counts as 0) when the receipt keeps
    // it (0x4002A bit 0x1) and option 24 has no bit 0x1; written with the restart, ext 1.
    LONG WritePaperWidth(LONG width, LONG* ext) override;
    // The identity (number 8, the model id), the firmware compared always (the first generation
    // quiet for version 9), the code page of the font name, the both-sides capability by number 6.
    LONG VerifyDevice(LONG* model, LONG* ext) override;

    // The slip. SlpPrintSide follows a side change only while a form is in place (item 21).
    void SetSlipPrintSide(LONG side) override;
    // ChangePrintSide: the slip's pending output flushed and the face asked, then ESC = 1, GS ( G
    // 0x30 0x44 for side 2 and the turn-over GS ( G 0x54 1, with 0x80007 cleared and the port in
    // reply mode 100 for the send and, unless TurnOverAwaitedInSlipMode says no, until the
    // turn-over ended (statistics 0x2000C, a failure 0x2000D).
    LONG ChangePrintSide(LONG side, LONG* ext) override;
    // The slip's transaction and rotated page belong to the side of their first data. Text,
    // bitmaps and barcodes for a rotated page or a transaction that holds the other side's data
    // are refused (106/10010) and change nothing.
    LONG PrintNormal(LONG station, const std::string& data, LONG* ext) override;
    // The bitmap creator's standard picture always (no multi-tone receipt pictures and no
    // refusal of sideways rotations by 0x203ED); the side rule above.
    LONG PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment, LONG* ext) override;
    LONG PrintMemoryBitmap(LONG station, const std::string& data, LONG type, LONG width, LONG alignment,
                           LONG* ext) override;
    // The slip's transaction is printed only on its own side: on the other it is kept and the
    // answer is 106/10010.
    LONG EndTransaction(LONG stationIndex, LONG* ext) override;
    // A rotated slip page of the other side is refused (106/10010) and kept.
    LONG FlushRotatedData(LONG stationIndex, LONG* ext) override;
    // Before a side change: a transaction or rotated page of the other side is kept and nothing
    // is sent; else the common flush.
    LONG FlushSlipData(LONG* ext) override;
    // The form taken in is the service's own until it is fed out: the port part counts no form
    // of another function meanwhile (CPtrY8kIO::SetOwnForm).
    LONG TakeInSlip(LONG* ext) override;
    LONG FeedOutSlip(LONG* ext) override;
    // The face query before a side change is the slip's: sent for no station, it would take the
    // receipt's record and be held there behind the form the station holds.
    LONG SlipFaceQueryStation() override;
    // DirectIO 121: 0 side 1, 1 side 2, else 106/300002.
    LONG RejectSlipCommand(LONG* data, BSTR* text, LONG* ext) override;
    // The first generation's removal: no journal-share or recovery check; 0 at once without the
    // automatic status; 114/204 without a form, 106/10010 without one in place; 0x80007 cleared
    // before the form is fed out.
    LONG BeginRemoval(LONG timeout, LONG* ext) override;
    // The stacked GS1 DataBar symbols (133, 134) print as their expanded-numbered forms (509,
    // 510), QR Code (204) as model 2 (505); then the common method.
    LONG PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                      LONG alignment, LONG textPosition, LONG* ext) override;
    // The family's symbols: GS1 DataBar 508 to 510, PDF417, MaxiCode 202 and 501 to 503, QR Code 504
    // and 505; every other symbology (Data Matrix, Aztec and composite symbols among them) the
    // linear builder of the station's resolution, whose check decides.
    std::unique_ptr<CPtrBaseBarcode> MakeBarcodeBuilder(LONG symbology, LONG stationIndex) override;
    // A registered bitmap: number 1 to 20, receipt or slip with bitmaps, the station's 0x80001 at 1.
    LONG SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,
                   LONG* ext) override;

    static constexpr DWORD kRestartWaitMs = 30000;

protected:
    // Whether ChangePrintSide keeps reply mode 100 until the turn-over ended (true), or goes back
    // to 0 right after the turn-over's send.
    virtual bool TurnOverAwaitedInSlipMode() const { return true; }
    virtual int Generation() const { return 1; }
    virtual bool Multilingual() const { return false; }
    // Memory switch 1: written when off, with the restart (*restarted); in "Ptrs_E" a failed
    // write counts when the switch reads as set after the restart, else the write's failure.
    LONG AdjustMemorySwitch1(bool* restarted, LONG* ext);
    // The multi-byte code page of a font name (trailing blanks cut): "CHINA GB2312" 936,
    // "TAIWAN BIG-5" 950, "THAI 3 PASS" 874, any other 932.
    static LONG FontCodePage(const std::string& font);
    // Whether the paper setting read back after a failed write in "Ptrs_E" is the wanted one
    // (*equal), or the read's failure.
    LONG ReadBackPaperIndex(bool* equal, LONG* ext);
    // The identity (numbers 8 and 1, from the second generation the maker text), the firmware
    // compared and the code page of the font name; the printer refused with 106/10003.
    LONG VerifyIdentity(LONG* model, LONG* ext);
    // The later generations' paper-type step of CheckDeviceSettings (nothing here); *restarted
    // when the printer restarted for it.
    virtual LONG AdjustPaperType(bool* restarted, LONG* ext);
    // CapSlpBothSidesPrint by both, with the statistics attributes of the two sides.
    void ApplyBothSidesPrint(bool both);
    // Whether the slip's transaction or rotated page holds data of the side not current.
    bool SlipHeldForOtherSide();
    // 106/10010 when slip output would go into a rotated page (while the rotation is on) or a
    // collecting transaction that holds the other side's data; else 0.
    LONG SlipSideGuard(LONG station, LONG* ext);
    // The option's value, -1 when absent.
    LONG OptionValue(LONG id) const;
};

class CPtrY8kMltCtl : public CPtrY8kCtl {
public:
    using CPtrY8kCtl::CPtrY8kCtl;
    ~CPtrY8kMltCtl() override;
    // The common SetBitmap, without the family's checks.
    LONG SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,
                   LONG* ext) override;

protected:
    bool Multilingual() const override { return true; }
};

class CPtrY8k2Ctl : public CPtrY8kCtl {
public:
    using CPtrY8kCtl::CPtrY8kCtl;
    ~CPtrY8k2Ctl() override;

    // The receipt's paper values by OptionPaperType (-1 or 0 single-colour, 1 two-colour, other
    // values none), the multilingual font option (0x1000D 1) and the endorsement option (the
    // slip's 0x40034 1).
    void OnInitClassDone() override;
    // The paper-type bit of memory switch 8 (ESC = 1, command 116, 5000 ms; the reply's seventh
    // byte): -1 when the receipt keeps no paper type (0x4002A without 0x200).
    LONG CheckCustomValue116(LONG* answer, LONG* ext) override;
    // Option 6: -1 or 0 type 0, 1 type 1 (nothing when it is the printer's), any other value the
    // type just read written again; command 117 with the port held, the restart, ext 1.
    LONG WritePaperType(LONG currentType, LONG* ext) override;
    // As the first generation's with the maker text "TALVO" (0x10000 2), an unreadable number 6
    // skipped, the slip's reverse-side
    // values by number 6001 (whose read is the result) and the default character set.
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    // The family's set-up string (the third generation's with GS ( H 0x40), the statistics, item 5
    // and the state initialised.
    LONG SetupDevice(LONG* ext) override;
    // 170 and 900 the family's; the others the common DirectIO.
    LONG DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext) override;
    // DirectIO 120: 0 full slips, 1 validation paper, where the slip's 0x4002A allows the switch
    // (0x20 with 0x40 or 0x80; else 106/10006) and no slip output is pending (106/10010).
    LONG SetSlipFullMode(LONG* data, BSTR* text, LONG* ext) override;
    // In validation mode the paper is let go (ESC = 1, ESC q) before an insertion.
    LONG PrepareInsertion(LONG* ext) override;
    // The slip methods behind the generation's gates: a validation form still marked inserted
    // (0x80007) or item 33 refuse them with 106/10010, in full-slip mode item 35 the insertion.
    LONG BeginInsertion(LONG timeout, LONG* ext) override;
    LONG EndInsertion(LONG* ext) override;
    LONG BeginRemoval(LONG timeout, LONG* ext) override;
    LONG EndRemoval(LONG* ext) override;
    // On validation paper a slip barcode is at most 90 dots high, its text line (9) counted.
    LONG PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                      LONG alignment, LONG textPosition, LONG* ext) override;

    // DirectIO 900: 0 or 1 into the slip's 0x80010 where number 6002 is set.
    virtual LONG SetSlipEmphasis(LONG value, LONG* ext);
    // DirectIO 170: bit 0x1 for number 6001, 0x2 for 6002.
    virtual LONG GetSlipCapabilityBits(LONG* data, LONG* ext);
    // CapSlpBothSidesPrint with its statistics attributes.
    virtual void SetBothSidesPrint(bool both);

protected:
    int Generation() const override { return 2; }
    LONG AdjustPaperType(bool* restarted, LONG* ext) override;
    enum class Gate { BeginInsertion, EndInsertion, BeginRemoval, EndRemoval };
    // 0 to go on, kSlipNothingToDo (answer 0), or the refusal.
    LONG SlipGates(Gate gate, LONG timeout, LONG* ext);
    // The state condition the gates check (not the removal's end): any condition (-2).
    virtual LONG SlipGateCondition();
};

class CPtrY8k2MltCtl : public CPtrY8k2Ctl {
public:
    using CPtrY8k2Ctl::CPtrY8k2Ctl;
    ~CPtrY8k2MltCtl() override;
    LONG SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,
                   LONG* ext) override;

protected:
    bool Multilingual() const override { return true; }
};

// The third generation shares a flag object with the other service objects of the printer:
// flag bit 0x1 is set from a successful Claim until the end of Release.
class CPtrY8k3Ctl : public CPtrY8k2Ctl {
public:
    using CPtrY8k2Ctl::CPtrY8k2Ctl;
    ~CPtrY8k3Ctl() override;

    // The shared flag object of the device name is taken; 106 without one.
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;
    void OnExitClassStart() override;
    LONG Claim(LONG timeout, LONG* ext) override;
    // The common Release, its output cleared by ClearAllOutput (never refused); flag bit 0x1
    // cleared last.
    LONG Release(LONG* ext) override;
    // 113 while the journal share is busy, else ClearAllOutput.
    LONG ClearOutput(LONG* ext) override;
    // The common targets; "Ptrs_U" must show the target twice, 1000 ms apart; a wait for item 5
    // also ends on item 6, and "Ptrs_S" waits for its own target only.
    LONG WaitForPrinterReady(DWORD timeoutMs, LONG* ext) override;

    // Everything pending dropped (transactions, rotations, page mode, error events, queued jobs,
    // the port's outputs) and the printer's buffers cleared; 0.
    virtual LONG ClearAllOutput(LONG* ext);

    CQVInfo* SharedInfo() const { return m_qvInfo; }
    static constexpr DWORD kConfirmMs = 1000;

protected:
    int Generation() const override { return 3; }

private:
    CQVInfo* m_qvInfo = nullptr;
    bool m_releasing = false;
};

class CPtrY8k3MltCtl : public CPtrY8k3Ctl {
public:
    using CPtrY8k3Ctl::CPtrY8k3Ctl;
    ~CPtrY8k3MltCtl() override;
    LONG SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,
                   LONG* ext) override;

protected:
    bool Multilingual() const override { return true; }
};

}   // namespace posprinter
