/*
 * Carries command bytes to the printer port, waits until they are sent and printed, and sorts what
 * the printer sends back. SendOutput puts the station settings in front of the data, hands the
 * bytes to the port, waits, and records the settings as sent only when all of that succeeded. The
 * port calls back with data, send results and power changes; these handlers update the device
 * state and set the events that the waits look at. m_ioLock is held for a whole output, while
 * received data and the reply buffers use m_replyLock, so replies are taken in while an output is
 * still waiting. Open must have made the port before an output can leave.
 */
#include "printerkit/parts/CPtrIO.h"

#include "platform/base/Clock.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/CPtrAsyncProcessID.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrSetting.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstdlib>

namespace printerkit {

using namespace plat::opos;

namespace {

// Option ids.
enum : LONG {
    kOptionError = 1,
    kOptionSendSync = 2,
    kOptionPrintTimeout = 3,
    kOptionDirectIOEventTimeout = 1050,
};

// State items asked here (meaning: the device core's).
enum : LONG {
    kItemPowerOff = 4,
    kItemPowerBack = 5,
    kItemOffline = 9,
    kItemCoverOpen = 10,
    kItemPaperEnd = 11,
    kItemSlipTopOnly = 14,
    kItemSlipTop = 15,
    kItemSlipAtTop = 21,
    kItemFormCarried = 25,
    kItemBufferClearAwaited = 40,
};

// Port notification codes.
enum : LONG { kNotifyOn = 201, kNotifyOff = 202, kNotifyPower = 203 };

// Power types of the port and the power conditions of the state.
enum : LONG { kPowerOnline = 0, kPowerOffline = 1, kPowerOff = 2, kPowerOffOffline = 3 };

// In seconds; PrintTimeoutMs turns it into 45000 ms.
constexpr DWORD kDefaultPrintTimeoutS = 45;

// Only the OutputId of this record is read, in SendBufferClear; the immediate mode is passed to
// the port there separately.
const PTR_DATA_INFO kBufferClearRecord{-1, -2, 1, 2, -1, 0, PtrOption::Immediate, 0};

CoreBytes toCore(const CStringEx& s) { return CoreBytes(s.begin(), s.end()); }

CStringEx fromCore(const CoreBytes& s) { return CStringEx(s.data(), static_cast<int>(s.size())); }

}   // namespace

// The events are manual-reset, so several waits can look at one report and it stands until the
// next output or request resets it. m_request101 alone is auto-reset: one successful look uses it
// up. The holders are kept as pointers to pointers and read at each use, so the parts behind them
// may be set or exchanged later. The constructing thread is remembered as the main thread for the
// pauses.
CPtrIO::CPtrIO(CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder, CPtrCommonRcmd** rcmdHolder,
               CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder,
               const PortCommandIds& commandIds)
    : m_ids(commandIds), m_propertyHolder(propertyHolder), m_stateHolder(stateHolder),
      m_rcmdHolder(rcmdHolder), m_events(events),
      m_sendDone(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_sendFailed(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_bufferCleared(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_powerOff(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_completion(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_reply(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_slipOutput(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_request101(plat::makeEvent(plat::ManualReset::No, plat::InitiallySet::No)), m_options(options),
      m_mainThread(GetCurrentThreadId()), m_storeHolder(storeHolder)
{}

// Ends the port before any member is destroyed, since the port was given this object for its
// callbacks.
CPtrIO::~CPtrIO() { CPtrIO::Close(); }

// ---- helpers

CPtrBaseSetting* CPtrIO::CreateSetting() { return new CPtrSetting(m_propertyHolder, m_rcmdHolder); }

// The caller takes ownership of the released object; Open puts it into m_inputData.
CPtrInputData* CPtrIO::CreateInputData() { return DeviceCore().MakeInputData().release(); }

CPtrBaseSetting* CPtrIO::GetSetting()
{
    // Made once; every output asks for it several times, so a made part is found without the once-flag.
    if (CPtrBaseSetting* made = m_settingMade.load(std::memory_order_acquire)) return made;
    // Several threads may get here together, and call_once lets one of them create the part. The
    // pointer is published with release order only after m_setting holds it, so a thread that sees
    // it through the acquire load above also sees a finished object.
    std::call_once(m_settingOnce, [this] {
        m_setting.reset(CreateSetting());
        m_settingMade.store(m_setting.get(), std::memory_order_release);
    });
    return m_setting.get();
}

void CPtrIO::Pause(DWORD ms)
{
    CPtrMisc::SleepWithMessages(ms, static_cast<UINT>(m_pumpFirst), static_cast<UINT>(m_pumpLast), m_pumpDrop,
                                m_mainThread, FALSE, FALSE);
}

template <class Reported>
void CPtrIO::PauseForReport(DWORD ms, std::initializer_list<HANDLE> reports, const Reported& reported)
{
    // A report this pause is for that has come ends it before anything is looked at. A report
    // already standing (another send's, say) would end every wait at once: only those still to
    // come end this one early. They are known before the last look, so that one arriving after it
    // is among them.
    if (reported()) return;
    // Holds at most eight handles and leaves out further ones, so a report beyond that could not
    // end the pause early. The callers here pass four and three.
    HANDLE pending[8];
    DWORD n = 0;
    for (HANDLE h : reports)
        if (n < std::size(pending) && !Polled(h)) pending[n++] = h;
    // Catches a report that came between the first look and the collecting. Its event was then
    // already set and left out of pending, so without this look the pause would run its whole
    // time.
    if (reported()) return;
    CPtrMisc::WaitAnyWithMessages(pending, n, ms, static_cast<UINT>(m_pumpFirst), static_cast<UINT>(m_pumpLast),
                                  m_pumpDrop, m_mainThread, FALSE, FALSE);
}

// A done or failed report counts only when it carries this output's id; a buffer clear or a
// power-off counts for whichever output is waiting. If output 7 waits while the standing report is
// for output 6, the pause is not skipped, and the caller looks again once it is over.
void CPtrIO::PauseForSend(DWORD ms, const PTR_DATA_INFO& info)
{
    PauseForReport(ms, {m_sendDone.get(), m_sendFailed.get(), m_bufferCleared.get(), m_powerOff.get()}, [&] {
        const bool ours = m_lastSendId == info.OutputId;
        return (ours && (Polled(m_sendDone.get()) || Polled(m_sendFailed.get()))) ||
            Polled(m_bufferCleared.get()) || Polled(m_powerOff.get());
    });
}

// Unlike the pause for a send, no output id is compared: each of the three reports ends it.
void CPtrIO::PauseForPrint(DWORD ms)
{
    const auto reports = {m_completion.get(), m_powerOff.get(), m_bufferCleared.get()};
    PauseForReport(ms, reports, [&] {
        for (HANDLE h : reports)
            if (Polled(h)) return true;
        return false;
    });
}

// Without a property object the answer is 0, which the callers read as a feature that is off; a
// CompletionRequest of 0, for instance, means no completion is asked for and no print wait takes
// place.
LONG CPtrIO::Property(LONG id, LONG station) const
{
    CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    return p ? p->GetPropertyNumber(id, station, 1) : 0;
}

void CPtrIO::SetProperty(LONG id, LONG value, LONG station)
{
    if (CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr)
        p->SetPropertyNumber(id, value, station, 1);
}

// Stays -1 when there is no options object or GetOption writes nothing. Callers count on that:
// PrintTimeoutMs then takes its default, and IsDirectIOWindow finds no window.
LONG CPtrIO::Option(LONG id) const
{
    LONG v = -1;
    if (m_options) m_options->GetOption(id, &v);
    return v;
}

// Gives empty bytes without a command part, so that appending the result changes nothing and
// SendBufferClear sends nothing.
CStringEx CPtrIO::Command(LONG id, LONG station, LONG p1, LONG p2)
{
    CPtrCommonRcmd* r = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    return r ? r->GetCommand(id, station, p1, p2) : CStringEx();
}

// When this holds, three places must agree: no completion request is appended, WaitPrintDoneWith
// returns at once, and received bytes are not taken as a completion.
bool CPtrIO::CompletionBySendSync() const { return Option(kOptionSendSync) == 1; }

// Without a state object there is nothing to report, so the check passes.
LONG CPtrIO::StateCheckError(LONG* ext)
{
    *ext = 0;
    CPtrBaseState* s = State();
    return s ? s->CheckError(ext) : OPOS_SUCCESS;
}

LONG CPtrIO::StateCheckCondition(LONG station, LONG* ext)
{
    *ext = 0;
    CPtrBaseState* s = State();
    return s ? s->CheckCondition(station, 0, 0, 0, ext) : OPOS_SUCCESS;
}

// Looks without waiting. On an auto-reset event a successful look also resets it, which matters
// for m_request101.
bool CPtrIO::Polled(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// The event is the named one made in Open. While it is set, SendOutput refuses with OPOS_E_BUSY
// before it changes anything.
bool CPtrIO::HasEJStateHold() const { return m_ejState && Polled(m_ejState.get()); }

// Replaces or extends the buffer, then cuts from the front, so the newest kReplyLimit bytes
// remain; three bytes over the limit lose the three oldest.
void CPtrIO::Keep(CStringEx& buffer, const CStringEx& bytes, bool append)
{
    if (!append) buffer.clear();
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
    if (buffer.size() > kReplyLimit)
        buffer.erase(buffer.begin(), buffer.end() - static_cast<std::ptrdiff_t>(kReplyLimit));
}

// Ends the wait once the expected number has come, and clears the kind so that later replies count
// as unasked. After PrepareReply(2, 3) the first two KindInfo replies raise m_received to 1 and 2,
// and the third sets m_reply. An expected count of 0 is met by the first reply. The handlers reach
// this with m_replyLock held by DataEvent.
void CPtrIO::CountReply()
{
    ++m_received;
    if (m_received >= m_expected) {
        SetEvent(m_reply.get());
        m_waitKind = 0;
    }
}

// Queues one event per byte, and only while the direct-IO window is open; outside it the bytes are
// dropped here.
void CPtrIO::QueueDirectIO(const CStringEx& bytes)
{
    if (!m_events || m_directIOOff || !IsDirectIOWindow()) return;
    for (BYTE b : bytes) m_events->QueueEvent(COposEvent::DirectIO, 0, b, 0, u"");
}

void CPtrIO::SendBufferClear() { SendBufferClear(m_bufferCleared.get()); }

// The port's Remove comes before the clear command is put out, so that it cannot take that command
// away again. The report is set even when the clear command is empty, because the waits must learn
// that their output was dropped. The sent settings become stale in every case, also without a
// port.
void CPtrIO::SendBufferClear(HANDLE report)
{
    if (m_port) {
        m_port->Remove(3, -1);
        SetEvent(report);
        const CStringEx clear = Command(m_ids.clearBuffers);
        if (!clear.empty())
            m_port->Output(clear.data(), static_cast<LONG>(clear.size()), kBufferClearRecord.OutputId,
                           CSoPort::ModeImmediate);
    }
    GetSetting()->InvalidateAll();
}

// Rewrites the sent settings with the line value 1, a line still open, and leaves the rest as it
// was. SendOutput uses it after a failure, when part of a line may have reached the printer.
void CPtrIO::MarkPartialLine()
{
    CPtrBaseSetting* setting = GetSetting();
    SettingValues v;
    setting->GetSentSettings(&v);
    setting->SetSentSettings(v.Station, v.Rotation, 1, v.CharacterSet, v.LetterQuality, v.Font, v.HalfHeight,
                             v.LineSpacing);
}

// The counterpart of MarkPartialLine: the line value becomes 0, and the settings are made stale so
// that they are not taken as still in force.
void CPtrIO::PrinterEndedLine()
{
    CPtrBaseSetting* setting = GetSetting();
    SettingValues v;
    setting->GetSentSettings(&v);
    setting->SetSentSettings(v.Station, v.Rotation, 0, v.CharacterSet, v.LetterQuality, v.Font, v.HalfHeight,
                             v.LineSpacing);
    setting->InvalidateAll();
}

// ---- port life

LONG CPtrIO::Open(const std::u16string& deviceName, LONG* ext)
{
    LONG dummy = 0;
    if (!ext) ext = &dummy;
    *ext = 0;
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    if (!m_port) m_port = DeviceCore().MakePort();
    // The port gets this object for its callbacks, so from here on they may run on other threads.
    // After a failure the port object itself is kept, and a later Open starts the same one again.
    if (m_port->InitPort(deviceName.c_str(), 1, this, ext) != OPOS_SUCCESS) {
        m_port->ExitPort();
        return OPOS_E_ILLEGAL;
    }
    LONG kind = 0;
    if (m_port->GetProperty(CSoPort::PropPortKind, &kind) != OPOS_SUCCESS) {
        m_port->ExitPort();
        return OPOS_E_ILLEGAL;
    }
    // Port kinds 1 and 2 become the same reporting value, and -1 becomes 0. Another kind leaves
    // the property as it was.
    if (kind == 1)
        SetProperty(pid::CapPowerReporting, 1);
    else if (kind == 2)
        SetProperty(pid::CapPowerReporting, 2);
    else if (kind == -1)
        SetProperty(pid::CapPowerReporting, 0);
    {
        // The port is already running here, so DataEvent may be looking at m_inputData; until it
        // is set, DataEvent drops what comes in. m_ioLock is taken before m_replyLock, as in
        // Close, and code that needs both must keep that order.
        std::lock_guard<plat::CriticalSection> reply(m_replyLock);
        if (!m_inputData) m_inputData.reset(CreateInputData());
    }
    CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    // The name is the device name plus ":EJState", so code that opens an event under the same name
    // shares it. By the rules for named events, one that already exists keeps its present state
    // instead of starting unset.
    const std::u16string name = (p ? p->GetDeviceName() : std::u16string()) + u":EJState";
    m_ejState.reset(CreateEventW(nullptr, TRUE, FALSE, reinterpret_cast<LPCWSTR>(name.c_str())));
    return OPOS_SUCCESS;
}

void CPtrIO::Close()
{
    // May be called repeatedly, as the destructor does after an explicit Close: the port is
    // checked first, and resetting an empty holder does nothing.
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    if (m_port) {
        // The port's threads end here, so no callback runs on what follows.
        m_port->ExitPort();
        m_port.reset();
    }
    {
        std::lock_guard<plat::CriticalSection> reply(m_replyLock);
        m_inputData.reset();
    }
    m_ejState.reset();
}

void CPtrIO::SetAsync(CPtrAsync* async) { m_async = async; }

LONG CPtrIO::Claim(LONG timeoutMs)
{
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    if (!m_port) return OPOS_E_ILLEGAL;
    LONG r = m_port->Claim(timeoutMs);
    if (r == OPOS_SUCCESS) r = m_port->Enable(31);
    return r;
}

LONG CPtrIO::Release()
{
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    return m_port ? m_port->Release() : OPOS_E_ILLEGAL;
}

LONG CPtrIO::RemoveOutput(LONG kind, LONG id)
{
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    return m_port ? m_port->Remove(kind, id) : OPOS_E_ILLEGAL;
}

LONG CPtrIO::SetPortProperty(LONG id, LONG value)
{
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    // The value is also noted here, even without a port, so that OutputWithOptions can refuse a
    // blocked output without asking the port.
    if (id == CSoPort::PropOutputBlocked) m_portBlocked = value;
    return m_port ? m_port->SetProperty(id, value) : OPOS_E_ILLEGAL;
}

LONG CPtrIO::GetPortProperty(LONG id, LONG* value)
{
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    return m_port ? m_port->GetProperty(id, value) : OPOS_E_ILLEGAL;
}

LONG CPtrIO::IOCtl(DWORD code, const char16_t* name, DWORD nameSize, void* value, DWORD valueSize,
                   DWORD* returned)
{
    return m_port ? m_port->IOCtl(code, name, nameSize, value, valueSize, returned) : OPOS_E_ILLEGAL;
}

// ---- replies

void CPtrIO::PrepareReply(LONG kind, LONG count)
{
    // Call this before the request goes out: it clears the counters and buffers, and a reply that
    // came earlier would be lost. The two exclusive kinds, 102 and 103 only switch something and
    // return, so they leave a running wait alone. Kind 101 sets its event and then prepares a wait
    // like the other kinds.
    std::lock_guard<plat::CriticalSection> reply(m_replyLock);
    switch (kind) {
    case kExclusiveOn:
        if (m_port) m_port->Exclusive(1, 0);
        return;
    case kExclusiveOff:
        if (m_port) m_port->Exclusive(0, 0);
        return;
    case 102: m_directIOOff = true; return;
    case 103: m_directIOOff = false; return;
    case 101: SetEvent(m_request101.get()); break;
    default: break;
    }
    m_waitKind = kind;
    m_expected = count;
    m_received = 0;
    EmptyReplyBuffers();
    // For the other kinds m_reply is reset by OutputWithOptions, when the output carries the
    // ExpectReply option.
    if (kind == KindPower) ResetEvent(m_reply.get());
}

void CPtrIO::EmptyReplyBuffers()
{
    m_countedReplies.clear();
    m_headerReplies.clear();
    m_otherBytes.clear();
}

// Returns 0 once the reply is complete and otherwise the wait's own result, such as 258 for a
// timeout. It takes no lock, because DataEvent needs m_replyLock to bring the reply in.
LONG CPtrIO::WaitForReply(DWORD ms)
{
    const DWORD r = WaitForSingleObject(m_reply.get(), ms);
    return r == WAIT_OBJECT_0 ? 0 : static_cast<LONG>(r);
}

// Hands out copies made under the lock. The buffers themselves stay filled until the next
// PrepareReply or a later reply that replaces them.
void CPtrIO::GetReplies(CStringEx& counted, CStringEx& header, CStringEx& other)
{
    std::lock_guard<plat::CriticalSection> reply(m_replyLock);
    counted = m_countedReplies;
    header = m_headerReplies;
    other = m_otherBytes;
}

void CPtrIO::SetMessagePump(LONG first, LONG last, LONG dropInput)
{
    m_pumpFirst = first;
    m_pumpLast = last;
    m_pumpDrop = dropInput;
}

void CPtrIO::MarkDirectIO() { m_directIOMark = GetTickCount(); }

void CPtrIO::ClearDirectIO() { m_directIOMark = 0; }

bool CPtrIO::IsDirectIOWindow()
{
    if (m_directIOOff) return false;
    // A cleared mark opens no window, however early the clock is.
    const DWORD mark = m_directIOMark.load();
    const LONG window = Option(kOptionDirectIOEventTimeout);
    if (window < 0 || mark == 0) return false;
    // The unsigned subtraction stays right when the tick counter wraps: a mark of 0xFFFFFF00 and a
    // present tick of 0x100 give 512 ms, which lies inside a window of 1000.
    return static_cast<DWORD>(window) >= GetTickCount() - mark;
}

// ---- sending

CStringEx CPtrIO::SentBytes()
{
    // Gives the last successful output including the settings put in front of it. Another thread's
    // call waits until a running output is finished.
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    return m_sentBytes;
}

LONG CPtrIO::OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    return SendOutput(data, info, nullptr, ext);
}

LONG CPtrIO::OutputCommandEx(const CStringEx& data, const PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                             const PRINTER_SETTINS& second, LONG* ext)
{
    const JobSettings job{first, second};
    return SendOutput(data, info, &job, ext);
}

LONG CPtrIO::SendOutput(const CStringEx& data, const PTR_DATA_INFO& info, const JobSettings* job, LONG* ext)
{
    LONG dummy = 0;
    if (!ext) ext = &dummy;
    // Held through the sending and all waits, so outputs go out one at a time. Open, Close, Claim,
    // Release and RemoveOutput on another thread wait for the output too.
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    *ext = 0;
    if (HasEJStateHold()) return OPOS_E_BUSY;
    // The work is done on copies, because the preparation adds bytes and may fill in the station;
    // the caller's data and record stay as they were.
    CStringEx bytes = data;
    PTR_DATA_INFO record = info;
    if (job)
        PrepareOutputEx(bytes, record, job->first, job->second);
    else
        PrepareOutput(bytes, record);
    // Tells the receiving side whether the latest output went to the slip. It is set before the
    // bytes leave, since a status reply that arrives during the output is already judged by it.
    if (record.Station == kIndexSlip)
        SetEvent(m_slipOutput.get());
    else
        ResetEvent(m_slipOutput.get());
    LONG r = OutputWithOptions(bytes, record, ext);
    if (r == OPOS_SUCCESS) r = WaitOutputEnd(static_cast<LONG>(bytes.size()), ext, record);
    if (r != OPOS_SUCCESS) {
        // How much reached the printer is unknown here, so the settings are made stale and the
        // next output cannot rely on them. Internal outputs do not mark an open line.
        if (!(record.Control & PtrControl::Internal)) MarkPartialLine();
        GetSetting()->InvalidateAll();
        return r;
    }
    // Reached only on success, so a failed output leaves the bytes of the one before in place. The
    // settings are also recorded only now, when they are known to have gone out.
    m_sentBytes = bytes;
    if (job)
        CommitSettingsEx(record, job->first);
    else
        CommitSettings(record);
    // A successful output clears the error shown to the application; internal outputs leave it, so
    // they cannot wipe out an earlier error.
    if (!(record.Control & PtrControl::Internal)) {
        SetProperty(pid::ErrorLevel, 1);
        if (CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr)
            p->SetPropertyString(pid::ErrorString, u"", -1, 1);
    }
    return OPOS_SUCCESS;
}

void CPtrIO::PrepareOutput(CStringEx& data, PTR_DATA_INFO& info) { PrependSettings(data, info, nullptr); }

void CPtrIO::PrepareOutputEx(CStringEx& data, PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                             const PRINTER_SETTINS& second)
{
    const JobSettings job{first, second};
    PrependSettings(data, info, &job);
}

void CPtrIO::PrependSettings(CStringEx& data, PTR_DATA_INFO& info, const JobSettings* job)
{
    CPtrBaseSetting* setting = GetSetting();
    SettingValues snapshot;
    const bool stale = setting->GetSentSettings(&snapshot) != OPOS_SUCCESS;
    // Station -1 means the station last set, as long as the sent settings are valid. If they are
    // stale, the first present one of receipt, slip and journal is taken, but only on a claimed
    // and initialized device whose class allows it. Otherwise the station stays -1.
    if (info.Station == -1) {
        if (!stale) {
            info.Station = snapshot.Station;
        } else if (DefaultsToPresentStation() && Property(pid::Claimed) == 1 && State() &&
                   State()->IsInitialized() == 1) {
            if (Property(stid::CapPresent, kIndexReceipt))
                info.Station = kIndexReceipt;
            else if (Property(pid::CapSlpPresent, kIndexSlip))
                info.Station = kIndexSlip;
            else if (Property(pid::CapJrnPresent, kIndexJournal))
                info.Station = kIndexJournal;
        }
    }
    const LONG lineStart = (info.Control & PtrControl::AtLineStart) ? 1 : 0;
    // A station's setting command from the property store, or from the job's own settings record.
    auto settingFor = [&](LONG station, const PRINTER_SETTINS* s) {
        if (!s) return setting->MakeSettingCommand(station, info.Rotation, lineStart);
        return setting->MakeSettingCommandFor(station, s->Rotation, s->LineStart, s->CharacterSet,
                                              s->LetterQuality, s->Font, s->HalfHeight, s->LineSpacing,
                                              lineStart);
    };
    CStringEx front;
    if (info.Options & PtrOption::Settings) {
        front = Command(m_ids.selectPrinter);
        // SecondStation -2 stands for no second station. With two, the second station's settings
        // come first, then those of the main station, and the command that joins the two comes
        // last.
        if (info.SecondStation == -2) {
            front.Append(settingFor(info.Station, job ? &job->first : nullptr));
        } else {
            front.Append(settingFor(info.SecondStation, job ? &job->second : nullptr));
            front.Append(settingFor(info.Station, job ? &job->first : nullptr));
            front.Append(Command(m_ids.twoStations, info.Station, info.SecondStation));
        }
    } else if (lineStart && snapshot.LineStart) {
        // The data must begin at a line start but the sent settings show an open line, so a feed
        // with the count 1 ends that line first. With the Settings option, lineStart is handed to
        // the setting command instead.
        front = Command(m_ids.selectPrinter);
        front.Append(Command(m_ids.feedLines, info.Station, 1));
    }
    // The completion request has to come after the data; placed in front, it could be answered
    // before the data are printed.
    data.insert(data.begin(), front.begin(), front.end());
    AppendCompletionRequest(data, info);
}

void CPtrIO::AppendCompletionRequest(CStringEx& data, const PTR_DATA_INFO& info)
{
    if (Property(pid::CompletionRequest) == 0 ||
        !(info.Options & (PtrOption::Completion | PtrOption::WaitPrint)) || CompletionBySendSync())
        return;
    // The output id travels with the request. For completion form 3, OnReceiveData reads an id
    // back from the answer and passes it to the async part.
    data.Append(Command(m_ids.completionRequest, 0, info.OutputId));
}

LONG CPtrIO::OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    *ext = 0;
    // The reports are reset before the bytes leave; doing it afterwards could wipe out a report
    // that came quickly. The last send id becomes -1 for the same reason, so that an earlier
    // output's id is not taken for this one.
    for (HANDLE h :
         {m_sendDone.get(), m_sendFailed.get(), m_bufferCleared.get(), m_powerOff.get(), m_completion.get()})
        ResetEvent(h);
    m_lastSendId = -1;
    if (info.Options & PtrOption::ExpectReply) ResetEvent(m_reply.get());
    if (m_portBlocked != 0) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    if (info.Options & PtrOption::CheckError) {
        const LONG r = StateCheckError(ext);
        if (r != OPOS_SUCCESS) return r;
    }
    if (info.Options & PtrOption::CheckCondition) {
        const LONG r = StateCheckCondition(info.Station, ext);
        // A failed condition stops the output when it has an extended code or when CheckError is
        // asked for as well. With CheckCondition alone and an extended code of 0 the failure is
        // passed over and the output goes on.
        if (r != OPOS_SUCCESS && (*ext != 0 || (info.Options & PtrOption::CheckError))) return r;
        *ext = 0;
    }
    if (!m_port) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    // A reply request and an immediate output can be combined, so the mode is a sum of the two.
    LONG mode = (info.Options & PtrOption::ExpectReply) ? CSoPort::ModeReply : 0;
    if (info.Options & PtrOption::Immediate) mode += CSoPort::ModeImmediate;
    const LONG r = PortOutput(data, info, mode);
    // The port's own result is moved into the extended code, with the wrong-mode result
    // translated, and the caller sees OPOS_E_ILLEGAL.
    if (r != OPOS_SUCCESS) {
        *ext = r == OPOS_EX_WRONG_MODE ? OPOS_EX_PORT_WRONG_MODE : r;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG CPtrIO::PortOutput(const CStringEx& data, const PTR_DATA_INFO& info, LONG mode)
{
    return m_port->Output(data.data(), static_cast<LONG>(data.size()), info.OutputId, mode);
}

LONG CPtrIO::WaitOutputEnd(LONG length, LONG* ext, const PTR_DATA_INFO& info)
{
    const LONG r = WaitSendDone(length, ext, info);
    if (r != OPOS_SUCCESS) {
        // A failed send leaves behind the size of the dummy data. For DummyLines it is the band
        // height times the line width over 8, so 24 and 576 give 1728; the product is formed in
        // long long so that it cannot overflow before the division. For DummyLength it is the
        // output's full length. A failure in the later print wait leaves m_dummySize alone.
        if (info.Control & PtrControl::DummyLines) {
            const long long dots = static_cast<long long>(Property(stid::RasterBandY, info.Station)) *
                Property(stid::LineWidth, info.Station) / 8;
            m_dummySize = static_cast<LONG>(dots);
        } else if (info.Control & PtrControl::DummyLength) {
            m_dummySize = length;
        }
        return r;
    }
    return WaitPrintDone(ext, info);
}

LONG CPtrIO::WaitSendDone(LONG length, LONG* ext, const PTR_DATA_INFO& info)
{
    return WaitSendDoneWith(length, ext, info, {});
}

LONG CPtrIO::WaitSendDoneWith(LONG length, LONG* ext, const PTR_DATA_INFO& info, const SendWaitRules& rules)
{
    *ext = 0;
    // Without a wait option success only means that the port accepted the bytes.
    if (!(info.Options & PtrOption::WaitAny)) return OPOS_SUCCESS;
    // Allows 10 ms for each byte plus one second, so 500 bytes give 6000 ms before the limits and
    // the rule's extra time are applied. A negative length counts as 0, and long long keeps the
    // product from overflowing.
    const long long wanted = static_cast<long long>(std::max<LONG>(length, 0)) * 10 + 1000;
    const DWORD limit =
        static_cast<DWORD>(std::clamp<long long>(wanted, kCommonSendLimitMinMs, kCommonSendLimitMaxMs)) +
        rules.extraLimitMs;
    // The looks come at the same moments as before, but a report ends the pause before a look,
    // and one that came before the pause began skips it. A wait that outlasts the printer's going
    // away pauses the whole time once that notice is in.
    const auto pause = [&](DWORD ms) {
        if (!rules.powerOffEnds && Polled(m_powerOff.get()))
            Pause(ms);
        else
            PauseForSend(ms, info);
    };
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < limit) {
        pause(20);
        // The error check stands before the look at the send report, so a device error is returned
        // even when the send has been reported done.
        if (info.Options & PtrOption::CheckError) {
            const LONG r = StateCheckError(ext);
            if (r != OPOS_SUCCESS) return r;
        }
        // The id has to match as well, because the event is shared by all outputs of this port and
        // may have been set for another one.
        if (Polled(m_sendDone.get()) && m_lastSendId == info.OutputId) return OPOS_SUCCESS;
        if ((Polled(m_sendFailed.get()) && m_lastSendId == info.OutputId) || OutputDropped()) break;
        if (rules.powerOffEnds && Polled(m_powerOff.get())) {
            *ext = 0;
            return OPOS_E_NOHARDWARE;
        }
        if (rules.dropped && Polled(rules.dropped)) break;
        pause(50);
    }
    // The send failed, was dropped or took too long. The half second lets status replies arrive,
    // so that the checks below can name a cause instead of the general OPOS_EX_OUTPUT_INCOMPLETE.
    Pause(500);
    if (info.Options & PtrOption::CheckError) {
        const LONG r = StateCheckError(ext);
        if (r != OPOS_SUCCESS) return r;
    }
    if (info.Options & PtrOption::CheckCondition) {
        const LONG r = StateCheckCondition(info.Station, ext);
        if (r != OPOS_SUCCESS) {
            // A condition without an extended code says little, so after another pause the error
            // check gets a second chance to give a more exact result.
            if (*ext == 0) {
                Pause(500);
                if (info.Options & PtrOption::CheckError) {
                    LONG e = 0;
                    const LONG r2 = StateCheckError(&e);
                    if (r2 != OPOS_SUCCESS) {
                        *ext = e;
                        return r2;
                    }
                }
            }
            // The condition is returned only when the data are kept on an error; otherwise the
            // result falls to the incomplete-output code below.
            if (KeepsDataOnError()) return r;
        }
    }
    *ext = OPOS_EX_OUTPUT_INCOMPLETE;
    return OPOS_E_ILLEGAL;
}

LONG CPtrIO::WaitPrintDone(LONG* ext, const PTR_DATA_INFO& info) { return WaitPrintDoneWith(ext, info, {}); }

// Options up to 4, and the -1 of a missing one, give the default: 4 leads to 45000 ms, 5 to 5000
// ms and 10 to 10000 ms.
DWORD CPtrIO::PrintTimeoutMs()
{
    const LONG option = Option(kOptionPrintTimeout);
    return (option > 4 ? static_cast<DWORD>(option) : kDefaultPrintTimeoutS) * 1000;
}

bool CPtrIO::KeepsDataOnError()
{
    return Option(kOptionError) == 1 || Property(pid::ClearBufferOnError) == 1;
}

LONG CPtrIO::WaitPrintDoneWith(LONG* ext, const PTR_DATA_INFO& info, const PrintWaitRules& rules)
{
    *ext = 0;
    // Nothing will answer when no completion was requested, so a wait would only run into its time
    // limit. The tests match those in AppendCompletionRequest and must change together with them.
    if (Property(pid::CompletionRequest) == 0 || !(info.Options & PtrOption::WaitPrint) ||
        CompletionBySendSync())
        return OPOS_SUCCESS;
    const DWORD limit = PrintTimeoutMs();
    const DWORD start = GetTickCount();
    int busy = 0;
    while (GetTickCount() - start < limit) {
        // One round takes up to about 150 ms before the state is looked at: a pause that handles
        // messages, then a wait on the completion alone.
        PauseForPrint(50);
        if (WaitForSingleObject(m_completion.get(), 100) == WAIT_OBJECT_0) {
            *ext = 0;
            return OPOS_SUCCESS;
        }
        if (Polled(m_powerOff.get())) {
            *ext = 0;
            return OPOS_E_NOHARDWARE;
        }
        if (rules.bufferClearEnds && Polled(m_bufferCleared.get())) {
            *ext = OPOS_EPTR_SLP_EMPTY;
            return OPOS_E_EXTENDED;
        }
        // Noted now but acted on only after the checks, so that a device error or a condition is
        // returned in preference to the general incomplete result.
        const bool dropped = rules.dropped && Polled(rules.dropped);
        if (info.Options & PtrOption::CheckError) {
            const LONG r = StateCheckError(ext);
            if (r != OPOS_SUCCESS) return r;
        }
        if (info.Options & PtrOption::CheckCondition) {
            LONG e = 0;
            if (StateCheckCondition(info.Station, &e) != OPOS_SUCCESS) {
                // A failed condition is looked at again after a second, so that one which passes
                // quickly does not end the wait.
                Pause(1000);
                if (info.Options & PtrOption::CheckError) {
                    const LONG r = StateCheckError(ext);
                    if (r != OPOS_SUCCESS) return r;
                }
                const LONG r = StateCheckCondition(info.Station, &e);
                if (r != OPOS_SUCCESS) {
                    // When the data are not kept, the condition gives way to the incomplete-output
                    // result. When they are kept, its own code is returned, and the rules may have
                    // the printer's buffer cleared as well.
                    if (!KeepsDataOnError()) break;
                    *ext = e;
                    if (rules.clearAfterFailedCheck && !dropped && State() && State()->IsOfflineExecution())
                        ClearAfterError();
                    return r;
                }
            }
        }
        if (dropped) break;
        CPtrBaseState* s = State();
        // While the form is being carried the slip look is skipped and the round starts again; the
        // time limit still applies.
        if (!rules.paperLookWhileCarried && s && s->IsState(kItemFormCarried, 1) == 1) continue;
        if (s && (s->IsState(kItemSlipTopOnly, 1) == 1 || s->IsState(kItemSlipTop, 1) == 1)) {
            // Eleven half-second pauses in a row raise busy to 11, and the next look ends the
            // wait, after at least 5.5 seconds in that state. A single look that finds neither
            // slip item set starts the count again.
            if (busy > 10) break;
            Pause(500);
            ++busy;
        } else {
            busy = 0;
        }
    }
    *ext = OPOS_EX_OUTPUT_INCOMPLETE;
    return OPOS_E_ILLEGAL;
}

void CPtrIO::ClearAfterError()
{
    CPtrBaseState* s = State();
    // The clear goes out only during offline execution on an initialized device. A clear that is
    // already awaited is not sent a second time.
    if (!s || !s->IsOfflineExecution() || s->IsInitialized() != 1 ||
        s->IsState(kItemBufferClearAwaited, 0) == 1)
        return;
    LONG e = 0;
    // If the error check fails, nothing is cleared here. ErrorClearReport chooses the event that
    // tells the waits about the clear.
    if (s->CheckError(&e) != OPOS_SUCCESS) return;
    SendBufferClear(ErrorClearReport());
}

// Says whether a line stays open after this output. KeepLine and SettingOnly outputs leave the
// line as it was, unless AtLineStart closed it; other outputs leave it open when they lack
// EndsLine. It reads the sent settings, so it has to be called before the new ones are recorded.
bool CPtrIO::LinePendingAfter(const PTR_DATA_INFO& info)
{
    SettingValues before;
    GetSetting()->GetSentSettings(&before);
    if (info.Control & (PtrControl::KeepLine | PtrControl::SettingOnly))
        return before.LineStart != 0 && !(info.Control & PtrControl::AtLineStart);
    return !(info.Control & PtrControl::EndsLine);
}

void CPtrIO::CommitSettings(const PTR_DATA_INFO& info)
{
    CPtrBaseSetting* setting = GetSetting();
    const bool pending = LinePendingAfter(info);
    PTR_DATA_INFO record = info;
    // The result is written back into the EndsLine flag of a copy, because the setting part gets
    // the record and not the flag by itself.
    record.Control =
        pending ? (record.Control & ~PtrControl::EndsLine) : (record.Control | PtrControl::EndsLine);
    if (info.Options & PtrOption::Settings) {
        setting->SetSentFromProperties(record);
        // After an immediate or two-station output the record cannot be relied on for what
        // follows, so it is marked stale right after it is written.
        if ((info.Options & PtrOption::Immediate) || info.SecondStation != -2) setting->InvalidateAll();
    } else if (info.Control & PtrControl::EndsLine) {
        setting->SetSentFromProperties(record);
    }
    // Comes last so that it has the final word over the values recorded above.
    if (info.Control & PtrControl::StaleAfter) setting->InvalidateAll();
}

// Works like CommitSettings, but records the job's own values instead of those in the property
// store. A two-station output only makes the settings stale.
void CPtrIO::CommitSettingsEx(const PTR_DATA_INFO& info, const PRINTER_SETTINS& first)
{
    CPtrBaseSetting* setting = GetSetting();
    const bool pending = LinePendingAfter(info);
    if (info.SecondStation != -2) {
        setting->InvalidateAll();
    } else if (info.Options & PtrOption::Settings) {
        setting->SetSentSettings(info.Station, first.Rotation, pending ? 1 : 0, first.CharacterSet,
                                 first.LetterQuality, first.Font, first.HalfHeight, first.LineSpacing);
    } else if (info.Control & PtrControl::EndsLine) {
        setting->SetSentSettings(info.Station, first.Rotation, 0, first.CharacterSet, first.LetterQuality,
                                 first.Font, first.HalfHeight, first.LineSpacing);
    }
    if (info.Control & PtrControl::StaleAfter) setting->InvalidateAll();
}

// ---- journal copy

LONG CPtrIO::StoreJournal(const CStringEx& data, const PTR_DATA_INFO& info, const PTR_STATS_INFO& stats)
{
    // A lock of its own, so that storing a journal copy does not have to wait for an output that
    // holds m_ioLock.
    std::lock_guard<plat::CriticalSection> journal(m_journalLock);
    CStringEx bytes = data;
    PTR_DATA_INFO record = info;
    PrependStationSetting(bytes, record);
    CEJTransactionData entry;
    entry.SetCommand(toCore(bytes));
    entry.SetDummySize(record.DummySize);
    // Statistics are attached only to receipt entries. The station is tested after
    // PrependStationSetting, which may have turned -1 into the receipt.
    if (record.Station == kIndexReceipt) SetJournalStatistics(entry, stats);
    IEJPtrStoreAccessPtr* queue = m_storeHolder ? *m_storeHolder : nullptr;
    // Without a queue the entry is dropped and the result is still success.
    if (queue && *queue) (*queue)->Push(entry);
    return OPOS_SUCCESS;
}

// The journal's shorter form of PrependSettings: it adds no feed to close a line, no completion
// request and nothing for two-station outputs, and it does not look at the sent settings.
void CPtrIO::PrependStationSetting(CStringEx& data, PTR_DATA_INFO& info)
{
    if (info.Station == -1 && Property(stid::CapPresent, kIndexReceipt)) info.Station = kIndexReceipt;
    if ((info.Options & PtrOption::Settings) && info.SecondStation == -2) {
        CStringEx front = Command(m_ids.selectPrinter);
        front.Append(GetSetting()->MakeSettingCommand(info.Station, info.Rotation, 0));
        data.insert(data.begin(), front.begin(), front.end());
    }
}

void CPtrIO::SetJournalStatistics(CEJTransactionData& record, const PTR_STATS_INFO& stats)
{
    // Statistics ids below 0x20000: positions in the printer statistics list.
    record.SetStatistics(12, stats.Characters);
    record.SetStatistics(14, stats.LineFeeds);
    record.SetStatistics(15, stats.Lines);
    // Stamps and barcodes are entered only when they are not 0; the three values above are entered
    // in every case.
    if (stats.Stamps != 0) record.SetStatistics(20, stats.Stamps);
    if (stats.Barcodes != 0) record.SetStatistics(0, stats.Barcodes);
}

// ---- receiving

void CPtrIO::DataEvent(const BYTE* data, LONG length)
{
    // Held while all pieces are handled, so the handlers below run under this lock. They must not
    // wait for a reply themselves, because the reply could not come in.
    std::lock_guard<plat::CriticalSection> lock(m_replyLock);
    if (!m_inputData || !data || length <= 0) return;
    std::vector<CoreBytes> pieces;
    m_inputData->ClassifyData(data, length, pieces);
    for (const CoreBytes& piece : pieces) {
        if (piece.empty()) continue;
        // The first byte of a piece is its kind and the rest is the reply. A piece of one byte
        // therefore gives an empty reply, and the handlers have to cope with that.
        const CoreBytes replyCore = piece.substr(1);
        OnReply(static_cast<BYTE>(piece[0]), replyCore, fromCore(replyCore));
    }
}

void CPtrIO::OnPowerReply(const CoreBytes& replyCore, PowerQueue queue)
{
    if (CPtrBaseState* state = State()) {
        // The state takes the reply first, because the looks that follow ask about the new
        // condition.
        state->SetState(KindPower, replyCore);
        if ((state->IsState(kItemPowerBack, 0) == 1 || state->IsState(kItemPowerOff, 0) == 1) &&
            (queue == PowerQueue::ClearedAlways || !state->IsRecovering()) && m_port)
            m_port->Remove(3, -1);
    }
    // Set for each power reply, even without a state object, so that running waits notice it.
    SetEvent(m_powerOff.get());
}

void CPtrIO::OnReply(LONG kind, const CoreBytes& replyCore, const CStringEx& reply)
{
    CPtrBaseState* state = State();
    switch (kind) {
    case KindStatus: OnStatusData(reply); break;
    case KindInk:
        if (state) state->SetState(KindInk, replyCore);
        break;
    case KindExtended: OnOfflineStatus(reply); break;
    case KindInfo:
        // Replies that are waited for are collected and counted. An unasked one replaces what was
        // kept and is offered as direct-IO data.
        if (m_waitKind == 2) {
            Keep(m_countedReplies, reply, true);
            CountReply();
        } else {
            Keep(m_countedReplies, reply, false);
            QueueDirectIO(reply);
        }
        break;
    case KindPower: OnPowerReply(replyCore, PowerQueue::KeptWhileRecovering); break;
    case KindHeader: {
        // The wait is noted before the reply is counted, so that a reply that completes a
        // wait for several is kept with the ones before it.
        const bool waiting = m_waitKind == KindHeader;
        if (state) state->SetState(KindHeader, replyCore);
        OnReceiveData(reply);
        Keep(m_headerReplies, reply, waiting);
        break;
    }
    case KindEqual:
        // Outside a wait for KindBrace such a reply is ignored, and one reply is enough to end
        // that wait.
        if (m_waitKind == KindBrace) {
            if (state) state->SetState(KindEqual, replyCore);
            KeepEqualReply(reply);
            SetEvent(m_reply.get());
            m_waitKind = 0;
        }
        break;
    case KindBrace:
        // A KindBrace reply ends a KindHeader wait at once, whatever count was expected.
        if (m_waitKind == KindHeader) {
            Keep(m_otherBytes, reply, true);
            m_waitKind = 0;
            SetEvent(m_reply.get());
        } else {
            Keep(m_otherBytes, reply, false);
        }
        break;
    case KindSingle: OnOtherData(reply); break;
    default: break;
    }
}

void CPtrIO::OnStatusData(const CStringEx& reply)
{
    CPtrBaseState* state = State();
    if (!state) return;
    const bool paperEndBefore = state->IsState(kItemPaperEnd, 1) == 1;
    const bool atTopBefore = state->IsState(kItemSlipAtTop, 1) == 1;
    state->SetState(KindStatus, toCore(reply));
    const bool paperEndNow = state->IsState(kItemPaperEnd, 1) == 1;
    // The clear goes out only when the paper end has just begun, not with each further status that
    // repeats it. The look at m_request101 stands last because it uses the request up; if an
    // earlier test fails, the request remains for a later status.
    if (Property(pid::ClearBufferOnError) == 1 && !paperEndBefore && paperEndNow && m_waitKind != 100 &&
        Polled(m_slipOutput.get()) && !Polled(m_request101.get()))
        SendBufferClear();
    const bool atTopNow = state->IsState(kItemSlipAtTop, 1) == 1;
    // Only a change of the slip position selects a station, so repeated statuses do not disturb
    // the settings.
    if (atTopNow != atTopBefore) GetSetting()->SelectStation(atTopNow ? kIndexSlip : kIndexReceipt);
}

void CPtrIO::OnOfflineStatus(const CStringEx& reply)
{
    CPtrBaseState* state = State();
    if (!state) return;
    const bool receiptOfflineBefore = state->IsState(kItemOffline, 0) == 1;
    const bool slipOfflineBefore = state->IsState(kItemOffline, 1) == 1;
    state->SetState(KindExtended, toCore(reply));
    if (!state->IsOfflineExecution()) return;
    const bool receiptOffline = state->IsState(kItemOffline, 0) == 1;
    const bool slipOffline = state->IsState(kItemOffline, 1) == 1;
    if (!receiptOffline && !slipOffline) return;
    // Only a station that has just gone offline causes a clear. The receipt counts when the slip
    // is not at its top, the slip only when the latest output went to it.
    if (receiptOffline && !receiptOfflineBefore && state->IsState(kItemSlipAtTop, 1) != 1)
        ClearAfterError();
    else if (slipOffline && !slipOfflineBefore && Polled(m_slipOutput.get()))
        ClearAfterError();
}

// The receipt-only variant: going offline is not enough, there must also be an open cover or a
// paper end.
void CPtrIO::OnReceiptOfflineStatus(const CStringEx& reply)
{
    CPtrBaseState* state = State();
    if (!state) return;
    const bool offlineBefore = state->IsState(kItemOffline, 0) == 1;
    state->SetState(KindExtended, toCore(reply));
    if (!state->IsOfflineExecution() || offlineBefore || state->IsState(kItemOffline, 0) != 1) return;
    if (state->IsState(kItemCoverOpen, 0) == 1 || state->IsState(kItemPaperEnd, 0) == 1) ClearAfterError();
}

void CPtrIO::OnReceiveData(const CStringEx& reply)
{
    // Too short to hold anything after the second byte, which selects the meaning below.
    if (reply.size() <= 2) {
        QueueDirectIO(reply);
        return;
    }
    const BYTE second = reply[1];
    const size_t n = reply.size();
    switch (second) {
    case 0x21:
    case 0x27:
    case 0x55:
        // Counted during a header wait and dropped otherwise; either way it does not become
        // direct-IO data.
        if (m_waitKind == KindHeader) CountReply();
        return;
    case 0x20:
    case 0x2A: return;
    case 0x22:
        if (n == 7) {
            bool used = false;
            // One reply can serve both purposes: it is counted for a KindPower wait and, with
            // completion form 3, also reports a finished output.
            if (m_waitKind == KindPower) {
                CountReply();
                used = true;
            }
            if (Property(pid::CompletionRequest) == 3 && !CompletionBySendSync()) {
                // Five characters are left after the two leading bytes and are read as a
                // hexadecimal id: "0001F" gives 31.
                const std::string digits(reply.begin() + 2, reply.end());
                const LONG id = static_cast<LONG>(std::strtoul(digits.c_str(), nullptr, 16));
                // The async part learns the id before the event is set, so it is up to date when
                // the waiting thread wakes.
                if (m_async) m_async->OnProcessId(id);
                SetEvent(m_completion.get());
                used = true;
            }
            if (used) return;
        }
        QueueDirectIO(reply);
        return;
    case 0x23:
        if (n == 3) {
            if (m_port) m_port->Remove(3, -1);
            return;
        }
        break;
    case 0x24:
    case 0x25:
        if (n == 3) {
            PrinterEndedLine();
            return;
        }
        break;
    case 0x2B:
    case 0x30:   // the free NV memory
    case 0x31:   // the free download area
    case 0x70:   // a block of the NV key list
    case 0x72:   // the NV key list in one reply
        // Unlike the replies further up, these go on to the direct-IO queue when nobody is waiting
        // for them.
        if (m_waitKind == KindHeader) {
            CountReply();
            return;
        }
        break;
    default: break;
    }
    QueueDirectIO(reply);
}

void CPtrIO::OnOtherData(const CStringEx& reply)
{
    // While the port's notification mode is on, these bytes are ignored altogether.
    if (m_portNotify) return;
    Keep(m_otherBytes, reply, m_waitKind != 0);
    CStringEx bytes = reply;
    // The whole piece counts as one reply and its first byte is taken off before the rest is
    // looked at. With fewer than two bytes nothing is left for the loop.
    if (m_waitKind == 3) {
        if (bytes.size() < 2)
            bytes.clear();
        else
            bytes.erase(bytes.begin());
        CountReply();
    }
    const LONG form = Property(pid::CompletionRequest);
    const bool bySync = CompletionBySendSync();
    for (BYTE b : bytes) {
        const CStringEx one(&b, 1);
        // The bits decide what each byte is. 0x81 has bit 7 without bit 4 and matches here; 0x12
        // matches the next test; 0x11 has bit 4 but fails that test and goes to direct IO; 0x00
        // reaches the last branch. m_waitKind is read afresh for each byte, so once a count is
        // complete the remaining bytes are treated as unasked.
        if ((b & 0x90) == 0x80) {
            if (m_waitKind == 1 || m_waitKind == KindPower)
                CountReply();
            else if (!bySync && form == 2)
                SetEvent(m_completion.get());
            else
                QueueDirectIO(one);
        } else if ((b & 0x10) && (b & 0x93) == 0x12) {
            if (m_waitKind == KindInfo)
                CountReply();
            else
                QueueDirectIO(one);
        } else if (b & 0x10) {
            QueueDirectIO(one);
        } else {
            if (m_waitKind == 1 || m_waitKind == KindPower)
                CountReply();
            else if (!bySync && (form == 1 || form == 2))
                SetEvent(m_completion.get());
            else
                QueueDirectIO(one);
        }
    }
}

// ---- port callbacks

void CPtrIO::NotifyEvent(LONG code, const BYTE*, LONG)
{
    // The two switching codes only change how OnOtherData treats bytes. The power code is passed
    // to the state only while the device is enabled.
    if (code == kNotifyOn)
        m_portNotify = true;
    else if (code == kNotifyOff)
        m_portNotify = false;
    else if (code == kNotifyPower && Property(pid::DeviceEnabled) == 1 && State())
        State()->SetState(KindPower, 1);
}

void CPtrIO::PortEvent(LONG) {}

void CPtrIO::PowerEvent(LONG type)
{
    // An async part that follows process ids hears of the power change before the state does.
    if (Property(pid::CompletionRequest) == 3 && !CompletionBySendSync())
        if (auto* async = dynamic_cast<CPtrAsyncProcessID*>(m_async)) async->OnPower(type);
    CPtrBaseState* state = State();
    // The port's types 0, 1, 2 and 3 become the state's values 1, 3, 2 and 4, so the numbers must
    // not be passed through unchanged.
    switch (type) {
    case kPowerOnline:
        if (state) state->SetState(KindPower, 1);
        break;
    case kPowerOffline:
        if (state) state->SetState(KindPower, 3);
        break;
    case kPowerOffOffline:
        if (state) state->SetState(KindPower, 4);
        break;
    case kPowerOff:
        if (state) state->SetState(KindPower, 2);
        // The printer that went away comes back as it starts: every setting goes out again.
        GetSetting()->InvalidateAll();
        // In quiet mode the state and the settings still change, but running waits are not ended.
        if (!m_powerOffQuiet) SetEvent(m_powerOff.get());
        break;
    default: break;
    }
}

void CPtrIO::SendEvent(LONG kind, LONG, LONG outputId, LONG)
{
    // Kind 2 is ignored, 0 means done and other kinds mean failed. The id is stored before the
    // event is set, because a wait that sees the event compares the id at once.
    if (kind == 2) return;
    m_lastSendId = outputId;
    SetEvent(kind == 0 ? m_sendDone.get() : m_sendFailed.get());
}

// ---- the inkjet families' shared steps

void CPtrIO::OnInkjetReceiveData(const CStringEx& reply)
{
    // Sorts as OnReceiveData does, with other codes: 0x2B, 0x31 and 0x72 are dropped here when
    // nobody waits, instead of going to direct IO. A break leads to the direct-IO queue below, a
    // return does not.
    if (reply.size() <= 2) {
        QueueDirectIO(reply);
        return;
    }
    const size_t n = reply.size();
    switch (static_cast<BYTE>(reply[1])) {
    case 0x21:
    case 0x27:
    case 0x32:
    case 0x2B:
    case 0x3A:
    case 0x31:
    case 0x72:
        if (m_waitKind == KindHeader) CountReply();
        return;
    case 0x20:
    case 0x2A:
    case 0x3F: return;
    case 0x22:
        if (n != 7) break;
        {
            bool counted = false;
            if (m_waitKind == KindPower) {
                CountReply();
                counted = true;
            }
            if (Property(pid::CompletionRequest) == 3 && !CompletionBySendSync()) {
                const std::string digits(reply.begin() + 2, reply.end());
                const LONG id = static_cast<LONG>(std::strtoul(digits.c_str(), nullptr, 16));
                if (m_async) m_async->OnProcessId(id);
                SetEvent(m_completion.get());
                return;
            }
            if (counted) return;
        }
        break;
    case 0x23:
        if (n != 3) break;
        if (m_port) m_port->Remove(3, -1);
        return;
    case 0x24:
    case 0x25:
        if (n != 3) break;
        PrinterEndedLine();
        return;
    default: break;
    }
    QueueDirectIO(reply);
}

void CPtrIO::WaitSlipCarried(LONG item)
{
    // The slip is first given time to start moving and then time to stop. Without the first step,
    // a look taken too early would pass for a finished movement. If the slip never starts, the
    // start limit runs out and the call goes on.
    const auto moving = [this, item] {
        CPtrBaseState* s = State();
        return s && s->IsState(item, kIndexSlip) == 1;
    };
    DWORD start = GetTickCount();
    while (!moving() && GetTickCount() - start < kSlipCarryStartMs) Pause(100);
    start = GetTickCount();
    while (moving() && GetTickCount() - start < kSlipCarrySettleMs) Pause(100);
    // A last short pause once the slip stands still; it is left out when the settle limit ran out
    // with the slip still moving.
    if (!moving()) Pause(100);
}

void CPtrIO::SettleStationValue(const PTR_DATA_INFO& info, bool ok, LONG current, LONG committed)
{
    // A negative station has no value to settle. Otherwise success copies the current value to the
    // committed one and failure puts the committed one back: with current 3 and committed 1, both
    // end as 3 or both as 1.
    if (info.Station < 0) return;
    if (ok)
        SetProperty(committed, Property(current, info.Station), info.Station);
    else
        SetProperty(current, Property(committed, info.Station), info.Station);
}

}   // namespace printerkit
