/*
 * The steps share one pattern: a fresh V13Setup from SetupParts() goes to a V13 step function, and
 * the virtual LinerFree() picks the variant.
 */
#include "posprinter/models/wide/v13/CPtrV13DevicePreparationParts.h"

namespace posprinter {

CPtrV13DevicePreparationParts::~CPtrV13DevicePreparationParts() = default;
CPtrV13LinerFreeDevicePreparationParts::~CPtrV13LinerFreeDevicePreparationParts() = default;

LONG CPtrV13DevicePreparationParts::SetupDevice(LONG* ext)
{
    V13Setup s(SetupParts());
    // Cleared first, so that LastChanged() speaks of this run only.
    m_changed = 0;
    return V13CheckPrinterSettings(s, SetupRoad::Enable, LinerFree(), &m_changed, ext);
}

LONG CPtrV13DevicePreparationParts::VerifyDevice(LONG* ext)
{
    V13Setup s(SetupParts());
    return V13VerifyDevice(s, LinerFree(), ext);
}

LONG CPtrV13DevicePreparationParts::InitializeDevice(LONG* ext)
{
    V13Setup s(SetupParts());
    return V13SendInitialSettings(s, ext);
}

}   // namespace posprinter
