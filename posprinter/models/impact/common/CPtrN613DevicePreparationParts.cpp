#include "posprinter/models/impact/common/CPtrN613DevicePreparationParts.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using plat::opos::OPOS_SUCCESS;

CPtrN613BDevicePreparationParts::~CPtrN613BDevicePreparationParts() = default;
CPtrN613BMltDevicePreparationParts::~CPtrN613BMltDevicePreparationParts() = default;
CPtrN613BMltBMDevicePreparationParts::~CPtrN613BMltBMDevicePreparationParts() = default;

ImpactSettingSteps CPtrN613BDevicePreparationParts::Steps() const
{
    return ImpactSettingSteps(SetupParts(), StepsModel(), printerkit::SetupRoad::Enable);
}

LONG CPtrN613BDevicePreparationParts::ReadUserSetting(LONG* value, LONG* ext)
{
    return Steps().ReadPaperWidth(value, ext);
}

LONG CPtrN613BDevicePreparationParts::SetPaperIndex(LONG current, LONG* changed, LONG* ext)
{
    return Steps().WritePaperWidth(current, changed, ext);
}

LONG CPtrN613BMltDevicePreparationParts::ApplyGbModeSetting(LONG* report, LONG* ext)
{
    return Steps().ApplyGbModeSetting(report, ext);
}

LONG CPtrN613BMltDevicePreparationParts::SetupDevice(LONG* ext)
{
    LONG index = -1, changed = 0, report = 0;
    LONG r = ReadUserSetting(&index, ext);
    if (r == OPOS_SUCCESS) r = SetPaperIndex(index, &changed, ext);
    if (r == OPOS_SUCCESS) r = ApplyGbModeSetting(&report, ext);
    return r;
}

LONG CPtrN613BMltBMDevicePreparationParts::ReadMultiByteSetting(LONG* direction, LONG* ext)
{
    return Steps().ReadMultiByteSetting(direction, ext);
}

LONG CPtrN613BMltBMDevicePreparationParts::WriteMultiByteSetting(LONG direction, LONG* report, LONG* ext)
{
    return Steps().WriteMultiByteSetting(direction, report, ext);
}

LONG CPtrN613BMltBMDevicePreparationParts::SetupDevice(LONG* ext)
{
    LONG r = CPtrN613BMltDevicePreparationParts::SetupDevice(ext);
    if (r != OPOS_SUCCESS) return r;
    LONG direction = -1, report = 0;
    r = ReadMultiByteSetting(&direction, ext);
    if (r == OPOS_SUCCESS) r = WriteMultiByteSetting(direction, &report, ext);
    return r;
}

}   // namespace posprinter
