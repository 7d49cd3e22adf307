/*
 * Wraps display data into packets, queues them on the printer's port and blocks the caller until
 * the outcome is known. A send marks its slot pending, calls Output and then polls the slot's
 * status, which UpdateSlot changes when the port reports. A tracked window packet also waits for
 * its slot's event, which SignalSlot sets. Brightness and blink rate take the same way on the
 * device slot, while a new blink state is stored and travels with the next SendToDisplay packet.
 */
#include "graphicdisplay/COutputDisp.h"

#include "graphicdisplay/CDispCmd.h"
#include "graphicdisplay/DispWidth.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace graphicdisplay {

using namespace plat::opos;

namespace {

constexpr BYTE kDisplaySelect[] = {0x1B, 0x3D, 0x02};
// The pause falls between tries, not after the last one, so a port that stays unready costs nine
// pauses, about 225 ms.
constexpr LONG kPortReadyTries = 10;
constexpr DWORD kPortReadyPauseMs = 25;
constexpr DWORD kPollMs = 10;
constexpr DWORD kPassMs = 1000;
// The limit is tested only after a full pass: 40 bytes allow 200 ms on paper but still get the
// whole first second.
constexpr DWORD kMsPerByte = 5;
constexpr DWORD kWithdrawWaitMs = 5000;
constexpr DWORD kProcessIdWaitMs = 10000;
// The blink command is sent only while the display is bright enough to show blinking.
constexpr LONG kBlinkBrightness = 20;

// Each bound belongs to the step above it: 39 gives 1, 40 gives 2, 80 gives 4. Level 0 gives 1 as
// well.
BYTE brightnessStep(LONG level)
{
    if (level < 40) return 1;
    if (level < 60) return 2;
    if (level < 80) return 3;
    return 4;
}

}   // namespace

