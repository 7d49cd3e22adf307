#include "printerkit/parts/CPtrCommonInfo.h"

#include "printerkit/devcore/DevicePort.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace printerkit {

using namespace plat::opos;

namespace {

// Indexes of command 98's requests GS I n.
constexpr LONG kIdModel = 0, kIdType = 1, kIdVersion = 2, kIdText65 = 3, kIdNumber4 = 9,
               kIdExtendedModel = 11;
// The texts use request indexes 3 to 8. A larger count would run into kIdNumber4 at 9.
constexpr LONG kIdTextCount = 6;
constexpr BYTE kStatusBits = 0x90;   // set in a reply byte that is status, not an ID
constexpr BYTE kGroupSeparator = 0x1D;
constexpr LONG kPortExtendedOutput = 7;

constexpr PTR_DATA_INFO kIdRecord{-1, -2, 1, 0x208, -1, 0, 0x350, 0};
constexpr PTR_DATA_INFO kExtendedModelRecord{-2, -2, 1, 0x208, -1, 0, 0x350, 0};
constexpr PTR_DATA_INFO kExtendedRecord{-1, -2, 1, 8, -1, 0, 0x50, 0};
constexpr LONG kExtendedOptionsWide = 0x1050;

// Keys of the device core's value store, with their size in bytes including the terminator.
constexpr char16_t kTypeKey[] = u"QV.PrinterID.2";
constexpr char16_t kText65Key[] = u"QV.PrinterID.65";
constexpr char16_t kText69Key[] = u"QV.PrinterID.69";

// One of the two bits is enough: 0x10 and 0x80 are status, 0x02 is an ID.
bool isStatus(BYTE b) { return (b & kStatusBits) != 0; }

}   // namespace

// The holders are read anew at each use, so the parts behind them may be set or exchanged later.
// The io pointer is kept as it is and must outlive this object.
CPtrCommonInfo::CPtrCommonInfo(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, CPtrIO* io,
                               const PortCommandIds& commandIds)
    : m_ids(commandIds), m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_io(io)
{}

CPtrCommonInfo::~CPtrCommonInfo() = default;

LONG CPtrCommonInfo::RequestLevel() const
{
    CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    return p ? p->GetPropertyNumber(pid::InfoKind, -1, 1) : 0;
}

CStringEx CPtrCommonInfo::IdRequest(LONG index) const
{
    CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    return rcmd ? rcmd->GetCommand(m_ids.printerIdRequest, 0, index) : CStringEx();
}

// The common exit for an answer that is missing or cannot be read: it ends the reply expectation
// before reporting 106.
LONG CPtrCommonInfo::Unusable(LONG* ext)
{
    m_io->PrepareReply(0, 1);
    *ext = OPOS_EX_NO_REPLY;
    return OPOS_E_ILLEGAL;
}

// Puts the select-printer command in front of the requests and runs one exchange. After a failure
// the reply expectation is already ended; after success that is left to the caller.
LONG CPtrCommonInfo::RunQuery(const Query& query, const CStringEx& requests, CStringEx& reply, LONG* ext)
{
    CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    CStringEx data = rcmd ? rcmd->GetCommand(m_ids.selectPrinter, 0) : CStringEx();
    data.Append(requests);
    // Must come before the output, since the printer may answer as soon as it has the request.
    m_io->PrepareReply(query.kind, query.replies);
    LONG rc = m_io->OutputCommand(data, query.record, ext);
    // An output error keeps the port part's own result and ext instead of becoming a missing
    // reply.
    if (rc != OPOS_SUCCESS) {
        m_io->PrepareReply(0, 1);
        return rc;
    }
    if (m_io->WaitForReply(kReplyWaitMs) != 0) return Unusable(ext);
    CStringEx first, second, third;
    m_io->GetReplies(first, second, third);
    reply = query.buffer == ReplyBuffer::First ? first : query.buffer == ReplyBuffer::Second ? second : third;
    return OPOS_SUCCESS;
}

