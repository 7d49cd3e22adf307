#include "posprinter/control/OpenSettings.h"

#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "posshared/PrinterReasons.h"

namespace posprinter {

using namespace plat::opos;
using posshared::COposRegistry;
using posshared::kRegOk;

LONG ReadOpenSettings(const std::string& logicalName, OpenSettings& settings, LONG* ext)
{
    *ext = 0;
    {
        COposRegistry kit;
        if (const LONG rc = posshared::openPrinterKitKey(kit)) return rc;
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
    if (const LONG rc = posshared::openPrinterDeviceKey(device, logicalName)) return rc;
    const LONG rc = posshared::checkInternalVersion(device);
    // The same code stands for a wrong internal version as for a missing image.
    if (rc == OPOS_E_NOSERVICE) *ext = OPOS_EX_IMAGE_NOT_FOUND;
    return rc;
}

}   // namespace posprinter
