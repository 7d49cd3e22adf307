#include "posprinter/models/wide/v13/CPtrV13Info.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/v13/CPtrV13Property.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "posprinter/models/wide/v13/V13SettingSteps.h"
#include "printerkit/parts/CPtrIO.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kTypeInfoIndex = 10;   // GS I 0x21
constexpr LONG kReplyEqualWait = 9;

}   // namespace

CPtrV13Info::~CPtrV13Info() = default;

LONG CPtrV13Info::ReadPrinterInfo(LONG* ext)
{
    LONG r = CPtrCommonInfo::ReadPrinterInfo(ext);
    if (r != OPOS_SUCCESS) return r;
    if (m_numbers[0] == CPtrV13FamilyProperty::kPeelerModelId) r = ReadTypeInfo(ext);
    return r;
}

LONG CPtrV13Info::ReadTypeInfo(LONG* ext)
{
    *ext = 0;
    CPtrBaseProperty* property = m_propertyHolder ? *m_propertyHolder : nullptr;
    if (!property || property->GetPropertyNumber(pid::InfoKind, -1, 1) == 0) return OPOS_SUCCESS;
    const Query query{kReplyEqualWait, 1, {-2, -2, 1, 0x208, -1, 0, 0x350, 0}, ReplyBuffer::Third};
    CStringEx reply;
    const LONG r = RunQuery(query, IdRequest(kTypeInfoIndex), reply, ext);
    // A failed send or a reply that did not come has given the reply kind back already.
    if (r != OPOS_SUCCESS) return r;
    property->SetPropertyNumber(v13id::TypeInformation, V13TypeInfoFromReply(reply), -1, 1);
    m_io->PrepareReply(0, 1);
    return OPOS_SUCCESS;
}

}   // namespace posprinter
