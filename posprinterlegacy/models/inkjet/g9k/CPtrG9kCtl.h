// The inkjet slip family's controls: QV-G9222 (CPtrG9kCtl, also every name this family's creator
// does not know), QV-G9333 (CPtrG9333Ctl), QV-G9666 (CPtrG9666Ctl, with the OCR-B typeface) and
// QV-G9888 (CPtrG9888Ctl). The printers have a receipt and a slip that they print on both faces:
// the printer turns the form itself, so the slip has a print side (SlpPrintSide) that
// ChangePrintSide changes.
//
// Each control fills the common control's part slots with the family's parts before the common
// InitClass makes the rest; every operation it changes is one of the common control's slots, and
// the family's own steps (ReadFontSizeTypes, StartSlipInsertion, SetBothSidesPrintCapability)
// come after them.
//
// Threads: the operations run on the caller's thread under the service object's lock; the
// recovery worker (RecoveryWorker) on the common control's recovery thread puts the asynchronous
// worker on hold while it brings the printer back. Every wait runs on the platform clock.
#pragma once

#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include <string>

namespace posprinterlegacy {

class CPtrG9kTransaction;

class CPtrG9kCtl : public CPtrCommonCtl {
public:
    CPtrG9kCtl(CSoBase* service, CCommonProperty* property, COposEvent* events, std::string deviceName,
               LONG modelIndex = 0);
    ~CPtrG9kCtl() override;

    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;
    // The installation options, where the model applies them (0x1000C 1).
    void OpenHook() override;
    // Release is the common one without its slip step: no form is ejected, no lamp put out.
    void SettleSlipAtRelease() override;
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override;
    LONG ApplyPrinterSettings(LONG* ext) override;
    LONG SetMemorySwitch(LONG* ext) override;
    LONG QueryPaperWidth(LONG* value, LONG* ext) override;
    LONG ApplyPaperWidth(LONG value, LONG* changed) override;
    LONG WaitForRestart(LONG timeout, LONG* out) override;
    void RecoveryWorker() override;

    // The slip.
    LONG PrintNormal(LONG station, const std::string& data, LONG* ext) override;
    // A slip barcode or finished sideways block is refused for the other side of the slip
    // transaction's data (106/10010).
    LONG PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                      LONG alignment, LONG textPosition, LONG* ext) override;
    LONG EndRotatePrint(LONG stationIndex, LONG* ext) override;
    LONG EndTransactionPrint(LONG stationIndex, LONG* ext) override;
    LONG BeginInsertion(LONG timeout, LONG* ext) override;
    LONG EndInsertion(LONG* ext) override;
    LONG BeginRemoval(LONG timeout, LONG* ext) override;
    LONG WaitSlipInsertion(LONG timeout, LONG* ext) override;
    LONG WaitSlipSelected(LONG* ext) override;
    LONG EjectSlip(LONG* ext) override;
    LONG SelectSlipStation(LONG* ext) override;
    LONG ChangePrintSide(LONG side, LONG* ext) override;
    LONG CheckSlipForSideChange(LONG side, LONG* ext) override;
    LONG FlushSlipBuffers(LONG* ext) override;
    void SetSlipPrintSide(LONG value) override;
    // DirectIO 121: the print side by index (0 front, 1 back), claimed and enabled.
    LONG RefuseSlipCommand(LONG value, LONG* ext) override;
    // 106/10010 while the open slip transaction holds data of the side the slip is not on.
    LONG RefuseOtherSlipSide(LONG* ext);

    // The printer's font size types (GS ( E 4 8): the answer's bytes 3 (receipt) and 4 (slip), "1"
    // the large type. 106 with 10007 without an answer in 5000 ms, 106 with 0 for an answer of 9
    // bytes or less or a type the store refuses.
    virtual LONG ReadFontSizeTypes(LONG* ext);
    // The slip's insertion mode: the printer's slip path and its waiting, not while recovering
    // (106/10019).
    virtual LONG StartSlipInsertion(LONG* ext);
    // CapSlpBothSidesPrint; off also marks the two side-change statistics unsupported (273).
    virtual void SetBothSidesPrintCapability(LONG on);
    // The installation options: the endorsement unit (option 27) for both sides where the slip
    // has one (0x40034), the receipt's and slip's font size types (options 29 and 30) where they
    // are selectable (0x40031).
    virtual void ApplyInstallationOptions();

    // The longest a reply is waited for, the restart waits by group, the insertion's steps.
    static constexpr DWORD kReplyWaitMs = 5000, kRestartMs = 15000, kRestartMsE = 30000;
    static constexpr DWORD kInsertionModeMs = 5000, kInsertionDoneMs = 10000, kFlagClearMs = 2000;

protected:
    // The family's parts in the common slots.
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
    CPtrCommonState* CreateState() override;
    CPtrOptions* CreateOptions(const std::u16string& deviceKey) override;
    CPtrCommonRcmd* CreateRcmd() override;
    CPtrIO* CreateIO() override;
    CPtrTransaction* CreateTransaction(LONG stationIndex) override;
    printerkit::CPtrAsync* CreateAsync(bool processIds) override;
    printerkit::CPtrBaseRotate* CreateRotate(LONG stationIndex) override;
    CPtrDevicePreparationParts* CreatePreparationParts() override;
    // The font size types of the installation options.
    void ApplyFontSizeOptions();
    // The information text item 14, read with the identification: its first byte (-1 unread).
    LONG CapabilityByte();
    std::u16string GroupId() const;
    LONG Number(LONG id, LONG station = -1) const;
    void SetNumber(LONG id, LONG value, LONG station = -1);
    LONG Option(LONG id) const;
    // The slip transaction of the first set as the family's.
    CPtrG9kTransaction* SlipTransaction() const;
    // Whether the worker is the process-id one (0x10003 3, OptionSendSync not 1).
    bool TracksProcessIds() const;
    void HoldWorker(LONG on);
};

class CPtrG9333Ctl : public CPtrG9kCtl {
public:
    using CPtrG9kCtl::CPtrG9kCtl;
    ~CPtrG9333Ctl() override;
    LONG Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control) override;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
};

class CPtrG9666Ctl : public CPtrG9kCtl {
public:
    using CPtrG9kCtl::CPtrG9kCtl;
    ~CPtrG9666Ctl() override;
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override;
    LONG SetupDevice(LONG* ext) override;
    LONG ClearOutput(LONG* ext) override;
    // No endorsement step; the font size types, then the OCR-B font (option 32; missing counts as
    // installed) where the model has it (0x1000E).
    void ApplyInstallationOptions() override;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
    CPtrCommonRcmd* CreateRcmd() override;
    CPtrIO* CreateIO() override;
    CPtrTransaction* CreateTransaction(LONG stationIndex) override;
    printerkit::CPtrBaseRotate* CreateRotate(LONG stationIndex) override;
    CPtrText* CreateText() override;
    CPtrDevicePreparationParts* CreatePreparationParts() override;
};

class CPtrG9888Ctl : public CPtrG9666Ctl {
public:
    using CPtrG9666Ctl::CPtrG9666Ctl;
    ~CPtrG9888Ctl() override;
    LONG Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control) override;
    LONG ReadFontSizeTypes(LONG* ext) override;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
    CPtrDevicePreparationParts* CreatePreparationParts() override;
};

// The family's creator: the control of the device name (its sixteen names in any case; any other
// name a CPtrG9kCtl); null when it cannot be made.
CPtrCommonCtl* CreateInkjetFamilyCtl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                                     const std::string& deviceName, LONG modelIndex);

}   // namespace posprinterlegacy
