// The property classes of the C38 and C382 families: one design, the generation's values as a
// parameter (C38Values). The family classes put the generation's receipt station in place and set
// the compact families' device values with model id 104, firmware level 1, the single-byte
// character sets (the 180 dpi lists of C38, the long 203 dpi lists of C382) and answer
// ServiceObjectVersion at least 1014001 and their own ServiceObjectDescription. The multi-byte
// classes set the multilingual set over them (932 and CapCharacterSet 11, the five multilingual
// fonts, the Thai lists and line rows, "0,16") and keep the multilingual values:
//
//   0x103F8 (alternate font selectable) and 0x103FA (custom value 7 answered) store value != 0,
//   0x103F9 (Thai one-pass mode) and 0x203EA (alternate-font mode) the value, 0x80012 (GB18030)
//   value != 0 in its own member, 0x203EC switches the character-set and international lists
//   (the common store), 0x203EB (the multilingual font name) is kept for every station index.
//
// Every accessor runs under the store's lock (a recursive one): the multi-byte values are written
// by the control on the application's thread and by the device-preparation parts on the device
// core's thread.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactProperty.h"

namespace posprinter {

// What the generations' property classes differ in.
struct C38Values {
    const char16_t* description;
    const char16_t* multilingualDescription;
    // The long lists of the 203 dpi families (C382), or the 180 dpi ones (C38).
    bool longLists;
    // Whether CapCharacterSet is reported 997 with the Unicode flag on the multi-byte class.
    bool mltReportsUnicode;
};

extern const C38Values kC38Values, kC382Values;

class CPtrC38Property : public CPtrCompactProperty {
public:
    explicit CPtrC38Property(CSoProperty* base) : CPtrCompactProperty(base) {}
    ~CPtrC38Property() override;

    static constexpr LONG kModelId = 104;

    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    virtual const C38Values& Values() const { return kC38Values; }
    const char16_t* Description() const override { return Values().description; }
    const CompactCharacterSetLists& Lists() const { return Values().longLists ? k203DpiLists : k180DpiLists; }
    LONG LowestVersion() const override { return 1014001; }
    // The generation's receipt station in place (false when it cannot be made).
    virtual bool CreateFamilyReceipt();
};

class CPtrC38MltProperty : public CPtrC38Property {
public:
    explicit CPtrC38MltProperty(CSoProperty* base) : CPtrC38Property(base) {}
    ~CPtrC38MltProperty() override;

    LONG InitProperties(const std::u16string& deviceName) override;
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
    void SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal) override;

protected:
    const char16_t* Description() const override { return Values().multilingualDescription; }
    bool AnswersFontName() const override { return true; }
    bool CreateFamilyReceipt() override;

private:
    LONG m_gb18030 = 0;
};

class CPtrC382Property : public CPtrC38Property {
public:
    explicit CPtrC382Property(CSoProperty* base) : CPtrC38Property(base) {}
    ~CPtrC382Property() override;

protected:
    const C38Values& Values() const override { return kC382Values; }
    bool CreateFamilyReceipt() override;
};

class CPtrC382MltProperty : public CPtrC38MltProperty {
public:
    explicit CPtrC382MltProperty(CSoProperty* base) : CPtrC38MltProperty(base) {}
    ~CPtrC382MltProperty() override;

protected:
    const C38Values& Values() const override { return kC382Values; }
    bool CreateFamilyReceipt() override;
};

}   // namespace posprinter
