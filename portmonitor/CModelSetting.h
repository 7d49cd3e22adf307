// The model settings document read into a map: group key ("id" attribute, else the element
// name) -> list name (a group's direct params form "param_setting") -> param id -> (value, info).
// The first of a repeated key, list or id wins. Every load replaces the held document; a failed
// one leaves none.
#pragma once

#include "portmonitor/IModelSetting.h"
#include "platform/base/Types.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace portmonitor {

inline constexpr char16_t kParamSetting[] = u"param_setting";
inline constexpr char16_t kPrinterSpecValue[] = u"PrinterSpec";

// The document the driver falls back on when a printer carries none.
extern const char16_t kBuiltInModelSettings[];

class CModelSetting : public IModelSetting {
public:
    using ParamMap = std::map<std::u16string, std::pair<std::u16string, std::u16string>>;
    using ListMap = std::map<std::u16string, ParamMap>;
    using GroupMap = std::map<std::u16string, ListMap>;

    int LoadFromFile(const std::u16string& path) override;
    int LoadFromPrinter(const std::u16string& printerName, const std::u16string& valueName) override;
    int GetParam(const std::u16string& group, const std::u16string& subKey, const std::u16string& list,
                 const std::u16string& id, std::u16string* value, std::u16string* info) override;
    int GetRange(const std::u16string& group, const std::u16string& subKey, const std::u16string& list,
                 long* minimum, long* maximum) override;
    // The caller's open handle stays open.
    virtual int LoadFromPrinterHandle(HANDLE printer, const std::u16string& valueName);
    virtual int LoadFromText(std::u16string_view xml);

private:
    int LoadUtf8(const std::string& text);
    const ListMap* FindList(const std::u16string& group, int* result) const;

    std::vector<GroupMap> m_maps;
};

}   // namespace portmonitor
