// The hybrid slip family's controls: the QV-Y4111II line (CPtrY4k2Ctl, also every name the
// family's creator does not know; CPtrY4k2MltCtl the multi-language "M", "PM", "MU", "ME" names;
// CPtrY4333Ctl the QV-Y4333) and the QV-N367 line (CPtrN367Ctl, a slip printer; CPtrN367MltCtl).
// Each fills the common control's part slots with the family's parts (CPtrY4k2Parts.h) before
// the common InitClass makes the rest; the operations it changes are the common control's slots.
//
// What both lines share is CPtrHybridCtl's: the device check (identity, the printer's language
// where the model is multi-language, the firmware level's warnings but none for level 68, and
// below level 96 no slip barcodes or sideways print), the reset setting query (GS I 0x71: the
// reset is wanted while its answer's second byte is '0'), and the slip's barcodes always built by
// CPtrY4k2Barcode. The reset itself and its restart wait (30000 ms for the group "Ptrs_E", else
// 10000) are the common control's.
#pragma once

#include "posprinterlegacy/models/shared/LanguageCodePage.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include <string>

namespace posprinterlegacy {

class CPtrHybridCtl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrHybridCtl() override;

    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override;
    // 0x10007 0: nothing sent, *flag 0. Otherwise ESC = 1 and GS I 0x71, a reply within 5000 ms
    // (else 106/10007); *flag 1 when its second byte is not '0'; a reply shorter than two bytes
    // 106/10007.
    LONG QueryMemorySwitch(LONG* flag, LONG* ext) override;

protected:
    std::unique_ptr<printerkit::CPtrBaseBarcode> MakeBarcodeBuilder(LONG symbology, LONG stationIndex) override;
    // The printer's language applied (the line's own way).
    virtual void ApplyLanguage(const std::string& language) = 0;
    // Which line values survive the slip's lost barcodes: the receipt's too.
    virtual bool KeepsReceiptLineChars() const { return true; }
    LONG Number(LONG id, LONG station = -1) const;
};

class CPtrY4k2Ctl : public CPtrHybridCtl {
public:
    CPtrY4k2Ctl(CSoBase* service, CCommonProperty* property, COposEvent* events, std::string deviceName,
                LONG modelIndex = 0);
    ~CPtrY4k2Ctl() override;

    // The common open, then ApplyInstallationOptions where the model asks for it (0x1000C 1).
    LONG Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control) override;
    // With 0x1000D 1, the option OptionMultilingualFont (empty when absent) as the language.
    virtual void ApplyInstallationOptions();
    // The language's code page as CharacterSet (in place of the previous double-byte one in
    // CharacterSetList); a Japanese one (932) sets the supported firmware level to 73.
    virtual LONG SetCharacterSetByLanguage(const std::string& language);

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
    CPtrCommonRcmd* CreateRcmd() override;
    CPtrCommonState* CreateState() override;
    CPtrCommonInfo* CreateInfo() override;
    CPtrDevicePreparationParts* CreatePreparationParts() override;
    void ApplyLanguage(const std::string& language) override { SetCharacterSetByLanguage(language); }
};

class CPtrY4k2MltCtl : public CPtrY4k2Ctl {
public:
    using CPtrY4k2Ctl::CPtrY4k2Ctl;
    ~CPtrY4k2MltCtl() override;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
};

// The common device check (its firmware warnings, no slip step), the language without the
// firmware level rule.
class CPtrY4333Ctl : public CPtrY4k2Ctl {
public:
    using CPtrY4k2Ctl::CPtrY4k2Ctl;
    ~CPtrY4333Ctl() override;
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override;
    LONG SetCharacterSetByLanguage(const std::string& language) override;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
    CPtrDevicePreparationParts* CreatePreparationParts() override;
};

class CPtrN367Ctl : public CPtrHybridCtl {
public:
    CPtrN367Ctl(CSoBase* service, CCommonProperty* property, COposEvent* events, std::string deviceName,
                LONG modelIndex = 0);
    ~CPtrN367Ctl() override;

    // No slip station 106/100002; 0x10002 bit 0 clear: 0; State not idle 113; the printer's
    // checks; a printer still waiting for a slip ejects; a slip in place 106/10010; a slip at the
    // entrance is taken in (the removal mark cleared); none: the lamp after an empty slot, 114/204.
    LONG EndInsertion(LONG* ext) override;
    // The output cleared first (its failure is the answer), then the slip ejected while the
    // printer waits for one or else the lamp, then the common release.
    LONG Release(LONG* ext) override;
    // The slip lamp (command 76 with 2) where the slip has one (0x4002D 0x20000) and
    // OptionLedControl is 1; the output's result, else 0.
    virtual LONG SetSlipLedAfterEmpty(LONG* ext);

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
    CPtrCommonRcmd* CreateRcmd() override;
    CPtrCommonState* CreateState() override;
    CPtrIO* CreateIO() override;
    CPtrCommonInfo* CreateInfo() override;
    CPtrDevicePreparationParts* CreatePreparationParts() override;
    void ApplyLanguage(const std::string& language) override;
    bool KeepsReceiptLineChars() const override { return false; }
};

class CPtrN367MltCtl : public CPtrN367Ctl {
public:
    using CPtrN367Ctl::CPtrN367Ctl;
    ~CPtrN367MltCtl() override;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
};

// The family's creator: the control of the device name (the twenty names of both lines, in any
// case; any other name a CPtrY4k2Ctl); null when it cannot be made.
CPtrCommonCtl* CreateHybridFamilyCtl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                                     const std::string& deviceName, LONG modelIndex);

}   // namespace posprinterlegacy
