/*
 * Reads and writes printer driver settings kept as text entries in one block of bytes: name, zero
 * byte, value, zero byte, newline. The constructor loads that block and the model settings; each
 * access then maps its key to a stored keyword and to the place that holds it, the block or the
 * model. The first letter of a value mostly tells its type, which the getters decode and the
 * setters put in front. A write edits the block in memory, then stores the whole block and its new
 * size.
 */
#include "portmonitor/CDriverSettingUnidrvRegistry.h"

#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "portmonitor/CPrinterHandle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace portmonitor {

// Booleans have no form of their own here but travel as integers: any nonzero value reads as true,
// and true is written as 1. The result is changed only on success.
bool CDriverSettingBase::GetBoolList(const std::u16string& key, std::vector<bool>* out)
{
    std::vector<std::int32_t> values;
    if (!GetIntList(key, &values)) return false;
    out->clear();
    for (std::int32_t v : values) out->push_back(v != 0);
    return true;
}

bool CDriverSettingBase::GetBool(const std::u16string& key, bool* out)
{
    std::int32_t v = 0;
    if (!GetInt(key, &v)) return false;
    *out = v != 0;
    return true;
}

bool CDriverSettingBase::SetBoolList(const std::u16string& key, const std::vector<bool>& value)
{
    std::vector<std::int32_t> values;
    for (bool b : value) values.push_back(b ? 1 : 0);
    return SetIntList(key, values);
}

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Other characters count as 0 instead of failing, so decoding never stops early.
    return 0;
}

std::vector<BYTE> decodeBytes(std::string_view hex)
{
    std::vector<BYTE> out;
    // Two digits make a byte, the high one first: "1F" gives 1 * 16 + 15 = 31. A single digit left
    // over becomes a byte by itself, so "1F2" gives 31 and 2.
    for (size_t i = 0; i < hex.size(); i += 2)
        out.push_back(static_cast<BYTE>(i + 1 < hex.size() ? hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1])
                                                           : hexDigit(hex[i])));
    return out;
}

