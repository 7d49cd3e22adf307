/*
 * Prepares the impact printers by checking the information read from the device against the
 * property store, which also sets language and cutter capability. A derived class can adjust the
 * outcome in AfterCheck, and the ZJ-N859 runs the check as one step of its own Initialize.
 */
#include "posprinterlegacy/devcore/preparation/CPtrImpactDevicePreparationParts.h"

#include "posprinterlegacy/devcore/PreparationL.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/shared/LanguageCodePage.h"
#include "posprinterlegacy/output/CPtrCommonInfo.h"
#include "posprinterlegacy/output/CPtrCommonProperty.h"

#include <new>

namespace posprinterlegacy {

using namespace plat::opos;

namespace {
constexpr LONG kDeviceIdType = 0x10000, kPowerCondition = 5;
}   // namespace

LONG CPtrImpactDevicePreparationParts::VerifyDevice(LONG* model, LONG* ext)
{
    *ext = 0;
    *model = -1;
    auto* store = dynamic_cast<CPtrCommonProperty*>(m_property);
    // With no such store, or the number 0 in it, the check is skipped and counts as success,
    // leaving the model at -1.
    if (!store || store->GetPropertyNumber(kDeviceIdType, -1, 1) == 0) return OPOS_SUCCESS;
    if (!m_info) return OPOS_E_ILLEGAL;
    if (const LONG rc = m_info->ReadInfo(ext); rc != OPOS_SUCCESS) return rc;
    ImpactCheck check;
    check.refuseUnsupported = m_refuseUnsupported;
    check.language = [store](std::string_view language) { ApplyLanguage(*store, language, {}); };
    check.cutter = [&](LONG value) { SetCutterCapability(*store, m_statistics, value, m_cutter); };
    const LONG rc = CheckImpactInformation(*m_info, *store, check, ext);
    // A failure with an extended code is final; success, or a failure with extended code 0, still
    // passes through AfterCheck.
    return rc == OPOS_SUCCESS || *ext == 0 ? AfterCheck(*store, rc, ext) : rc;
}

LONG CPtrImpactDevicePreparationParts::AfterCheck(CPtrCommonProperty&, LONG rc, LONG*) { return rc; }

LONG CPtrN859DevicePreparationParts::Initialize(LONG* ext)
{
    *ext = 0;
    if (!m_state || !m_io) return 0;
    LONG model = -1;
    // The steps run in this order and the first failure skips the rest, so the power condition is
    // cleared only after all four succeed. Initialize answers 1 for success, unlike the OPOS codes
    // tested here.
    if (PrepareImages(ext) != OPOS_SUCCESS || UpdatePaperWidth(ext) != OPOS_SUCCESS ||
        VerifyDevice(&model, ext) != OPOS_SUCCESS || SetupDevice(ext) != OPOS_SUCCESS)
        return 0;
    m_state->SetState(kPowerCondition, 0);
    return 1;
}

CPtrDevicePreparationParts* devcore::MakeN859PreparationParts(const CutterValues& cutter)
{
    return new (std::nothrow) CPtrN859DevicePreparationParts(cutter, false);
}

}   // namespace posprinterlegacy
