// The control classes of the C46x family: the C462 generation with its multi-byte and Japanese
// R274 variants, the C463 generation (QV-C46III, QV-C46IIIX and their multi-byte and Japanese
// variants) and the C464 generation (QV-C46IV, its multi-byte variant and Tackpad, the liner-free
// printer). The device names and the classes they get are in the family list of
// posprinter/CPtrFamilyApps.cpp.
//
// The controls run on the compact control (models/shared/), whose operations are the C464
// generation's: GS I q and GS I p with their three-byte replies, the 29-byte setting record, the
// paper-type read and write, the initialisation without the registered bitmaps, and the clearing
// and release over ClearOutputQueues. The C462 and C463 generations take the common control's
// claim steps, clearing and release again. The slot names the family's steps have in the common
// control:
//
//   ReadPowerNotifySetting      CheckMemorySwitch        EnablePowerNotify      WriteMemorySwitch
//   ReadPaperWidthSetting       ReadPaperWidth           WritePaperWidthSetting WritePaperWidth
//   ReadPaperTypeSetting        CheckCustomValue116      WritePaperTypeSetting  WritePaperType
//   ReadPrinterInfoBits         QueryPrinterInfo         ReadMultilingualSetting ReadCustomValue7
//   ApplyMultilingualSupport    ApplyCustomValue         SetAlternateFontMode   SetMultilingualFontMode
//   WaitForPrinterRestart       WaitForPrinterReady      RecoveryThreadProc     RunStatusThread
//   ApplyMultilingualFontOption OnOpenHook               CheckPrinterSettings   CheckDeviceSettings
//   ClearAllOutput              ClearOutputQueues
//
// Every class builds its part set (property class, builder, port part, information part, printer
// state, bitmap factory, device-preparation parts) through the compact part factory; the text,
// rotation and page-mode parts are the common ones.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactCtl.h"
#include "posprinter/models/shared/CompactMultilingual.h"
#include "printerkit/station/StationIds.h"

#include <string>

namespace posprinter {

namespace c46xparts {
extern const CompactFamily kC462Family, kC464Family;
extern const CompactPartClasses kC462, kC462Mlt, kC462R274Jpn, kC463, kC463Mlt, kC463X, kC463XMlt,
    kC463X274Jpn, kC464, kC464Mlt, kC464Tackpad;
}   // namespace c46xparts

// The values of the family's steps.
namespace c46xid {
// The printer information the identity check reads.
constexpr LONG InfoModel = 1, InfoFirmware = 7, InfoItem8 = 8, InfoMaker = 10, InfoFont = 13;
// Paper type 4: liner-free label paper.
constexpr LONG PaperLinerFree = 4;
}   // namespace c46xid

class CPtrC462Ctl : public CPtrCompactCtl {
public:
    // The setting-record write of the C462 generation: (-1, -2, 1, 8, -1, 0, 0x10, 0).
    static constexpr PTR_DATA_INFO kC462RecordInfo{-1, -2, 1, 8, -1, 0, 0x10, 0};
    // The firmware ID the C462 models other than QV-C46IIR and QV-C46IIRM take without a notice.
    static constexpr LONG kQuietFirmwareId = 68;

    using CPtrCompactCtl::CPtrCompactCtl;
    ~CPtrC462Ctl() override;