// Leading blanks and one sign, then decimal digits up to the first other character; no digit: 0.
std::int32_t number(const std::string& text)
{
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

std::u16string fromAnsi(std::string_view text)
{
    // The conversion call treats a length of 0 as an error, so empty text is answered here.
    // Otherwise one call measures and a second one fills; if measuring fails the result is empty.
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n > 0 ? n : 0), u'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string toAnsi(std::u16string_view text)
{
    if (text.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}   // namespace

CDriverSettingUnidrvRegistry::CDriverSettingUnidrvRegistry(HANDLE printer) : m_printer(printer)
{
    // The two zero bytes exist only in memory: FindEntry keeps them out of its search and
    // WriteValueText cuts them off before storing.
    if (ReadDriverData(kFeatureKeyword, &m_featureType, &m_features)) m_features.insert(m_features.end(), 2, 0);
    // The built-in text is used only when the printer's own model settings could not be loaded.
    if (m_model.LoadFromPrinterHandle(printer, kPrinterSpecValue) == kModelNotLoaded)
        m_model.LoadFromText(kBuiltInModelSettings);
}

std::pair<std::string, KeywordPlace> CDriverSettingUnidrvRegistry::LookupKeyword(const std::u16string& key)
{
    // Dots turn into underscores in the stored name, so a listed key "A.B" is looked up as "A_B".
    // A key that is not in the table gives an empty name and counts as a model value.
    for (size_t i = 0; i < kDriverKeywordCount; ++i) {
        if (key != kDriverKeywords[i].key) continue;
        std::string stored = plat::toUtf8(key);
        for (char& c : stored)
            if (c == '.') c = '_';
        return {stored, kDriverKeywords[i].place};
    }
    return {std::string(), KeywordPlace::ModelDescription};
}

bool CDriverSettingUnidrvRegistry::ReadDriverData(const std::u16string& name, DWORD* type, std::vector<BYTE>* data)
{
    CPrinterHandle printer(m_printer);
    DWORD needed = 0;
    // The first call has no buffer and only asks for the size, so ERROR_MORE_DATA is an expected
    // answer; the second call fetches the data.
    const DWORD rc =
        GetPrinterDataExW(printer.GetHandle(), kDriverDataKey, name.c_str(), type, nullptr, 0, &needed);
    if (rc != ERROR_MORE_DATA && rc != ERROR_SUCCESS) return false;
    data->assign(needed, 0);
    return GetPrinterDataExW(printer.GetHandle(), kDriverDataKey, name.c_str(), type, data->data(), needed,
                             &needed) == ERROR_SUCCESS;
}

// Returns the offset of the value, not of its entry. Names must match in full and in case, and the
// first match wins.
std::optional<size_t> CDriverSettingUnidrvRegistry::FindEntry(const std::string& name) const
{
    if (m_features.size() < 2) return std::nullopt;
    const size_t end = m_features.size() - 2;   // the two zero bytes added in memory
    size_t at = 0;
    while (at < end) {
        const auto* p = reinterpret_cast<const char*>(m_features.data()) + at;
        const size_t nameLen = strnlen(p, end - at);
        // For "AB", zero, "I5", zero, newline at offset 0, the name is 2 long, the value starts at
        // 3, and the next entry at 3 + 2 + 2 = 7.
        const size_t value = at + nameLen + 1;
        // A name without its zero byte runs up to end, which puts value one past it; the search
        // stops there instead of reading on.
        if (value > end) return std::nullopt;
        if (std::string_view(p, nameLen) == name) return value;
        const size_t valueLen = strnlen(reinterpret_cast<const char*>(m_features.data()) + value, end - value);
        at = value + valueLen + 2;   // its zero byte and the separator
    }
    return std::nullopt;
}

std::optional<std::string> CDriverSettingUnidrvRegistry::ReadValueText(const std::u16string& key)
{
    const auto [stored, place] = LookupKeyword(MakeKey(key));
    if (place == KeywordPlace::FeatureKeyword) {
        auto value = FindEntry(stored);
        // A keyword that belongs to the block but is missing from it is not looked for in the
        // model.
        if (!value) return std::nullopt;
        const auto* p = reinterpret_cast<const char*>(m_features.data()) + *value;
        return std::string(p, strnlen(p, m_features.size() - *value));
    }
    std::u16string value, info;
    if (m_model.GetParam(u"PrinterSpec", u"", kParamSetting, plat::toUtf16(stored), &value, &info) != kModelLoaded)
        return std::nullopt;
    return plat::toUtf8(value);
}

bool CDriverSettingUnidrvRegistry::GetIntList(const std::u16string& key, std::vector<std::int32_t>* out)
{
    out->clear();
    auto text = ReadValueText(key);
    if (!text || text->empty()) return false;
    const std::string& t = *text;
    if (t[0] == 'B') {
        // One integer per byte: "B1F02" gives 31 and 2. A bare "B" succeeds with an empty list.
        for (BYTE b : decodeBytes(std::string_view(t).substr(1))) out->push_back(b);
    } else if (t.rfind("I_", 0) == 0) {
        out->push_back(-number(t.substr(2)));
    } else if (t[0] == 'I' || t[0] == 'S') {
        // Text values can be read as numbers too: "S12" gives 12, and text without leading digits
        // gives 0.
        out->push_back(number(t.substr(1)));
    } else if (t == "true") {
        out->push_back(1);
    } else if (t == "false") {
        out->push_back(0);
    } else {
        return false;
    }
    return true;
}

bool CDriverSettingUnidrvRegistry::GetInt(const std::u16string& key, std::int32_t* out)
{
    std::vector<std::int32_t> values;
    // The list can be empty even on success, after a bare "B", so front() needs the second check.
    if (!GetIntList(key, &values) || values.empty()) return false;
    *out = values.front();
    return true;
}

bool CDriverSettingUnidrvRegistry::GetBytes(const std::u16string& key, std::vector<BYTE>* out)
{
    out->clear();
    auto text = ReadValueText(key);
    // Only the B form is accepted; unlike GetIntList, no other type is converted.
    if (!text || text->empty() || (*text)[0] != 'B') return false;
    *out = decodeBytes(std::string_view(*text).substr(1));
    return true;
}

bool CDriverSettingUnidrvRegistry::GetStringList(const std::u16string& key, std::vector<std::u16string>* out)
{
    out->clear();
    auto text = ReadValueText(key);
    if (!text || text->empty() || (*text)[0] != 'S') return false;
    out->push_back(fromAnsi(std::string_view(*text).substr(1)));
    return true;
}

bool CDriverSettingUnidrvRegistry::GetString(const std::u16string& key, std::u16string* out)
{
    std::vector<std::u16string> values;
    if (!GetStringList(key, &values)) return false;
    *out = values.front();
    return true;
}

bool CDriverSettingUnidrvRegistry::SetInt(const std::u16string& key, std::int32_t value)
{
    char text[32];
    // A minus is written as an underscore: -25 becomes "I_25". The value is widened before it is
    // negated because the lowest 32-bit number has no positive counterpart in 32 bits.
    if (value < 0)
        std::snprintf(text, sizeof(text), "I_%lld", -static_cast<long long>(value));
    else
        std::snprintf(text, sizeof(text), "I%d", value);
    return WriteValueText(key, text);
}

bool CDriverSettingUnidrvRegistry::SetBytes(const std::u16string& key, const std::vector<BYTE>& value)
{
    // Refusing an empty list means that a bare "B" is not written from here.
    if (value.empty() || value.size() > kMaxSettingBytes) return false;
    std::string text = "B";
    char hex[3];
    for (BYTE b : value) {
        std::snprintf(hex, sizeof(hex), "%02X", b);
        text += hex;
    }
    return WriteValueText(key, text);
}

bool CDriverSettingUnidrvRegistry::SetString(const std::u16string& key, const std::u16string& value)
{
    const std::string ansi = toAnsi(value);
    // The limit applies to the converted bytes, not to the characters of the input.
    if (ansi.size() > kMaxSettingTextBytes) return false;
    return WriteValueText(key, "S" + ansi);
}

bool CDriverSettingUnidrvRegistry::SetIntList(const std::u16string& key, const std::vector<std::int32_t>& value)
{
    // Only one integer can be stored under a key; an empty or longer list is refused before
    // anything is written.
    return value.size() == 1 && SetInt(key, value.front());
}

bool CDriverSettingUnidrvRegistry::SetStringList(const std::u16string& key, const std::vector<std::u16string>& value)
{
    return value.size() == 1 && SetString(key, value.front());
}

bool CDriverSettingUnidrvRegistry::WriteValueText(const std::u16string& key, const std::string& text)
{
    // An empty block is read again here, with the same two zero bytes added as in the constructor.
    if (m_features.empty()) {
        if (!ReadDriverData(kFeatureKeyword, &m_featureType, &m_features)) return false;
        m_features.insert(m_features.end(), 2, 0);
    }
    const auto [stored, place] = LookupKeyword(MakeKey(key));
    // Model values are not stored: the call reports success and changes nothing.
    if (place == KeywordPlace::ModelDescription) return true;
    auto value = FindEntry(stored);
    // Only an entry that is already there gets replaced; no new entry is added.
    if (!value) return false;
    const auto* p = reinterpret_cast<const char*>(m_features.data()) + *value;
    const size_t oldLen = strnlen(p, m_features.size() - *value);
    auto at = m_features.begin() + static_cast<std::ptrdiff_t>(*value);
    // Only the old text goes, its zero byte stays. Replacing "I5" with "I_25" makes the block 2
    // bytes longer. Erasing and inserting can move the bytes, so at is taken anew from each call
    // and p must not be used from here on.
    at = m_features.erase(at, at + static_cast<std::ptrdiff_t>(oldLen));
    at = m_features.insert(at, text.begin(), text.end()) + static_cast<std::ptrdiff_t>(text.size());
    // Puts in the zero byte and the newline only where they are missing, since FindEntry steps
    // over exactly these two to reach the next entry.
    if (at == m_features.end() || *at != 0) at = m_features.insert(at, 0);
    ++at;
    if (at == m_features.end() || *at != 0x0A) m_features.insert(at, 0x0A);
    std::vector<BYTE> data(m_features.begin(), m_features.end() - 2);
    // The size is written only after the block itself was stored, and it counts the bytes without
    // the two added zeros.
    bool ok = WriteFeatureKeyword(kFeatureKeyword, m_featureType, data) &&
        WriteDriverDword(kFeatureKeywordSize, REG_DWORD, static_cast<DWORD>(data.size()));
    return ok;
}

bool CDriverSettingUnidrvRegistry::WriteFeatureKeyword(const std::u16string& name, DWORD type,
                                                       const std::vector<BYTE>& data)
{
    if (data.empty()) return false;
    CPrinterHandle printer(m_printer);
    return printer.SetDriverData(name, type, data.data(), static_cast<DWORD>(data.size()));
}

bool CDriverSettingUnidrvRegistry::WriteDriverDword(const std::u16string& name, DWORD type, DWORD value)
{
    // Exactly the four bytes of value are passed on, so no other registry type would fit.
    if (type != REG_DWORD) return false;
    CPrinterHandle printer(m_printer);
    return printer.SetDriverData(name, type, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

}   // namespace portmonitor
