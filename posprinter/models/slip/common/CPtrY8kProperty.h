// The property stores of the Y8k slip and validation printers (three generations, each with its
// multilingual store): a thermal receipt, an impact slip and a plain journal, the family's
// character-set lists and maker values. The single-byte stores keep two slip objects, the face
// and the reverse side; SlpPrintSide 2 makes the reverse side answer for the slip, any other side
// the face. The multilingual stores have one slip object for both sides.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/station/CPtrStCommonProperty.h"

#include <memory>
#include <new>
#include <string>

namespace posprinter {

class CPtrY8kProperty : public CPtrCommonProperty {
public:
    explicit CPtrY8kProperty(CSoProperty* base) : CPtrCommonProperty(base) {}
    ~CPtrY8kProperty() override;

    // ServiceObjectVersion at least 1014001.
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    // ServiceObjectDescription is the family's text.
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    // SlpPrintSide also exchanges the slip object; 0x80009 goes to both sides before the common write.
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
    // 1, or 0 when a station object cannot be made.
    LONG InitProperties(const std::u16string& deviceName) override;
    // 2: the reverse side answers for the slip; any other value the face. Nothing without both.
    void SelectSlipSide(LONG side) override;

    // The face and reverse side objects (null where the store has none), for tests.
    CPtrStCommonProperty* FrontSlip() const { return m_front; }
    CPtrStCommonProperty* RearSlip() const { return m_rear; }

    static constexpr LONG kModelId = 36;
    static constexpr LONG kLowestVersion = 1014001;
    static constexpr const char16_t* kDescription =
        u"TALVO POS Printer OPOS Service Object (slip and validation printers), Copyright TALVO Corporation";

protected:
    // Puts a station of the given class at the index unless the store holds one; false when it
    // cannot be made.
    template <class Station> bool CreateStation(LONG index);
    // Makes the face (the current slip object) and the reverse side, initialised at once, unless
    // the store holds a slip; false when one cannot be made.
    template <class Front, class Rear> bool CreateSlipSides(const std::u16string& deviceName);
    // Sets CharacterSetList and its array, the list the single-byte switch restores and CharacterSet.
    void SetCharacterSets(const std::u16string& list, LONG characterSet);

private:
    CPtrStCommonProperty* m_front = nullptr;
    CPtrStCommonProperty* m_rear = nullptr;
    // The side that does not answer for the slip now.
    std::unique_ptr<CPtrStCommonProperty> m_parked;
};

template <class Station> inline bool CPtrY8kProperty::CreateStation(LONG index)
{
    if (!StationMissing(index)) return true;
    std::unique_ptr<CPtrStCommonProperty> station(new (std::nothrow) Station(index));
    if (!station) return false;
    SetStation(index, std::move(station));
    return true;
}

template <class Front, class Rear> inline bool CPtrY8kProperty::CreateSlipSides(const std::u16string& deviceName)
{
    if (!StationMissing(1)) return true;
    std::unique_ptr<CPtrStCommonProperty> front(new (std::nothrow) Front(1));
    std::unique_ptr<CPtrStCommonProperty> rear(new (std::nothrow) Rear(1));
    if (!front || !rear) return false;
    rear->Initialise(deviceName);
    m_front = front.get();
    m_rear = rear.get();
    SetStation(1, std::move(front));
    m_parked = std::move(rear);
    return true;
}

class CPtrY8kMltProperty : public CPtrY8kProperty {
public:
    explicit CPtrY8kMltProperty(CSoProperty* base) : CPtrY8kProperty(base) {}
    ~CPtrY8kMltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrY8k2Property : public CPtrY8kProperty {
public:
    explicit CPtrY8k2Property(CSoProperty* base) : CPtrY8kProperty(base) {}
    ~CPtrY8k2Property() override;
    LONG InitProperties(const std::u16string& deviceName) override;

    static constexpr LONG kFirmwareNumber = 41;
};

class CPtrY8k2MltProperty : public CPtrY8k2Property {
public:
    explicit CPtrY8k2MltProperty(CSoProperty* base) : CPtrY8k2Property(base) {}
    ~CPtrY8k2MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrY8k3Property : public CPtrY8k2Property {
public:
    explicit CPtrY8k3Property(CSoProperty* base) : CPtrY8k2Property(base) {}
    ~CPtrY8k3Property() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrY8k3MltProperty : public CPtrY8k3Property {
public:
    explicit CPtrY8k3MltProperty(CSoProperty* base) : CPtrY8k3Property(base) {}
    ~CPtrY8k3MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

}   // namespace posprinter
