// The property object of one print station (receipt 0, slip 1, journal 2), as the printer property
// store calls it: it keeps every value by id, starts from a small model table, checks the
// page-mode values the store routes to it, and lets tests describe the station's external fonts.
#pragma once

#include "platform/base/Types.h"

#include <map>
#include <string>
#include <vector>

namespace posprinter {

class CPtrStCommonProperty {
public:
    // One external font: its code page and kind (64 and 65 are the maker's own character tables).
    struct ExternalFont {
        LONG codePage;
        LONG kind;
    };

    explicit CPtrStCommonProperty(LONG index);
    virtual ~CPtrStCommonProperty();
    CPtrStCommonProperty(const CPtrStCommonProperty&) = delete;
    CPtrStCommonProperty& operator=(const CPtrStCommonProperty&) = delete;

    virtual void GetPropertyNumber(LONG id, LONG* value, LONG internal, LONG mapMode);
    virtual void GetPropertyString(LONG id, std::u16string* text, LONG internal, LONG mapMode);
    virtual LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode);
    virtual LONG SetPropertyString(LONG id, const std::u16string& text, LONG* extended, LONG internal,
                                   LONG mapMode);
    virtual LONG Initialize(const std::u16string& deviceName);
    virtual void RecomputeValues();
    virtual LONG LoadCustomValues(const std::u16string& deviceName);
    virtual LONG LoadExternalFonts(const std::u16string& deviceName, LONG count);
    virtual LONG IsExFontCharacterSet(LONG characterSet);
    virtual LONG MapExFontCharacterSet(LONG characterSet);
    virtual std::u16string GetCharacterSetListText(const std::u16string& currentList);
    virtual LONG GetExFontCodePage();
    virtual LONG HasSpecialFonts();

    LONG Index() const { return m_index; }
    // Test controls: external-font support and fonts, and the font kinds registered.
    void SetExternalFonts(std::vector<ExternalFont> fonts)
    {
        m_exFontSupport = true;
        m_exFonts = std::move(fonts);
    }
    void SetFontKinds(std::vector<LONG> kinds) { m_fontKinds = std::move(kinds); }
    void SetCurrentExternalFont(int position) { m_currentExFont = position; }
    // The code pages of the station's fonts, as GetCharacterSetListText answers them.
    void SetCharacterSetListText(std::u16string text)
    {
        m_exFontSupport = true;
        m_listText = std::move(text);
    }
    // Calls of the store's life cycle, in order ("Initialize", "LoadExternalFonts", ...).
    const std::vector<std::string>& Calls() const { return m_calls; }

    struct ValueRow {
        LONG id;
        LONG values[3];   // receipt, slip, journal
    };

protected:
    // The model's value table that Initialize starts from.
    virtual const std::vector<ValueRow>& ModelValues() const;

private:
    LONG m_index;
    std::map<LONG, LONG> m_numbers;
    std::map<LONG, std::u16string> m_strings;
    bool m_exFontSupport = false;
    std::vector<ExternalFont> m_exFonts;
    std::vector<LONG> m_fontKinds;
    int m_currentExFont = -1;
    std::u16string m_listText;
    std::vector<std::string> m_calls;
};

// The receipt of the 42-column mode of the C47 family: the same object with its own value table.
class CPtrC47Mode42CStReceiptProperty : public CPtrStCommonProperty {
public:
    CPtrC47Mode42CStReceiptProperty() : CPtrStCommonProperty(0) {}

protected:
    const std::vector<ValueRow>& ModelValues() const override;
};

}   // namespace posprinter
