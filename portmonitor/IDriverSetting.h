// Typed access to a queue's driver settings under one dotted key vocabulary. Getters answer true
// when they produced a value, setters when the value was stored.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace portmonitor {

class IDriverSetting {
public:
    virtual ~IDriverSetting() = default;
    virtual void SetKeyPrefix(const std::u16string& prefix) = 0;
    virtual bool GetStringList(const std::u16string& key, std::vector<std::u16string>* out) = 0;
    virtual bool GetBytes(const std::u16string& key, std::vector<BYTE>* out) = 0;
    virtual bool GetBoolList(const std::u16string& key, std::vector<bool>* out) = 0;
    virtual bool GetIntList(const std::u16string& key, std::vector<std::int32_t>* out) = 0;
    virtual bool GetString(const std::u16string& key, std::u16string* out) = 0;
    virtual bool GetBool(const std::u16string& key, bool* out) = 0;
    virtual bool GetInt(const std::u16string& key, std::int32_t* out) = 0;
    virtual bool SetStringList(const std::u16string& key, const std::vector<std::u16string>& value) = 0;
    virtual bool SetBytes(const std::u16string& key, const std::vector<BYTE>& value) = 0;
    virtual bool SetBoolList(const std::u16string& key, const std::vector<bool>& value) = 0;
    virtual bool SetIntList(const std::u16string& key, const std::vector<std::int32_t>& value) = 0;
    virtual bool SetString(const std::u16string& key, const std::u16string& value) = 0;
    virtual bool SetBool(const std::u16string& key, bool value) = 0;
    virtual bool SetText(const std::u16string& key, const char16_t* text) = 0;
    virtual bool SetInt(const std::u16string& key, std::int32_t value) = 0;
};

// Derives the boolean and text forms from the primitive ones; keys get the prefix first.
class CDriverSettingBase : public virtual IDriverSetting {
public:
    void SetKeyPrefix(const std::u16string& prefix) override { m_prefix = prefix; }
    bool GetBoolList(const std::u16string& key, std::vector<bool>* out) override;
    bool GetBool(const std::u16string& key, bool* out) override;
    bool SetBoolList(const std::u16string& key, const std::vector<bool>& value) override;
    bool SetBool(const std::u16string& key, bool value) override { return SetInt(key, value ? 1 : 0); }
    bool SetText(const std::u16string& key, const char16_t* text) override
    {
        return SetString(key, text ? std::u16string(text) : std::u16string());
    }

protected:
    virtual std::u16string MakeKey(const std::u16string& name) const { return m_prefix + name; }

private:
    std::u16string m_prefix;
};

}   // namespace portmonitor
