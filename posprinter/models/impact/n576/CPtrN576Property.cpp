/*
 * Fills and serves the property stores of the N576 models. Initialisation runs from the derived
 * class inwards for the receipt station and outwards for the values: a class asks for its receipt
 * type, lets its base initialise, and then lays its own lists over the base's. Character-set lists
 * are comma-separated strings, held in m_lists for the multi-byte and single-byte modes. In the
 * multilingual stores m_multiByteCodePage names the page that is in the lists now, so lists, page
 * and CharacterSet have to change together.
 */
#include "posprinter/models/impact/n576/CPtrN576Property.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/common/ImpactIds.h"
#include "posprinter/models/impact/common/CPtrN613StReceiptProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <algorithm>
#include <string>
#include <vector>

namespace posprinter {

using namespace plat::opos;

namespace {

// In these pairs the Unicode variant differs by the added entry 997. Entries are decimal numbers
// without spaces, because listHolds compares them as exact text.
constexpr char16_t kBList[] = u"254,255,437";
constexpr char16_t kBListUnicode[] = u"254,255,437,997";
constexpr char16_t kAnkList[] = u"254,255,437,850,1252";
constexpr char16_t kAnkListUnicode[] = u"254,255,437,850,997,1252";
constexpr char16_t kMltList[] = u"254,255,437,936";
constexpr char16_t kSingleByteList[] = u"120,121,126,130,131,437";
constexpr char16_t kSingleByteListUnicode[] = u"120,121,126,130,131,437,997";
constexpr char16_t kInternational[] = u"0,15";
constexpr char16_t kAnkInternational[] = u"0,7,11,12,15";
constexpr char16_t kMltFonts[] = u"CHINA GB2312,CHINA GB18030";

std::u16string decimal(LONG value)
{
    std::u16string text;
    for (char c : std::to_string(value)) text.push_back(static_cast<char16_t>(c));
    return text;
}

// Splits at commas and drops empty entries: "254,,437" gives two items, and an empty string gives
// none.
std::vector<std::u16string> items(const std::u16string& list)
{
    std::vector<std::u16string> out;
    std::u16string::size_type start = 0;
    while (start <= list.size()) {
        const auto comma = list.find(u',', start);
        const auto end = comma == std::u16string::npos ? list.size() : comma;
        if (end > start) out.push_back(list.substr(start, end - start));
        if (comma == std::u16string::npos) break;
        start = comma + 1;
    }
    return out;
}

bool listHolds(const std::u16string& list, LONG codePage)
{
    // Comparing whole entries keeps 37 from matching inside "437", which a plain substring search
    // would allow.
    const auto all = items(list);
    return std::find(all.begin(), all.end(), decimal(codePage)) != all.end();
}

// The list with the entry `from` replaced by `to` (unchanged when it holds no `from`).
std::u16string replaced(const std::u16string& list, LONG from, LONG to)
{
    // Rebuilding from the items also removes empty entries. Replacing 936 by 950 turns
    // "254,255,437,936" into "254,255,437,950"; a repeated entry would be replaced each time.
    std::u16string out;
    for (const auto& item : items(list)) {
        if (!out.empty()) out += u",";
        out += item == decimal(from) ? decimal(to) : item;
    }
    return out;
}

LONG numberOfFamily(LONG id, LONG value)
{
    // Both corrections act on the value being read and leave the store as it is: OrdinaryThai
    // reads as 0, and a version below kLowestVersion is raised to it.
    if (id == pid::OrdinaryThai) return 0;
    return id == PIDX_ServiceObjectVersion ? std::max(value, CPtrN576BProperty::kLowestVersion) : value;
}

}   // namespace

// ---- B

CPtrN576BProperty::~CPtrN576BProperty() = default;

LONG CPtrN576BProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    return numberOfFamily(id, CPtrN613BProperty::GetPropertyNumber(id, station, internal));
}

std::u16string CPtrN576BProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    if (id == pid::ServiceObjectDescription) return kDescription;
    return CPtrN613BProperty::GetPropertyString(id, station, internal);
}

