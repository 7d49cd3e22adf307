/*
 * Runs the F25II user-setting and verification steps of device preparation. Reading the setting
 * and applying the paper index each build a DeviceSetup and pass it to the shared functions, so
 * plain and label models behave alike. The plain class verifies by the base check alone; the
 * multilingual one saves the cut properties, verifies and restores them.
 */
#include "posprinter/models/mobile/f25ii/CPtrF25IIPreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/mobile/f25ii/F25IIUserSetting.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

CPtrF25IIDevicePreparationParts::~CPtrF25IIDevicePreparationParts() = default;
CPtrF25IIMltDevicePreparationParts::~CPtrF25IIMltDevicePreparationParts() = default;
CPtrF25IILabelDevicePreparationParts::~CPtrF25IILabelDevicePreparationParts() = default;

LONG CPtrF25IIDevicePreparationParts::ReadUserSetting(LONG* value, LONG* ext)
{
    DeviceSetup setup = Setup();
    return ReadF25IIUserSetting(setup, value, ext);
}

// The shared function is not given changed, so the caller sees 0 even when the call succeeds.
LONG CPtrF25IIDevicePreparationParts::SetPaperIndex(LONG current, LONG* changed, LONG* ext)
{
    *changed = 0;
    DeviceSetup setup = Setup();
    return ApplyF25IIPaperIndex(setup, current, ext);
}

LONG CPtrF25IIDevicePreparationParts::VerifyDevice(LONG* ext) { return CPtrDevicePreparationParts::VerifyDevice(ext); }

LONG CPtrF25IIMltDevicePreparationParts::VerifyDevice(LONG* ext)
{
    // The F17 multilingual verification without its autocutter step: the cut capabilities stay.
    DeviceSetup setup = Setup();
    const LONG papercut = setup.Property(stid::CapRecPapercut, 0), cutForm = setup.Property(stid::Cutter, 0);
    const LONG r = VerifyMultilingual(ext);
    // Restored before r is returned, so this happens after a failed verification as well.
    setup.SetProperty(stid::CapRecPapercut, papercut, 0);
    setup.SetProperty(stid::Cutter, cutForm, 0);
    return r;
}

LONG CPtrF25IILabelDevicePreparationParts::ReadUserSetting(LONG* value, LONG* ext)
{
    DeviceSetup setup = Setup();
    return ReadF25IIUserSetting(setup, value, ext);
}

LONG CPtrF25IILabelDevicePreparationParts::SetPaperIndex(LONG current, LONG* changed, LONG* ext)
{
    *changed = 0;
    DeviceSetup setup = Setup();
    return ApplyF25IIPaperIndex(setup, current, ext);
}

}   // namespace posprinter
