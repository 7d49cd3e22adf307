/*
 * Prepares the printer by handing the settings reads and the set-up bytes to the functions
 * declared with the control class, so both roads share one implementation. SetupDevice reads the
 * font-size types first and the paper width second, stopping at the first failure. The G9555 class
 * replaces just the font-size read, which SetupDevice reaches through the virtual call.
 */
#include "posprinter/models/inkjet/g9444/CPtrG9444DevicePreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Async.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Ctl.h"

namespace posprinter {

using plat::opos::OPOS_SUCCESS;

CPtrG9444DevicePreparationParts::~CPtrG9444DevicePreparationParts() = default;
CPtrG9555DevicePreparationParts::~CPtrG9555DevicePreparationParts() = default;

LONG CPtrG9444DevicePreparationParts::SetupDevice(LONG* ext)
{
    *ext = 0;
    LONG r = ReadFontSizeSetting(ext);
    if (r != OPOS_SUCCESS) return r;
    LONG width = -1;
    if ((r = ReadUserSetting(&width, ext)) != OPOS_SUCCESS) return r;
    // On success the caller sees only 0 or 1 in ext, whatever nonzero value the reads left; the
    // width itself is dropped here.
    if (*ext != 0) *ext = 1;
    return OPOS_SUCCESS;
}

LONG CPtrG9444DevicePreparationParts::ReadUserSetting(LONG* value, LONG* ext)
{
    return ReadG9444PaperWidth(SetupParts(), value, ext);
}

LONG CPtrG9444DevicePreparationParts::SetPaperIndex(LONG, LONG* changed, LONG* ext)
{
    *ext = 0;
    if (changed) *changed = 0;
    return OPOS_SUCCESS;
}

LONG CPtrG9444DevicePreparationParts::InitializeDevice(LONG* ext)
{
    return SendG9444SetupSequence(SetupParts(), false, ext);
}

LONG CPtrG9444DevicePreparationParts::Recover(LONG* ext)
{
    // RecoveringFlagOf may give null; the recovery then runs without the flag.
    CPtrG9444RecoveringFlag* flag = RecoveringFlagOf(m_async);
    if (flag) flag->SetRecoveringFlag(true);
    const LONG r = CPtrDevicePreparationParts::Recover(ext);
    if (flag) flag->SetRecoveringFlag(false);
    return r;
}

LONG CPtrG9444DevicePreparationParts::ReadFontSizeSetting(LONG* ext)
{
    return ReadG9444FontSizeSetting(SetupParts(), false, ext);
}

LONG CPtrG9555DevicePreparationParts::ReadFontSizeSetting(LONG* ext)
{
    return ReadG9444FontSizeSetting(SetupParts(), true, ext);
}

}   // namespace posprinter