void CPtrN576BProperty::SetSingleByteMode(LONG value)
{
    // Asking for the mode already in force does nothing, so a character set chosen since the last
    // switch is kept.
    if (value == CPtrCommonProperty::GetPropertyNumber(pid::SingleByteMultilingual, -1, 1)) return;
    SwitchMultilingualCharacterSets(value);
    // The B lists hold no multi-byte code page: the multi-byte mode prints with 437.
    if (value == 0 && !listHolds(CPtrCommonProperty::GetPropertyString(pid::CharacterSetList, -1, 1), 932))
        CPtrCommonProperty::SetPropertyNumber(pid::CharacterSet, 437, -1, 1);
}

LONG CPtrN576BProperty::InitProperties(const std::u16string& deviceName)
{
    // Lock() has to be recursive: CPtrN576BAnkProperty::InitProperties holds it when it calls this
    // method, which takes it again on the same thread.
    std::lock_guard guard(Lock());
    if (!CreateReceipt<CPtrN576BStReceiptProperty>()) return 0;
    // The lists are written after the base has initialised, so that its values cannot replace
    // them. A return of 0 means failure and 1 success.
    if (!CPtrN613BProperty::InitProperties(deviceName)) return 0;
    const bool unicode = GetUnicodeFunction() == 1;
    SetModelCharacterSetList(unicode ? kBListUnicode : kBList);
    m_lists.normal = m_lists.normalExternal = unicode ? kBListUnicode : kBList;
    m_lists.multilingual = unicode ? kSingleByteListUnicode : kSingleByteList;
    SetPropertyString(pid::InternationalList, kInternational, -1, 1);
    return 1;
}

CPtrN576BAnkProperty::~CPtrN576BAnkProperty() = default;

std::u16string CPtrN576BAnkProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    if (id == pid::ServiceObjectDescription) return kAnkDescription;
    return CPtrN576BProperty::GetPropertyString(id, station, internal);
}

LONG CPtrN576BAnkProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CreateReceipt<CPtrN576BAnkStReceiptProperty>()) return 0;
    if (!CPtrN576BProperty::InitProperties(deviceName)) return 0;
    // These follow the B initialisation because it writes InternationalList and the model's
    // character-set list itself; set earlier, the Ank values would be lost.
    SetPropertyNumber(pid::ModelId, kAnkModelId, -1, 1);
    SetModelCharacterSetList(GetUnicodeFunction() == 1 ? kAnkListUnicode : kAnkList);
    SetPropertyString(pid::InternationalList, kAnkInternational, -1, 1);
    return 1;
}

CPtrN576DProperty::~CPtrN576DProperty() = default;

LONG CPtrN576DProperty::InitProperties(const std::u16string& deviceName)
{
    // The D receipt is requested before the base call, since that call makes its own request for
    // the B receipt type.
    if (!CreateReceipt<CPtrN576DStReceiptProperty>()) return 0;
    return CPtrN576BProperty::InitProperties(deviceName);
}

// ---- multilingual

CPtrN576BMltProperty::~CPtrN576BMltProperty() = default;

LONG CPtrN576BMltProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    // This store reads through the N613 multilingual class and not through CPtrN576BProperty, so
    // the family's corrections have to be applied here as well.
    return numberOfFamily(id, CPtrN613BMltProperty::GetPropertyNumber(id, station, internal));
}

std::u16string CPtrN576BMltProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    if (id == pid::ServiceObjectDescription) return CPtrN576BProperty::kDescription;
    return CPtrN613BMltProperty::GetPropertyString(id, station, internal);
}

void CPtrN576BMltProperty::TakeMultiByteCodePage()
{
    // The common replacement sets the store's code page; its own list edit finds no 932 here.
    CPtrCommonProperty::ReplaceMultiByteCodePage(m_multiByteCodePage);
    CPtrCommonProperty::SetPropertyNumber(pid::CharacterSet, m_multiByteCodePage, -1, 1);
}

