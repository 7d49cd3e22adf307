/*
 * Runs the shared-device preparation as a chain that stops at the first failing step, returning 1
 * only if all succeed.
 */
#include "posprinterlegacy/models/impact/n859/CPtrN859DevicePreparationParts.h"

#include "platform/opos/OposConstants.h"

#include <new>

namespace posprinterlegacy {

using namespace plat::opos;

namespace {
constexpr LONG kPowerCondition = 5;
}   // namespace

LONG CPtrN859DevicePreparationParts::Initialize(LONG* ext)
{
    *ext = 0;
    // Returns 0 with ext still 0.
    if (!m_state || !m_io) return 0;
    LONG model = -1;
    // The order matters: a device that VerifyDevice refuses never reaches SetupDevice.
    if (PrepareImages(ext) != OPOS_SUCCESS || UpdatePaperWidth(ext) != OPOS_SUCCESS ||
        VerifyDevice(&model, ext) != OPOS_SUCCESS || SetupDevice(ext) != OPOS_SUCCESS)
        return 0;
    m_state->SetState(kPowerCondition, 0);
    return 1;
}

CPtrDevicePreparationParts* MakeN859PreparationParts(const CutterValues& cutter)
{
    return new (std::nothrow) CPtrN859DevicePreparationParts(cutter, false);
}

}   // namespace posprinterlegacy
