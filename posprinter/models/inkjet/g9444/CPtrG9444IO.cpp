/*
 * Sends the family's output through the kit's port part with two additions. Before the data, the
 * prepare methods settle which station is meant and, for a slip with a new form, send the print
 * side first; after it, the result decides which font state is kept. The link between the threads
 * is the property SlipSideToFeed, raised by a notification and cleared by the next side change
 * that could be sent.
 */
#include "posprinter/models/inkjet/g9444/CPtrG9444IO.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Setting.h"
#include "posprinter/models/inkjet/g9444/G9444Ids.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/CPtrBaseSetting.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using namespace plat::opos;
namespace PtrOption = printerkit::PtrOption;

namespace {

constexpr LONG kSlip = 1;
constexpr LONG kNoSideChange = 0x08 | 0x20;
constexpr LONG kReplySlipMove = 100;
constexpr LONG kItemSlipMoving = 11;
constexpr PTR_DATA_INFO kSideRecord{1, -2, 1, 6, -1, 0, PtrOption::WaitSend | PtrOption::CheckError, 0};

}   // namespace

CPtrG9444IO::CPtrG9444IO(CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder, CPtrCommonRcmd** rcmdHolder,
                         CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder)
    : CPtrIO(propertyHolder, stateHolder, rcmdHolder, options, events, storeHolder)
{}

CPtrG9444IO::~CPtrG9444IO() = default;

CPtrBaseSetting* CPtrG9444IO::CreateSetting() { return new CPtrG9444Setting(PropertyHolder(), RcmdHolder()); }

void CPtrG9444IO::NotifyEvent(LONG code, const BYTE* data, LONG length)
{
    switch (code) {
    case kNotifyNewForm:
        SetProperty(stid::SlpPrintSide, 1, kSlip);
        if (CPtrBaseState* s = State()) s->SetSelectMICR(0);
        // Raised last, so a sending thread that sees it set finds the print side already reset,
        // and the MICR selection too when there is a state object.
        SetProperty(stid::SlipSideToFeed, 1, kSlip);
        return;
    case kNotifyNoted: m_notedTick = GetTickCount(); return;
    case kNotifyMoved: SetEvent(m_request101.get()); return;
    default: CPtrIO::NotifyEvent(code, data, length); return;
    }
}

void CPtrG9444IO::SettleFont(const PTR_DATA_INFO& info, bool ok)
{
    SettleStationValue(info, ok, g9444id::TypefaceState, g9444id::TypefaceStateSaved);
}

LONG CPtrG9444IO::OutputCommandEx(const CStringEx& data, const PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                                  const PRINTER_SETTINS& second, LONG* ext)
{
    const LONG r = CPtrIO::OutputCommandEx(data, info, first, second, ext);
    SettleFont(info, r == OPOS_SUCCESS);
    return r;
}

LONG CPtrG9444IO::OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    const LONG r = CPtrIO::OutputCommand(data, info, ext);
    SettleFont(info, r == OPOS_SUCCESS);
    return r;
}

void CPtrG9444IO::ResolveStation(PTR_DATA_INFO& info)
{
    if (info.Station != -1) return;
    const LONG selected = GetSetting()->GetSelectedStation();
    if (selected >= 0 && selected <= 2) info.Station = selected;
}

void CPtrG9444IO::ChangeSlipSide(const PTR_DATA_INFO& info)
{
    // A Control of 0x20 gives 0x20 against the mask 0x28 and skips the side change; 0x10 gives 0
    // and lets it run.
    if (info.Station != kSlip || Property(stid::SlipSideToFeed, kSlip) == 0 || (info.Control & kNoSideChange))
        return;
    CStringEx side = Command(cmd::SelectPrinter);
    side.Append(Command(cmd::GsParenG));
    PrepareReply(kReplySlipMove, 1);
    LONG ext = 0;
    // A failed send leaves SlipSideToFeed set, so the next slip output tries again. The error is
    // not passed on, and the caller's data still goes to the base class.
    if (OutputWithOptions(side, kSideRecord, &ext) != OPOS_SUCCESS) {
        PrepareReply(0, 1);
        return;
    }
    // Cleared before the wait, not after it, so that another new form reported during the wait
    // raises it again and is not lost.
    SetProperty(stid::SlipSideToFeed, 0, kSlip);
    WaitSlipCarried(kItemSlipMoving);
    PrepareReply(0, 1);
    // Set after the side command's own pass through OutputWithOptions, which would otherwise use
    // the mark up at once; the next output is the one that clears SlipSideJustSet.
    m_sideChanged = true;
    SetProperty(g9444id::SlipSideJustSet, 1, kSlip);
}

void CPtrG9444IO::PrepareOutputEx(CStringEx& data, PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                                  const PRINTER_SETTINS& second)
{
    // Must precede ChangeSlipSide, which acts only on station 1: an output for -1 with the slip
    // selected last becomes 1 here and gets its side change. The base class then works with the
    // resolved station too.
    ResolveStation(info);
    ChangeSlipSide(info);
    CPtrIO::PrepareOutputEx(data, info, first, second);
}

void CPtrG9444IO::PrepareOutput(CStringEx& data, PTR_DATA_INFO& info)
{
    ResolveStation(info);
    ChangeSlipSide(info);
    CPtrIO::PrepareOutput(data, info);
}

LONG CPtrG9444IO::OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    const LONG r = CPtrIO::OutputWithOptions(data, info, ext);
    if (m_sideChanged.exchange(false)) SetProperty(g9444id::SlipSideJustSet, 0, kSlip);
    return r;
}

void CPtrG9444IO::OnReceiveData(const CStringEx& reply) { OnInkjetReceiveData(reply); }

}   // namespace posprinter
