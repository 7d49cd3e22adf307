/*
 * Stores one station's numbers and strings in two maps keyed by id. Initialize copies the
 * station's column of the model table into the numbers and then runs RecomputeValues; later sets
 * overwrite those entries. The font queries read separate lists that Initialize does not fill.
 */
#include "posprinter/parts/CPtrStCommonProperty.h"

#include "platform/opos/OposConstants.h"

#include <algorithm>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kPageModeHorizontalPosition = 8047;
constexpr LONG kPageModePrintDirection = 8048;
constexpr LONG kPageModeVerticalPosition = 8050;
constexpr LONG kPageModePrintArea = 1008012;

// A compact receipt printer at 180 dots per inch; the slip and the journal are absent.
const std::vector<CPtrStCommonProperty::ValueRow>& commonValues()
{
    using Row = CPtrStCommonProperty::ValueRow;
    // The 42-column table is a changed copy of this one, and its override works only while a row
    // for 0x40004 exists here.
    static const std::vector<Row> rows = {
        {8527, {1, 0, 0}},   // CapRecPresent
        {8506, {1, 0, 0}},   // bold
        {8048, {1, 1, 1}},   // PageModePrintDirection
        {0x40000, {180, 0, 0}}, {0x40001, {180, 0, 0}}, {0x40002, {180, 0, 0}}, {0x40003, {360, 0, 0}},
        {0x40004, {512, 0, 0}}, {0x40008, {2, 0, 0}},   {0x4000A, {1, 0, 0}},   {0x4000D, {1662, 0, 0}},
        {0x40026, {0x2, 0, 0}}, {0x4002D, {0x3, 0, 0}}, {0x100006, {8, 0, 0}},  {0x100007, {8, 0, 0}},
    };
    return rows;
}

}   // namespace

CPtrStCommonProperty::CPtrStCommonProperty(LONG index) : m_index(index) {}
CPtrStCommonProperty::~CPtrStCommonProperty() = default;

const std::vector<CPtrStCommonProperty::ValueRow>& CPtrStCommonProperty::ModelValues() const
{
    return commonValues();
}

const std::vector<CPtrStCommonProperty::ValueRow>& CPtrC47Mode42CStReceiptProperty::ModelValues() const
{
    // The 42-column mode prints the same mechanism on a narrower line.
    static const std::vector<ValueRow> rows = [] {
        // Works on a copy, so the change from 512 to 504 does not reach stations using the common
        // table. The lambda runs once, on the first call.
        std::vector<ValueRow> r = commonValues();
        for (auto& row : r)
            if (row.id == 0x40004) row.values[0] = 504;
        return r;
    }();
    return rows;
}

void CPtrStCommonProperty::GetPropertyNumber(LONG id, LONG* value, LONG, LONG)
{
    // Uses find rather than operator[], so reading an unknown id gives 0 without adding an entry.
    auto it = m_numbers.find(id);
    *value = it == m_numbers.end() ? 0 : it->second;
}

void CPtrStCommonProperty::GetPropertyString(LONG id, std::u16string* text, LONG, LONG)
{
    auto it = m_strings.find(id);
    *text = it == m_strings.end() ? std::u16string() : it->second;
}

LONG CPtrStCommonProperty::SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG)
{
    if (extended) *extended = 0;
    // Only calls with internal 0 are checked. Directions 1 to 4 pass while 0 and 5 are refused;
    // position 0 passes and -1 is refused. A refusal returns before the store, so the old value
    // stays.
    if (!internal) {
        const bool badDirection = id == kPageModePrintDirection && (value < 1 || value > 4);
        const bool badPosition =
            (id == kPageModeHorizontalPosition || id == kPageModeVerticalPosition) && value < 0;
        if (badDirection || badPosition) {
            if (extended) *extended = OPOS_EX_OUT_OF_RANGE;
            return OPOS_E_ILLEGAL;
        }
    }
    m_numbers[id] = value;
    return 0;
}

LONG CPtrStCommonProperty::SetPropertyString(LONG id, const std::u16string& text, LONG* extended,
                                             LONG internal, LONG)
{
    if (extended) *extended = 0;
    // With internal 0 the print area is the one string that can be written, and its text is stored
    // without being parsed.
    if (!internal && id != kPageModePrintArea) {
        if (extended) *extended = OPOS_EX_OUT_OF_RANGE;
        return OPOS_E_ILLEGAL;
    }
    m_strings[id] = text;
    return 0;
}

LONG CPtrStCommonProperty::Initialize(const std::u16string&)
{
    m_calls.push_back("Initialize");
    // The index selects a column of a three-element array, so anything outside 0 to 2 must stop
    // here; the call still answers 0.
    if (m_index < 0 || m_index > 2) return 0;
    // Overwrites the ids in the table and keeps other stored ids, so a repeated Initialize is not
    // a full reset.
    for (const auto& row : ModelValues()) m_numbers[row.id] = row.values[m_index];
    RecomputeValues();
    return 0;
}

void CPtrStCommonProperty::RecomputeValues() { m_calls.push_back("RecomputeValues"); }

LONG CPtrStCommonProperty::LoadCustomValues(const std::u16string&)
{
    m_calls.push_back("LoadCustomValues");
    return 0;
}

LONG CPtrStCommonProperty::LoadExternalFonts(const std::u16string&, LONG)
{
    m_calls.push_back("LoadExternalFonts");
    return m_exFontSupport ? 0 : -1;
}

LONG CPtrStCommonProperty::IsExFontCharacterSet(LONG characterSet)
{
    if (!m_exFontSupport) return 0;
    return std::any_of(m_exFonts.begin(), m_exFonts.end(),
                       [&](const ExternalFont& f) { return f.codePage == characterSet; })
        ? 1
        : 0;
}

LONG CPtrStCommonProperty::MapExFontCharacterSet(LONG characterSet)
{
    // Without font support the answer is 0, not the character set passed in.
    if (!m_exFontSupport) return 0;
    for (const auto& f : m_exFonts) {
        // A matching code page of another kind does not end the search: with fonts {874, 1} and
        // {874, 64}, 874 maps to 255. With no such font, it stays 874.
        if (f.codePage != characterSet) continue;
        if (f.kind == 64) return 255;
        if (f.kind == 65) return 254;
    }
    return characterSet;
}

std::u16string CPtrStCommonProperty::GetCharacterSetListText(const std::u16string&)
{
    return m_exFontSupport ? m_listText : std::u16string();
}

LONG CPtrStCommonProperty::GetExFontCodePage()
{
    // The position starts at -1 and is not adjusted when the font list is replaced, so both ends
    // are checked before indexing.
    if (m_currentExFont < 0 || m_currentExFont >= static_cast<int>(m_exFonts.size())) return -1;
    const auto& f = m_exFonts[static_cast<size_t>(m_currentExFont)];
    return f.kind == 64 || f.kind == 65 ? f.codePage : -1;
}

LONG CPtrStCommonProperty::HasSpecialFonts()
{
    static constexpr LONG kSpecial[] = {1, 2, 3, 64, 65, 128, 129};
    // Looks at the registered kinds alone, whether or not external fonts are supported.
    for (LONG k : m_fontKinds)
        if (std::find(std::begin(kSpecial), std::end(kSpecial), k) != std::end(kSpecial)) return 1;
    return 0;
}

}   // namespace posprinter
