#include "posprinterlegacy/models/impact/common/ImpactParts.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/output/CPtrCommonInfo.h"
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "printerkit/devcore/ServiceFaces.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/parts/PtrStatisticsIds.h"

#include <string>

namespace posprinterlegacy {

namespace statid = printerkit::statid;

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {
constexpr LONG kReceipt = 0;
constexpr LONG kMultilingual = 11;
constexpr LONG kInfoCutter = 3, kInfoFirmware = 7, kInfoLanguage = 13;
}   // namespace

LONG CheckImpactInformation(CPtrCommonInfo& info, CPtrCommonProperty& property, const ImpactCheck& check, LONG* ext)
{
    using namespace plat::opos;
    *ext = 0;
    if (const LONG rc = info.CompareIdentity(property.GetPropertyNumber(pid::ModelId, -1, 1),
                                             check.refuseUnsupported ? CPtrCommonInfo::NumberEight::Refused
                                                                     : CPtrCommonInfo::NumberEight::Ignored,
                                             ext);
        rc != OPOS_SUCCESS)
        return rc;
    LONG value = 0;
    if (check.firmware && info.GetInfoNumber(kInfoFirmware, &value) == OPOS_SUCCESS) {
        const LONG supported = property.GetPropertyNumber(pid::FirmwareVersion, -1, 1);
        if (value != supported) check.firmware(value > supported ? 1 : -1);
    }
    std::string language;
    if (property.GetPropertyNumber(PIDXPtr_CapCharacterSet, -1, 1) == kMultilingual &&
        info.GetInfoString(kInfoLanguage, language) == OPOS_SUCCESS && check.language) {
        while (!language.empty() && language.back() == ' ') language.pop_back();
        check.language(language);
    }
    const LONG rc = info.GetInfoNumber(kInfoCutter, &value);
    if (rc == OPOS_SUCCESS && check.cutter) check.cutter(value);
    ResetLineChars(property);
    return rc;
}

LONG SetCutterCapability(CPtrCommonProperty& property, printerkit::CPtrStatistics* statistics, LONG value,
                         const CutterValues& values)
{
    const bool on = value == 1;
    property.SetPropertyNumber(printerkit::stid::CapRecPapercut, on ? 1 : 0, kReceipt, 1);
    property.SetPropertyNumber(stid::HeadToCutter, on ? values.onDistance : values.offDistance, kReceipt, 1);
    const LONG attribute = on ? values.onAttribute : values.offAttribute;
    if (statistics && attribute >= 0) {
        statistics->SetAttribute(statid::PaperCutCount, attribute);
        if (values.failedCutsToo) statistics->SetAttribute(statid::FailedPaperCutCount, attribute);
    }
    return ResetLineChars(property);
}

LONG ResetLineChars(CPtrCommonProperty& property)
{
    for (LONG station = 0; station < 3; ++station)
        if (auto* s = property.Station(station)) s->UpdateDerivedValues();
    return plat::opos::OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
