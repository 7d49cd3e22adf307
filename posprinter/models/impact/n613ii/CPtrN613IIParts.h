// The N613II family's parts: the property classes, the command builder and the information part.
// They are the N613 family's (models/impact/n613/) with the second generation's differences.
//
// Properties: each class is its N613 counterpart with the N613II receipt station, the information
// kind 2 (0x10000), the automatic status with the extended status (0x10002 257), the buffers
// cleared on an error (0x10004 1), the international list up to 16, the multilingual fonts "CHINA
// GB18030,TAIWAN BIG-5,SOUTH ASIA", the common multi-byte code page replacement and a single-byte
// mode switch that rebuilds the list every time.
//
// Command builder: the N613 builder without its own 81, 82 (the common memory-switch writes) and 120
// (nothing). Information: the N613 part without the firmware-version read.
#pragma once

#include "platform/opos/OposConstants.h"
#include "posprinter/KitNames.h"
#include "posprinter/models/impact/common/CPtrN613Parts.h"
#include "posprinter/models/impact/common/CPtrN613Property.h"
#include "posprinter/models/impact/common/CPtrN613StReceiptProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

// The second generation's values over an N613 property class Base, with the receipt station
// Receipt.
template <class Base, class Receipt> class CPtrN613IIPropertyOf : public Base {
public:
    explicit CPtrN613IIPropertyOf(CSoProperty* base) : Base(base) {}

    LONG InitProperties(const std::u16string& deviceName) override
    {
        std::lock_guard guard(this->Lock());
        if (!this->template CreateReceipt<Receipt>()) return 0;
        if (!Base::InitProperties(deviceName)) return 0;
        this->SetPropertyNumber(pid::InfoKind, 2, -1, 1);
        this->SetPropertyNumber(pid::StatusRequests, 257, -1, 1);
        this->SetPropertyNumber(pid::ClearBufferOnError, 1, -1, 1);
        this->SetPropertyString(pid::InternationalList, u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", -1, 1);
        if (this->GetPropertyNumber(pid::MultilingualFontSetup, -1, 1) == 1 ||
            !this->GetPropertyString(pid::MultilingualFontItems, -1, 1).empty())
            this->SetPropertyString(pid::MultilingualFontItems, kFonts, -1, 1);
        return 1;
    }
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override
    {
        if (id == plat::opos::PIDX_ServiceObjectDescription) return kDescription;
        return Base::GetPropertyString(id, station, internal);
    }
    void ReplaceMultiByteCodePage(LONG codePage) override { CPtrCommonProperty::ReplaceMultiByteCodePage(codePage); }

    static constexpr const char16_t* kFonts = u"CHINA GB18030,TAIWAN BIG-5,SOUTH ASIA";
    static constexpr const char16_t* kDescription =
        u"TALVO POS Printer OPOS Service Object, Copyright TALVO Corporation 2023";

protected:
    void SetSingleByteMode(LONG value) override { this->SwitchMultilingualCharacterSets(value); }
};

class CPtrN613IIBProperty : public CPtrN613IIPropertyOf<CPtrN613BProperty, CPtrN613IIBStReceiptProperty> {
public:
    explicit CPtrN613IIBProperty(CSoProperty* base) : CPtrN613IIPropertyOf(base) {}
    ~CPtrN613IIBProperty() override;
};

class CPtrN613IIAProperty : public CPtrN613IIPropertyOf<CPtrN613AProperty, CPtrN613IIAStReceiptProperty> {
public:
    explicit CPtrN613IIAProperty(CSoProperty* base) : CPtrN613IIPropertyOf(base) {}
    ~CPtrN613IIAProperty() override;
};

class CPtrN613IIDProperty : public CPtrN613IIPropertyOf<CPtrN613DProperty, CPtrN613IIDStReceiptProperty> {
public:
    explicit CPtrN613IIDProperty(CSoProperty* base) : CPtrN613IIPropertyOf(base) {}
    ~CPtrN613IIDProperty() override;
};

class CPtrN613IIBMltProperty : public CPtrN613IIPropertyOf<CPtrN613BMltProperty, CPtrN613IIBStReceiptProperty> {
public:
    explicit CPtrN613IIBMltProperty(CSoProperty* base) : CPtrN613IIPropertyOf(base) {}
    ~CPtrN613IIBMltProperty() override;
};

class CPtrN613IIAMltProperty : public CPtrN613IIPropertyOf<CPtrN613AMltProperty, CPtrN613IIAStReceiptProperty> {
public:
    explicit CPtrN613IIAMltProperty(CSoProperty* base) : CPtrN613IIPropertyOf(base) {}
    ~CPtrN613IIAMltProperty() override;
};

class CPtrN613IIDMltProperty : public CPtrN613IIPropertyOf<CPtrN613DMltProperty, CPtrN613IIDStReceiptProperty> {
public:
    explicit CPtrN613IIDMltProperty(CSoProperty* base) : CPtrN613IIPropertyOf(base) {}
    ~CPtrN613IIDMltProperty() override;
};

class CPtrN613IIBMltBMProperty : public CPtrN613IIPropertyOf<CPtrN613BMltBMProperty, CPtrN613IIBMltBMStReceiptProperty> {
public:
    explicit CPtrN613IIBMltBMProperty(CSoProperty* base) : CPtrN613IIPropertyOf(base) {}
    ~CPtrN613IIBMltBMProperty() override;
};

class CPtrN613IIAMltBMProperty : public CPtrN613IIPropertyOf<CPtrN613AMltBMProperty, CPtrN613IIAMltBMStReceiptProperty> {
public:
    explicit CPtrN613IIAMltBMProperty(CSoProperty* base) : CPtrN613IIPropertyOf(base) {}
    ~CPtrN613IIAMltBMProperty() override;
};

class CPtrN613IIDMltBMProperty : public CPtrN613IIPropertyOf<CPtrN613DMltBMProperty, CPtrN613IIDMltBMStReceiptProperty> {
public:
    explicit CPtrN613IIDMltBMProperty(CSoProperty* base) : CPtrN613IIPropertyOf(base) {}
    ~CPtrN613IIDMltBMProperty() override;
};

class CPtrN613IIRcmd : public CPtrN613Rcmd {
public:
    using CPtrN613Rcmd::CPtrN613Rcmd;
    ~CPtrN613IIRcmd() override;

    // 81 and 82: the common builder's memory-switch writes.
    void MakeMemorySwitchSet(CStringEx& out, LONG p1, LONG p2) override;
    void MakeMemorySwitchSet2(CStringEx& out, LONG p1) override;
    // 120: nothing.
    void MakeMemorySwitch8Set(CStringEx& out, LONG p1) override;
};

class CPtrN613IIMltInfo : public CPtrN613MltInfo {
public:
    using CPtrN613MltInfo::CPtrN613MltInfo;
    ~CPtrN613IIMltInfo() override;

    // The common number reads and the loaded font (text 13); no firmware-version read.
    LONG ReadPrinterInfo(LONG* ext) override;
};

}   // namespace posprinter
