#include "posprinter/models/impact/n613ii/CDevicePreparationN613II.h"

#include "platform/base/Strings.h"
#include "posshared/COposRegistry.h"


namespace posprinter {

namespace {

// Whether the device asks the printer for its offline-execution mode: a device key with a
// "GroupID" other than "Ptrs_B" (any letter case) and "OfflineExecutionDevice" not 0. A missing
// key asks as well.
bool asksOfflineExecution(const std::u16string& logicalDevice)
{
    // The key "<class>\<name>": class POSPrinter when the name has none.
    const std::u16string key =
        logicalDevice.find(u'\\') == std::u16string::npos ? u"POSPrinter\\" + logicalDevice : logicalDevice;
    posshared::COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", plat::toUtf8(key).c_str(), 0) != posshared::kRegOk) return true;
    std::string group;
    if (reg.QueryString("GroupID", group) != posshared::kRegOk) return false;
    if (plat::toUpper(plat::toUtf16(group)) == u"PTRS_B") return false;
    DWORD offline = 0;
    return reg.QueryDword("OfflineExecutionDevice", &offline) == posshared::kRegOk && offline != 0;
}

}   // namespace

CDevicePreparationN613II::~CDevicePreparationN613II() = default;

LONG CDevicePreparationN613II::SetupDeviceFeatureFlags()
{
    CDevicePreparationN613::SetupDeviceFeatureFlags();
    m_featureFlags[5] = 1;
    m_featureFlags[11] = 1;
    return 1;
}

LONG CDevicePreparationN613II::InitializeForCoreDevice()
{
    if (ReadOfflineExecutionDevice() == 0) return 0;
    return CPtrFamilyPreparation::InitializeForCoreDevice();
}

LONG CDevicePreparationN613II::ReadOfflineExecutionDevice()
{
    m_offlineExecution = 0;
    if (!asksOfflineExecution(LogicalDevice())) return 1;
    printerkit::CPtrPreparationIO& io = PreparationIO();
    if (SendWithPrefix(m_customValue12Request) != 0) return 0;
    const LONG w = io.WaitReply(printerkit::CPtrPreparationIO::ReplyBlock, m_replyTimeoutMs);
    if (w != 1) return w;
    const CoreBytes reply = io.TakeReply(printerkit::CPtrPreparationIO::ReplyBlock);
    if (reply.size() <= kValueByte) return 0;
    const BYTE value = static_cast<BYTE>(reply[kValueByte]);
    if (value != '0') {
        m_offlineExecution = 1;
        if (printerkit::CPtrPreparationState* state = CategoryState()) state->EnableOfflineExecutionSetting();
    }
    io.StoreNumber(kCustomValue12Key, value);
    return 1;
}

printerkit::FamilyPreparationFactory ChooseN613IIDevicePreparation(const std::u16string& deviceName)
{
    if (deviceName.find(u"QV-N613II") == std::u16string::npos) return nullptr;
    return &printerkit::MakeFamilyPreparation<CDevicePreparationN613II>;
}

}   // namespace posprinter
