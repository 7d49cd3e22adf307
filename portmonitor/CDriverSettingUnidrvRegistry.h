// The driver settings of one queue: feature keywords (printer data "FeatureKeyword", entries of
// name, zero, value, zero, 0x0A) and the model description (printer data "PrinterSpec", else the
// built-in document). Value texts: "B" hex bytes, "I" / "I_" numbers, "S" ANSI text,
// "true"/"false". The printer handle is borrowed and must outlive the object.
#pragma once

#include "portmonitor/CModelSetting.h"
#include "portmonitor/IDriverSetting.h"

#include <optional>
#include <string>

namespace portmonitor {

enum class KeywordPlace { FeatureKeyword, ModelDescription };
struct DriverKeyword {
    const char16_t* key;
    KeywordPlace place;
};
extern const DriverKeyword kDriverKeywords[];
extern const size_t kDriverKeywordCount;

inline constexpr char16_t kFeatureKeyword[] = u"FeatureKeyword";
inline constexpr char16_t kFeatureKeywordSize[] = u"FeatureKeywordSize";
// The longest values a setter stores; a longer one is refused.
inline constexpr size_t kMaxSettingBytes = 511;
inline constexpr size_t kMaxSettingTextBytes = 1023;

class CDriverSettingUnidrvRegistry : public CDriverSettingBase {
public:
    explicit CDriverSettingUnidrvRegistry(HANDLE printer);

    bool GetStringList(const std::u16string& key, std::vector<std::u16string>* out) override;
    bool GetBytes(const std::u16string& key, std::vector<BYTE>* out) override;
    bool GetIntList(const std::u16string& key, std::vector<std::int32_t>* out) override;
    bool GetString(const std::u16string& key, std::u16string* out) override;
    bool GetInt(const std::u16string& key, std::int32_t* out) override;
    bool SetStringList(const std::u16string& key, const std::vector<std::u16string>& value) override;
    bool SetBytes(const std::u16string& key, const std::vector<BYTE>& value) override;
    bool SetIntList(const std::u16string& key, const std::vector<std::int32_t>& value) override;
    bool SetString(const std::u16string& key, const std::u16string& value) override;
    bool SetInt(const std::u16string& key, std::int32_t value) override;

    // The stored name ('.' made '_') and place of a full key; a key not in the vocabulary has no
    // name and belongs to the model description.
    static std::pair<std::string, KeywordPlace> LookupKeyword(const std::u16string& key);

private:
    bool ReadDriverData(const std::u16string& name, DWORD* type, std::vector<BYTE>* data);
    std::optional<std::string> ReadValueText(const std::u16string& key);
    bool WriteValueText(const std::u16string& key, const std::string& text);
    bool WriteFeatureKeyword(const std::u16string& name, DWORD type, const std::vector<BYTE>& data);
    bool WriteDriverDword(const std::u16string& name, DWORD type, DWORD value);
    // The offset of the value of entry NAME in the feature buffer.
    std::optional<size_t> FindEntry(const std::string& name) const;

    std::vector<BYTE> m_features;
    DWORD m_featureType = 0;
    HANDLE m_printer;
    CModelSetting m_model;
};

}   // namespace portmonitor
