/*
 * Supplies preparation parts that only store parameters and a category, while their steps report
 * success without touching a device.
 */
#include "printerkit/devcore/DevicePreparation.h"

#include "platform/opos/OposConstants.h"

namespace printerkit {

CBaseDevicePreparationParts::~CBaseDevicePreparationParts() = default;
CBaseDevicePreparation::~CBaseDevicePreparation() = default;

namespace {

LONG done(LONG* extended)
{
    // Callers may pass null when they don't want the extended code.
    if (extended) *extended = 0;
    return plat::opos::OPOS_SUCCESS;
}

}   // namespace

LONG CDevicePreparationParts::SetParameter(LONG id, void* value)
{
    // The id indexes the array directly: 31 is the last one accepted, 32 is refused.
    if (id < 0 || id >= kParameters) return plat::opos::OPOS_E_ILLEGAL;
    m_parameters[id] = value;
    return plat::opos::OPOS_SUCCESS;
}

void* CDevicePreparationParts::GetParameter(LONG id) const
{
    // Null means either an id out of range or a parameter not set.
    return id >= 0 && id < kParameters ? m_parameters[id] : nullptr;
}

LONG CDevicePreparationParts::Initialize(LONG* extended) { return done(extended); }
LONG CDevicePreparationParts::Release(LONG* extended) { return done(extended); }
LONG CDevicePreparationParts::Recover(LONG* extended) { return done(extended); }
LONG CDevicePreparationParts::IsThisDeviceCategory(LONG category)
{
    return category == -1 || category == m_category ? 1 : 0;
}
LONG CDevicePreparationParts::GetRecoveringDummyDataSize() { return 0; }

}   // namespace printerkit
