/*
 * Makes the control for a device name and fills the common control's slots through the Create
 * overrides. The device check compares the printer's identity first, then its firmware level, and
 * may last take the multibyte code page from the printer's font. The SA control inherits that
 * check and settles its stamp capability once the common initialisation has run.
 */
#include "posprinterlegacy/models/impact/n184/CPtrN184Ctl.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/shared/IdentityCheck.h"
#include "posprinterlegacy/models/impact/n184/CPtrN184Property.h"
#include "posprinterlegacy/models/impact/n184/CPtrN184Rcmd.h"
#include "posprinterlegacy/models/impact/n184/CPtrN184DevicePreparationParts.h"
#include "posprinterlegacy/FamilySelection.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/PtrStatisticsIds.h"

#include <new>

namespace posprinterlegacy {

namespace statid = printerkit::statid;

namespace pid = printerkit::pid;

using namespace plat::opos;

namespace {

enum : LONG {
    kMultilingual = 11,
    kOptionStamp = 18,
    kUnsupportedStatistic = 0x111,
};
enum : LONG { kInfoKind = 5, kInfoFirmware = 7, kInfoFont = 13 };

}   // namespace

CPtrCommonCtl* CreateN184Ctl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                             const std::string& deviceName, LONG modelIndex)
{
    try {
        // 1 stands for the second list of names. The whole name has to match, so "QV-N184M counter
        // 2" gets the plain control.
        if (MatchFamilyName(deviceName, {{"QV-N184", "QV-N184P", "QV-N184U"}, {"QV-N184M", "QV-N184PM"}}) == 1)
            return new CPtrN184SACtl(service, property, events, deviceName, modelIndex);
        return new CPtrN184Ctl(service, property, events, deviceName, modelIndex);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// An SA control runs ExitClass in its own destructor and again here, so ExitClass has to bear a
// repeated call.
CPtrN184Ctl::~CPtrN184Ctl() { ExitClass(); }
CPtrN184SACtl::~CPtrN184SACtl() { ExitClass(); }

CPtrCommonProperty* CPtrN184Ctl::CreateProperty(printerkit::CSoProperty* base) { return new CPtrN184Property(base); }
CPtrCommonProperty* CPtrN184SACtl::CreateProperty(printerkit::CSoProperty* base)
{
    return new CPtrN184SAProperty(base);
}
CPtrCommonRcmd* CPtrN184Ctl::CreateRcmd() { return new CPtrN184Rcmd(&m_propertyHolder); }
CPtrDevicePreparationParts* CPtrN184Ctl::CreatePreparationParts() { return MakeN184PreparationParts(); }

LONG CPtrN184Ctl::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    *ext = 0;
    *modelIndex = -1;
    if (!m_ptrProperty) return OPOS_SUCCESS;
    if (!m_info) return notAvailable(ext);
    bool checked = false;
    // Success with checked still false also ends here, which skips the firmware warnings and the
    // code page.
    if (const LONG rc = CheckIdentity(*m_ptrProperty, *m_info, &checked, ext); rc != OPOS_SUCCESS || !checked)
        return rc;
    LONG level = 0, kind = 0;
    LONG rc = m_info->GetInfoNumber(kInfoFirmware, &level);
    if (rc == OPOS_SUCCESS && m_info->GetInfoNumber(kInfoKind, &kind) == OPOS_SUCCESS) {
        // With a stored level of 8, a printer of kind 0 at level 9 warns as newer, while one of
        // another kind at level 9 is level with the constant and stays silent. A warning does not
        // change rc.
        const LONG supported = kind == 0 ? m_ptrProperty->GetPropertyNumber(pid::FirmwareVersion, -1, 1) : kKindFirmwareLevel;
        if (level > supported)
            WarnFirmwareNewer();
        else if (level < supported)
            WarnFirmwareOlder();
    }
    if (m_ptrProperty->GetPropertyNumber(PIDXPtr_CapCharacterSet, -1, 1) == kMultilingual) {
        std::string font;
        rc = m_info->GetInfoString(kInfoFont, font);
        // A failed font read leaves the stored code page alone, and its error becomes the result.
        if (rc == OPOS_SUCCESS) m_ptrProperty->ReplaceMultiByteCodePage(CodePageOfFont(font));
    }
    return rc;
}

LONG CPtrN184SACtl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    // The result is not tested before going on, so each pointer used below is checked for null.
    const LONG rc = CPtrN184Ctl::InitClass(deviceKey, ext);
    // Stays -1 without an options object, which counts as no stamp unit.
    LONG stamp = -1;
    if (m_options) m_options->GetOption(kOptionStamp, &stamp);
    if (m_ptrProperty) m_ptrProperty->SetPropertyNumber(PIDXPtr_CapRecStamp, stamp == 1 ? 1 : 0, 0, 1);
    if (stamp != 1 && m_statistics)
        m_statistics->SetAttribute(statid::StampFiredCount, kUnsupportedStatistic);
    return rc;
}

}   // namespace posprinterlegacy
