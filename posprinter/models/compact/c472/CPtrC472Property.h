// The property classes of the C472 family, on the compact property base. The family class gives
// every C472 control the family's device values and the family's receipt station; each leaf class
// adds its model's receipt station and its character sets: the single-byte set (with or without
// Unicode), or the multilingual set with its lists for the single-byte multilingual mode and Thai
// one-pass printing.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactProperty.h"

namespace posprinter {

// A device name that reaches the family but none of its model groups, such as QV-C47IIM, is served
// by this class itself, so it must stay instantiable. It leaves LowestVersion and AnswersFontName
// as the compact base answers them, and the classes below override those one by one.
class CPtrC472Property : public CPtrCompactProperty {
public:
    explicit CPtrC472Property(CSoProperty* base) : CPtrCompactProperty(base) {}
    ~CPtrC472Property() override = default;

    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

// Keeps the family's Description and changes only the set-up and the version floor.
class CPtrC472AnkProperty : public CPtrC472Property {
public:
    explicit CPtrC472AnkProperty(CSoProperty* base) : CPtrC472Property(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    // CPtrC473AnkProperty does not override this, so a change here moves the floor of both
    // classes.
    LONG LowestVersion() const override { return 1014001; }
};

// Takes its version floor from CPtrC472AnkProperty; only the set-up and the description are its
// own.
class CPtrC473AnkProperty : public CPtrC472AnkProperty {
public:
    explicit CPtrC473AnkProperty(CSoProperty* base) : CPtrC472AnkProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

// Derives from the family class and not from CPtrC472AnkProperty, so it has to state its own
// version floor. A change to the C472 single-byte class does not reach the C532 and C533 models.
class CPtrC532AnkProperty : public CPtrC472Property {
public:
    explicit CPtrC532AnkProperty(CSoProperty* base) : CPtrC472Property(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
    LONG LowestVersion() const override { return 1014001; }
};

// Adds a set-up and a description; the version floor is the one CPtrC532AnkProperty returns.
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
    // Equal to the inherited value but stated again, so raising the floor in CPtrC532AnkProperty
    // would leave this class at 1014001.
    LONG LowestVersion() const override { return 1014001; }
    bool AnswersFontName() const override { return true; }
};

// A sibling of CPtrC532AnkProperty, not a subclass: what the two have in common is written in
// both, and an edit to one has to be repeated in the other where it applies.
class CPtrC532MltProperty : public CPtrC472Property {
public:
    explicit CPtrC532MltProperty(CSoProperty* base) : CPtrC472Property(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
    LONG LowestVersion() const override { return 1014001; }
    // Inherited by CPtrC533MltProperty. The single-byte classes keep the base's answer, except
    // CPtrC53IIILAnkProperty.
    bool AnswersFontName() const override { return true; }
};

// The version floor and the font-name answer both come from CPtrC532MltProperty.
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
    // The 42-column leaf classes descend from this class and not from their normal-width
    // namesakes, so the version floor and the font-name answer are stated afresh in this branch.
    LONG InitProperties(const std::u16string& deviceName) override;
};

// Repeats the version floor of CPtrC472AnkProperty, with which it shares only the family class.
// The description stays the family's.
class CPtrC472Mode42CAnkProperty : public CPtrC472Mode42CProperty {
public:
    explicit CPtrC472Mode42CAnkProperty(CSoProperty* base) : CPtrC472Mode42CProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    LONG LowestVersion() const override { return 1014001; }
};

// Takes the version floor of CPtrC472Mode42CAnkProperty and gives its own description.
class CPtrC473Mode42CAnkProperty : public CPtrC472Mode42CAnkProperty {
public:
    explicit CPtrC473Mode42CAnkProperty(CSoProperty* base) : CPtrC472Mode42CAnkProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

// Stands directly on the 42-column family class, beside the C472 leaf, and so carries its own
// floor and description.
class CPtrC532Mode42CAnkProperty : public CPtrC472Mode42CProperty {
public:
    explicit CPtrC532Mode42CAnkProperty(CSoProperty* base) : CPtrC472Mode42CProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
    LONG LowestVersion() const override { return 1014001; }
};

// The version floor follows CPtrC532Mode42CAnkProperty.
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
    // Lower than the 1014001 returned by the other overrides in this header.
    // CPtrC533Mode42CMltProperty inherits it, so both 42-column multilingual classes share this
    // floor.
    LONG LowestVersion() const override { return 1013001; }
    bool AnswersFontName() const override { return true; }
};

// Inherits both the 1013001 floor and the font-name answer from CPtrC532Mode42CMltProperty.
class CPtrC533Mode42CMltProperty : public CPtrC532Mode42CMltProperty {
public:
    explicit CPtrC533Mode42CMltProperty(CSoProperty* base) : CPtrC532Mode42CMltProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    const char16_t* Description() const override;
};

}   // namespace posprinter
