// The slip station's commands: the insertion lamp, eject, station selection and release, the
// checks before the slip's print side changes, and ChangePrintSide itself.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "posprinterlegacy/output/PtrCommandIds.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/parts/PtrStatisticsIds.h"

namespace posprinterlegacy {

namespace statid = printerkit::statid;

namespace stid = printerkit::stid;

using namespace plat::opos;
using printerkit::kIndexSlip;
using printerkit::OutputRecord;

namespace {

constexpr LONG kSlipHasLamp = 1 << 17;   // the slip's FunctionFlags bit: it has a lamp
constexpr LONG kOptionLedControl = 10;
// Slip items of the printer state.
constexpr LONG kItemSlipEmpty = 11, kItemNoFormAtSide = 22;

// The slip's eject and selection: ids a slip family's builder builds its own way (the inkjet
// family's eject and slip feed); the common builder's 77 and 79 are other commands.
namespace sc {
constexpr LONG Eject = 77, SelectSlip = 79;
}   // namespace sc

// Reply kinds.
constexpr LONG kReplyNone = 0, kReplySideCheck = 6, kReplyReinsertion = 100, kReplyRelease = 101;
constexpr DWORD kSideCheckWaitMs = 5000;
constexpr DWORD kEjectSettleMs = 500;
// The side check's answer: at or below this the slip is still there.
constexpr LONG kSlipStillThere = 71;

using posshared::fail;

}   // namespace

// The lamp blinks during insertion only where the slip has one and the option asks for it.
LONG CPtrCommonCtl::StartSlipLed(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd || !m_ptrProperty || !m_options) return OPOS_SUCCESS;
    LONG led = 0;
    m_options->GetOption(kOptionLedControl, &led);
    if (!(m_ptrProperty->GetPropertyNumber(stid::FunctionFlags, kIndexSlip, 1) & kSlipHasLamp) || led != 1)
        return OPOS_SUCCESS;
    return m_io->OutputCommand(m_rcmd->GetCommand(cmd::GsS, kIndexSlip, 1), OutputRecord(-2, 6, 801), ext);
}

LONG CPtrCommonCtl::StopSlipLed(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd || !m_ptrProperty || !m_options) return OPOS_SUCCESS;
    LONG led = 0;
    m_options->GetOption(kOptionLedControl, &led);
    if (!(m_ptrProperty->GetPropertyNumber(stid::FunctionFlags, kIndexSlip, 1) & kSlipHasLamp) || led != 1)
        return OPOS_SUCCESS;
    return m_io->OutputCommand(m_rcmd->GetCommand(cmd::GsS, kIndexSlip, 0), OutputRecord(-1, 6, 801), ext);
}

// A slip that only reached the top sensor is ejected; a good eject answers 0.
LONG CPtrCommonCtl::EjectSlip(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    LONG immediate = 0;
    m_io->GetPortProperty(printerkit::CSoPort::PropImmediateVariant, &immediate);
    const printerkit::PTR_DATA_INFO record = OutputRecord(-2, 8, immediate == 1 ? 4369 : 273);
    if (const LONG rc = m_io->OutputCommand(m_rcmd->GetCommand(sc::Eject, kIndexSlip, 0), record, ext);
        rc != OPOS_SUCCESS)
        return rc;
    m_io->GetSetting()->InvalidateAll();
    plat::sleepMs(kEjectSettleMs);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::SelectSlipStation(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    return m_io->OutputCommand(m_rcmd->GetCommand(sc::SelectSlip, kIndexSlip, 0), OutputRecord(-2, 6, 785),
                               ext);
}

LONG CPtrCommonCtl::ReleaseSlip(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    const CStringEx bytes = m_rcmd->GetCommand(cmd::FormFeed, kIndexSlip, 0);
    m_io->PrepareReply(kReplyRelease, 1);
    const LONG rc = m_io->OutputCommand(bytes, OutputRecord(-1, 6, 273), ext);
    m_io->PrepareReply(kReplyNone, 1);
    return rc;
}

// The printer answers the side request with a header reply, '+' and a number, then its end byte:
// the number says how far the slip is from the side's sensor.
LONG CPtrCommonCtl::CheckSlipForSideChange(LONG side, LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return notAvailable(ext);
    if (side != 1 && side != 2) return fail(ext, OPOS_E_ILLEGAL, 0);
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kIndexSlip, 0);
    if (side == 1) bytes.Append(m_rcmd->GetCommand(cmd::SlipSide, kIndexSlip, 1));
    bytes.Append(m_rcmd->GetCommand(cmd::GsRP, kIndexSlip, -1));
    m_io->PrepareReply(kReplySideCheck, 1);
    if (const LONG rc = m_io->OutputCommand(bytes, OutputRecord(-1, 8, 848), ext); rc != OPOS_SUCCESS) {
        m_io->PrepareReply(kReplyNone, 1);
        return rc;
    }
    LONG rc = OPOS_SUCCESS;
    if (m_io->WaitForReply(kSideCheckWaitMs) != 0) {
        m_io->PrepareReply(kReplyNone, 1);
        rc = fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
    } else {
        CStringEx counted, reply, other;
        m_io->GetReplies(counted, reply, other);
        m_io->PrepareReply(kReplyNone, 1);
        if (reply.size() < 4 || reply[1] != '+') {
            rc = fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
        } else {
            LONG value = 0;
            for (size_t i = 2; i + 1 < reply.size() && reply[i] >= '0' && reply[i] <= '9' && value < 100000; ++i)
                value = value * 10 + (reply[i] - '0');
            const bool refused = side == 1 ? (value == 0 ? IsStateItem(kItemNoFormAtSide, kIndexSlip) != 1
                                                         : value <= kSlipStillThere)
                                           : value <= kSlipStillThere;
            if (refused) rc = fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
        }
    }
    if (rc != OPOS_SUCCESS && side == 1) {
        // Side 1 was asked for: the printer goes back to the other side.
        LONG sendExt = 0;
        if (const LONG back = m_io->OutputCommand(m_rcmd->GetCommand(cmd::SlipSide, kIndexSlip, 2),
                                                  OutputRecord(-1, 8, 801), &sendExt);
            back != OPOS_SUCCESS)
            return fail(ext, back, sendExt);
    }
    return rc;
}