void CPtrN576BMltProperty::ReplaceMultiByteCodePage(LONG codePage)
{
    std::lock_guard guard(Lock());
    // In single-byte mode the N613 replacement does the work, and the list edits below are
    // skipped.
    if (CPtrCommonProperty::GetPropertyNumber(pid::SingleByteMultilingual, -1, 1) != 0) {
        CPtrN613BMltProperty::ReplaceMultiByteCodePage(codePage);
        return;
    }
    const std::u16string list = CPtrCommonProperty::GetPropertyString(pid::CharacterSetList, -1, 1);
    // Going from 936 to 950 changes the entry in the model list and in both normal lists. With the
    // same page again the lists stay untouched, but CharacterSet is still set to it below.
    if (codePage != m_multiByteCodePage && listHolds(list, m_multiByteCodePage)) {
        SetModelCharacterSetList(replaced(list, m_multiByteCodePage, codePage));
        m_lists.normal = replaced(m_lists.normal, m_multiByteCodePage, codePage);
        m_lists.normalExternal = replaced(m_lists.normalExternal, m_multiByteCodePage, codePage);
    }
    // Updated after the edits, which search for the old page; the next replacement then searches
    // for this one.
    m_multiByteCodePage = codePage;
    TakeMultiByteCodePage();
}

void CPtrN576BMltProperty::SetSingleByteMode(LONG value)
{
    SwitchMultilingualCharacterSets(value);
    // Returning to multi-byte mode puts the remembered page back as the character set. Unlike the
    // B store there is no test for an unchanged mode, so a repeated 0 also resets the character
    // set.
    if (value == 0) TakeMultiByteCodePage();
}

LONG CPtrN576BMltProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    if (!CreateReceipt<CPtrN576BStReceiptProperty>()) return 0;
    if (!CPtrN613BMltProperty::InitProperties(deviceName)) return 0;
    const bool unicode = GetUnicodeFunction() == 1;
    // The multi-byte list is the same with and without Unicode; the Unicode function affects just
    // the single-byte list.
    SetModelCharacterSetList(kMltList);
    m_lists.normal = m_lists.normalExternal = kMltList;
    m_lists.multilingual = unicode ? kSingleByteListUnicode : kSingleByteList;
    SetPropertyString(pid::InternationalList, kInternational, -1, 1);
    SetPropertyString(pid::MultilingualFontItems, kMltFonts, -1, 1);
    SetPropertyNumber(pid::MultilingualFontSetup, 0, -1, 1);
    SetPropertyNumber(pid::MultilingualFont, 0, -1, 1);
    // Has to match the multi-byte entry of kMltList, or a later replacement would not find the
    // page and would leave the lists alone. It is also set before the next call, which reads it.
    m_multiByteCodePage = 936;
    TakeMultiByteCodePage();
    return 1;
}

CPtrN576DMltProperty::~CPtrN576DMltProperty() = default;

LONG CPtrN576DMltProperty::InitProperties(const std::u16string& deviceName)
{
    // As in the other D store, the receipt type is requested ahead of the base, which asks for the
    // B type.
    if (!CreateReceipt<CPtrN576DStReceiptProperty>()) return 0;
    return CPtrN576BMltProperty::InitProperties(deviceName);
}

// ---- black-mark paper

CPtrN576BMltBMProperty::~CPtrN576BMltBMProperty() = default;

void CPtrN576BMltBMProperty::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    // The paper kind is handed to the station through SetPaperKindOnStation and does not pass
    // through the inherited setter; other ids take the usual path.
    if (id != impactid::PaperKind) {
        CPtrN576BMltProperty::SetPropertyNumber(id, value, station, internal);
        return;
    }
    SetPaperKindOnStation(value, station, internal);
}

LONG CPtrN576BMltBMProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrN576BMltBMStReceiptProperty>()) return 0;
    return CPtrN576BMltProperty::InitProperties(deviceName);
}

CPtrN576DMltBMProperty::~CPtrN576DMltBMProperty() = default;

LONG CPtrN576DMltBMProperty::InitProperties(const std::u16string& deviceName)
{
    // Three requests follow one another in this chain: this type, then the B black-mark type, then
    // the plain B type. A failed one returns 0 and ends the initialisation.
    if (!CreateReceipt<CPtrN576DMltBMStReceiptProperty>()) return 0;
    return CPtrN576BMltBMProperty::InitProperties(deviceName);
}

}   // namespace posprinter
