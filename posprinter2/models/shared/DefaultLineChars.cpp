#include "posprinter2/models/shared/DefaultLineChars.h"

#include "platform/base/Strings.h"
#include "posshared/COposRegistry.h"

namespace posprinter2 {

bool mobile::DefaultLineCharsConfigured(const std::u16string& deviceKey)
{
    posshared::COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", plat::toUtf8(deviceKey).c_str(), 0) != posshared::kRegOk) return false;
    DWORD v = 0;
    return reg.QueryDword("OptionDefaultRecLineChars", &v) == posshared::kRegOk && v != 0;
}

}   // namespace posprinter2
