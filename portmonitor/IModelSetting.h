// A printer model's settings document: groups of lists of params (id -> value, info).
#pragma once

#include <string>

namespace portmonitor {

// Results of the loads and lookups.
enum ModelSettingResult : int { kModelLoaded = 0, kModelNotLoaded = 2, kModelNoDocument = 3, kModelMissing = 4 };

class IModelSetting {
public:
    virtual ~IModelSetting() = default;
    virtual int LoadFromFile(const std::u16string& path) = 0;
    // The printer's driver data value VALUENAME, the printer opened with full access.
    virtual int LoadFromPrinter(const std::u16string& printerName, const std::u16string& valueName) = 0;
    // SUBKEY is not used. The outputs are emptied once group and list are found.
    virtual int GetParam(const std::u16string& group, const std::u16string& subKey, const std::u16string& list,
                         const std::u16string& id, std::u16string* value, std::u16string* info) = 0;
    // The params "min" and "max" of the list as decimal numbers (reading stops at a non-digit).
    virtual int GetRange(const std::u16string& group, const std::u16string& subKey, const std::u16string& list,
                         long* minimum, long* maximum) = 0;
};

}   // namespace portmonitor
