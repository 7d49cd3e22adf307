/*
 * Finds a language file, splits its section lines into entries and stores them by id. Open picks
 * the file and must succeed before LoadSection, which goes through LoadSections, LoadSectionOfKind
 * and ReadIniSection to ParseSectionLines; that hands the lines to the parser for their kind. The
 * common tables have to be filled before the family sections, since PrepareText copies referenced
 * texts from them while parsing. The getters then only read the tables.
 */
#include "pagekit/LangResMgr.h"

#include "pagekit/LangFile.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <climits>
#include <cstdint>

namespace {

std::string languagePath(const std::u16string& folder, int langId)
{
    return plat::joinPath(plat::toUtf8(folder), plat::toUtf8(LangFileName(langId)));
}

void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    for (size_t pos = text.find(from); pos != std::u16string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

// Gives 99 for a non-digit, so that one comparison with the base rejects both other characters and
// digits too large for it.
int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return 99;
}

bool isSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Element i of a split line as a number; -1 when the line has no such element.
int numberAt(const std::vector<std::u16string>& fields, size_t i)
{
    return i < fields.size() ? ParseLangNumber(fields[i]) : -1;
}

// Equal keys in a multimap keep their insertion order, so n counts entries in the order they were
// parsed.
template <class Entry> const Entry* findNthEntry(const std::multimap<int, Entry>& map, int controlId, int n)
{
    if (n < 1) return nullptr;
    auto [first, last] = map.equal_range(controlId);
    for (int i = 1; first != last; ++first, ++i)
        if (i == n) return &first->second;
    return nullptr;
}

// The key, then the pieces of the value; false when the line has no key.
bool splitLine(const std::u16string& line, std::vector<std::u16string>& fields)
{
    std::u16string key, value;
    if (!SplitKeyValue(line, key, value)) return false;
    fields.clear();
    fields.push_back(std::move(key));
    SplitFields(value, fields, u"||");
    return true;
}

}   // namespace

std::u16string LangFileName(int langId)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    std::u16string hex;
    // The unsigned type makes the shift end at zero for negative ids as well. The id 1033 is 0x409
    // and gives "0409.DAT".
    for (auto v = static_cast<std::uint32_t>(langId); v != 0 || hex.size() < 4; v >>= 4)
        hex.insert(hex.begin(), digits[v & 0xF]);
    return hex + u".DAT";
}

