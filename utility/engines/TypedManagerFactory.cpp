#include "utility/engines/TypedManagerFactory.h"

#include "utility/enginemgr/EngineManager.h"
#include "utility/engines/Managers.h"

std::unique_ptr<IHeldManager> makeTypedManager(int type)
{
    switch (type) {
    case enginetype::DeviceInfo:
        return std::make_unique<HeldManager<CDeviceInfoManager, IDeviceInfoManager>>();
    case enginetype::CustomerDisplay: return std::make_unique<HeldManager<CKDManager, IKDManager>>();
    case enginetype::CustomizeValue:
        return std::make_unique<HeldManager<CCustomizeValueManager, ICustomizeValueManager>>();
    case enginetype::MemorySwitch:
        return std::make_unique<HeldManager<CMemorySwitchManager, IMemorySwitchManager>>();
    case enginetype::CutPaper:
        return std::make_unique<HeldManager<CCutPaperCtrlManager, ICutPaperCtrlManager>>();
    case enginetype::RealTimeCommand:
        return std::make_unique<HeldManager<CRealTimeCmdManager, IRealTimeCmdManager>>();
    case enginetype::PrinterStatus:
        return std::make_unique<HeldManager<CPrinterStatusManager, IPrinterStatusManager>>();
    case enginetype::ReceiptEnhance:
        return std::make_unique<HeldManager<CReceiptEnhanceManager, IReceiptEnhanceManager>>();
    case enginetype::PrinterTest:
        return std::make_unique<HeldManager<CPrinterTestManager, IPrinterTestManager>>();
    case enginetype::PeripheralEquipment:
        return std::make_unique<HeldManager<CPeripheralEquipmentManager, IPeripheralEquipmentManager>>();
    default: return nullptr;
    }
}

void installTypedEngineManagers() { setDefaultManagerFactory(&makeTypedManager); }
