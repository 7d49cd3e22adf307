#include "posprinter/models/wide/v13/CPtrV13DevicePreparationParts.h"

#include "platform/base/Strings.h"
#include "posshared/COposRegistry.h"

#include <string>

namespace posprinter {

CPtrV13DevicePreparationParts::~CPtrV13DevicePreparationParts() = default;
CPtrV13LinerFreeDevicePreparationParts::~CPtrV13LinerFreeDevicePreparationParts() = default;

DeviceSetupParts CPtrV13DevicePreparationParts::Parts() const
{
    DeviceSetupParts p;
    p.property = m_property;
    p.options = m_options;
    p.rcmd = m_rcmd;
    p.io = m_io;
    p.state = m_state;
    p.statistics = m_statistics;
    p.info = m_info;
    p.images = m_images;
    p.deviceKey = m_deviceKey;
    posshared::COposRegistry reg;
    std::string group;
    if (reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, m_deviceKey).c_str(), 0) == posshared::kRegOk &&
        reg.QueryString("GroupID", group) == posshared::kRegOk)
        p.groupId = plat::toUtf16(group);
    p.pumpLow = m_pumpLow;
    p.pumpHigh = m_pumpHigh;
    p.dropInput = m_dropInput;
    p.ownerThread = m_ownerThread;
    return p;
}

LONG CPtrV13DevicePreparationParts::SetupDevice(LONG* ext)
{
    V13Setup s(Parts());
    m_changed = 0;
    return V13CheckPrinterSettings(s, SetupRoad::Enable, LinerFree(), &m_changed, ext);
}

LONG CPtrV13DevicePreparationParts::VerifyDevice(LONG* ext)
{
    V13Setup s(Parts());
    return V13VerifyDevice(s, LinerFree(), ext);
}

LONG CPtrV13DevicePreparationParts::InitializeDevice(LONG* ext)
{
    V13Setup s(Parts());
    return V13SendInitialSettings(s, ext);
}

}   // namespace posprinter
