// The property classes of the N613 impact family, one per model letter (B, A, D) and variant
// (single-byte, multilingual Mlt, multilingual with black-mark paper MltBM). B sets every value
// itself over its receipt station; the others put their own receipt station in place and run
// their base. The classes switch between the single-byte and the multi-byte character sets by
// 0x203EC: the single-byte list and the multi-byte list are the store's alternative lists.
//
// The getters and setters run under the store's lock (a recursive one, so the common accessor
// takes it again).
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/station/CPtrStCommonProperty.h"

#include <new>

namespace posprinter {

class CPtrN613BProperty : public CPtrCommonProperty {
public:
    explicit CPtrN613BProperty(CSoProperty* base) : CPtrCommonProperty(base) {}
    ~CPtrN613BProperty() override;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
    // With single-byte mode off the common replacement; with it on only 437, 874 and 1258 (and
    // never the code page in use) become CharacterSet.
    void ReplaceMultiByteCodePage(LONG codePage) override;
    LONG InitProperties(const std::u16string& deviceName) override;

    static constexpr LONG kModelId = 13;
    static constexpr LONG kLowestVersion = 1014001;
    static constexpr const char16_t* kDescription =
        u"TALVO POS Printer OPOS Service Object, Copyright TALVO Corporation";

protected:
    // Single-byte mode on (value not 0) or off: the list, CharacterSet and the mapping capability
    // follow. B leaves an unchanged mode alone; the multilingual classes rebuild every time.
    virtual void SetSingleByteMode(LONG value);
    // Puts the receipt station of the given class in place unless the store holds one already;
    // false when it cannot be made.
    template <class Station> bool CreateReceipt()
    {
        if (!StationMissing(0)) return true;
        std::unique_ptr<CPtrStCommonProperty> receipt(new (std::nothrow) Station(0));
        if (!receipt) return false;
        SetStation(0, std::move(receipt));
        return true;
    }
};

class CPtrN613AProperty : public CPtrN613BProperty {
public:
    explicit CPtrN613AProperty(CSoProperty* base) : CPtrN613BProperty(base) {}
    ~CPtrN613AProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrN613DProperty : public CPtrN613BProperty {
public:
    explicit CPtrN613DProperty(CSoProperty* base) : CPtrN613BProperty(base) {}
    ~CPtrN613DProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

// The multilingual models: the multi-byte set with code page 932, the multilingual font list and
// the GB18030 mode flag (0x80012, its own member, 0 until written).
class CPtrN613BMltProperty : public CPtrN613BProperty {
public:
    explicit CPtrN613BMltProperty(CSoProperty* base) : CPtrN613BProperty(base) {}
    ~CPtrN613BMltProperty() override;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    void SetSingleByteMode(LONG value) override;
    // The black-mark models' paper kind: written to the station of the index asked (0 to 2, with
    // the map mode), never to the device's store; another index writes nothing.
    void SetPaperKindOnStation(LONG value, LONG station, LONG internal);

private:
    LONG m_gb18030 = 0;
};

class CPtrN613AMltProperty : public CPtrN613BMltProperty {
public:
    explicit CPtrN613AMltProperty(CSoProperty* base) : CPtrN613BMltProperty(base) {}
    ~CPtrN613AMltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrN613DMltProperty : public CPtrN613BMltProperty {
public:
    explicit CPtrN613DMltProperty(CSoProperty* base) : CPtrN613BMltProperty(base) {}
    ~CPtrN613DMltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

// The black-mark models: code page 936 with GB18030 mode on; the paper kind 0x80011 goes to the
// station of the index asked.
class CPtrN613BMltBMProperty : public CPtrN613BMltProperty {
public:
    explicit CPtrN613BMltBMProperty(CSoProperty* base) : CPtrN613BMltProperty(base) {}
    ~CPtrN613BMltBMProperty() override;

    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrN613AMltBMProperty : public CPtrN613BMltBMProperty {
public:
    explicit CPtrN613AMltBMProperty(CSoProperty* base) : CPtrN613BMltBMProperty(base) {}
    ~CPtrN613AMltBMProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrN613DMltBMProperty : public CPtrN613BMltBMProperty {
public:
    explicit CPtrN613DMltBMProperty(CSoProperty* base) : CPtrN613BMltBMProperty(base) {}
    ~CPtrN613DMltBMProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

}   // namespace posprinter
