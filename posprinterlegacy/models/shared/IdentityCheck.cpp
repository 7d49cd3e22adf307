#include "posprinterlegacy/models/shared/IdentityCheck.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinterlegacy {

using namespace plat::opos;
namespace pid = printerkit::pid;

namespace {

constexpr LONG kDevice = -1;
constexpr LONG kInfoModel = 1, kInfoUnsupported = 8;

}   // namespace

LONG CheckIdentity(printerkit::CPtrBaseProperty& property, CPtrCommonInfo& info, bool* checked, LONG* ext)
{
    *ext = 0;
    *checked = false;
    if (property.GetPropertyNumber(pid::InfoKind, kDevice, 1) == 0) return OPOS_SUCCESS;
    if (const LONG rc = info.ReadInfo(ext); rc != OPOS_SUCCESS) return rc;
    LONG value = 0;
    if ((info.GetInfoNumber(kInfoUnsupported, &value) == OPOS_SUCCESS && value != 0) ||
        (info.GetInfoNumber(kInfoModel, &value) == OPOS_SUCCESS &&
         value != property.GetPropertyNumber(pid::ModelId, kDevice, 1))) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    *checked = true;
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
