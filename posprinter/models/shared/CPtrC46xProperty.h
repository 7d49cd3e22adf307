// The property classes of the C46x family. The C462 class sets every value of the store itself (no
// common defaults, no extended-font step) over its receipt station; each other class puts its own
// receipt station in place, runs its base's values and changes a few: the firmware level the
// support is written for (0x1000A), the character sets (single-byte with or without Unicode, or
// the multi-byte set with the multilingual font list), the version floor and the description.
// The multi-byte classes keep the GB18030 flag (0x80012) themselves; the Tackpad class hands the
// liner-free paper mode (0x80017) to its receipt station whatever station index is asked.
//
// Every accessor runs under the store's lock (a recursive one, so the common accessor takes it
// again).
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/C46xGb18030Flag.h"
#include "posprinter/models/shared/CPtrCompactProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

class CPtrC462Property : public CPtrCompactProperty {
public:
    explicit CPtrC462Property(CSoProperty* base) : CPtrCompactProperty(base) {}
    ~CPtrC462Property() override;

    LONG InitProperties(const std::u16string& deviceName) override;

    // The family's model id and the firmware levels of 0x1000A.
    static constexpr LONG kModelId = 32;
    static constexpr LONG kFirmwareC462 = 69, kFirmwareC462R = 71;

protected:
    const char16_t* Description() const override;
    LONG LowestVersion() const override { return 1011001; }
    // The multi-byte values over what the class set: the character-set list, CharacterSet 932,
    // CapCharacterSet 11 inside (and as the application reads it when reported), the multi-byte
    // commands (0x10006 3); with a font list also 0x1000C and 0x1000D 1 and that list.
    void SetMultiByteValues(const char16_t* list, bool reported, const char16_t* fonts = nullptr);
};

class CPtrC462MltProperty : public CPtrC462Property {
public:
    explicit CPtrC462MltProperty(CSoProperty* base) : CPtrC462Property(base) {}
    ~CPtrC462MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrC462R274JpnProperty : public CPtrC462Property {
public:
    explicit CPtrC462R274JpnProperty(CSoProperty* base) : CPtrC462Property(base) {}
    ~CPtrC462R274JpnProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrC463Property : public CPtrC462Property {
public:
    explicit CPtrC463Property(CSoProperty* base) : CPtrC462Property(base) {}
    ~CPtrC463Property() override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
    LONG LowestVersion() const override { return 1014001; }
};

class CPtrC463MltProperty : public C46xGb18030Flag<CPtrC463Property> {
public:
    explicit CPtrC463MltProperty(CSoProperty* base) : C46xGb18030Flag(base) {}
    ~CPtrC463MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrC463XProperty : public CPtrC463Property {
public:
    explicit CPtrC463XProperty(CSoProperty* base) : CPtrC463Property(base) {}
    ~CPtrC463XProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrC463XMltProperty : public C46xGb18030Flag<CPtrC463XProperty> {
public:
    explicit CPtrC463XMltProperty(CSoProperty* base) : C46xGb18030Flag(base) {}
    ~CPtrC463XMltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrC463X274JpnProperty : public CPtrC463XProperty {
public:
    explicit CPtrC463X274JpnProperty(CSoProperty* base) : CPtrC463XProperty(base) {}
    ~CPtrC463X274JpnProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrC464Property : public CPtrC463Property {
public:
    explicit CPtrC464Property(CSoProperty* base) : CPtrC463Property(base) {}
    ~CPtrC464Property() override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

// The multilingual font name (0x203EB) is stored and answered for any station index and flag.
class CPtrC464MltProperty : public C46xGb18030Flag<CPtrC464Property> {
public:
    explicit CPtrC464MltProperty(CSoProperty* base) : C46xGb18030Flag(base) {}
    ~CPtrC464MltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
    void SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal) override;

protected:
    const char16_t* Description() const override;
    bool AnswersFontName() const override { return true; }
};

class CPtrC464TackpadProperty : public CPtrC464Property {
public:
    explicit CPtrC464TackpadProperty(CSoProperty* base) : CPtrC464Property(base) {}
    ~CPtrC464TackpadProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;

protected:
    const char16_t* Description() const override;
};

}   // namespace posprinter
