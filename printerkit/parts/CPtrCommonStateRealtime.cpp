#include "printerkit/parts/CPtrCommonStateRealtime.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace printerkit {

using namespace plat::opos;

namespace {

constexpr LONG kReplyRealtime = 4;

// The real-time status request's output record.
const PTR_DATA_INFO kRequestRecord{-1,
                                   -2,
                                   1,
                                   PtrControl::Internal | PtrControl::KeepLine,
                                   -1,
                                   0,
                                   PtrOption::WaitSend | PtrOption::ExpectReply,
                                   0};

bool isStatusByte(BYTE b) { return (b & 0x93) == 0x12; }

}   // namespace

CPtrCommonStateRealtime::CPtrCommonStateRealtime(CPtrBaseProperty** propertyHolder,
                                                 CPtrCommonRcmd** rcmdHolder, CPtrIO** ioHolder,
                                                 const PortCommandIds& commandIds)
    : m_ids(commandIds), m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_ioHolder(ioHolder)
{}

CPtrCommonStateRealtime::~CPtrCommonStateRealtime() = default;

LONG CPtrCommonStateRealtime::Property(LONG id, LONG station) const
{
    CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    return p ? p->GetPropertyNumber(id, station, 1) : 0;
}

LONG CPtrCommonStateRealtime::Request(const CStringEx& command, BYTE* status, LONG* ext)
{
    *ext = 0;
    CPtrIO* io = m_ioHolder ? *m_ioHolder : nullptr;
    if (!io) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    io->PrepareReply(kReplyRealtime, 1);
    PTR_DATA_INFO record = kRequestRecord;
    LONG variant = 0;
    if (io->GetPortProperty(CSoPort::PropImmediateVariant, &variant) == OPOS_SUCCESS && variant == 1)
        record.Options |= PtrOption::Immediate;
    const LONG r = io->OutputCommand(command, record, ext);
    if (r != OPOS_SUCCESS) {
        io->PrepareReply(0, 0);
        return r;
    }
    if (io->WaitForReply(kReplyWaitMs) != 0) {
        // Late bytes go back to the normal routes.
        io->PrepareReply(0, 0);
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    CStringEx counted, header, other;
    io->GetReplies(counted, header, other);
    for (auto it = other.rbegin(); it != other.rend(); ++it)
        if (isStatusByte(*it)) {
            *status = *it;
            return OPOS_SUCCESS;
        }
    io->PrepareReply(0, 0);
    *ext = OPOS_EX_NO_REPLY;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonStateRealtime::Ask(LONG argument, LONG second, BYTE* status, bool* asked, LONG* ext)
{
    *ext = 0;
    *asked = false;
    CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    if (!rcmd) return OPOS_SUCCESS;
    const CStringEx request = rcmd->GetCommand(m_ids.realtimeStatus, 0, argument, second);
    if (request.empty()) return OPOS_SUCCESS;
    CStringEx bytes = rcmd->GetCommand(m_ids.selectPrinter, 0);
    bytes.Append(request);
    *asked = true;
    return Request(bytes, status, ext);
}

LONG CPtrCommonStateRealtime::CheckPrinterStatus(LONG* ext)
{
    BYTE s = 0;
    bool asked = false;
    const LONG r = Ask(0, -1, &s, &asked, ext);
    if (r != OPOS_SUCCESS || !asked) return r;
    return (s & 0x08) ? OPOS_E_OFFLINE : OPOS_SUCCESS;
}

LONG CPtrCommonStateRealtime::CheckOfflineCause(LONG* ext)
{
    BYTE s = 0;
    bool asked = false;
    const LONG r = Ask(1, -1, &s, &asked, ext);
    if (r != OPOS_SUCCESS || !asked) return r;
    if (Property(pid::CapCoverSensor) && (s & 0x04)) {
        *ext = OPOS_EPTR_COVER_OPEN;
        return OPOS_E_EXTENDED;
    }
    if (s & 0x08) {
        *ext = 0;
        return OPOS_E_OFFLINE;
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonStateRealtime::CheckErrorCause(LONG* ext)
{
    BYTE s = 0;
    bool asked = false;
    const LONG r = Ask(2, -1, &s, &asked, ext);
    if (r != OPOS_SUCCESS || !asked) return r;
    struct Cause {
        BYTE bit;
        LONG ext;
    };
    static const Cause kCauses[] = {{0x20, OPOS_EX_UNRECOVERABLE},
                                    {0x04, OPOS_EX_MECHANICAL},
                                    {0x08, OPOS_EX_CUTTER},
                                    {0x40, OPOS_EX_AUTO_RECOVERABLE}};
    for (const Cause& c : kCauses)
        if (s & c.bit) {
            *ext = c.ext;
            return OPOS_E_FAILURE;
        }
    return OPOS_SUCCESS;
}

LONG CPtrCommonStateRealtime::CheckPaper(LONG* ext)
{
    *ext = 0;
    const bool journal = Property(pid::CapJrnPresent, kIndexJournal) != 0;
    const bool receipt = Property(stid::CapPresent, kIndexReceipt) != 0;
    if (!journal && !receipt) return OPOS_SUCCESS;
    BYTE s = 0;
    bool asked = false;
    const LONG r = Ask(3, -1, &s, &asked, ext);
    if (r != OPOS_SUCCESS || !asked) return r;
    if (journal && (s & 0x20)) {
        *ext = OPOS_EPTR_JRN_EMPTY;
        return OPOS_E_EXTENDED;
    }
    if (receipt && (s & 0x40)) {
        *ext = OPOS_EPTR_REC_EMPTY;
        return OPOS_E_EXTENDED;
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonStateRealtime::CheckSlip(LONG* ext)
{
    *ext = 0;
    if (!Property(pid::CapSlpPresent, kIndexSlip)) return OPOS_SUCCESS;
    BYTE s = 0;
    bool asked = false;
    const LONG r = Ask(4, -1, &s, &asked, ext);
    if (r != OPOS_SUCCESS || !asked) return r;
    if (s & 0x08) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonStateRealtime::CartridgeStation() const
{
    if (Property(stid::CapPresent, kIndexReceipt)) return kIndexReceipt;
    if (Property(pid::CapSlpPresent, kIndexSlip)) return kIndexSlip;
    if (Property(pid::CapJrnPresent, kIndexJournal)) return kIndexJournal;
    return kIndexReceipt;
}

LONG CPtrCommonStateRealtime::CheckCartridges(LONG* ext)
{
    *ext = 0;
    const LONG station = CartridgeStation();
    if (Property(stid::CapCartridgeSensor, station) == 0) return OPOS_SUCCESS;
    const LONG colours = Property(stid::CapColor, station);
    for (LONG colour : {1, 2}) {
        if (!(colours & colour)) continue;
        const LONG r = CheckCartridge(colour, ext);
        if (r != OPOS_SUCCESS) return r;
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonStateRealtime::CheckCartridge(LONG colour, LONG* ext)
{
    const LONG station = CartridgeStation();
    const LONG sensor = Property(stid::CapCartridgeSensor, station);
    BYTE s = 0;
    bool asked = false;
    const LONG r = Ask(5, colour, &s, &asked, ext);
    if (r != OPOS_SUCCESS || !asked) return r;
    // Removed, empty, head cleaning; one row per station index.
    static const LONG kCodes[3][3] = {
        {OPOS_EPTR_REC_CARTRIDGE_REMOVED, OPOS_EPTR_REC_CARTRIDGE_EMPTY, OPOS_EPTR_REC_HEAD_CLEANING},
        {OPOS_EPTR_SLP_CARTRIDGE_REMOVED, OPOS_EPTR_SLP_CARTRIDGE_EMPTY, OPOS_EPTR_SLP_HEAD_CLEANING},
        {OPOS_EPTR_JRN_CARTRIDGE_REMOVED, OPOS_EPTR_JRN_CARTRIDGE_EMPTY, OPOS_EPTR_JRN_HEAD_CLEANING},
    };
    struct Cause {
        LONG sensorBit;
        BYTE statusBit;
    };
    static const Cause kCauses[] = {{0x01, 0x20}, {0x02, 0x08}, {0x08, 0x40}};
    for (size_t i = 0; i < 3; ++i)
        if ((sensor & kCauses[i].sensorBit) && (s & kCauses[i].statusBit)) {
            *ext = kCodes[station][i];
            return OPOS_E_EXTENDED;
        }
    return OPOS_SUCCESS;
}

LONG CPtrCommonStateRealtime::GetRealtimeStatus(LONG* ext)
{
    *ext = 0;
    if (Property(pid::StatusRequests) == 0) return OPOS_SUCCESS;
    using Check = LONG (CPtrCommonStateRealtime::*)(LONG*);
    static const Check kChecks[] = {
        &CPtrCommonStateRealtime::CheckErrorCause, &CPtrCommonStateRealtime::CheckOfflineCause,
        &CPtrCommonStateRealtime::CheckPaper,      &CPtrCommonStateRealtime::CheckSlip,
        &CPtrCommonStateRealtime::CheckCartridges, &CPtrCommonStateRealtime::CheckPrinterStatus,
    };
    for (Check check : kChecks) {
        const LONG r = (this->*check)(ext);
        if (r != OPOS_SUCCESS) return r;
    }
    return OPOS_SUCCESS;
}

}   // namespace printerkit
