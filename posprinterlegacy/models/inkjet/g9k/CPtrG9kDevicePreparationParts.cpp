/*
 * Fits the shared-printer preparation of the base class to this family by handing its steps to a
 * short-lived CPtrG9kSteps, built afresh on SetupParts() for each call. ReadFontSizeTypes is the
 * hook the models vary: UpdatePaperWidth calls it virtually, so a derived class changes the font
 * rule without touching the order of the refresh. The device checks run from base to derived, and
 * each level adds its part only after the level below has succeeded.
 */
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kDevicePreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kAsync.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kSteps.h"
#include "posprinterlegacy/output/CPtrCommonInfo.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinterlegacy {

namespace pid = printerkit::pid;

using namespace plat::opos;

CPtrG9kDevicePreparationParts::CPtrG9kDevicePreparationParts() = default;
CPtrG9kDevicePreparationParts::~CPtrG9kDevicePreparationParts() = default;

LONG CPtrG9kDevicePreparationParts::Recover(LONG* ext)
{
    CPtrG9kHold* hold = HoldOf(m_async);
    // hold can be null, in which case the recovery runs without one. The result is kept in rc so
    // that the hold is released after a failed recovery as well as after a good one.
    if (hold) hold->SetHold(1);
    const LONG rc = CPtrDevicePreparationParts::Recover(ext);
    if (hold) hold->SetHold(0);
    return rc;
}

LONG CPtrG9kDevicePreparationParts::ReadFontSizeTypes(LONG* ext)
{
    return CPtrG9kSteps(SetupParts()).ReadFontSizeTypes(CPtrG9kSteps::FontRule::LargeOnly, ext);
}

// The font size types, then the paper layout; *ext 1 when the layout was rewritten.
LONG CPtrG9kDevicePreparationParts::UpdatePaperWidth(LONG* ext)
{
    *ext = 0;
    // A failure here ends the refresh before the paper layout is touched, and its code goes back
    // to the caller.
    if (const LONG rc = ReadFontSizeTypes(ext); rc != OPOS_SUCCESS) return rc;
    return CPtrDevicePreparationParts::UpdatePaperWidth(ext);
}

LONG CPtrG9kDevicePreparationParts::QueryPaperWidth(LONG* answer, LONG* ext)
{
    return CPtrG9kSteps(SetupParts()).ReadPaperLayout(answer, ext);
}

LONG CPtrG9kDevicePreparationParts::ApplyPaperIndex(LONG current, LONG* ext)
{
    LONG changed = 0;
    const LONG rc = CPtrG9kSteps(SetupParts()).ApplyPaperLayout(current, &changed, ext);
    // ext carries the changed mark only on success; after a failure the mark is dropped, so it
    // can't overwrite an extended code.
    if (rc == OPOS_SUCCESS) *ext = changed;
    return rc;
}

LONG CPtrG9kDevicePreparationParts::VerifyDevice(LONG* model, LONG* ext)
{
    const LONG rc = CPtrDevicePreparationParts::VerifyDevice(model, ext);
    // With an InfoKind of 0 the base's success is returned as it is, and neither the code page nor
    // the capability text is touched.
    if (rc != OPOS_SUCCESS || !m_property || m_property->GetPropertyNumber(pid::InfoKind, -1, 1) == 0) return rc;
    // A multilingual printer's double-byte code page, from the font it names (as the control's check).
    constexpr LONG kMultilingual = 11, kInfoFont = 13;
    std::string font;
    // The font name is asked for only when the character set is 11. If it can't be read, the code
    // page stays as it was and the check still succeeds.
    if (m_info && m_property->GetPropertyNumber(PIDXPtr_CapCharacterSet, -1, 1) == kMultilingual &&
        m_info->GetInfoString(kInfoFont, font) == OPOS_SUCCESS)
        m_property->ReplaceMultiByteCodePage(CPtrCommonCtl::CodePageOfFont(font));
    CPtrG9kSteps(SetupParts()).ApplyCapabilityText(m_info);
    return rc;
}

CPtrG9666DevicePreparationParts::~CPtrG9666DevicePreparationParts() = default;

LONG CPtrG9666DevicePreparationParts::VerifyDevice(LONG* model, LONG* ext)
{
    const LONG rc = CPtrG9kDevicePreparationParts::VerifyDevice(model, ext);
    // Also reached when the family's check returned success early for an InfoKind of 0, so the
    // typeface doesn't depend on that property.
    if (rc == OPOS_SUCCESS) CPtrG9kSteps(SetupParts()).ApplyTypeface(CPtrG9kSteps::CapabilityByte(m_info));
    return rc;
}

LONG CPtrG9666DevicePreparationParts::SetupDevice(LONG* ext) { return CPtrG9kSteps(SetupParts()).SendOcrbSetup(ext); }

LONG CPtrG9666DevicePreparationParts::ReadFontSizeTypes(LONG* ext)
{
    return CPtrG9kSteps(SetupParts()).ReadFontSizeTypes(CPtrG9kSteps::FontRule::Both, ext);
}

CPtrG9888DevicePreparationParts::~CPtrG9888DevicePreparationParts() = default;

LONG CPtrG9888DevicePreparationParts::ReadFontSizeTypes(LONG* ext)
{
    // Steps over the direct base, whose rule is Both, to the family's LargeOnly rule; VerifyDevice
    // and SetupDevice are still inherited from CPtrG9666DevicePreparationParts.
    return CPtrG9kDevicePreparationParts::ReadFontSizeTypes(ext);
}

// The three makers return a plain new object that the caller has to delete.
CPtrDevicePreparationParts* MakeG9kPreparationParts() { return new CPtrG9kDevicePreparationParts(); }
CPtrDevicePreparationParts* MakeG9666PreparationParts() { return new CPtrG9666DevicePreparationParts(); }
CPtrDevicePreparationParts* MakeG9888PreparationParts() { return new CPtrG9888DevicePreparationParts(); }

}   // namespace posprinterlegacy