    // The common control's clearing, release, initialisation and settings step.
    LONG ClearOutput(LONG* ext) override;
    LONG Release(LONG* ext) override;
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG InitializeDevice(LONG* ext) override;
    // Item 8, the model ID, the font's code page (932: firmware level 73), the firmware ID.
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    // EnablePowerNotify: GS I p for the width, the record with kC462RecordInfo, the restart wait.
    LONG WriteMemorySwitch(LONG* ext) override;
    // GS I p; the receipt's paper record follows the printer only with OptionPaperInvariable bit
    // 0x1 (otherwise the width write that follows sets the printer to the configured paper).
    LONG ReadPaperWidth(LONG* width, LONG* ext) override;

protected:
    const CompactFamily& Family() const override { return c46xparts::kC462Family; }
    const CompactPartClasses& PartClasses() const override { return c46xparts::kC462; }
    // The firmware ID (item 7) against 0x1000A: a notice when newer or older (quiet68: ID 68 is
    // no older one); the result of the read.
    LONG CompareFirmware(bool quiet68);
    // The printer's font (item 13, trailing blanks cut) for a kanji model; false when there is
    // none to read. last: the read's result.
    bool PrinterFont(std::string& font, LONG* last);
};

class CPtrC462MltCtl : public CompactLeaf<CPtrC462Ctl, c46xparts::kC462Mlt> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC462R274Ctl : public CPtrC462Ctl {
public:
    using CPtrC462Ctl::CPtrC462Ctl;
    ~CPtrC462R274Ctl() override;
};

class CPtrC462R274JpnCtl : public CompactLeaf<CPtrC462R274Ctl, c46xparts::kC462R274Jpn> {
public:
    using CompactLeaf::CompactLeaf;
    // Model ID, firmware ID, then the font's code page (the firmware level stays).
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    // The width query of C462, narrow only when the reply holds the one character '1' after its
    // first byte (a longer reply: wide), with the record of the other setting writes (0x208, 0x310).
    LONG WriteMemorySwitch(LONG* ext) override;
};

class CPtrC463Ctl : public CPtrC462Ctl {
public:
    using CPtrC462Ctl::CPtrC462Ctl;
    ~CPtrC463Ctl() override;

    // Item 8, the maker "TALVO" (kind 2), the model ID, the firmware ID, the font's code page,
    // then the character set (the external font's, else the default one).
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    // EnablePowerNotify: the record with the printer's width where a station reads its width (80
    // mm without asking where none does), with the setting-write values (0x310).
    LONG WriteMemorySwitch(LONG* ext) override;
    // ApplyMultilingualFontOption: the code page of OptionMultilingualFont when 0x1000D is 1.
    void OnOpenHook() override;
    // The single-byte names: GB18030 is not known (932).
    void SelectMultilingualCodePage(const std::string& fontName) override;

protected:
    const CompactPartClasses& PartClasses() const override { return c46xparts::kC463; }
    // The identity steps of the generation; characterSet adds the last step.
    LONG VerifyC463(bool characterSet, LONG* ext);
    // A font name's code page by the multi-byte names (GB2312 and GB18030 set 0x80012).
    void SelectMultiByteCodePage(const std::string& fontName);
    // The multi-byte controls' last InitClass steps: the text part and the receipt's rotation and
    // page-mode parts replaced by these classes, each only where the part exists; 106 when one
    // cannot be made.
    template <class Text, class Rotate, class PageMode> LONG TakeMultiByteParts();
};

class CPtrC463MltCtl : public CompactLeaf<CPtrC463Ctl, c46xparts::kC463Mlt> {
public:
    using CompactLeaf::CompactLeaf;
    // The parts of C463, then the multi-byte text, rotation and page-mode parts; the result is
    // C463's unless a multi-byte part cannot be made (106).
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;
    // 0x203EC 0, then the multi-byte names.
    void SelectMultilingualCodePage(const std::string& fontName) override;
};

class CPtrC463XCtl : public CPtrC463Ctl {
public:
    using CPtrC463Ctl::CPtrC463Ctl;
    ~CPtrC463XCtl() override;

protected:
    const CompactPartClasses& PartClasses() const override { return c46xparts::kC463X; }
};

class CPtrC463XMltCtl : public CompactLeaf<CPtrC463XCtl, c46xparts::kC463XMlt> {
public:
    using CompactLeaf::CompactLeaf;
    // The generation's identity steps without the character set.
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    void SelectMultilingualCodePage(const std::string& fontName) override;
};

class CPtrC463X274JpnCtl : public CompactLeaf<CPtrC463XCtl, c46xparts::kC463X274Jpn> {
public:
    using CompactLeaf::CompactLeaf;
};

class CPtrC464Ctl : public CPtrC463Ctl {
public:
    using CPtrC463Ctl::CPtrC463Ctl;
    ~CPtrC464Ctl() override;