int ParseLangNumber(std::u16string_view text)
{
    if (text.empty()) return -1;
    const bool hex = text.find(u"0x") != text.npos || text.find(u"0X") != text.npos;
    const int base = hex ? 16 : 10;
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    // The prefix is skipped only before a hex digit; a bare "0x" stops at the x and yields 0.
    if (hex && i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        digitValue(text[i + 2]) < 16)
        i += 2;
    std::int64_t value = 0;
    for (; i < text.size() && digitValue(text[i]) < base; ++i) {
        value = value * base + digitValue(text[i]);
        // Capping one above INT_MAX on each round keeps the 64-bit product from overflowing, and
        // leaves room for INT_MIN once the sign is applied.
        if (value > static_cast<std::int64_t>(INT_MAX) + 1) value = static_cast<std::int64_t>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// For "DLG_CAP_0x10" the part after the last underscore gives 16. A part without digits gives 0,
// an empty one -1.
int ParseNumberText(std::u16string_view key)
{
    size_t underscore = key.rfind(u'_');
    if (underscore == key.npos) return -1;
    return ParseLangNumber(key.substr(underscore + 1));
}

bool SplitKeyValue(std::u16string_view line, std::u16string& key, std::u16string& value)
{
    size_t eq = line.find(u'=');
    // A line without an equals sign goes whole into value and returns false, so the section
    // parsers skip it.
    if (eq == line.npos) {
        key.clear();
        value.assign(line);
    } else {
        key.assign(line.substr(0, eq));
        value.assign(line.substr(eq + 1));
    }
    return !key.empty();
}

// Empty pieces are kept, so field positions hold: "a||||b" split at "||" gives "a", "" and "b",
// and an empty text gives one empty piece. The returned size includes elements the array held
// before.
int SplitFields(std::u16string_view text, std::vector<std::u16string>& array, std::u16string_view separator)
{
    if (separator.empty()) return -3;
    size_t pos = 0;
    for (;;) {
        size_t found = text.find(separator, pos);
        if (found == text.npos) {
            array.emplace_back(text.substr(pos));
            break;
        }
        array.emplace_back(text.substr(pos, found - pos));
        pos = found + separator.size();
    }
    return static_cast<int>(array.size());
}

int ReadIniSection(const std::u16string& section, const std::u16string& path,
                   std::vector<std::u16string>& lines)
{
    lines.clear();
    if (section.empty() || path.empty()) return -3;
    auto file = CLangFile::load(plat::toUtf8(path));
    if (!file) return -1;
    const auto* found = file->section(section);
    if (!found || found->empty()) return -1;
    lines = *found;
    return 0;
}

int LookupLangText(const LangTextMap& map, int id, std::u16string* out)
{
    if (!out) return -3;
    out->clear();
    auto it = map.find(id);
    if (it == map.end()) return -3;
    *out = it->second.m_strText;
    return 0;
}

// Width and precision are dropped with the placeholder: "Page %3d of %d" with "7" becomes "Page 7
// of %d", as later placeholders are left alone.
std::u16string FormatLangText(std::u16string_view text, std::u16string_view arg)
{
    std::u16string out;
    out.reserve(text.size() + arg.size());
    bool substituted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%' || i + 1 >= text.size()) {
            out.push_back(text[i]);
            continue;
        }
        if (text[i + 1] == u'%') {
            out.push_back(u'%');
            ++i;
            continue;
        }
        // Flags, width, precision and length, then the conversion letter.
        size_t j = i + 1;
        while (j < text.size() &&
               std::u16string_view(u"-+ #0123456789.hlLI").find(text[j]) != std::u16string_view::npos)
            ++j;
        if (!substituted && j < text.size() &&
            std::u16string_view(u"sSdiuxXc").find(text[j]) != std::u16string_view::npos) {
            out.append(arg);
            substituted = true;
            i = j;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

void CLangResMgr::Clear()
{
    m_mapCmnStr.clear();
    m_mapCmnMsg.clear();
    m_mapCap.clear();
    m_mapStr.clear();
    m_mapMsg.clear();
    m_mapLstCtrl.clear();
    m_mapCmb.clear();
}

int CLangResMgr::Open(const std::u16string& folder, int langId, int fallbackLangId)
{
    Clear();
    // Marked closed first, so both early returns leave a store from which LoadSection refuses to
    // load.
    m_bOpen = false;
    if (folder.empty()) return -1;
    int result;
    // Only the file's presence is tested here; it is read and parsed when a section is loaded.
    if (plat::resolveNoCase(languagePath(folder, langId))) {
        m_nLangId = langId;
        result = 2;
    } else if (plat::resolveNoCase(languagePath(folder, fallbackLangId))) {
        m_nLangId = fallbackLangId;
        result = 1;
    } else {
        return -1;
    }
    m_bOpen = true;
    m_strFolder = folder;
    m_strFileName = LangFileName(m_nLangId);
    return result;
}

int CLangResMgr::LoadSection(const std::u16string& familyName)
{
    if (familyName.empty()) return -3;
    if (!m_bOpen) return -2;
    LoadSections(familyName, plat::toUtf16(languagePath(m_strFolder, m_nLangId)));
    return 0;
}

int CLangResMgr::LoadSections(const std::u16string& familyName, const std::u16string& path)
{
    if (familyName.empty()) return -3;
    struct Step {
        int kind;
        bool common;
        const char16_t* suffix;
    };
    // Common sections first: the family's texts may refer to them.
    static constexpr Step steps[] = {
        {kLangCmnStr, true, u"STR"}, {kLangCmnMsg, true, u"MSG"},       {kLangCap, false, u"CAP"},
        {kLangCmb, false, u"CMB"},   {kLangLstCtrl, false, u"LSTCTRL"}, {kLangMsg, false, u"MSG"},
        {kLangStr, false, u"STR"},
    };
    for (const Step& step : steps) {
        // For the family "MAIN" the names run from CMN_STR and CMN_MSG to MAIN_CAP, MAIN_CMB and
        // so on.
        std::u16string name = (step.common ? std::u16string(u"CMN") : familyName) + u"_" + step.suffix;
        int r = LoadSectionOfKind(step.kind, name, path);
        // -1 means a section that is absent or empty, which is allowed; any other code ends the
        // loading with the earlier sections kept.
        if (r != 0 && r != -1) return r;
    }
    return 0;
}

int CLangResMgr::LoadSectionOfKind(int kind, const std::u16string& sectionName, const std::u16string& path)
{
    if (sectionName.empty() || path.empty()) return -3;
    std::vector<std::u16string> lines;
    if (int r = ReadIniSection(sectionName, path, lines); r != 0) return r;
    return ParseSectionLines(kind, lines);
}

int CLangResMgr::ParseSectionLines(int kind, const std::vector<std::u16string>& lines)
{
    if (kind < kLangCmnStr || kind > kLangLstCtrl) return -3;
    if (lines.empty()) return -1;
    switch (kind) {
    // Common texts are stored without resolving references, because they are what the references
    // point to.
    case kLangCmnStr: ParseTexts(lines, m_mapCmnStr, false); break;
    case kLangCmnMsg: ParseTexts(lines, m_mapCmnMsg, false); break;
    case kLangStr: ParseTexts(lines, m_mapStr, true); break;
    case kLangMsg: ParseTexts(lines, m_mapMsg, true); break;
    case kLangCap: ParseCaptions(lines); break;
    case kLangCmb: ParseComboItems(lines); break;
    case kLangLstCtrl: ParseListColumns(lines); break;
    }
    return 0;
}

std::u16string CLangResMgr::PrepareText(std::u16string text, bool resolve) const
{
    // References go first, while the text still has its written form. Then the two-character
    // sequences backslash-n, backslash-t and backslash-s become CR LF, tab and space.
    if (resolve) ResolveReference(text);
    replaceAll(text, u"\\n", u"\r\n");
    replaceAll(text, u"\\t", u"\t");
    replaceAll(text, u"\\s", u" ");
    return text;
}

void CLangResMgr::ParseTexts(const std::vector<std::u16string>& lines, LangTextMap& map, bool resolve)
{
    std::vector<std::u16string> fields;
    for (const auto& line : lines) {
        if (!splitLine(line, fields) || fields.size() < 2) continue;
        int id = ParseNumberText(fields[0]);
        if (id == -1) continue;
        // A repeated id overwrites the earlier text, so loading a section twice still leaves one
        // entry per id.
        map[id] = CLangInfoBase(fields[0], id, PrepareText(fields[1], resolve));
    }
}

void CLangResMgr::ParseCaptions(const std::vector<std::u16string>& lines)
{
    std::vector<std::u16string> fields;
    for (const auto& line : lines) {
        if (!splitLine(line, fields) || fields.size() < 2) continue;
        int id = ParseNumberText(fields[0]);
        if (id == -1) continue;
        m_mapCap[id] = CLangInfoBase(fields[0], id, PrepareText(fields[1], true), numberAt(fields, 2));
    }
}

void CLangResMgr::ParseComboItems(const std::vector<std::u16string>& lines)
{
    std::vector<std::u16string> fields;
    for (const auto& line : lines) {
        // Key, text and item data are required, the group mask is optional: "X_CMB_100=Red||7||2"
        // gives id 100, text "Red", item data 7 and mask 2.
        if (!splitLine(line, fields) || fields.size() < 3) continue;
        int id = ParseNumberText(fields[0]);
        if (id == -1) continue;
        CComboBoxResInfo entry(fields[0], id, PrepareText(fields[1], true), numberAt(fields, 3));
        entry.m_nItemData = numberAt(fields, 2);
        // A multimap holds the many items of one control; emplace does not overwrite here, so
        // parsing the same section twice stores its items twice.
        m_mapCmb.emplace(id, std::move(entry));
    }
}

void CLangResMgr::ParseListColumns(const std::vector<std::u16string>& lines)
{
    std::vector<std::u16string> fields;
    for (const auto& line : lines) {
        // Text, column, width and format must be present: "X_LST_200=Name||0||120||2" is column 0
        // of control 200, 120 wide, right-aligned. A sixth field is the entry's value.
        if (!splitLine(line, fields) || fields.size() < 5) continue;
        int id = ParseNumberText(fields[0]);
        if (id == -1) continue;
        CListCtrlResInfo entry(fields[0], id, PrepareText(fields[1], true), numberAt(fields, 5));
        entry.m_nColumn = numberAt(fields, 2);
        entry.m_nWidth = numberAt(fields, 3);
        entry.m_nFormat = numberAt(fields, 4);
        m_mapLstCtrl.emplace(id, std::move(entry));
    }
}

// Replaces a text such as "[CMN_STR_12]" by the common text it names. The text is left untouched
// on every other path; PrepareText ignores the result code.
int CLangResMgr::ResolveReference(std::u16string& text) const
{
    if (text.empty() || text.back() != u']') return 0;
    std::u16string_view rest = std::u16string_view(text).substr(1);
    if (rest.empty()) return -3;
    const LangTextMap* map = nullptr;
    if (rest.find(u"CMN_STR") != rest.npos)
        map = &m_mapCmnStr;
    else if (rest.find(u"CMN_MSG") != rest.npos)
        map = &m_mapCmnMsg;
    else
        return 0;
    std::vector<std::u16string> parts;
    // Exactly three pieces are expected: "CMN", "STR" and "12]". Number parsing stops at the
    // bracket, giving 12.
    if (SplitFields(rest, parts, u"_") != 3) return -3;
    // A reference to a text the common section lacks stays as written, so the gap shows.
    auto it = map->find(ParseLangNumber(parts[2]));
    if (it != map->end()) text = it->second.m_strText;
    return 0;
}

std::u16string CLangResMgr::GetCaption(int controlId) const
{
    std::u16string text;
    LookupLangText(m_mapCap, controlId, &text);
    return text;
}

std::u16string CLangResMgr::GetComboText(int controlId, int itemData) const
{
    auto [first, last] = m_mapCmb.equal_range(controlId);
    // When two items share the item data, the one parsed first wins.
    for (; first != last; ++first)
        if (first->second.m_nItemData == itemData) return first->second.m_strText;
    return {};
}

std::u16string CLangResMgr::GetComboTextAt(int controlId, int position) const
{
    const CComboBoxResInfo* entry = findNthEntry(m_mapCmb, controlId, position);
    return entry ? entry->m_strText : std::u16string();
}

void CLangResMgr::GetMultiLineMessage(int firstId, std::u16string& out) const
{
    out.clear();
    // Joins texts with consecutive ids up to the first gap: with 10, 11 and 13 stored, a start at
    // 10 gives two texts, each ended by CR LF.
    for (int id = firstId;; ++id) {
        auto it = m_mapMsg.find(id);
        if (it == m_mapMsg.end()) break;
        out += it->second.m_strText;
        out += u"\r\n";
        // Incrementing past INT_MAX would overflow, so the loop ends here.
        if (id == INT_MAX) break;
    }
}
