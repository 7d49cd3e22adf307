/*
 * Prepares and verifies a printer through a DeviceSetup, which carries the property reads and
 * writes. SetupDevice stops at the first read that fails and returns that result. The multilingual
 * class changes only the verification.
 */
#include "posprinter/models/mobile/f47/CPtrF47PreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using namespace plat::opos;

CPtrF47DevicePreparationParts::~CPtrF47DevicePreparationParts() = default;
CPtrF47MltDevicePreparationParts::~CPtrF47MltDevicePreparationParts() = default;

LONG CPtrF47DevicePreparationParts::SetupDevice(LONG* ext)
{
    *ext = 0;
    LONG value = -1;
    LONG r = ReadUserSetting(&value, ext);
    if (r != OPOS_SUCCESS) return r;
    DeviceSetup setup = Setup();
    // A printer executing offline keeps its output on an error.
    if (m_state && m_state->IsOfflineExecution() == 1) setup.SetProperty(pid::ClearBufferOnError, 0);
    if ((r = setup.ReadCustomValue7(Exclusive::No, ext)) != OPOS_SUCCESS) return r;
    // ThaiAllowed copies the presence flag of customize value 7, so it has to follow the read
    // above.
    setup.SetProperty(pid::ThaiAllowed, setup.Property(pid::CustomValue7Present));
    *ext = 0;
    return OPOS_SUCCESS;
}

LONG CPtrF47DevicePreparationParts::VerifyDevice(LONG* ext) { return CPtrDevicePreparationParts::VerifyDevice(ext); }

LONG CPtrF47MltDevicePreparationParts::VerifyDevice(LONG* ext)
{
    // The F17 multilingual verification without its autocutter step: the cut capabilities stay.
    DeviceSetup setup = Setup();
    const LONG papercut = setup.Property(stid::CapRecPapercut, 0), cutForm = setup.Property(stid::Cutter, 0);
    const LONG r = VerifyMultilingual(ext);
    // The saved values are restored whatever r is, so a failure cannot leave changed cut
    // capabilities behind.
    setup.SetProperty(stid::CapRecPapercut, papercut, 0);
    setup.SetProperty(stid::Cutter, cutForm, 0);
    return r;
}

}   // namespace posprinter
