/*
 * Puts the family's slip handling around the base port part, on the way out and on the way in. An
 * output first gets its station, then the slip feed if one is due, and only then the base's
 * preparation; OutputWithOptions afterwards takes back the marks the feed left. Notifications
 * raise the mark that makes the next slip output feed, so the callback side and the sending side
 * meet in the properties and the two atomics. Incoming bytes are sorted by what m_waitKind says is
 * awaited, and what nobody awaits goes on as a completion or a DirectIO event.
 */
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kIO.h"

#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kRcmd.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kSetting.h"
#include "posprinterlegacy/models/inkjet/g9k/G9kIds.h"
#include "posprinterlegacy/output/StateNames.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrBaseSetting.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <utility>

namespace posprinterlegacy {

namespace stid = printerkit::stid;

using namespace plat::opos;
using printerkit::kIndexSlip;
namespace PtrControl = printerkit::PtrControl;

namespace {

constexpr LONG kItemTopSensor = 21;
// Flags of a record that never feed the slip: setting bytes only.
constexpr LONG kNoFeed = PtrControl::KeepLine | PtrControl::SettingOnly;
// Reply expectations: a status byte, a text reply, a count of real-time answers.
constexpr LONG kExpectStatus = 1, kExpectText = 2, kExpectAnswers = 3;

}   // namespace

CPtrG9kIO::CPtrG9kIO(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrBaseState** stateHolder,
                     printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrOptions* options,
                     printerkit::COposEvent* events, printerkit::IEJPtrStoreAccessPtr** storeHolder)
    : CPtrIO(propertyHolder, stateHolder, rcmdHolder, options, events, storeHolder)
{
    // Has to stand in the body: the base constructor has run by then, so this replaces the id it
    // left in m_ids.
    m_ids.feedLines = CPtrG9kRcmd::CmdLineStart;   // the family's line end (1D 54 01)
}

CPtrG9kIO::~CPtrG9kIO() = default;

printerkit::CPtrBaseSetting* CPtrG9kIO::CreateSetting() { return new CPtrG9kSetting(m_propertyHolder, m_rcmdHolder); }

void CPtrG9kIO::NotifyEvent(LONG code, const BYTE* data, LONG length)
{
    switch (code) {
    case kNotifyNewPosition:
        SetProperty(PIDXPtr_SlpPrintSide, Property(PIDXPtr_CapSlpBothSidesPrint, kIndexSlip) != 0 ? 2 : 1,
                    kIndexSlip);
        PassSideFlag();
        // Raised last, once the print side and the state's side flag are in place for the output
        // that will act on it.
        SetProperty(stid::SlipSideToFeed, 1, kIndexSlip);
        return;
    case kNotifyNoted: m_notedTick = GetTickCount(); return;
    case kNotifyMoved: SetEvent(m_request101.get()); return;
    default: CPtrIO::NotifyEvent(code, data, length); return;
    }
}

void CPtrG9kIO::PassSideFlag()
{
    // The cast gives null both for a missing state and for one of another class, and then nothing
    // is passed.
    if (auto* state = dynamic_cast<CPtrG9kState*>(State())) state->PassExtAsbFlag();
}

void CPtrG9kIO::PrepareReply(LONG kind, LONG count)
{
    if (printerkit::CPtrBaseState* s = State()) {
        // Kinds other than these two leave the side-change mark as it stands, so waiting for a
        // status in between doesn't end a side change.
        if (kind == kReplySideChange)
            s->SetEventSpecial();
        else if (kind == 0)
            s->ResetEventSpecial();
    }
    CPtrIO::PrepareReply(kind, count);
}

// The current station follows the slip's top sensor as the state reports it: the slip while a
// form is there (the printer then prints on nothing else), the receipt while none is (also while
// a form is carried or turned, its sensors clear). Without a slip or a state: the one the setting
// part selected last, else the one it sent last; an output without a station (-2) leaves none,
// and then the first present one counts, as for a part that sent nothing yet.
void CPtrG9kIO::ResolveStation(printerkit::PTR_DATA_INFO& info)
{
    // Only -1 asks for a choice. A station given by the caller, and -2 for none, pass through
    // unchanged.
    if (info.Station != -1) return;
    if (State() && State()->IsInitialized() == 1 && Property(printerkit::pid::CapSlpPresent, kIndexSlip) != 0) {
        // With a slip station, sensor item 1 gives the slip; any other value gives the receipt, or
        // still the slip on a printer that has no receipt station.
        if (State()->IsState(kItemTopSensor, kIndexSlip) == 1 ||
            Property(printerkit::stid::CapPresent, printerkit::kIndexReceipt) == 0)
            info.Station = kIndexSlip;
        else
            info.Station = printerkit::kIndexReceipt;
        return;
    }
    if (const LONG selected = GetSetting()->GetSelectedStation(); selected >= 0 && selected <= 2) {
        info.Station = selected;
        return;
    }
    printerkit::SettingValues sent;
    // A sent station of -2 fails the range test and falls through to the search for a present
    // station below.
    if (GetSetting()->GetSentSettings(&sent) == OPOS_SUCCESS && sent.Station >= 0 && sent.Station <= 2) {
        info.Station = sent.Station;
        return;
    }
    // Without a claimed printer and an initialized state the station stays -1, and the base's
    // preparation gets it that way.
    if (Property(printerkit::pid::Claimed) != 1 || !State() || State()->IsInitialized() != 1) return;
    for (const auto& [present, station] : {std::pair{printerkit::stid::CapPresent, printerkit::kIndexReceipt},
                                           std::pair{printerkit::pid::CapSlpPresent, kIndexSlip},
                                           std::pair{printerkit::pid::CapJrnPresent, printerkit::kIndexJournal}})
        if (Property(present, station) != 0) {
            info.Station = station;
            return;
        }
}

void CPtrG9kIO::FeedSlip(const printerkit::PTR_DATA_INFO& info, bool clearEarly)
{
    // Compares the station by its index, so ResolveStation has to run first; a -1 would never
    // feed. One of the two kNoFeed bits is enough to hold the feed back, and the mark then waits
    // for the next output that prints.
    if (info.Station != kIndexSlip || Property(stid::SlipSideToFeed, kIndexSlip) == 0 || (info.Control & kNoFeed))
        return;
    // On a false result m_slipFed, SlipOutput and the reply expectation stay untouched. Without
    // clearEarly the feed mark stays too, so the next slip output feeds again.
    if (!FeedSlipToPrintStart([&] {
            if (clearEarly) SetProperty(stid::SlipSideToFeed, 0, kIndexSlip);
        }))
        return;
    if (!clearEarly) SetProperty(stid::SlipSideToFeed, 0, kIndexSlip);
    m_slipFed = true;
    SetProperty(stid::SlipOutput, 1, kIndexSlip);
    // Kind 0 goes through this class's PrepareReply, so it also clears the state's side-change
    // mark.
    PrepareReply(0, 1);
}

void CPtrG9kIO::PrepareOutput(CStringEx& data, printerkit::PTR_DATA_INFO& info)
{
    ResolveStation(info);
    // The feed sends output of its own, so it has to be done before the base prepares the caller's
    // data.
    FeedSlip(info, true);
    CPtrIO::PrepareOutput(data, info);
}

void CPtrG9kIO::PrepareOutputEx(CStringEx& data, printerkit::PTR_DATA_INFO& info,
                                const printerkit::PRINTER_SETTINS& first, const printerkit::PRINTER_SETTINS& second)
{
    ResolveStation(info);
    // Here the feed mark is cleared only after FeedSlipToPrintStart has returned true, not from
    // its callback.
    FeedSlip(info, false);
    CPtrIO::PrepareOutputEx(data, info, first, second);
}

LONG CPtrG9kIO::OutputWithOptions(const CStringEx& data, const printerkit::PTR_DATA_INFO& info, LONG* ext)
{
    // Every caller holds the I/O lock, which the blocked mark is written under too.
    const LONG blocked = std::exchange(m_portBlocked, 0);
    // The base finds the blocked mark at 0 and sends; the earlier value is put back whatever the
    // result, so the mark outlives this output.
    const LONG r = CPtrIO::OutputWithOptions(data, info, ext);
    m_portBlocked = blocked;
    // The exchange makes the reset happen once per feed, after a failed output too.
    if (m_slipFed.exchange(false)) SetProperty(stid::SlipOutput, 0, kIndexSlip);
    return r;
}

void CPtrG9kIO::OnReply(LONG kind, const printerkit::CoreBytes& replyCore, const CStringEx& reply)
{
    switch (kind) {
    case KindPower: OnPowerReply(replyCore, PowerQueue::ClearedAlways); return;
    case KindInfo:
        // The reply is kept in either case, but counted only while a text is awaited, so an
        // unasked one can't end a wait of another kind.
        Keep(m_countedReplies, reply, m_waitKind == kExpectText);
        if (m_waitKind == kExpectText) CountReply();
        return;
    // These three kinds are consumed here: not counted, not kept and not passed to the base.
    case KindEqual:
    case KindBrace:
    case KindAmpersand: return;
    default: CPtrIO::OnReply(kind, replyCore, reply); return;
    }
}

void CPtrG9kIO::OnReceiveData(const CStringEx& reply) { OnInkjetReceiveData(reply); }

void CPtrG9kIO::OnOtherData(const CStringEx& reply)
{
    // While m_portNotify is set the bytes are dropped before they are kept or counted.
    if (m_portNotify) return;
    Keep(m_otherBytes, reply, m_waitKind != 0);
    CStringEx bytes = reply;
    // The whole block counts as one answer and its first byte is taken off. A block of 3 bytes
    // leaves 2 for the loop; a block of 1 is done here.
    if (m_waitKind == kExpectAnswers) {
        CountReply();
        if (bytes.size() < 2) return;
        bytes.erase(bytes.begin());
    }
    const LONG form = Property(printerkit::pid::CompletionRequest);
    // Worked out once for the block. When completion comes by send sync, a byte without 0x80 and
    // 0x10 sets no completion event.
    const bool completes = !CompletionBySendSync() && (form == 1 || form == 2);
    for (BYTE b : bytes) {
        // 0x0F has neither bit and lands here. 0x16 has 0x10 set and goes to the test below, where
        // 0x16 & 0x93 gives 0x12; 0x14 gives 0x10 there and becomes a DirectIO event.
        if ((b & 0x90) == 0) {
            // An awaited reply comes before a completion: a byte that answers a request doesn't
            // also set the completion event.
            if (m_waitKind == kExpectStatus || m_waitKind == KindPower) {
                CountReply();
                continue;
            }
            if (completes) {
                SetEvent(m_completion.get());
                continue;
            }
        } else if ((b & 0x93) == 0x12 && m_waitKind == KindInfo) {
            CountReply();
            continue;
        }
        // Queued one byte at a time, so a block with several unclaimed bytes gives several events.
        QueueDirectIO(CStringEx(&b, 1));
    }
}

CPtrG9666IO::~CPtrG9666IO() = default;

printerkit::CPtrBaseSetting* CPtrG9666IO::CreateSetting() { return new CPtrG9666Setting(m_propertyHolder, m_rcmdHolder); }

LONG CPtrG9666IO::OutputCommand(const CStringEx& data, const printerkit::PTR_DATA_INFO& info, LONG* ext)
{
    const LONG r = CPtrG9kIO::OutputCommand(data, info, ext);
    // Settled after the output, when its result is known. With 1 wanted and 0 active, a good
    // output makes active 1 and a failed one puts wanted back to 0; r is returned unchanged.
    SettleStationValue(info, r == OPOS_SUCCESS, g9kid::OcrbWanted, g9kid::OcrbActive);
    return r;
}

LONG CPtrG9666IO::OutputCommandEx(const CStringEx& data, const printerkit::PTR_DATA_INFO& info,
                                  const printerkit::PRINTER_SETTINS& first, const printerkit::PRINTER_SETTINS& second,
                                  LONG* ext)
{
    const LONG r = CPtrG9kIO::OutputCommandEx(data, info, first, second, ext);
    // The form with two settings goes through its own base method, so it has to settle the
    // typeface itself.
    SettleStationValue(info, r == OPOS_SUCCESS, g9kid::OcrbWanted, g9kid::OcrbActive);
    return r;
}

}   // namespace posprinterlegacy