// Sends three requests in one output and reads one byte for each, in request order. They fill
// m_numbers[0] to [6], which are types 1 to 7 of GetInfoNumber. Values are stored as they are
// checked, so a bad later byte leaves the earlier ones updated.
LONG CPtrCommonInfo::QueryPrinterIds(LONG* ext)
{
    *ext = 0;
    if (RequestLevel() == 0) return OPOS_SUCCESS;
    CStringEx requests = IdRequest(kIdModel);
    requests.Append(IdRequest(kIdType));
    requests.Append(IdRequest(kIdVersion));
    CStringEx reply;
    const Query q{1, 3, kIdRecord, ReplyBuffer::Third};
    LONG rc = RunQuery(q, requests, reply, ext);
    if (rc != OPOS_SUCCESS) return rc;
    // Three bytes are asked; fewer is no answer to read.
    if (reply.size() < 3 || isStatus(reply[0])) return Unusable(ext);
    // A model byte of 1 means that the number must be asked for separately. That runs a second
    // exchange, but reply is a local copy, so its type and version bytes are still there
    // afterwards.
    if (reply[0] == 1) {
        LONG model = 0;
        if (QueryExtendedModelId(&model, ext) != OPOS_SUCCESS) return Unusable(ext);
        m_numbers[0] = model;
    } else {
        m_numbers[0] = reply[0];
    }
    const BYTE type = reply[1];
    if (isStatus(type)) return Unusable(ext);
    // Bits 4 and 7 would have marked the byte as status, and bit 5 is not kept. Type 0x43 has bits
    // 0, 1 and 6 set, so m_numbers[1], [2] and [5] become 1, and [3] and [4] become 0.
    static constexpr int kTypeBits[] = {0, 1, 2, 3, 6};
    for (size_t i = 0; i < std::size(kTypeBits); ++i) m_numbers[1 + i] = (type >> kTypeBits[i]) & 1;
    m_typeId = type;
    StoreNumber(kTypeKey, sizeof kTypeKey, type);
    if (isStatus(reply[2])) return Unusable(ext);
    m_numbers[6] = reply[2];
    m_io->PrepareReply(0, 1);
    return OPOS_SUCCESS;
}

LONG CPtrCommonInfo::QueryPrinterId4(LONG* ext)
{
    *ext = 0;
    if (RequestLevel() == 0) return OPOS_SUCCESS;
    CStringEx reply;
    const Query q{3, 1, kIdRecord, ReplyBuffer::Third};
    LONG rc = RunQuery(q, IdRequest(kIdNumber4), reply, ext);
    if (rc != OPOS_SUCCESS) return rc;
    if (reply.empty()) return Unusable(ext);
    // The last byte is the value, whatever comes before it; it is type 8 of GetInfoNumber.
    m_numbers[7] = reply[reply.size() - 1];
    return OPOS_SUCCESS;
}

LONG CPtrCommonInfo::QueryPrinterTexts(LONG* ext)
{
    *ext = 0;
    if (RequestLevel() != 2) return OPOS_SUCCESS;
    // At least one text is asked for, even when TextCount gives 0. A count of 4 sends indexes 3 to
    // 6.
    const LONG count = std::clamp<LONG>(TextCount(), 1, kIdTextCount);
    CStringEx requests;
    for (LONG i = 0; i < count; ++i) requests.Append(IdRequest(kIdText65 + i));
    CStringEx reply;
    const Query q{2, count, kIdRecord, ReplyBuffer::First};
    LONG rc = RunQuery(q, requests, reply, ext);
    if (rc != OPOS_SUCCESS) return rc;
    // Texts that were not asked for are emptied, so none from an earlier read remains. This waits
    // until the exchange has succeeded; a failed one leaves the old texts.
    for (size_t i = static_cast<size_t>(count); i < m_texts.size(); ++i) m_texts[i].clear();
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        // Each call cuts its reply off the front of the buffer, so the order of the requests alone
        // decides which text is which.
        if (TakeTextReply(reply, m_texts[i]) != OPOS_SUCCESS) return Unusable(ext);
        if (i == 0) StoreText(kText65Key, sizeof kText65Key, m_texts[i]);
        // Reached only when at least five texts were asked for.
        if (i == 4) StoreText(kText69Key, sizeof kText69Key, m_texts[i]);
    }
    m_io->PrepareReply(0, 1);
    return OPOS_SUCCESS;
}

LONG CPtrCommonInfo::TakeTextReply(CStringEx& buffer, CStringEx& text)
{
    const auto nul = std::find(buffer.begin(), buffer.end(), BYTE{0});
    if (nul == buffer.end()) return OPOS_E_ILLEGAL;
    // For the bytes '_', 'A', 'B', NUL, end is 3: the text is "AB" and four bytes are removed. A
    // lone NUL or a header without text gives an empty text, not an error.
    const size_t end = static_cast<size_t>(nul - buffer.begin());
    // The first byte of a text reply is its header.
    text = end > 1 ? CStringEx(buffer.data() + 1, static_cast<int>(end - 1)) : CStringEx();
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(end + 1));
    return OPOS_SUCCESS;
}

