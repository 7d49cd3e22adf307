#include "posprinterlegacy/output/CPtrCommonProperty.h"

namespace posprinterlegacy {

CPtrCommonProperty::CPtrCommonProperty(std::u16string deviceName) : m_deviceName(std::move(deviceName))
{
    SetPropertyNumber(0x10002, 1, -1, 1);
    SetPropertyNumber(CompletionRequest, 3, -1, 1);
    SetPropertyNumber(0x10006, 1, -1, 1);
    // No code override until a model sets one: an unset override would read 0 and force ESC R 0.
    SetPropertyNumber(0x20000, -1, -1, 1);
    SetPropertyNumber(0x20001, -1, -1, 1);
}
CPtrCommonProperty::~CPtrCommonProperty() = default;

// The maker values every model starts from (0x10005, the line-start form, at 0); no code
// overrides.
void CPtrCommonProperty::InitProperties()
{
    constexpr LONG kMakerValues[16] = {1, 37, 1, 3, 1, 0, 1, 0, 1, 384000, 1, 0, 0, 0, 0, 0};
    for (LONG i = 0; i < 16; ++i) SetPropertyNumber(0x10000 + i, kMakerValues[i], -1, 1);
    SetPropertyNumber(0x20000, -1, -1, 1);
    SetPropertyNumber(0x20001, -1, -1, 1);
}

void CPtrCommonProperty::SetAll(LONG id, LONG value)
{
    for (LONG station = -1; station <= 2; ++station) SetPropertyNumber(id, value, station, 1);
}

LONG CPtrCommonProperty::GetPropertyNumber(LONG id, LONG station, LONG)
{
    std::lock_guard guard(m_lock);
    const auto it = m_numbers.find({id, station});
    return it == m_numbers.end() ? 0 : it->second;
}

std::u16string CPtrCommonProperty::GetPropertyString(LONG id, LONG station, LONG)
{
    std::lock_guard guard(m_lock);
    const auto it = m_texts.find({id, station});
    return it == m_texts.end() ? std::u16string() : it->second;
}

void CPtrCommonProperty::SetPropertyNumber(LONG id, LONG value, LONG station, LONG)
{
    std::lock_guard guard(m_lock);
    m_numbers[{id, station}] = value;
}

void CPtrCommonProperty::SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG)
{
    std::lock_guard guard(m_lock);
    m_texts[{id, station}] = value;
}

LONG CPtrCommonProperty::ReadRegistrySettings(const std::u16string&) { return 0; }
void CPtrCommonProperty::ReplaceMultiByteCodePage(LONG) {}
void CPtrCommonProperty::RefreshStationValues() {}
LONG CPtrCommonProperty::ReloadCustomValues(const std::u16string&) { return 0; }

std::u16string CPtrCommonProperty::GetDeviceName()
{
    std::u16string name = m_deviceName;
    const size_t slash = name.find_last_of(u"\\/");
    if (slash != std::u16string::npos) name.erase(0, slash + 1);
    for (char16_t& c : name)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return name;
}

LONG CPtrCommonProperty::IsInternationalSetAvailable(LONG) { return 0; }
LONG CPtrCommonProperty::HasBarcodeStation() { return 0; }
LONG CPtrCommonProperty::IsExtendedFontCharacterSet(LONG, LONG) { return 0; }
LONG CPtrCommonProperty::MapExtendedFontCharacterSet(LONG characterSet, LONG) { return characterSet; }
LONG CPtrCommonProperty::QueryStationExtendedFonts(LONG) { return 0; }
LONG CPtrCommonProperty::GetSoundPatternLength(LONG) { return 0; }
void CPtrCommonProperty::ApplyExtendedFontCharacterSet() {}
LONG CPtrCommonProperty::RejectUnsupported(LONG, LONG* extended)
{
    if (extended) *extended = 0;
    return 0;
}
void CPtrCommonProperty::SetUnicodeFunction(LONG flag)
{
    std::lock_guard guard(m_lock);
    m_unicode = flag;
}
LONG CPtrCommonProperty::GetUnicodeFunction()
{
    std::lock_guard guard(m_lock);
    return m_unicode;
}
LONG CPtrCommonProperty::GetPortServiceInstalled() { return 0; }

}   // namespace posprinterlegacy
