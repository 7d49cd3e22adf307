/*
 * Adds to the common control what depends on installation options and on the printer's own
 * information. Open applies the options once the common open has succeeded; VerifyDevice reads the
 * information and lets the check call back into this object. Both ways end in
 * SetCodePageByLanguage and SetCutterCapability, so a family that overrides these changes both.
 */
#include "posprinterlegacy/models/impact/common/CPtrImpactCtl.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/shared/LanguageCodePage.h"
#include "posprinterlegacy/output/CPtrCommonInfo.h"
#include "posprinterlegacy/output/CPtrOptions.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinterlegacy {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

using namespace plat::opos;

namespace {
constexpr LONG kReceipt = 0;
constexpr LONG kOptionCutter = 28, kOptionMultilingualFont = 1001;
}   // namespace

LONG CPtrImpactCtl::Option(LONG id)
{
    // Stays 0 without an options object, which for the cutter means off.
    LONG value = 0;
    if (m_options) m_options->GetOption(id, &value);
    return value;
}

LONG CPtrImpactCtl::Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control)
{
    const LONG rc = CPtrCommonCtl::Open(deviceClass, deviceName, control);
    // A failed common open is returned as it is, with no option applied.
    if (rc == OPOS_SUCCESS && m_ptrProperty && m_ptrProperty->GetPropertyNumber(pid::MultilingualFontSetup, -1, 1) == 1)
        ApplyInstallationOptions();
    return rc;
}

void CPtrImpactCtl::ApplyInstallationOptions()
{
    if (!m_ptrProperty || !m_options) return;
    if (m_ptrProperty->GetPropertyNumber(pid::MultilingualFont, -1, 1) == 1) {
        std::u16string font;
        if (m_options->GetOptionString(kOptionMultilingualFont, font) == OPOS_SUCCESS)
            SetCodePageByLanguage(plat::toUtf8(font));
    }
    if (m_ptrProperty->GetPropertyNumber(stid::AutoCutterSelectable, kReceipt, 1) == 1) SetCutterCapability(Option(kOptionCutter));
}

void CPtrImpactCtl::SetCodePageByLanguage(std::string_view language)
{
    if (m_ptrProperty) ApplyLanguage(*m_ptrProperty, language, {});
}

LONG CPtrImpactCtl::SetCutterCapability(LONG value)
{
    if (!m_ptrProperty) return OPOS_E_ILLEGAL;
    // The namespace is needed: without it the name would find this one-argument method, which
    // hides the free function.
    return posprinterlegacy::SetCutterCapability(*m_ptrProperty, m_statistics, value, Cutter());
}

LONG CPtrImpactCtl::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    *ext = 0;
    *modelIndex = -1;
    // With kind 0 the printer is not asked at all, and success comes with model index -1.
    if (!m_ptrProperty || m_ptrProperty->GetPropertyNumber(pid::InfoKind, -1, 1) == 0) return OPOS_SUCCESS;
    if (!m_info) return notAvailable(ext);
    if (const LONG rc = m_info->ReadInfo(ext); rc != OPOS_SUCCESS) return rc;
    ImpactCheck check;
    check.refuseUnsupported = RefusesUnsupported();
    // Above 0 means newer firmware; any other value gives the older warning.
    check.firmware = [this](LONG comparison) { comparison > 0 ? WarnFirmwareNewer() : WarnFirmwareOlder(); };
    check.language = [this](std::string_view language) { SetCodePageByLanguage(language); };
    check.cutter = [this](LONG value) { SetCutterCapability(value); };
    return CheckImpactInformation(*m_info, *m_ptrProperty, check, ext);
}

}   // namespace posprinterlegacy
