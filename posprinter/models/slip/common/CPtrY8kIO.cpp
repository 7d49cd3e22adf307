/*
 * Sorts what a printer shared with other device functions sends into state reports, counted
 * replies and DirectIO events, and gets a marked form out of the slip path before output goes
 * there. Incoming data pass through DataEvent, which drops the rest of a cut block before the kit
 * classifies what is left. Outgoing data pass through ClearSlipPath under the I/O lock before the
 * kit sends them. The two directions meet in the wait mode: PrepareReply stores it under the reply
 * lock before a send, and the reply handlers compare arriving bytes with it. The third generation
 * also keeps an event set during each send, which its buffer clearing looks at.
 */
#include "posprinter/models/slip/common/CPtrY8kIO.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/DevicePort.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/CPtrBaseSetting.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <vector>

namespace posprinter {

using namespace plat::opos;
namespace PtrOption = printerkit::PtrOption;

namespace {

constexpr LONG kSlip = 1;
// Either bit alone is enough to skip the ejection, because ClearSlipPath tests them with a bitwise
// and: Control 0x08, 0x20 and 0x28 all skip it.
constexpr LONG kNoFormEject = 0x08 | 0x20;
constexpr LONG kModeFormEject = 100, kModeWatch101 = 101;
constexpr LONG kItemPowerOff = 4, kItemPowerBack = 5, kItemSlipMoving = 11;
constexpr LONG kBlockHeader = 5;
constexpr LONG kExtendedSlipForm = 10010;
constexpr PTR_DATA_INFO kEjectRecord{1, -2, 1, 6, -1, 0, PtrOption::WaitSend | PtrOption::CheckError, 0};
// The explicit length makes the closing zero byte part of the value, so received data match only
// when they are exactly these three bytes.
const CStringEx kPrinterReady = CStringEx("\x3B\x31\x00", 3);

// A tick that is never 0 (0 means "no notification").
DWORD noticeTick()
{
    // The tick count passes through 0 when it wraps, about every 49.7 days; storing 1 instead
    // moves the window by one millisecond.
    const DWORD t = GetTickCount();
    return t == 0 ? 1 : t;
}

bool within(std::atomic<DWORD>& tick, DWORD ms)
{
    // The tick is read once, so a notification arriving in between cannot change it between the
    // test and the subtraction. Unsigned arithmetic keeps the age right across the wrap: set at
    // 0xFFFFFF00 and looked at on 0x100, the age is 0x200, or 512 ms.
    const DWORD t = tick;
    return t != 0 && GetTickCount() - t < ms;
}

}   // namespace

CPtrY8kIO::~CPtrY8kIO() = default;

// A missing state object counts as "not set", as does any answer other than 1, so callers need no
// test of their own.
bool CPtrY8kIO::StateItem(LONG item, LONG station)
{
    CPtrBaseState* s = State();
    return s && s->IsState(item, station) == 1;
}

bool CPtrY8kIO::PowerChange() { return StateItem(kItemPowerBack, 0) || StateItem(kItemPowerOff, 0); }

void CPtrY8kIO::DataEvent(const BYTE* data, LONG length)
{
    std::lock_guard<plat::CriticalSection> lock(m_replyLock);
    // A call ignored here leaves a pending discard as it was, so the count still applies to the
    // next real data.
    if (!m_inputData || !data || length <= 0) return;
    CStringEx received(data, static_cast<int>(length));
    if (m_discardPending && !PowerChange() && received != kPrinterReady) {
        // With 241 bytes missing and calls of 64 bytes, three calls are swallowed whole (177, 113,
        // then 49 left). The fourth loses its first 49 bytes and its last 15 are classified.
        if (m_discardCount >= length) {
            m_discardCount -= length;
            if (m_discardCount == 0) m_discardPending = false;
            return;
        }
        received.erase(received.begin(), received.begin() + m_discardCount);
    }
    // The reset has to come before the kit's call: that call can reach OnReply with another cut
    // block, and a reset afterwards would wipe the count just set up.
    m_discardPending = false;
    m_discardCount = 0;
    // The reply lock is the kit's section, entered again by the same thread.
    CPtrIO::DataEvent(received.data(), static_cast<LONG>(received.size()));
    if (TakeUnclassified()) ClassifyAfterHandOver(received);
}

// Runs inside DataEvent, with the reply lock held. The data come by value because they are trimmed
// here before they are classified.
void CPtrY8kIO::ClassifyAfterHandOver(CStringEx received)
{
    // The classifier handed over a block these data cut off, and the block's handling set up the
    // bytes it still lacks.
    if (!m_discardPending || PowerChange()) {
        m_discardPending = false;
        m_discardCount = 0;
    } else if (received == kPrinterReady) {
        // The printer's own bytes; the rest of the block may still come.
    } else if (m_discardCount >= static_cast<LONG>(received.size())) {
        // Everything received still belongs to the block, so nothing is classified. When the sizes
        // are equal the count reaches 0 and the discard ends with this call.
        m_discardCount -= static_cast<LONG>(received.size());
        m_discardPending = m_discardCount > 0;
        return;
    } else {
        // The block ends inside these data: with 10 bytes missing and 14 received, the last 4 go
        // on to the classifier.
        received.erase(received.begin(), received.begin() + m_discardCount);
        m_discardPending = false;
        m_discardCount = 0;
    }
    CPtrIO::DataEvent(received.data(), static_cast<LONG>(received.size()));
}

void CPtrY8kIO::OnReply(LONG kind, const CoreBytes& replyCore, const CStringEx& reply)
{
    CPtrBaseState* state = State();
    switch (kind) {
    case KindExtended:
        if (!m_variant.extendedAsState) {
            CPtrIO::OnReply(kind, replyCore, reply);
            break;
        }
        if (state) state->SetState(kind, replyCore);
        break;
    case KindPower: OnPowerReply(replyCore, PowerQueue::ClearedAlways); break;
    case KindBlock: {
        // A reply shorter than the header has no complete length field, so it changes no discard
        // count.
        if (!m_variant.otherFunctions || reply.size() < kBlockHeader) break;
        // The length comes low byte first: 0x2C followed by 0x01 gives 300. If 64 bytes of that
        // block have arrived, 5 + 300 - 64 = 241 are missing.
        const LONG dataLength = static_cast<LONG>(reply[3]) | (static_cast<LONG>(reply[4]) << 8);
        const LONG missing = kBlockHeader + dataLength - static_cast<LONG>(reply.size());
        // A cut block: its rest is dropped from the data that follow, unless the power
        // changed (the block is then abandoned and nothing of what follows belongs to it).
        m_discardCount = missing > 0 && !PowerChange() ? missing : 0;
        m_discardPending = m_discardCount > 0;
        break;
    }
    default: CPtrIO::OnReply(kind, replyCore, reply);
    }
}

void CPtrY8kIO::OnOtherData(const CStringEx& reply)
{
    CStringEx bytes;
    if (!OtherDataBytes(reply, bytes)) return;
    const LONG form = Property(pid::CompletionRequest);
    const bool bySync = CompletionBySendSync();
    for (BYTE b : bytes) {
        const CStringEx one(&b, 1);
        // The flag is a member, so a skipped "=" reply may be spread over several calls. The
        // closing NUL is dropped too.
        if (m_skipUntilNul) {
            if (b == 0) m_skipUntilNul = false;
            continue;
        }
        // A plain byte has bits 0x80 and 0x10 clear. The first taker in this order gets it: a
        // reply wait, a completion wait of form 1 or 2, the window of notification 2, and last a
        // DirectIO event.
        if ((b & 0x90) == 0) {
            if (m_waitKind == 1 || m_waitKind == KindPower) {
                CountReply();
            } else if (!bySync && (form == 1 || form == 2)) {
                SetEvent(m_completion.get());
            } else if (m_notify2Tick != 0) {
                // The first plain byte that gets here closes the window whether it is dropped or
                // comes too late. One notification therefore hides one byte at most.
                if (!within(m_notify2Tick, kNoticeWindowMs)) QueueDirectIO(one);
                m_notify2Tick = 0;
            } else {
                QueueDirectIO(one);
            }
        } else if ((b & 0x93) == 0x12) {
            if (m_waitKind == KindInfo)
                CountReply();
            else
                QueueDirectIO(one);
        } else if (b == '=') {
            // "=" is 0x3D, which fails both masks above (0x10 and 0x11), so it does reach this
            // test. The tick is not cleared, so further "=" replies within the window are skipped
            // as well.
            if (within(m_notify104Tick, kNoticeWindowMs))
                m_skipUntilNul = true;
            else
                QueueDirectIO(one);
        } else {
            QueueDirectIO(one);
        }
    }
}

void CPtrY8kIO::OnReceiveData(const CStringEx& reply)
{
    if (reply.size() < 3) {
        QueueDirectIO(reply);
        return;
    }
    const size_t n = reply.size();
    switch (static_cast<BYTE>(reply[1])) {
    case ' ':
    case '*':
    case ':':
    case ';':
    case '>': return;
    case '!':
    case '\'':
        if (m_waitKind == KindHeader) CountReply();
        return;
    case 'U':
    case 'M':
        // Leaving the switch here turns both replies into DirectIO events through the call at the
        // end.
        if (!m_variant.countsUAndDropsM) break;
        if (reply[1] == 'U' && m_waitKind == KindHeader) CountReply();
        return;
    case '+':
    case '1':
    case 'r':
        if (m_waitKind == KindHeader) {
            CountReply();
            return;
        }
        break;
    case '"':
        // Only the seven-byte form carries an id: two leading bytes, four hexadecimal digits and a
        // closing byte. Other lengths become DirectIO events.
        if (n != 7) break;
        {
            bool counted = false;
            if (m_waitKind == KindPower) {
                CountReply();
                counted = true;
            }
            if (Property(pid::CompletionRequest) == 3 && !CompletionBySendSync()) {
                LONG id = 0;
                for (size_t i = 2; i < 6; ++i) {
                    const char c = static_cast<char>(reply[i]);
                    const int digit = c >= '0' && c <= '9' ? c - '0'
                        : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                        : c >= 'a' && c <= 'f'             ? c - 'a' + 10
                                                           : -1;
                    // This leaves only the digit loop, with the id made of the digits read so far.
                    // Four good digits such as "001A" give 26.
                    if (digit < 0) break;
                    id = id * 16 + digit;
                }
                // The id is handed over before the event is set, so a thread woken by the event
                // does not run ahead of it.
                if (m_async) m_async->OnProcessId(id);
                SetEvent(m_completion.get());
                return;
            }
            if (counted) return;
        }
        break;
    case '#':
        if (n != 3) break;
        if (m_port) m_port->Remove(3, -1);
        return;
    case '$':
    case '%':
        if (n != 3) break;
        PrinterEndedLine();
        return;
    default: break;
    }
    QueueDirectIO(reply);
}

void CPtrY8kIO::NotifyEvent(LONG code, const BYTE* data, LONG length)
{
    if (!m_variant.otherFunctions && code >= kNotifyScanStart && code <= kNotifyNothing) {
        CPtrIO::NotifyEvent(code, data, length);
        return;
    }
    switch (code) {
    case kNotifyForm:
        if (m_ownForm) return;
        // With full-slip capability the side becomes 2 where both sides can be printed and 1 where
        // not; without that capability it is left alone.
        if (m_variant.formGuard && Property(stid::CapSlpFullslip, kSlip) != 0)
            SetProperty(stid::SlpPrintSide, Property(stid::CapSlpBothSidesPrint, kSlip) != 0 ? 2 : 1, kSlip);
        if (CPtrBaseState* s = State()) s->SetSelectMICR(0);
        // The mark is set last, so a sender that sees it in ClearSlipPath finds the side and the
        // MICR selection already settled.
        SetProperty(stid::SlipSideToFeed, 1, kSlip);
        return;
    case kNotifyPlainByte: m_notify2Tick = noticeTick(); return;
    case kNotifyScanStart:
        if (CPtrBaseState* s = State()) s->SetCheckScannerScanning(2);
        return;
    case kNotifyScanEnd:
        if (CPtrBaseState* s = State()) s->SetCheckScannerScanning(0);
        return;
    case kNotifyScanReady:
        if (CPtrBaseState* s = State()) s->SetCheckScannerScanning(1);
        return;
    case kNotifyEqualReply: m_notify104Tick = noticeTick(); return;
    case kNotifyNothing: return;
    default: CPtrIO::NotifyEvent(code, data, length); return;
    }
}

void CPtrY8kIO::PrepareReply(LONG kind, LONG count)
{
    std::lock_guard<plat::CriticalSection> reply(m_replyLock);
    // Modes other than 100 and 0 leave the special events as they are, so whoever starts mode 100
    // must end it with mode 0, on failure too.
    if (kind == kModeFormEject || kind == 0) {
        if (CPtrBaseState* s = State()) {
            if (kind == kModeFormEject)
                s->SetEventSpecial();
            else
                s->ResetEventSpecial();
        }
    }
    if (kind != kModeWatch101) {
        CPtrIO::PrepareReply(kind, count);
        return;
    }
    // Mode 101 is a plain mode here: the kit's 101 signal belongs to its other families.
    m_waitKind = kind;
    m_expected = count;
    // Starting from zero with empty buffers, under the reply lock, keeps replies of an earlier
    // wait from counting for this one.
    m_received = 0;
    EmptyReplyBuffers();
}

void CPtrY8kIO::ResolveStation(PTR_DATA_INFO& info)
{
    // The station of the settings record in force, the one the kit's preparation would take: the
    // slip-form guard then looks at the station the output goes to.
    if (info.Station != -1) return;
    SettingValues current;
    // If the settings cannot be read the station stays -1, and ClearSlipPath then does not treat
    // the output as slip output.
    if (GetSetting()->GetSentSettings(&current) != OPOS_SUCCESS) return;
    if (current.Station >= 0 && current.Station <= 2) info.Station = current.Station;
}

// Needs the I/O lock held by the caller, so that no other output gets between the ejection and the
// send. It resolves the station in a copy; the caller's record keeps its -1 until the output is
// prepared.
LONG CPtrY8kIO::ClearSlipPath(const PTR_DATA_INFO& given, LONG* ext)
{
    PTR_DATA_INFO info = given;
    ResolveStation(info);
    if (info.Station != kSlip || Property(stid::SlipSideToFeed, kSlip) == 0) return OPOS_SUCCESS;
    // This test precedes the Control bits, so a record that asks for no ejection is still refused
    // here.
    if (m_variant.formGuard && Property(stid::CapSlpFullslip, kSlip) == 0) {
        *ext = kExtendedSlipForm;
        return OPOS_E_ILLEGAL;
    }
    if (info.Control & kNoFormEject) return OPOS_SUCCESS;
    if (HasEJStateHold()) return OPOS_E_BUSY;
    CStringEx eject = Command(cmd::SelectPrinter);
    eject.Append(Command(cmd::GsParenG));
    // The mode is set before the bytes go out, so a quick reply is already expected and PortOutput
    // can recognise the ejection.
    PrepareReply(kModeFormEject, 1);
    LONG r = OutputWithOptions(eject, kEjectRecord, ext);
    if (r == OPOS_SUCCESS) r = WaitOutputEnd(static_cast<LONG>(eject.size()), ext, kEjectRecord);
    if (r != OPOS_SUCCESS) {
        // The form stays marked and the output is not sent: it would land on the waiting form.
        PrepareReply(0, 1);
        return r;
    }
    const auto moving = [this] { return StateItem(kItemSlipMoving, kSlip); };
    // Neither time limit fails the output: after 2000 ms without a start, or 10000 ms of movement,
    // the code goes on. Other senders wait at the I/O lock meanwhile, for about 12 seconds at
    // worst in these loops.
    DWORD start = GetTickCount();
    while (!moving() && GetTickCount() - start < kFormStartMs) Pause(100);
    start = GetTickCount();
    while (moving() && GetTickCount() - start < kFormEndMs) Pause(100);
    if (moving()) Pause(100);
    // The mark goes only after a completed ejection, so the next slip output does not eject again.
    SetProperty(stid::SlipSideToFeed, 0, kSlip);
    PrepareReply(0, 1);
    return OPOS_SUCCESS;
}

LONG CPtrY8kIO::OutputCommandEx(const CStringEx& data, const PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                                const PRINTER_SETTINS& second, LONG* ext)
{
    LONG dummy = 0;
    if (!ext) ext = &dummy;
    // Held over both the guard and the send; released between them, another thread's output could
    // slip in after the path was cleared.
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    *ext = 0;
    const LONG r = ClearSlipPath(info, ext);
    if (r != OPOS_SUCCESS) return r;
    return CPtrIO::OutputCommandEx(data, info, first, second, ext);
}

LONG CPtrY8kIO::OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    LONG dummy = 0;
    if (!ext) ext = &dummy;
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    *ext = 0;
    const LONG r = ClearSlipPath(info, ext);
    if (r != OPOS_SUCCESS) return r;
    return CPtrIO::OutputCommand(data, info, ext);
}

