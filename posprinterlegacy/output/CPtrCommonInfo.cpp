/*
 * Asks the printer who it is and checks the answer against the configured model. The two query
 * methods build their requests in one string, send them in one query and split the joined reply
 * into numbers and texts held in members. The getters and the comparison then work from those
 * members without asking the printer again, so the reading has to come first.
 */
#include "posprinterlegacy/output/CPtrCommonInfo.h"

#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>

namespace posprinterlegacy {

using namespace plat::opos;
using printerkit::CStringEx;

namespace {

// The builder's list: 0 to 2 the numbers, 3 to 8 the texts.
constexpr LONG kIdModel = 0, kIdType = 1, kIdVersion = 2, kIdFirstText = 3, kTexts = 6;
constexpr BYTE kStatusBits = 0x90;
constexpr LONG kInfoModel = 1, kInfoUnsupported = 8;
constexpr printerkit::PTR_DATA_INFO kIdRecord{-1, -2, 1, 0x208, -1, 0, 0x350, 0};

}   // namespace

LONG CPtrCommonInfo::QueryPrinterIds(LONG* ext)
{
    *ext = 0;
    if (RequestLevel() == 0) return OPOS_SUCCESS;
    CStringEx requests = IdRequest(kIdModel);
    requests.Append(IdRequest(kIdType));
    requests.Append(IdRequest(kIdVersion));
    CStringEx reply;
    const LONG rc = RunQuery({1, 3, kIdRecord, ReplyBuffer::Third}, requests, reply, ext);
    if (rc != OPOS_SUCCESS) return rc;
    // The length is checked before the three bytes are indexed.
    if (reply.size() < 3) return Unusable(ext);
    for (size_t i = 0; i < 3; ++i)
        if (reply[i] & kStatusBits) return Unusable(ext);
    m_numbers[0] = reply[0];
    static constexpr int kTypeBits[] = {0, 1, 2, 3, 6};
    // With a second byte of 0x43 (bits 0, 1 and 6 set), numbers 2, 3 and 6 become 1 and numbers 4
    // and 5 become 0.
    for (size_t i = 0; i < std::size(kTypeBits); ++i) m_numbers[1 + i] = (reply[1] >> kTypeBits[i]) & 1;
    m_typeId = reply[1];
    m_numbers[6] = reply[2];
    m_io->PrepareReply(0, 1);
    return OPOS_SUCCESS;
}

LONG CPtrCommonInfo::QueryPrinterTexts(LONG* ext)
{
    *ext = 0;
    if (!AsksTexts()) return OPOS_SUCCESS;
    CStringEx requests;
    const LONG texts = std::clamp<LONG>(TextRequests(), 0, kTexts);
    LONG asked = 0;
    for (LONG i = 0; i < texts; ++i)
        if (AsksText(i)) {
            requests.Append(IdRequest(kIdFirstText + i));
            ++asked;
        }
    CStringEx reply;
    const LONG rc = RunQuery({2, asked, kIdRecord, ReplyBuffer::First}, requests, reply, ext);
    if (rc != OPOS_SUCCESS) return rc;
    // The same AsksText test as in the request loop, in the same order: the replies come back
    // joined, so a differing choice would put a text under the wrong number.
    for (LONG i = 0; i < texts; ++i)
        if (AsksText(i) && TakeTextReply(reply, m_texts[static_cast<size_t>(i)]) != OPOS_SUCCESS) return Unusable(ext);
    m_io->PrepareReply(0, 1);
    return OPOS_SUCCESS;
}

LONG CPtrCommonInfo::GetInfoString(LONG type, std::string& text)
{
    if (RequestLevel() == 0 || !m_infoRead) return OPOS_E_ILLEGAL;
    // Types 9 to 14 map to places 0 to 5.
    if (type >= 9 && type <= 14) {
        const CStringEx& t = m_texts[static_cast<size_t>(type - 9)];
        text.assign(t.begin(), t.end());
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonInfo::CompareIdentity(LONG modelId, NumberEight numberEight, LONG* ext)
{
    *ext = 0;
    LONG value = 0;
    // Number 8 is looked at first, so a printer that fails on both is reported for this one.
    if (numberEight == NumberEight::Refused && GetInfoNumber(kInfoUnsupported, &value) == OPOS_SUCCESS && value != 0) {
        plat::traceFailure("the printer reports information item 8 as %ld, not 0", static_cast<long>(value));
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    if (GetInfoNumber(kInfoModel, &value) == OPOS_SUCCESS && value != modelId) {
        plat::traceFailure("the printer reports model id %ld; the logical device's model has %ld",
                           static_cast<long>(value), static_cast<long>(modelId));
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