COutputDisp::COutputDisp(CDeviceProcessIDManager* processIds) : m_processIds(processIds)
{
    for (auto& s : m_slotStatus) s = 0;
    for (auto& d : m_slotDetail) d = 0;
    // Manual-reset events: an answer that arrives before the sender starts to wait stays visible
    // until the next tracked send resets it.
    for (auto& e : m_slotEvents) e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

COutputDisp::~COutputDisp()
{
    for (auto& e : m_slotEvents) CloseHandle(e);
    std::lock_guard lock(m_shownLock);
    m_shownWindows.clear();
}

// The pointer is kept, not owned. With null, checkPrinter reports success and the send loops judge
// by slot status and time alone.
void COutputDisp::SetPrinterState(CPtrCommonState* state, bool trackProcessIds)
{
    m_state = state;
    m_trackProcessIds = trackProcessIds;
}

// The condition is asked for only when there is no error. ext is written only on failure, so a
// caller's value survives a success.
LONG COutputDisp::checkPrinter(LONG& ext) const
{
    if (!m_state) return OPOS_SUCCESS;
    LONG printerExt = 0;
    LONG rc = m_state->CheckError(&printerExt);
    if (rc == OPOS_SUCCESS) rc = m_state->CheckCondition(10, &printerExt);
    if (rc != OPOS_SUCCESS) ext = m_reportPrinterCode ? printerExt : 0;
    return rc;
}

LONG COutputDisp::waitPortReady(LONG& ext)
{
    for (LONG i = 0; i < kPortReadyTries; ++i) {
        // Starting from -1 makes a query that leaves the value untouched count as not ready.
        LONG power = -1;
        GetProperty(PropPowerState, &power);
        if (power == 0) return OPOS_SUCCESS;
        if (i + 1 < kPortReadyTries) Sleep(kPortReadyPauseMs);
    }
    ext = OPOS_EX_NOT_READY;
    return OPOS_E_ILLEGAL;
}

// The checks come before the blink command is taken or the slot is marked, so a send refused by
// them leaves both as they were. A slot has a single status, so two sends must not run on the same
// slot at once.
LONG COutputDisp::SendToDisplay(const BYTE* data, LONG length, LONG slot, LONG& ext, bool skipStateCheck)
{
    if (slot < 0 || slot >= kSlots || length < 0) {
        ext = OPOS_EX_OUT_OF_RANGE;
        return OPOS_E_ILLEGAL;
    }
    if (!skipStateCheck)
        if (LONG rc = checkPrinter(ext); rc != OPOS_SUCCESS) return rc;
    if (LONG rc = waitPortReady(ext); rc != OPOS_SUCCESS) return rc;
    if (!m_outputEnabled) {
        ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }

    CStringEx packet(kDisplaySelect, sizeof kDisplaySelect);
    takePendingBlink(packet);
    packet.insert(packet.end(), data, data + length);
    // Set before Output, because the report can arrive on another thread while Output is still
    // running; setting it later could overwrite that report.
    m_slotStatus[static_cast<size_t>(slot)] = kPending;
    m_slotDetail[static_cast<size_t>(slot)] = 0;

    const bool tracked = slot < kWindowSlots && m_trackProcessIds;
    // A tracked packet's id ("KD" and the slot) is kept by the device's process-id manager from
    // before the packet leaves until its answer came or the wait for it ended, so that the
    // receiver finds it in the printer's reply among the printer service's own ids.
    const std::u16string processId = tracked ? plat::toUtf16(MakeProcessId(slot)) : std::u16string();
    // Releases the id on each way out of the function, after the wait has ended. It does nothing
    // until the id has been registered.
    struct KeptId {
        CDeviceProcessIDManager* manager;
        std::u16string id;
        ~KeptId()
        {
            if (manager && !id.empty()) manager->ReleaseID(id);
        }
    } kept{nullptr, {}};
    if (tracked) {
        CStringEx request;
        CDispCmd().MakeProcessIdRequest(request, slot);
        packet.Append(request);
        // Without the reset, the answer to the slot's previous packet would end this packet's wait
        // at once.
        ResetEvent(m_slotEvents[static_cast<size_t>(slot)]);
    }
    const LONG total = static_cast<LONG>(packet.size());
    if (tracked && m_processIds) {
        m_processIds->Lock();
        m_processIds->BeginRequest();
        kept.id = m_processIds->RegisterID(processId);
        kept.manager = m_processIds;
    }
    const LONG sent = Output(packet.data(), total, slot, OutQueued);
    // The manager is unlocked before the result of Output is looked at, so a refused packet cannot
    // leave it locked.
    if (tracked && m_processIds) {
        m_processIds->EndRequest();
        m_processIds->Unlock();
    }
    if (sent != 0) {
        ext = sent;
        return OPOS_E_ILLEGAL;
    }

    // Passes of a second; between them the printer's state decides whether to go on waiting, and
    // the packet's own limit of a few milliseconds a byte whether to withdraw it.
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD passStart = GetTickCount();
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32 ms.
        while (GetTickCount() - passStart < kPassMs) {
            const LONG status = m_slotStatus[static_cast<size_t>(slot)];
            if (status == kSent) return delivered(slot, tracked, ShownOrder::Update, ext);
            if (status == kNotConfirmed) return failed(slot, ext);
            Sleep(kPollMs);
        }
        // Other positive reports count only once the pass is over, so a kSent that follows within
        // the same second still wins.
        if (m_slotStatus[static_cast<size_t>(slot)] > 0) {
            ext = OPOS_EX_NOT_READY;
            return OPOS_E_ILLEGAL;
        }
        LONG printerExt = 0;
        const LONG printer = m_state ? m_state->CheckError(&printerExt) : OPOS_SUCCESS;
        // total includes the select, blink and process-id bytes. With 300 bytes the limit is 1500
        // ms: the first pass goes on, and the packet is withdrawn after the second, at about 2000
        // ms. An overdue packet is withdrawn even if the printer reports an error.
        if (GetTickCount() - start > kMsPerByte * static_cast<DWORD>(total))
            return withdrawAndWait(slot, tracked, ext);
        if (printer == OPOS_SUCCESS) continue;
        // The printer stopped. Only a tracked packet can still be told shown: by its process-id
        // answer once the printer is back. An untracked one is not known to have arrived.
        if (!tracked) {
            ext = m_reportPrinterCode ? printerExt : 0;
            return printer;
        }
        if (LONG rc = waitProcessId(slot, ext); rc != OPOS_SUCCESS) return rc;
        ext = 0;
        return OPOS_SUCCESS;
    }
}

