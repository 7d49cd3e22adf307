#include "posprinter/models/impact/n613ii/CPtrN613IIDevicePreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/common/ImpactSettingSteps.h"
#include "posprinter/models/impact/n613ii/N613IIIdentity.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using plat::opos::OPOS_SUCCESS;

CPtrN613IIBDevicePreparationParts::~CPtrN613IIBDevicePreparationParts() = default;
CPtrN613IIBMltDevicePreparationParts::~CPtrN613IIBMltDevicePreparationParts() = default;
CPtrN613IIBMltBMDevicePreparationParts::~CPtrN613IIBMltBMDevicePreparationParts() = default;

LONG CPtrN613IIBDevicePreparationParts::ReadUserSetting(LONG* value, LONG* ext)
{
    ImpactSettingSteps steps(SetupParts(), ImpactSettingSteps::Model::Single, printerkit::SetupRoad::Enable);
    const LONG r = steps.ReadPaperWidth(value, ext);
    if (r == OPOS_SUCCESS && *value >= 0 && m_property)
        m_property->SetPropertyNumber(stid::LineWidthMax, *value, 0, 1);
    return r;
}

LONG CPtrN613IIBDevicePreparationParts::SetPaperIndex(LONG, LONG* changed, LONG* ext)
{
    *changed = 0;
    *ext = 0;
    return OPOS_SUCCESS;
}

LONG CPtrN613IIBDevicePreparationParts::VerifyDevice(LONG* ext)
{
    return VerifyN613IIPrinter(m_property, m_info, Multilingual(), ext);
}

LONG CPtrN613IIBMltBMDevicePreparationParts::ReadMultiByteSetting(LONG* ext)
{
    ImpactSettingSteps steps(SetupParts(), ImpactSettingSteps::Model::MarkPaper, printerkit::SetupRoad::Enable);
    LONG direction = -1;
    return steps.ReadMultiByteSetting(&direction, ext);
}

LONG CPtrN613IIBMltBMDevicePreparationParts::SetupDevice(LONG* ext)
{
    LONG value = -1, changed = 0;
    LONG r = ReadUserSetting(&value, ext);
    if (r == OPOS_SUCCESS) r = SetPaperIndex(value, &changed, ext);
    if (r == OPOS_SUCCESS) r = ReadMultiByteSetting(ext);
    if (r == OPOS_SUCCESS) r = ProbeThaiMode(ext);
    if (r != OPOS_SUCCESS) return r;
    CopyThaiFlag();
    return OPOS_SUCCESS;
}

}   // namespace posprinter
