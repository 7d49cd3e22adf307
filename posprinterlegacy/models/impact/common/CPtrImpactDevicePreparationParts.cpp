/*
 * Reads the printer's information, runs the impact check with callbacks for language and cutter,
 * and gives the family the last word through AfterCheck.
 */
#include "posprinterlegacy/models/impact/common/CPtrImpactDevicePreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/shared/LanguageCodePage.h"
#include "posprinterlegacy/output/CPtrCommonInfo.h"
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinterlegacy {

namespace pid = printerkit::pid;

using namespace plat::opos;

LONG CPtrImpactDevicePreparationParts::VerifyDevice(LONG* model, LONG* ext)
{
    *ext = 0;
    *model = -1;
    // A property object of another type is treated like information kind 0: success without a
    // check.
    auto* store = dynamic_cast<CPtrCommonProperty*>(m_property);
    if (!store || store->GetPropertyNumber(pid::InfoKind, -1, 1) == 0) return OPOS_SUCCESS;
    if (!m_info) return OPOS_E_ILLEGAL;
    if (const LONG rc = m_info->ReadInfo(ext); rc != OPOS_SUCCESS) return rc;
    ImpactCheck check;
    check.refuseUnsupported = m_refuseUnsupported;
    check.language = [store](std::string_view language) { ApplyLanguage(*store, language, {}); };
    check.cutter = [&](LONG value) { SetCutterCapability(*store, m_statistics, value, m_cutter); };
    const LONG rc = CheckImpactInformation(*m_info, *store, check, ext);
    // AfterCheck also sees a failure that has no extended code and may replace it. A failure with
    // an extended code is final and goes straight back.
    return rc == OPOS_SUCCESS || *ext == 0 ? AfterCheck(*store, rc, ext) : rc;
}

LONG CPtrImpactDevicePreparationParts::AfterCheck(CPtrCommonProperty&, LONG rc, LONG*) { return rc; }

}   // namespace posprinterlegacy