// Does not look at the request level, so it also asks when InfoKind is 0.
LONG CPtrCommonInfo::QueryExtendedInfo(LONG* ext)
{
    *ext = 0;
    CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    Query q{6, 1, kExtendedRecord, ReplyBuffer::Second};
    LONG wide = 0;
    if (m_io->GetPortProperty(kPortExtendedOutput, &wide) == OPOS_SUCCESS && wide == 1)
        q.record.Options = kExtendedOptionsWide;
    CStringEx reply;
    LONG rc = RunQuery(q, rcmd ? rcmd->GetCommand(m_ids.extendedInfoRequest, 0) : CStringEx(), reply, ext);
    if (rc != OPOS_SUCCESS) return rc;
    if (reply.size() < 3) return OPOS_E_ILLEGAL;
    // Records after the two header bytes: a two-byte key, then the value up to GS (next record),
    // NUL (end of the reply) or the end of the buffer.
    size_t pos = 2;
    // pos never passes the size, so the unsigned subtraction cannot wrap. After two header bytes,
    // "00AB" GS "01C" NUL gives key "00" with "AB", then key "01", whose NUL ends the loop.
    while (reply.size() - pos > 2) {
        const std::string key(reply.begin() + static_cast<std::ptrdiff_t>(pos),
                              reply.begin() + static_cast<std::ptrdiff_t>(pos + 2));
        pos += 2;
        size_t end = pos;
        while (end < reply.size() && reply[end] != kGroupSeparator && reply[end] != 0) ++end;
        // Other keys are skipped. A repeated "00" replaces the one before, and a reply without it
        // leaves the earlier text.
        if (key == "00")
            m_extendedText.assign(reply.begin() + static_cast<std::ptrdiff_t>(pos),
                                  reply.begin() + static_cast<std::ptrdiff_t>(end));
        if (end >= reply.size() || reply[end] == 0) break;
        pos = end + 1;
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonInfo::QueryExtendedModelId(LONG* modelId, LONG* ext)
{
    *ext = 0;
    *modelId = 0;
    if (RequestLevel() == 0) return OPOS_SUCCESS;
    CStringEx reply;
    const Query q{9, 1, kExtendedModelRecord, ReplyBuffer::Third};
    LONG rc = RunQuery(q, IdRequest(kIdExtendedModel), reply, ext);
    if (rc != OPOS_SUCCESS) return rc;
    if (reply.size() < 3 || reply[0] != '=' || reply[1] != '$') return Unusable(ext);
    // The copy gives strtol the terminator it needs. "=$123" gives 123; conversion stops at the
    // first character that is no digit, and no digits at all give 0.
    const std::string digits(reply.begin() + 2, reply.end());
    *modelId = static_cast<LONG>(std::strtol(digits.c_str(), nullptr, 10));
    m_io->PrepareReply(0, 1);
    return OPOS_SUCCESS;
}

// The first failure ends the chain. It does not clear m_infoRead, so after an earlier success the
// getters go on answering.
LONG CPtrCommonInfo::ReadPrinterInfo(LONG* ext)
{
    *ext = 0;
    LONG rc = QueryPrinterIds(ext);
    if (rc == OPOS_SUCCESS) rc = QueryPrinterId4(ext);
    if (rc == OPOS_SUCCESS) rc = QueryPrinterTexts(ext);
    if (rc == OPOS_SUCCESS) m_infoRead = 1;
    return rc;
}

LONG CPtrCommonInfo::ReadExtendedInfo(LONG* ext)
{
    *ext = 0;
    LONG rc = QueryExtendedInfo(ext);
    if (rc == OPOS_SUCCESS) m_extendedRead = 1;
    return rc;
}

// A type outside 1 to 8 still returns success and leaves value untouched, so the caller should set
// it beforehand.
LONG CPtrCommonInfo::GetInfoNumber(LONG type, LONG* value)
{
    if (RequestLevel() == 0 || !m_infoRead) return OPOS_E_ILLEGAL;
    if (type >= 1 && type <= 8) *value = m_numbers[static_cast<size_t>(type - 1)];
    return OPOS_SUCCESS;
}

LONG CPtrCommonInfo::GetInfoString(LONG type, std::string& text)
{
    // Type 15 is handled first because it depends on ReadExtendedInfo, not on the request level or
    // m_infoRead.
    if (type == 15) return GetExtendedInfoString(type, text);
    if (RequestLevel() == 0 || !m_infoRead) return OPOS_E_ILLEGAL;
    if (type >= 9 && type <= 14) {
        const CStringEx& t = m_texts[static_cast<size_t>(type - 9)];
        text.assign(t.begin(), t.end());
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonInfo::GetExtendedInfoString(LONG type, std::string& text)
{
    if (!m_extendedRead) return OPOS_E_ILLEGAL;
    if (type == 15) text = m_extendedText;
    return OPOS_SUCCESS;
}

// The store's result is ignored, so a value that could not be stored does not fail the query.
void CPtrCommonInfo::StoreNumber(const char16_t* key, DWORD keyBytes, LONG value)
{
    DWORD v = static_cast<DWORD>(value);
    m_io->IOCtl(CSoPort::IoSetNumber, key, keyBytes, &v, sizeof v, nullptr);
}

void CPtrCommonInfo::StoreText(const char16_t* key, DWORD keyBytes, const CStringEx& text)
{
    // One byte a character as received; the store keeps exactly the wide text's bytes.
    std::u16string wide(text.begin(), text.end());
    m_io->IOCtl(CSoPort::IoSetText, key, keyBytes, wide.data(), TextSize(wide), nullptr);
}

}   // namespace printerkit
