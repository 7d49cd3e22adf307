#include "posprinter/models/impact/n576/CPtrN576DevicePreparationParts.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

namespace {
constexpr LONG kSettings = 0x4002A, kPaperIndex = 0x40004;
}   // namespace

CPtrN576BDevicePreparationParts::~CPtrN576BDevicePreparationParts() = default;
CPtrN576BMltDevicePreparationParts::~CPtrN576BMltDevicePreparationParts() = default;
CPtrN576BMltBMDevicePreparationParts::~CPtrN576BMltBMDevicePreparationParts() = default;

LONG CPtrN576BDevicePreparationParts::ReadUserSetting(LONG* value, LONG* ext)
{
    const LONG r = CPtrN613BDevicePreparationParts::ReadUserSetting(value, ext);
    if (r != plat::opos::OPOS_SUCCESS) return r;
    DeviceSetup setup(SetupParts());
    if (setup.Property(kSettings, 0) & 0x1) setup.SetProperty(kPaperIndex, *value, 0);
    return r;
}

LONG CPtrN576BDevicePreparationParts::SetPaperIndex(LONG, LONG* changed, LONG* ext)
{
    if (changed) *changed = 0;
    *ext = 0;
    return plat::opos::OPOS_SUCCESS;
}

}   // namespace posprinter
