// The language store: opens the language file of one language (or its fallback), loads section
// families from it into seven tables and hands out texts by id. Lookups never fail loudly: a
// missing id gives an empty text.
#pragma once

#include "pagekit/LangInfoBase.h"
#include "utility/include/ILocalizeManager.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

enum LangSectionKind : int {
    kLangCmnStr = 0,
    kLangCmnMsg = 1,
    kLangStr = 2,
    kLangMsg = 3,
    kLangCap = 4,
    kLangCmb = 5,
    kLangLstCtrl = 6,
};

using LangTextMap = std::map<int, CLangInfoBase>;

class CLangResMgr {
public:
    CLangResMgr() = default;
    virtual ~CLangResMgr() = default;

    // 2 the language's file was found, 1 only the fallback's, -1 neither (or an empty folder).
    // Clears every table first, whatever the outcome.
    int Open(const std::u16string& folder, int langId, int fallbackLangId);
    // 0 loaded (missing sections included); -2 no file open; -3 empty name.
    int LoadSection(const std::u16string& familyName);
    int LoadSections(const std::u16string& familyName, const std::u16string& path);
    int LoadSectionOfKind(int kind, const std::u16string& sectionName, const std::u16string& path);
    // The entry lines of one section of the given kind, however they were read: 0, -1 no lines,
    // -3 an unknown kind.
    int ParseSectionLines(int kind, const std::vector<std::u16string>& lines);

    std::u16string GetCaption(int controlId) const;
    std::u16string GetComboText(int controlId, int itemData) const;
    std::u16string GetComboTextAt(int controlId, int position) const;   // position counts from 1
    void GetMultiLineMessage(int firstId, std::u16string& out) const;

    int GetLangId() const { return m_nLangId; }
    bool IsOpen() const { return m_bOpen; }
    const std::u16string& GetFolder() const { return m_strFolder; }
    const std::u16string& GetFileName() const { return m_strFileName; }

    // The framework's views look texts up in these directly (LookupLangText).
    LangTextMap m_mapCmnStr;
    LangTextMap m_mapCmnMsg;
    LangTextMap m_mapCap;
    LangTextMap m_mapStr;
    LangTextMap m_mapMsg;
    std::multimap<int, CListCtrlResInfo> m_mapLstCtrl;
    std::multimap<int, CComboBoxResInfo> m_mapCmb;

private:
    void Clear();
    void ParseTexts(const std::vector<std::u16string>& lines, LangTextMap& map, bool resolve);
    void ParseCaptions(const std::vector<std::u16string>& lines);
    void ParseComboItems(const std::vector<std::u16string>& lines);
    void ParseListColumns(const std::vector<std::u16string>& lines);
    int ResolveReference(std::u16string& text) const;
    std::u16string PrepareText(std::u16string text, bool resolve) const;

    std::u16string m_strFolder;
    std::u16string m_strFileName;
    int m_nLangId = kEnglishLangId;
    bool m_bOpen = false;
};

// 0 and the text in out; -3 when the id is missing or out is null (out is emptied first).
int LookupLangText(const LangTextMap& map, int id, std::u16string* out);

// The loader's helpers, public for the framework's own readers and for tests.
// The entry lines of a section: 0; -1 the section is missing or empty (or the file unreadable);
// -3 an empty name or path.
int ReadIniSection(const std::u16string& section, const std::u16string& path,
                   std::vector<std::u16string>& lines);
bool SplitKeyValue(std::u16string_view line, std::u16string& key, std::u16string& value);
// Appends the pieces of text between separators; returns the array's size, -3 for an empty separator.
int SplitFields(std::u16string_view text, std::vector<std::u16string>& array, std::u16string_view separator);
// A number as language files write it: empty -1; base 16 when "0x" or "0X" occurs, else 10;
// leading blanks and one sign skipped, digits up to the first other character, 32-bit limits.
int ParseLangNumber(std::u16string_view text);
// The id after the last "_" of a key, or -1.
int ParseNumberText(std::u16string_view key);
// The file name "%04X.DAT" of a language id.
std::u16string LangFileName(int langId);

// A language text that holds one printf placeholder ("%s", "%d", ...): the first placeholder is
// replaced by arg and "%%" by "%"; everything else stays as written. File text is never used as a
// format string.
std::u16string FormatLangText(std::u16string_view text, std::u16string_view arg);
