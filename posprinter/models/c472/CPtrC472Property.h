// The property classes of the C472 family. The family class gives every C472 control the family's
// device values and the family's receipt station; each leaf class adds its model's receipt station
// and its character sets: the single-byte set (with or without Unicode), or the multilingual set
// with its lists for the single-byte multilingual mode and Thai one-pass printing. The slip and
// journal stations are always plain station objects.
//
// Every getter runs under the store's lock (a recursive one, so the common getter takes it again).
#pragma once

#include "posprinter/parts/CPtrCommonProperty.h"
#include "posprinter/station/CPtrStCommonProperty.h"

#include <new>

namespace posprinter {

class CPtrC472Property : public CPtrCommonProperty {
public:
    explicit CPtrC472Property(CSoProperty* base) : CPtrCommonProperty(base) {}
    ~CPtrC472Property() override = default;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    // The ServiceObjectDescription text of the class.
    virtual const char16_t* Description() const;
    // The lowest ServiceObjectVersion the class reports (0: the common value as it is).
    virtual LONG LowestVersion() const { return 0; }
    // Whether the class answers the multilingual font name (0x203EB) for every station index.
    virtual bool AnswersFontName() const { return false; }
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
    // The character sets of the single-byte models and of the multilingual ones.
    void SetSingleByteSet();
    void SetMultilingualSet();
};

class CPtrC472AnkProperty : public CPtrC472Property {
public:
    explicit CPtrC472AnkProperty(CSoProperty* base) : CPtrC472Property(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    LONG LowestVersion() const override { return 1014001; }
};

class CPtrC473AnkProperty : public CPtrC472AnkProperty {
public:
    explicit CPtrC473AnkProperty(CSoProperty* base) : CPtrC472AnkProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

class CPtrC532AnkProperty : public CPtrC472Property {
public:
    explicit CPtrC532AnkProperty(CSoProperty* base) : CPtrC472Property(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
    LONG LowestVersion() const override { return 1014001; }
};

class CPtrC533AnkProperty : public CPtrC532AnkProperty {
public:
    explicit CPtrC533AnkProperty(CSoProperty* base) : CPtrC532AnkProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

// The QV-C53IIIL answers the multilingual font name as the multilingual models do.
class CPtrC53IIILAnkProperty : public CPtrC532AnkProperty {
public:
    explicit CPtrC53IIILAnkProperty(CSoProperty* base) : CPtrC532AnkProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
    LONG LowestVersion() const override { return 1014001; }
    bool AnswersFontName() const override { return true; }
};

class CPtrC532MltProperty : public CPtrC472Property {
public:
    explicit CPtrC532MltProperty(CSoProperty* base) : CPtrC472Property(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
    LONG LowestVersion() const override { return 1014001; }
    bool AnswersFontName() const override { return true; }
};

class CPtrC533MltProperty : public CPtrC532MltProperty {
public:
    explicit CPtrC533MltProperty(CSoProperty* base) : CPtrC532MltProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

// The 42-column mode: the family's values over the 42-column receipt station.
class CPtrC472Mode42CProperty : public CPtrC472Property {
public:
    explicit CPtrC472Mode42CProperty(CSoProperty* base) : CPtrC472Property(base) {}
    ~CPtrC472Mode42CProperty() override = default;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrC472Mode42CAnkProperty : public CPtrC472Mode42CProperty {
public:
    explicit CPtrC472Mode42CAnkProperty(CSoProperty* base) : CPtrC472Mode42CProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    LONG LowestVersion() const override { return 1014001; }
};

class CPtrC473Mode42CAnkProperty : public CPtrC472Mode42CAnkProperty {
public:
    explicit CPtrC473Mode42CAnkProperty(CSoProperty* base) : CPtrC472Mode42CAnkProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

class CPtrC532Mode42CAnkProperty : public CPtrC472Mode42CProperty {
public:
    explicit CPtrC532Mode42CAnkProperty(CSoProperty* base) : CPtrC472Mode42CProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
    LONG LowestVersion() const override { return 1014001; }
};

class CPtrC533Mode42CAnkProperty : public CPtrC532Mode42CAnkProperty {
public:
    explicit CPtrC533Mode42CAnkProperty(CSoProperty* base) : CPtrC532Mode42CAnkProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

class CPtrC532Mode42CMltProperty : public CPtrC472Mode42CProperty {
public:
    explicit CPtrC532Mode42CMltProperty(CSoProperty* base) : CPtrC472Mode42CProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
    LONG LowestVersion() const override { return 1013001; }
    bool AnswersFontName() const override { return true; }
};

class CPtrC533Mode42CMltProperty : public CPtrC532Mode42CMltProperty {
public:
    explicit CPtrC533Mode42CMltProperty(CSoProperty* base) : CPtrC532Mode42CMltProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

}   // namespace posprinter