// What the slip's rotated part and open transaction hold goes before the side changes; both
// start again afterwards.
LONG CPtrCommonCtl::FlushSlipBuffers(LONG* ext)
{
    *ext = 0;
    if (!m_io) return notAvailable(ext);
    const printerkit::PTR_DATA_INFO record = OutputRecord(kIndexSlip, 6, 801);
    CPtrTransaction* transaction = Transaction(kIndexSlip);
    printerkit::CPtrBaseRotate* rotate = Rotate(kIndexSlip);
    CStringEx rotated;
    if (rotate && rotate->Flush(rotated) != OPOS_SUCCESS) rotated.clear();
    const CStringEx buffer = printerkit::PendingStationOutput(rotated, transaction, record);
    return SendSlipFlush(buffer, record, rotate, transaction, ext);
}

LONG CPtrCommonCtl::SendSlipFlush(const CStringEx& buffer, const printerkit::PTR_DATA_INFO& record,
                                  printerkit::CPtrBaseRotate* rotate, CPtrTransaction* transaction, LONG* ext)
{
    printerkit::SettingValues sent;
    const bool linePending = m_io->GetSetting()->GetSentSettings(&sent) == OPOS_SUCCESS && sent.LineStart != 0;
    if (!buffer.empty() || linePending) {
        if (const LONG rc = m_io->OutputCommand(buffer, record, ext); rc != OPOS_SUCCESS) return rc;
    }
    if (rotate) rotate->SetRotation(1);
    if (transaction) transaction->SetControl(CPtrTransaction::kNormal);
    if (CPtrTransaction* copyBuffer = transaction ? JournalTransaction(printerkit::kIndexSlip) : nullptr)
        copyBuffer->SetControl(CPtrTransaction::kNormal);
    m_io->GetSetting()->InvalidateAll();
    return OPOS_SUCCESS;
}

// Side 3 is the side the slip is not on. The printer turns the slip and the user puts it in
// again; the wait for that ends the change.
LONG CPtrCommonCtl::ChangePrintSide(LONG side, LONG* ext)
{
    *ext = 0;
    if (side < 1 || side > 3) return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    if (!m_ptrProperty || !m_io || !m_rcmd) return notAvailable(ext);
    if (m_ptrProperty->GetPropertyNumber(printerkit::pid::CapSlpPresent, kIndexSlip, 1) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_STATION);
    if (m_ptrProperty->GetPropertyNumber(PIDXPtr_CapSlpBothSidesPrint, kIndexSlip, 1) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    printerkit::CPtrBasePageMode* page = PageMode(kIndexSlip);
    if (IsStateItem(kItemSlipEmpty, kIndexSlip) != 0 || (page && page->IsPageMode() != 0))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    const LONG current = m_ptrProperty->GetPropertyNumber(PIDXPtr_SlpPrintSide, kIndexSlip, 1);
    if (side == 3) {
        if (current != 1 && current != 2) return fail(ext, OPOS_E_ILLEGAL, 0);
        side = current == 1 ? 2 : 1;
    }
    if (side == current) return OPOS_SUCCESS;
    if (m_state && m_state->IsRecovering() == 1) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (const LONG rc = CheckReady(kIndexSlip, ext); rc != OPOS_SUCCESS) return rc;
    if (m_ptrProperty->GetPropertyNumber(PIDX_State, -2, 1) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    LONG rc = FlushSlipBuffers(ext);
    if (rc == OPOS_SUCCESS) rc = CheckSlipForSideChange(side, ext);
    if (rc == OPOS_SUCCESS) {
        CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kIndexSlip, 0);
        if (side == 2) bytes.Append(m_rcmd->GetCommand(cmd::SlipSide, kIndexSlip, 2));
        bytes.Append(m_rcmd->GetCommand(cmd::GsParenG, kIndexSlip, 0, 0));
        m_io->PrepareReply(kReplyReinsertion, 1);
        rc = m_io->OutputCommand(bytes, OutputRecord(kIndexSlip, 6, 272), ext);
        if (rc == OPOS_SUCCESS) rc = WaitSlipReinserted(ext);
        m_io->PrepareReply(kReplyNone, 1);
    }
    if (rc != OPOS_SUCCESS) {
        CountStatistic(statid::FailedPrintSideChangeCount, 1);
        return rc;
    }
    SetSlipPrintSide(side);
    m_io->GetSetting()->InvalidateAll();
    CountStatistic(statid::PrintSideChangeCount, 1);
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
