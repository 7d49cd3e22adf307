#include "posprinterlegacy/models/shared/IdentityCheck.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinterlegacy {

using namespace plat::opos;
namespace pid = printerkit::pid;

namespace {

constexpr LONG kDevice = -1;

}   // namespace

LONG CheckIdentity(printerkit::CPtrBaseProperty& property, CPtrCommonInfo& info, bool* checked, LONG* ext)
{
    *ext = 0;
    *checked = false;
    if (property.GetPropertyNumber(pid::InfoKind, kDevice, 1) == 0) return OPOS_SUCCESS;
    if (const LONG rc = info.ReadInfo(ext); rc != OPOS_SUCCESS) return rc;
    if (const LONG rc = info.CompareIdentity(property.GetPropertyNumber(pid::ModelId, kDevice, 1),
                                             CPtrCommonInfo::NumberEight::Refused, ext);
        rc != OPOS_SUCCESS)
        return rc;
    *checked = true;
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