void CPtrY8kIO::PrepareOutputEx(CStringEx& data, PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                                const PRINTER_SETTINS& second)
{
    // Needed again although ClearSlipPath resolved the station, because that changed only its own
    // copy.
    ResolveStation(info);
    CPtrIO::PrepareOutputEx(data, info, first, second);
}

void CPtrY8kIO::PrepareOutput(CStringEx& data, PTR_DATA_INFO& info)
{
    ResolveStation(info);
    CPtrIO::PrepareOutput(data, info);
}

LONG CPtrY8kIO::PortOutput(const CStringEx& data, const PTR_DATA_INFO& info, LONG mode)
{
    if (info.Station == kSlip) {
        // The reply lock guards the read of the wait mode and ends with this block, so callbacks
        // are not held up while the kit writes to the port.
        std::lock_guard<plat::CriticalSection> reply(m_replyLock);
        if (m_waitKind == kModeFormEject) ResetEvent(m_slipOutput.get());
    }
    return CPtrIO::PortOutput(data, info, mode);
}

LONG CPtrY8kIO::WaitPrintDone(LONG* ext, const PTR_DATA_INFO& info)
{
    PrintWaitRules rules;
    rules.bufferClearEnds = false;
    rules.clearAfterFailedCheck = false;
    rules.paperLookWhileCarried = false;
    return WaitPrintDoneWith(ext, info, rules);
}

