// The property stores of the label family (V13) and its liner-free sister. Both keep three family
// values of their own: the peeler model flag (0x10011, the model that reports id 77: it has no
// cutter), the type-information flag (0x10012, a label printer that reports label feeding) and the
// memory-switch-8 feature flag (0x10013), and two firmware floors asked through
// IsVersionSupported (kind 1: the memory-switch-8 feature, kind 2: the positioned cut).
// The two families differ only in their values, their character sets and their receipt station;
// CPtrV13FamilyProperty holds what they share.
//
// Every accessor runs under the store's lock (a recursive one, so the common accessor takes it
// again).
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/station/CPtrStCommonProperty.h"

#include <memory>
#include <new>

namespace posprinter {

class CPtrV13FamilyProperty : public CPtrCommonProperty {
public:
    static constexpr LONG kPeelerModelId = 77;
    static constexpr LONG kLowestVersion = 1014001;

    explicit CPtrV13FamilyProperty(CSoProperty* base) : CPtrCommonProperty(base) {}
    ~CPtrV13FamilyProperty() override;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
    // Kind 1: value at least the memory-switch-8 floor; kind 2: at least the positioned-cut floor;
    // any other kind: value not negative.
    virtual bool IsVersionSupported(LONG kind, LONG value);

protected:
    // The values both families share; then the station tables (receipt of class Receipt unless one is
    // in place, plain slip and journal), each initialised for the device. 0 when a table cannot be
    // made.
    template <class Receipt> LONG InitFamily(const std::u16string& deviceName, const char16_t* list,
                                             const char16_t* unicodeList, const char16_t* international)
    {
        if (StationMissing(0)) {
            std::unique_ptr<CPtrStCommonProperty> receipt(new (std::nothrow) Receipt(0));
            if (!receipt) return 0;
            SetStation(0, std::move(receipt));
        }
        return InitCommonValues(deviceName, list, unicodeList, international);
    }
    // The description text of the family's ServiceObjectDescription.
    virtual const char16_t* Description() const = 0;
    // The multilingual values over the family's: the list (with 932), its font list, 0x1000C.
    void SetMultilingualValues(const char16_t* list, const char16_t* fonts, LONG fontSetup);
    void SetFloors(LONG kind1, LONG kind2)
    {
        m_kind1Minimum = kind1;
        m_kind2Minimum = kind2;
    }

private:
    LONG InitCommonValues(const std::u16string& deviceName, const char16_t* list, const char16_t* unicodeList,
                          const char16_t* international);

    LONG m_typeInformation = 0;
    LONG m_peelerModel = 0;
    LONG m_kind1Minimum = 0;
    LONG m_kind2Minimum = 0;
    LONG m_featureFlag = 0;
};

class CPtrV13Property : public CPtrV13FamilyProperty {
public:
    explicit CPtrV13Property(CSoProperty* base) : CPtrV13FamilyProperty(base) {}
    ~CPtrV13Property() override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

class CPtrV13MltProperty : public CPtrV13Property {
public:
    explicit CPtrV13MltProperty(CSoProperty* base) : CPtrV13Property(base) {}
    ~CPtrV13MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrV13LinerFreeProperty : public CPtrV13FamilyProperty {
public:
    explicit CPtrV13LinerFreeProperty(CSoProperty* base) : CPtrV13FamilyProperty(base) {}
    ~CPtrV13LinerFreeProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

class CPtrV13LinerFreeMltProperty : public CPtrV13LinerFreeProperty {
public:
    explicit CPtrV13LinerFreeMltProperty(CSoProperty* base) : CPtrV13LinerFreeProperty(base) {}
    ~CPtrV13LinerFreeMltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

}   // namespace posprinter
