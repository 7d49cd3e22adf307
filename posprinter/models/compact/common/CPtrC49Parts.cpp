/*
 * Gives the C49 parts their own types and replaces the few steps where they differ from the
 * compact base. The device checks clear their outputs first, then pass on to inherited checks and
 * return what those report.
 */
#include "posprinter/models/compact/common/CPtrC49Parts.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

CPtrC49Rcmd::~CPtrC49Rcmd() = default;
CPtrC49IO::~CPtrC49IO() = default;
CPtrC49IIMltRotate::~CPtrC49IIMltRotate() = default;
CPtrC49IIMode42CMltRotate::~CPtrC49IIMode42CMltRotate() = default;
CPtrC49Barcode::~CPtrC49Barcode() = default;
CPtrC49DevicePreparationParts::~CPtrC49DevicePreparationParts() = default;
CPtrC49MltDevicePreparationParts::~CPtrC49MltDevicePreparationParts() = default;

void CPtrC49Rcmd::MakeMemorySwitchSet(CStringEx& out, LONG p1, LONG p2)
{
    CPtrCommonRcmd::MakeMemorySwitchSet(out, p1, p2);
}

// Adds nothing to the output, so the command comes back empty instead of failing.
void CPtrC49Rcmd::MakePrintColor(CStringEx&, LONG, LONG, LONG) {}

void CPtrC49Rcmd::MakePrinterInfoRequest(CStringEx&, LONG) {}

LONG CPtrC49DevicePreparationParts::AdjustDeviceSettings(LONG* changed, LONG* ext)
{
    *changed = 0;
    return CPtrDevicePreparationParts::SetupDevice(ext);
}

LONG CPtrC49DevicePreparationParts::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    *modelIndex = -1;
    *ext = 0;
    // With InfoKind 0 no identity is checked and the printer is accepted; modelIndex stays -1 on
    // every path.
    if (Setup().Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    LONG last = OPOS_SUCCESS;
    const LONG r = CheckIdentity(MakerCheck::No, &last, ext);
    // A failure of the check itself wins over last.
    return r != OPOS_SUCCESS ? r : last;
}

LONG CPtrC49DevicePreparationParts::AdjustThaiPassMode(LONG* changed, LONG* ext)
{
    *changed = 0;
    *ext = 0;
    const LONG r = ProbeThaiMode(ext);
    if (r != OPOS_SUCCESS) return r;
    // A failed probe returns above, so the flag is not copied then.
    CopyThaiFlag();
    return OPOS_SUCCESS;
}

LONG CPtrC49DevicePreparationParts::VerifyMultilingualFont(LONG* modelIndex, LONG* ext)
{
    return VerifyMultilingual(modelIndex, ext, FontCharacterSet::Kept);
}

}   // namespace posprinter