// The event is manual-reset, so it stays set through a whole send however often it is looked at.
// It starts unset: an 'N' before the first output clears the buffers.
CPtrY8k3IO::CPtrY8k3IO(CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder, CPtrCommonRcmd** rcmdHolder,
                       CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder)
    : CPtrY8kIO(propertyHolder, stateHolder, rcmdHolder, options, events, storeHolder),
      m_sending(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No))
{}

CPtrY8k3IO::~CPtrY8k3IO() = default;

LONG CPtrY8k3IO::OutputCommandEx(const CStringEx& data, const PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                                 const PRINTER_SETTINS& second, LONG* ext)
{
    if (ext) *ext = 0;
    SetEvent(m_sending.get());
    const LONG r = SendCommandEx(data, info, first, second, ext);
    ResetEvent(m_sending.get());
    return r;
}

LONG CPtrY8k3IO::OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    if (ext) *ext = 0;
    SetEvent(m_sending.get());
    const LONG r = SendCommand(data, info, ext);
    ResetEvent(m_sending.get());
    return r;
}

LONG CPtrY8k3IO::SendCommandEx(const CStringEx& data, const PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                               const PRINTER_SETTINS& second, LONG* ext)
{
    // The qualified name matters: an unqualified call would come back to this class's override and
    // recurse without end.
    return CPtrY8kIO::OutputCommandEx(data, info, first, second, ext);
}

LONG CPtrY8k3IO::SendCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    return CPtrY8kIO::OutputCommand(data, info, ext);
}

void CPtrY8k3IO::OnReceiveData(const CStringEx& reply)
{
    // Taken out before the base handler, whose default branch would report it as a DirectIO event.
    if (reply.size() >= 3 && reply[1] == 'N') {
        ClearPrinterBuffers();
        return;
    }
    CPtrY8kIO::OnReceiveData(reply);
}

void CPtrY8k3IO::ClearPrinterBuffers()
{
    // With FreezeEvents not 0 the clear goes out even during a send; without a send it goes out
    // whatever FreezeEvents says.
    if (Polled(m_sending.get()) && Property(PIDX_FreezeEvents) == 0) return;
    SendBufferClear();
}

}   // namespace posprinter
