// The property classes of the N576 impact family. Each is its N613 counterpart
// (models/impact/common/CPtrN613Property.h) with the N576 receipt station and values: the short
// character-set lists, the international list "0,15", 0x10401 0 (the text part adjusts Thai lines
// itself), at least ServiceObjectVersion 1014003 and the family's description. The Ank class (the
// B models without "M") reports model id 156 and its five-entry list.
//
// The character sets stay inside the list in force: the multi-byte mode (0x203EC 0) takes the
// store's multi-byte code page when its list holds it, else 437; the multilingual classes keep
// 936 as their multi-byte code page and a replacement swaps that entry of the list, so
// CharacterSet is always an entry of CharacterSetList. Under Unicode the single-byte list is
// "120,121,126,130,131,437,997", as on the N613 models.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/impact/common/CPtrN613Property.h"

namespace posprinter {

class CPtrN576BProperty : public CPtrN613BProperty {
public:
    explicit CPtrN576BProperty(CSoProperty* base) : CPtrN613BProperty(base) {}
    ~CPtrN576BProperty() override;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    LONG InitProperties(const std::u16string& deviceName) override;

    static constexpr LONG kLowestVersion = 1014003;
    static constexpr const char16_t* kDescription =
        u"TALVO Impact Printer OPOS Service Object, Copyright TALVO Corporation 2010-2024";

protected:
    void SetSingleByteMode(LONG value) override;
};

class CPtrN576BAnkProperty : public CPtrN576BProperty {
public:
    explicit CPtrN576BAnkProperty(CSoProperty* base) : CPtrN576BProperty(base) {}
    ~CPtrN576BAnkProperty() override;

    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    LONG InitProperties(const std::u16string& deviceName) override;

    static constexpr LONG kAnkModelId = 156;
    static constexpr const char16_t* kAnkDescription =
        u"TALVO Impact Printer OPOS Service Object, Copyright TALVO Corporation 2008-2022";
};

class CPtrN576DProperty : public CPtrN576BProperty {
public:
    explicit CPtrN576DProperty(CSoProperty* base) : CPtrN576BProperty(base) {}
    ~CPtrN576DProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

// The multilingual models: the fonts "CHINA GB2312,CHINA GB18030", CharacterSet 936 in the list
// "254,255,437,936", the GB18030 mode 0x80012 of the N613 class.
class CPtrN576BMltProperty : public CPtrN613BMltProperty {
public:
    explicit CPtrN576BMltProperty(CSoProperty* base) : CPtrN613BMltProperty(base) {}
    ~CPtrN576BMltProperty() override;

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    // In multi-byte mode the list's multi-byte entry becomes the new code page, which becomes
    // CharacterSet; in single-byte mode as the N613 classes.
    void ReplaceMultiByteCodePage(LONG codePage) override;
    LONG InitProperties(const std::u16string& deviceName) override;

protected:
    void SetSingleByteMode(LONG value) override;

private:
    // CharacterSet and the store's multi-byte code page := m_multiByteCodePage.
    void TakeMultiByteCodePage();
    LONG m_multiByteCodePage = 936;
};

class CPtrN576DMltProperty : public CPtrN576BMltProperty {
public:
    explicit CPtrN576DMltProperty(CSoProperty* base) : CPtrN576BMltProperty(base) {}
    ~CPtrN576DMltProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

// The black-mark models: 0x80011 goes to the station of the index asked.
class CPtrN576BMltBMProperty : public CPtrN576BMltProperty {
public:
    explicit CPtrN576BMltBMProperty(CSoProperty* base) : CPtrN576BMltProperty(base) {}
    ~CPtrN576BMltBMProperty() override;

    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

class CPtrN576DMltBMProperty : public CPtrN576BMltBMProperty {
public:
    explicit CPtrN576DMltBMProperty(CSoProperty* base) : CPtrN576BMltBMProperty(base) {}
    ~CPtrN576DMltBMProperty() override;
    LONG InitProperties(const std::u16string& deviceName) override;
};

}   // namespace posprinter
