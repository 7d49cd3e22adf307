/*
 * Builds the printer ID 33 request and decides which base class answers an information number.
 */
#include "posprinter/models/slip/y3k/CPtrY3kInfo.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/PtrCommandIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kPrinterId33Index = 10;

}   // namespace

CPtrY3kInfo::~CPtrY3kInfo() = default;

CStringEx CPtrY3kInfo::PrinterId33Request()
{
    CPtrCommonRcmd* rcmd = RcmdHolder() ? *RcmdHolder() : nullptr;
    // Without a command builder the request is an empty string.
    return rcmd ? rcmd->GetCommand(cmd::PrinterIdRequest, 0, kPrinterId33Index) : CStringEx();
}

LONG CPtrY3kInfo::GetInfoNumber(LONG type, LONG* value)
{
    // This number skips the slip printers' answer and goes to the common one, but only once a
    // request level is set and the information has been read; before that it is refused.
    if (type == kBackHead) {
        if (RequestLevel() == 0 || !m_infoRead) return OPOS_E_ILLEGAL;
        return CPtrCommonInfo::GetInfoNumber(type, value);
    }
    return CPtrY8k2Info::GetInfoNumber(type, value);
}

}   // namespace posprinter
