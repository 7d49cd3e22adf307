// The table of manager types: each type's engine file and the manager made for it.
#include "utility/engines/Managers.h"

// Gives the bare file name, which LoadEngine joins to the folder. The strings are literals, so the
// pointer stays valid and must not be freed.
const char* EngineFileForType(int type)
{
    switch (type) {
    case enginetype::DeviceInfo: return "DeviceSpecEngine.dll";
    case enginetype::CustomerDisplay: return "CustDisplayEngine.dll";
    case enginetype::CustomizeValue: return "TuningValueEngine.dll";
    case enginetype::MemorySwitch: return "SwitchBankEngine.dll";
    case enginetype::CutPaper: return "CutterEngine.dll";
    case enginetype::RealTimeCommand: return "ImmediateCmdEngine.dll";
    case enginetype::PrinterStatus: return "StatusPollEngine.dll";
    case enginetype::ReceiptEnhance: return "ReceiptTuneEngine.dll";
    case enginetype::PrinterTest: return "SelfTestEngine.dll";
    case enginetype::PeripheralEquipment: return "PeripheralEngine.dll";
    // An unknown type has no file, so a caller with an unchecked type must test for null before
    // using the name as text.
    default: return nullptr;
    }
}

namespace {

template <class Manager, class Face> ManagerBinding make()
{
    auto m = std::make_unique<Manager>();
    // The cast to Face* comes before void* because the face may lie at another address than the
    // manager. Whoever takes the pointer must cast it back to that same Face.
    void* face = static_cast<Face*>(m.get());
    // Moving the unique_ptr does not move the manager, so face stays valid as long as the manager
    // lives.
    return {std::move(m), face};
}

}   // namespace

// Only constructs the manager; no library is loaded until its Load is called.
ManagerBinding CreateManagerForType(int type)
{
    switch (type) {
    case enginetype::DeviceInfo: return make<CDeviceInfoManager, IDeviceInfoManager>();
    case enginetype::CustomerDisplay: return make<CKDManager, IKDManager>();
    case enginetype::CustomizeValue: return make<CCustomizeValueManager, ICustomizeValueManager>();
    case enginetype::MemorySwitch: return make<CMemorySwitchManager, IMemorySwitchManager>();
    case enginetype::CutPaper: return make<CCutPaperCtrlManager, ICutPaperCtrlManager>();
    case enginetype::RealTimeCommand: return make<CRealTimeCmdManager, IRealTimeCmdManager>();
    case enginetype::PrinterStatus: return make<CPrinterStatusManager, IPrinterStatusManager>();
    case enginetype::ReceiptEnhance: return make<CReceiptEnhanceManager, IReceiptEnhanceManager>();
    case enginetype::PrinterTest: return make<CPrinterTestManager, IPrinterTestManager>();
    case enginetype::PeripheralEquipment:
        return make<CPeripheralEquipmentManager, IPeripheralEquipmentManager>();
    default: return {};
    }
}
