#include "posprinter/control/OpenSettings.h"

#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"

namespace posprinter {

using namespace plat::opos;
using posshared::COposRegistry;
using posshared::kRegOk;

LONG ReadOpenSettings(const std::string& logicalName, OpenSettings& settings, LONG* ext)
{
    *ext = 0;
    {
        COposRegistry kit;
        if (kit.OpenKey("\\ServiceInfo\\TALVO OPOS RXK", nullptr, 0) != kRegOk) return OPOS_E_NOEXIST;
        DWORD range = 0;
        if (kit.QueryDword("PeekRange", &range) == kRegOk) {
            // Low word the lowest message, high word the highest; a reversed range is ignored.
            const DWORD low = range & 0xFFFF, high = range >> 16;
            if (high >= low) {
                settings.pumpLow = static_cast<LONG>(low);
                settings.pumpHigh = static_cast<LONG>(high);
            }
        }
        DWORD drop = 0;
        if (kit.QueryDword("RemoveKeyMessage", &drop) == kRegOk) settings.dropInput = drop != 0 ? 1 : 0;
    }
    COposRegistry device;
    DWORD version = 0;
    if (device.OpenKey("\\ServiceOPOS\\POSPrinter", logicalName.c_str(), 0) != kRegOk ||
        device.QueryDword("InternalVersion", &version) != kRegOk)
        return OPOS_E_NOEXIST;
    if (version != kInternalVersion) {
        *ext = OPOS_EX_IMAGE_NOT_FOUND;   // the same code stands for a wrong internal version
        return OPOS_E_NOSERVICE;
    }
    return OPOS_SUCCESS;
}

}   // namespace posprinter