// Window slots only: the device slot has no event. Running out of time means the packet may have
// been sent but was never confirmed.
LONG COutputDisp::waitProcessId(LONG slot, LONG& ext)
{
    if (WaitForSingleObject(m_slotEvents[static_cast<size_t>(slot)], kProcessIdWaitMs) != WAIT_OBJECT_0) {
        ext = OPOS_EX_OUTPUT_INCOMPLETE;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

// With Update the slot moves to the front, or is added there if absent: 0, 1, 2 becomes 2, 0, 1
// after a delivery to window 2. This happens before the process-id wait, so it holds even when
// that wait times out.
LONG COutputDisp::delivered(LONG slot, bool tracked, ShownOrder order, LONG& ext)
{
    if (order == ShownOrder::Update && slot < kWindowSlots) {
        std::lock_guard lock(m_shownLock);
        auto it = std::find(m_shownWindows.begin(), m_shownWindows.end(), slot);
        if (it != m_shownWindows.end()) m_shownWindows.erase(it);
        m_shownWindows.push_front(slot);
    }
    if (tracked)
        if (LONG rc = waitProcessId(slot, ext); rc != OPOS_SUCCESS) return rc;
    ext = 0;
    return OPOS_SUCCESS;
}

// The packet may already be on its way when it is withdrawn, so the slot is polled further. A late
// kSent still succeeds but leaves the window order alone. Unlike in the main loop, kSendFailed
// ends the wait at once.
LONG COutputDisp::withdrawAndWait(LONG slot, bool tracked, LONG& ext)
{
    Remove(RemoveOutputAndInput, slot);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kWithdrawWaitMs) {
        const LONG status = m_slotStatus[static_cast<size_t>(slot)];
        if (status == kSent) return delivered(slot, tracked, ShownOrder::Keep, ext);
        if (status == kSendFailed) {
            ext = OPOS_EX_OUTPUT_INCOMPLETE;
            return OPOS_E_ILLEGAL;
        }
        if (status == kNotConfirmed) return failed(slot, ext);
        Sleep(kPollMs);
    }
    ext = OPOS_EX_OUTPUT_INCOMPLETE;
    return OPOS_E_ILLEGAL;
}

LONG COutputDisp::failed(LONG slot, LONG& ext)
{
    // Starting from 0 means that a query that leaves the value untouched removes nothing, the
    // reverse of waitPortReady.
    LONG power = 0;
    GetProperty(PropPowerState, &power);
    if (power != 0) Remove(RemoveOutput, slot);
    ext = OPOS_EX_OUTPUT_INCOMPLETE;
    return OPOS_E_ILLEGAL;
}

// Leaves a pending blink command for the next SendToDisplay and does not touch the window order.
// kNotConfirmed gets no treatment of its own here: like other positive reports it ends as not
// ready after the pass.
LONG COutputDisp::SendRaw(const BYTE* data, LONG length, LONG slot, LONG& ext, LONG)
{
    if (slot < 0 || slot >= kSlots || length < 0) {
        ext = OPOS_EX_OUT_OF_RANGE;
        return OPOS_E_ILLEGAL;
    }
    if (LONG rc = checkPrinter(ext); rc != OPOS_SUCCESS) return rc;
    if (LONG rc = waitPortReady(ext); rc != OPOS_SUCCESS) return rc;
    if (!m_outputEnabled) {
        ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    m_slotStatus[static_cast<size_t>(slot)] = kPending;
    m_slotDetail[static_cast<size_t>(slot)] = 0;
    if (LONG rc = Output(data, length, slot, OutQueued); rc != 0) {
        ext = rc;
        return OPOS_E_ILLEGAL;
    }
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD passStart = GetTickCount();
        while (GetTickCount() - passStart < kPassMs) {
            if (m_slotStatus[static_cast<size_t>(slot)] == kSent) {
                ext = 0;
                return OPOS_SUCCESS;
            }
            Sleep(kPollMs);
        }
        if (m_slotStatus[static_cast<size_t>(slot)] > 0) {
            ext = OPOS_EX_NOT_READY;
            return OPOS_E_ILLEGAL;
        }
        if (GetTickCount() - start > kMsPerByte * static_cast<DWORD>(length)) {
            Remove(RemoveOutput, slot);
            ext = OPOS_EX_OUTPUT_INCOMPLETE;
            return OPOS_E_ILLEGAL;
        }
        LONG printerExt = 0;
        if (const LONG printer = m_state ? m_state->CheckError(&printerExt) : OPOS_SUCCESS;
            printer != OPOS_SUCCESS) {
            // The printer stopped before the bytes were reported sent.
            ext = m_reportPrinterCode ? printerExt : 0;
            return printer;
        }
    }
}

LONG COutputDisp::sendDeviceCommand(const BYTE* bytes, LONG length, LONG& ext)
{
    return SendToDisplay(bytes, length, kDeviceSlot, ext, false);
}

LONG COutputDisp::SetBrightness(LONG level, LONG& ext, bool force)
{
    // The cast turns a negative level into a huge number, so one comparison covers both ends of
    // the range.
    if (static_cast<ULONG>(level) > 100) {
        ext = OPOS_EX_OUT_OF_RANGE;
        return OPOS_E_ILLEGAL;
    }
    // Levels are compared, not steps: going from 40 to 59 sends step 2 again.
    if (level == m_brightness && !force) return OPOS_SUCCESS;
    const BYTE command[] = {0x1F, 0x58, brightnessStep(level)};
    const LONG rc = sendDeviceCommand(command, 3, ext);
    // Stored only after delivery, so repeating a level whose send failed sends it again.
    if (rc == OPOS_SUCCESS) m_brightness = level;
    return rc;
}

LONG COutputDisp::SetBlinkRate(LONG ms, bool applyNow, LONG& ext)
{
    if (ms == 0) {
        ext = OPOS_EX_OUT_OF_RANGE;
        return OPOS_E_ILLEGAL;
    }
    if (ms == m_blinkRate) return OPOS_SUCCESS;
    // Rounds to the nearest step: 250 gives 3, so 300 ms is stored. 30 gives 0 and is raised to 1;
    // 30000 gives 300 and is cut to 254.
    ULONG steps = (static_cast<ULONG>(ms) + 50) / 100;
    if (steps == 0) steps = 1;
    if (steps >= 255) steps = 254;
    const LONG previous = m_blinkRate;
    m_blinkRate = static_cast<LONG>(steps * 100);
    // When the display is too dim or not blinking, the rate is only stored; SetBlinkState uses it
    // for its next command.
    if (m_brightness >= kBlinkBrightness && applyNow && (m_blinkState == 1 || m_blinkState == 3)) {
        const BYTE command[] = {0x1F, 0x45, static_cast<BYTE>(steps)};
        const LONG rc = sendDeviceCommand(command, 3, ext);
        if (rc != OPOS_SUCCESS) {
            m_blinkRate = previous;
            return rc;
        }
    }
    return OPOS_SUCCESS;
}

void COutputDisp::takePendingBlink(CStringEx& packet)
{
    // Flag and bytes change under one lock, so a command set by another thread is neither sent
    // half changed nor taken twice.
    std::lock_guard lock(m_blinkLock);
    if (!m_blinkPending) return;
    packet.insert(packet.end(), m_blinkCommand.begin(), m_blinkCommand.end());
    m_blinkPending = false;
}

LONG COutputDisp::SetBlinkState(LONG attribute, bool force)
{
    std::lock_guard lock(m_blinkLock);
    if (attribute == m_blinkState && !force) return 0;
    if (attribute < 0 || attribute > 3) return -1;
    m_blinkState = attribute;
    // Below the threshold the state is stored without queueing a command; RefreshBlinkState can
    // queue it later.
    if (m_brightness >= kBlinkBrightness) {
        m_blinkPending = true;
        // The last byte is the rate in 100 ms steps, so 300 ms gives 3. Attributes 0 and 2 do not
        // blink and give 0.
        m_blinkCommand[2] = static_cast<BYTE>(attribute == 1 || attribute == 3 ? m_blinkRate / 100 : 0);
    }
    return 0;
}

// Sends nothing. The number must be in the parsed list, whose last element is not compared, and
// its digits must also occur in the text. An empty parse result refuses the set.
LONG COutputDisp::SetCharacterSet(LONG characterSet, const std::string& listText)
{
    if (characterSet == m_characterSet) return OPOS_SUCCESS;
    LONG* numbers = nullptr;
    const LONG count = AllocNumberList(listText.c_str(), numbers);
    std::unique_ptr<LONG[]> owned(numbers);
    bool listed = false;
    for (LONG i = 0; numbers && i + 1 < count; ++i)
        if (numbers[i] == characterSet) listed = true;
    const std::string text = std::to_string(characterSet);
    if (!listed || listText.find(text) == std::string::npos) return OPOS_E_ILLEGAL;
    m_characterSet = characterSet;
    return OPOS_SUCCESS;
}

LONG COutputDisp::UpdateSlot(LONG slot, LONG status, LONG detail)
{
    if (slot >= 0 && slot < kSlots) {
        // Detail before status: a thread that sees the new status finds the detail already in
        // place.
        m_slotDetail[static_cast<size_t>(slot)] = detail;
        m_slotStatus[static_cast<size_t>(slot)] = status;
    }
    return slot;
}

void COutputDisp::SignalSlot(LONG slot)
{
    if (slot >= 0 && slot < kWindowSlots) SetEvent(m_slotEvents[static_cast<size_t>(slot)]);
}

std::string COutputDisp::MakeProcessId(LONG slot)
{
    char text[16];
    // The mask keeps the id at four characters: slot 3 gives KD03.
    std::snprintf(text, sizeof text, "KD%2.2X", static_cast<unsigned>(slot) & 0xFFu);
    return text;
}

LONG COutputDisp::SlotOfProcessId(const BYTE* id, LONG length)
{
    // The length is tested first because four bytes are read. KD03 gives 3, while KD05 gives -1
    // since the device slot is not tracked.
    if (length < 4 || id[0] != 'K' || id[1] != 'D') return -1;
    for (LONG slot = 0; slot < kWindowSlots; ++slot) {
        const std::string text = MakeProcessId(slot);
        if (id[2] == static_cast<BYTE>(text[2]) && id[3] == static_cast<BYTE>(text[3])) return slot;
    }
    return -1;
}

void COutputDisp::AddShownWindow(LONG window)
{
    std::lock_guard lock(m_shownLock);
    // A window already listed keeps its place; a new one goes last until something is delivered to
    // it.
    if (std::find(m_shownWindows.begin(), m_shownWindows.end(), window) == m_shownWindows.end())
        m_shownWindows.push_back(window);
}

void COutputDisp::RemoveShownWindow(LONG window)
{
    std::lock_guard lock(m_shownLock);
    m_shownWindows.erase(std::remove(m_shownWindows.begin(), m_shownWindows.end(), window),
                         m_shownWindows.end());
}

std::vector<LONG> COutputDisp::ShownWindows() const
{
    std::lock_guard lock(m_shownLock);
    // A copy made under the lock, so the caller can walk it while other threads change the order.
    return {m_shownWindows.begin(), m_shownWindows.end()};
}

}   // namespace graphicdisplay