    // The compact control's clearing and release (ClearOutputQueues over DropPendingOutput).
    LONG ClearOutput(LONG* ext) override;
    LONG Release(LONG* ext) override;
    // The power-on notification, the paper width read and written, the paper type read (no reply:
    // 10003) and written, the type applied (0 when the printer fixes it, else OptionPaperType).
    // ext 1 after any rewrite: each of them restarts the printer.
    LONG CheckDeviceSettings(LONG* ext) override;
    // The initialisation behind 64 NULs, without the offline step and without the registered
    // bitmaps.
    LONG InitializeDevice(LONG* ext) override;
    // C462's EnablePowerNotify.
    LONG WriteMemorySwitch(LONG* ext) override;
    // The parts, then OptionPaperType's receipt values.
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;
    // The C464 generation takes the font names as C463 does.
    using CPtrC463Ctl::SelectMultilingualCodePage;

protected:
    const CompactFamily& Family() const override { return c46xparts::kC464Family; }
    const CompactPartClasses& PartClasses() const override { return c46xparts::kC464; }
    // OptionPaperType, -1 when absent.
    LONG ConfiguredPaperType();
    // The paper-type read; a read the printer does not answer is 10003.
    LONG ReadPaperType(LONG* type, LONG* ext);
};

// The multilingual steps of the compact controls over the C464 control: the font at open and
// "CHINA GB18030" as 0x203EB when the option is empty, "-A" in the firmware text, the multi-byte
// names, the Thai fonts.
class CPtrC464MultilingualCtl : public CompactMultilingual<CPtrC464Ctl, MultilingualPulse::Common> {
public:
    using CompactMultilingual::CompactMultilingual;
    // The paper width read (the receipt's record always), the paper type, the multilingual
    // setting; no power-notification or width write.
    LONG CheckDeviceSettings(LONG* ext) override;
    // GS I p; the receipt's paper record always follows the printer.
    LONG ReadPaperWidth(LONG* width, LONG* ext) override;
    // The compact multilingual identity, then the firmware ID's notice.
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    // CharacterSet: open, claimed and enabled (else ResultCode the state's error, extended 0), the
    // store's write, the port part's settings stale while the Thai one-pass mode is on. Other ids
    // as the common control.
    void SetPropertyNumber(LONG index, LONG value) override;
};

class CPtrC464MltCtl : public CompactLeaf<CPtrC464MultilingualCtl, c46xparts::kC464Mlt> {
public:
    using CompactLeaf::CompactLeaf;
    // The parts of the multilingual C464 (stopping at its error), then the multi-byte text,
    // rotation and page-mode parts.
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;
};

class CPtrC464TackpadCtl : public CompactLeaf<CPtrC464Ctl, c46xparts::kC464Tackpad> {
public:
    using CompactLeaf::CompactLeaf;

    // The common open, then OptionPaperType (4 when absent) as the liner-free mode.
    LONG Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control) override;
    // The power-on notification, the paper width read, the liner-free mode the printer reports
    // (information bits 0xC00). ext 1 after a rewrite.
    LONG CheckDeviceSettings(LONG* ext) override;
    // GS I p; the receipt's paper record always follows the printer.
    LONG ReadPaperWidth(LONG* width, LONG* ext) override;
    // stid::LineChars from the stid::RecLineCharsList entry of OptionDefaultRecFontIndex (the first entry
    // for an index outside the list).
    void ApplyDefaultRecLineChars() override;
    // The two-colour values stay.
    void ApplyPaperType(LONG paperType) override;
    // 0x80017 1 and stid::CapNearEndSensor 0 for liner-free paper (4), else 0 and 1.
    void ApplyLinerFreePaper(LONG paperType);
};

extern template class CompactMultilingual<CPtrC464Ctl, MultilingualPulse::Common>;

}   // namespace posprinter
