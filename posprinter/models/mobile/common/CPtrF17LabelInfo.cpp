/*
 * Asks a label printer what it is and how it is fitted, and stores the answers in the shared
 * property object. ReadPrinterInfo runs the common identification first; when the reported model
 * id equals the one in the properties, the peeler query and then the paper layout query follow.
 * Both send their request through RunQuery, write results with SetPropertyNumber and reset the
 * reply state with PrepareReply. The first failing step ends the sequence with its own result
 * code.
 */
#include "posprinter/models/mobile/common/CPtrF17LabelInfo.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/mobile/common/CPtrF17Ctl.h"
#include "posprinter/models/mobile/common/CPtrF17LabelRcmd.h"
#include "posprinter/models/mobile/common/CPtrF17Property.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <limits>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kInfoModelId = 1;
constexpr LONG kPeelerRequest = 10;
constexpr PTR_DATA_INFO kRequestRecord{-2, -2, 1, 0x208, -1, 0, 0x350, 0};
constexpr size_t kFirstField = 5;   // the sixth byte

}   // namespace

CPtrF17LabelInfo::~CPtrF17LabelInfo() = default;

LONG CPtrF17LabelInfo::ReadPrinterInfo(LONG* ext)
{
    LONG rc = CPtrCommonInfo::ReadPrinterInfo(ext);
    if (rc != OPOS_SUCCESS) return rc;
    LONG model = 0;
    // The holder is a pointer to a pointer and is read afresh on each call, so a replaced property
    // object is picked up. A null at either level skips the label reads and still returns success.
    CPtrBaseProperty* property = m_propertyHolder ? *m_propertyHolder : nullptr;
    // The peeler and layout reads follow the identification of the expected model.
    if (property && GetInfoNumber(kInfoModelId, &model) == OPOS_SUCCESS &&
        model == property->GetPropertyNumber(pid::ModelId, -1, 1)) {
        // Cleared before the two reads so that an early return leaves it 0. For another model this
        // block is skipped and the flag stays as the common read left it.
        m_infoRead = 0;
        if ((rc = ReadPeelerPresence(ext)) != OPOS_SUCCESS) return rc;
        if ((rc = ReadPaperLayout(ext)) != OPOS_SUCCESS) return rc;
        m_infoRead = 1;
    }
    return OPOS_SUCCESS;
}

LONG CPtrF17LabelInfo::ReadPeelerPresence(LONG* ext)
{
    *ext = 0;
    CPtrBaseProperty* property = m_propertyHolder ? *m_propertyHolder : nullptr;
    CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    // With nothing to ask or nowhere to store, PeelerPresent keeps its present value.
    if (!property || !rcmd || RequestLevel() == 0) return OPOS_SUCCESS;
    CStringEx reply;
    // The '=' answer ends a wait for a '{' reply and is kept in the third buffer.
    const Query q{CPtrIO::KindBrace, 1, kRequestRecord, ReplyBuffer::Third};
    LONG rc = RunQuery(q, rcmd->GetCommand(cmd::PrinterIdRequest, 0, kPeelerRequest), reply, ext);
    if (rc != OPOS_SUCCESS) {
        // The reply state is reset on the failure path as well, so the next query does not inherit
        // this one's wait.
        m_io->PrepareReply(0, 1);
        return rc;
    }
    // A short or different reply counts as "no peeler", not as an error. Bit 0 decides: a fifth
    // byte of 0x41 stores 1, 0x40 stores 0.
    const bool peeler = reply.size() > 5 && reply[1] == '!' && (reply[4] & 0x01) != 0;
    property->SetPropertyNumber(f17id::PeelerPresent, peeler ? 1 : 0, -1, 1);
    m_io->PrepareReply(0, 1);
    return OPOS_SUCCESS;
}

bool CPtrF17LabelInfo::ReadLayoutFields(const CStringEx& reply, LONG (&fields)[7], int* count)
{
    *count = 0;
    for (LONG& f : fields) f = 0;
    if (reply.size() <= kFirstField) return false;
    int index = 0;
    bool any = false;
    // The bound leaves out the last byte. After five leading bytes, "1", 0x1F, "580" and one
    // closing byte give fields 1 and 580 and a count of 2.
    for (size_t i = kFirstField; i + 1 < reply.size(); ++i) {
        const BYTE b = reply[i];
        if (b == 0x1F) {
            if (++index >= 7) break;
            continue;
        }
        if (b < '0' || b > '9') return false;
        const LONG digit = b - '0';
        // Tested before multiplying, so the sum cannot overflow. With a 32-bit LONG, 214748364
        // still takes a 7 but refuses an 8.
        if (fields[index] > (std::numeric_limits<LONG>::max() - digit) / 10) return false;
        fields[index] = fields[index] * 10 + digit;
        any = true;
    }
    *count = any ? std::min(index + 1, 7) : 0;
    // A reply without digits is also true, with a count of 0 and zeroed fields.
    return true;
}

LONG CPtrF17LabelInfo::ReadPaperLayout(LONG* ext)
{
    *ext = 0;
    CPtrBaseProperty* property = m_propertyHolder ? *m_propertyHolder : nullptr;
    CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    if (!property || !rcmd) return OPOS_SUCCESS;
    CStringEx reply;
    const Query q{CPtrIO::KindHeader, 1, kRequestRecord, ReplyBuffer::Second};
    LONG rc = RunQuery(q, rcmd->GetCommand(CPtrF17LabelRcmd::kLayoutRequest, 0, 0), reply, ext);
    m_io->PrepareReply(0, 1);
    if (rc != OPOS_SUCCESS) return rc;
    if (reply.empty() || (reply[0] != '7' && (reply.size() < 2 || reply[1] != 'K'))) return OPOS_E_ILLEGAL;
    LONG fields[7] = {};
    int count = 0;
    // A field that is not a whole decimal makes the reply unusable.
    if (!ReadLayoutFields(reply, fields, &count)) return Unusable(ext);
    const LONG kind = fields[0];
    const LONG flags = property->GetPropertyNumber(stid::PaperMode, 0, 1);
    // Only bit 0 follows the kind: flags 6 become 7 for kind 2, and 7 becomes 6 for kind 0.
    property->SetPropertyNumber(stid::PaperMode, kind == 0 ? flags & ~1 : flags | 1, 0, 1);
    // Adding 48 turns the digit into its character code, the form CPtrF17Property compares with:
    // kind 3 is stored as 51 (0x33).
    property->SetPropertyNumber(stid::PaperLayoutCode, kind + 48, 0, 1);
    property->SetPropertyNumber(f17id::PaperWidthTenths, fields[6], 0, 1);
    return OPOS_SUCCESS;
}

}   // namespace posprinter
