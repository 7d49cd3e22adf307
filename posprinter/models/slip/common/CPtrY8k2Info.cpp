/*
 * Reads the printer's information in a fixed chain and adds one more query whose reply yields two
 * bits. Those bits and a copy are kept in members and served by GetInfoNumber, which passes other
 * numbers to the common part. Numbers are refused until a whole chain has succeeded.
 */
#include "posprinter/models/slip/common/CPtrY8k2Info.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/common/CPtrY8kRcmd.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrIO.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr PTR_DATA_INFO kId33Record{-1, -2, 1, 0x208, -1, 0, 0x350, 0};
constexpr LONG kId33ReplyKind = 9;

}   // namespace

CPtrY8k2Info::~CPtrY8k2Info() = default;

LONG CPtrY8k2Info::ReadPrinterInfo(LONG* ext)
{
    *ext = 0;
    LONG rc = QueryPrinterIds(ext);
    // Each read runs only if the one before succeeded, so the first failure's code and ext value
    // are what the caller gets.
    if (rc == OPOS_SUCCESS) rc = QueryPrinterId4(ext);
    if (rc == OPOS_SUCCESS) rc = QueryPrinterTexts(ext);
    if (rc == OPOS_SUCCESS) rc = ReadPrinterId33(ext);
    if (rc == OPOS_SUCCESS) m_infoRead = 1;
    return rc;
}

LONG CPtrY8k2Info::ReadPrinterId33(LONG* ext)
{
    *ext = 0;
    if (RequestLevel() == 0) return OPOS_SUCCESS;
    const CStringEx request = PrinterId33Request();
    CStringEx reply;
    const Query q{kId33ReplyKind, 1, kId33Record, ReplyBuffer::Third};
    LONG rc = RunQuery(q, request, reply, ext);
    // A failed query returns before the bits are touched, so they keep their previous values.
    if (rc != OPOS_SUCCESS) return rc;
    if (reply.size() > 4) {
        // Shift and mask give 0 or 1: a fourth byte of 0x24 sets both bits, 0x20 only bit 5.
        m_printerIdBit2 = (reply[3] >> 2) & 1;
        m_printerIdBit5 = (reply[3] >> 5) & 1;
        // A subclass's result here becomes the result of the read, so an error from it also keeps
        // m_infoRead from being set.
        rc = KeepPrinterId33(reply);
    } else {
        m_printerIdBit2 = m_printerIdBit5 = 0;
    }
    m_printerIdBit5Copy = m_printerIdBit5;
    Io()->PrepareReply(0, 1);
    return rc;
}

CStringEx CPtrY8k2Info::PrinterId33Request()
{
    // Both the holder and the builder it points to may be null; the request is then empty.
    CPtrCommonRcmd* rcmd = RcmdHolder() ? *RcmdHolder() : nullptr;
    return rcmd ? rcmd->GetCommand(CPtrY8k2Rcmd::kPrinterId33Request, 0) : CStringEx();
}

LONG CPtrY8k2Info::KeepPrinterId33(const CStringEx&) { return OPOS_SUCCESS; }

LONG CPtrY8k2Info::GetInfoNumber(LONG type, LONG* value)
{
    // This guard also covers the numbers of the common part, and *value is left unwritten when it
    // refuses.
    if (RequestLevel() == 0 || !m_infoRead) return OPOS_E_ILLEGAL;
    switch (type) {
    case kBackHead: *value = m_printerIdBit2; return OPOS_SUCCESS;
    case kBit5: *value = m_printerIdBit5; return OPOS_SUCCESS;
    case kBit5Copy: *value = m_printerIdBit5Copy; return OPOS_SUCCESS;
    default: return CPtrCommonInfo::GetInfoNumber(type, value);
    }
}

}   // namespace posprinter
