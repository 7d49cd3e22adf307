/*
 * Sends blocks to the display through the port and waits for the outcome of each. Output checks
 * the printer and the display, puts the select prefix and a pending blink command in front of the
 * data, and passes it to Hand; SendData does the same for bare bytes. Hand marks the output id as
 * waiting, SetSendStatus records the port's report and sets the id's event, and AwaitSent turns
 * that report, a printer error or a timeout into the result. The settings methods either send a
 * command at once or keep it for later.
 */
#include "linedisplay/output/COutputDisp.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/CPtrBaseState.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace linedisplay {

using namespace plat::opos;

namespace {

constexpr BYTE ESC = 0x1B, US = 0x1F;
constexpr LONG kPropPower = 2;
constexpr LONG kRemoveOutputAndInput = 1, kRemoveOutput = 3;
constexpr LONG kStatusSent = 0, kStatusFailed = 1, kStatusAccepted = 100;
constexpr DWORD kRoundMs = 1000, kLastWaitMs = 5000, kMsPerByte = 5;
constexpr int kReadyLooks = 10;
constexpr DWORD kReadyPauseMs = 25;
constexpr LONG kConditionTrazel = 10;

// The code table of a character set, -1 for a set the display has none for.
LONG codeTable(LONG set)
{
    switch (set) {
    case 437:
    case 936:
    case 998: return 0;
    case 850: return 2;
    case 852: return 18;
    case 858: return 19;
    case 860: return 3;
    case 863: return 4;
    case 865: return 5;
    case 866: return 17;
    case 932: return 1;
    case 999:
    case 1252: return 16;
    case 254: return 254;
    case 255: return 255;
    default: return -1;
    }
}

CStringEx bytesOf(std::initializer_list<BYTE> bytes)
{
    CStringEx out;
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// Whether a comma-separated list of numbers holds value as one of its items.
bool listHolds(const std::string& list, LONG value)
{
    std::stringstream in(list);
    std::string item;
    // Empty items are skipped, since strtol would read them as 0: "437,,850" holds 437 and 850 but
    // not 0.
    while (std::getline(in, item, ','))
        if (!item.empty() && std::strtol(item.c_str(), nullptr, 10) == value) return true;
    return false;
}

void doubleByteSwitch(CStringEx& out, BYTE which, BYTE on)
{
    out.insert(out.end(), {US, 0x28, 0x47, 0x02, 0x00, which, on});
}

}   // namespace

COutputDisp::COutputDisp(printerkit::CPtrBaseState* state) : m_state(state)
{
    // Manual reset keeps a report visible until WaitStatus clears the event itself, even when it
    // arrives before the wait begins.
    for (plat::UniqueHandle& reported : m_sendReported)
        reported.reset(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No));
}

COutputDisp::~COutputDisp() = default;

void COutputDisp::SetSharedObjects(LONG graphicWindow, LONG windowMode, LONG doubleByte)
{
    m_graphicWindow = graphicWindow;
    m_windowMode = windowMode;
    m_doubleByte = doubleByte;
}

void COutputDisp::RegisterMarqueeArea(LONG windowNumber, LONG cells)
{
    // Windows 1 to 4 map to indexes 0 to 3; another number is ignored.
    if (windowNumber >= 1 && windowNumber <= static_cast<LONG>(m_marqueeAreas.size()))
        m_marqueeAreas[static_cast<size_t>(windowNumber - 1)] = cells;
}

LONG COutputDisp::MinimumMarqueeWait() const
{
    if (m_graphicWindow == 0) return 0;
    LONG cells = 0;
    for (const std::atomic<LONG>& area : m_marqueeAreas) cells += area;
    // Areas of 40 and 20 cells give 60 * 3 = 180 ms in window mode 1 and 60 * 15 = 900 ms
    // otherwise.
    return cells * (m_windowMode == 1 ? 3 : 15);
}

void COutputDisp::InitConvertibleMode(LONG a, LONG b, LONG c)
{
    m_modeA = a;
    m_modeB = b;
    m_modeC = c;
}

// --- Send completions --------------------------------------------------------------------------

void COutputDisp::SetSendStatus(LONG outputId, LONG status, LONG detail)
{
    if (outputId < 0 || outputId > kDeviceOutputId) return;
    const auto at = static_cast<size_t>(outputId);
    // The order matters: detail, then status, then event. A waiter that sees the new status finds
    // its detail already stored, and one that is woken finds the status.
    m_sendDetail[at] = detail;
    m_sendStatus[at] = status;
    SetEvent(m_sendReported[at].get());
}

LONG COutputDisp::SendStatus(LONG outputId) const
{
    // An id out of range reads as 0, the same value as a sent block; Hand refuses such ids before
    // any wait starts.
    return outputId >= 0 && outputId <= kDeviceOutputId ? m_sendStatus[static_cast<size_t>(outputId)].load() : 0;
}

LONG COutputDisp::SendDetail(LONG outputId) const
{
    return outputId >= 0 && outputId <= kDeviceOutputId ? m_sendDetail[static_cast<size_t>(outputId)].load() : 0;
}

// --- The window list ---------------------------------------------------------------------------

void COutputDisp::AddWindow(LONG window)
{
    std::lock_guard guard(m_windowLock);
    // A window already listed moves to the front as it is: each block's completion comes here.
    const auto listed = std::find(m_windows.begin(), m_windows.end(), window);
    if (listed != m_windows.end())
        m_windows.splice(m_windows.begin(), m_windows, listed);
    else
        m_windows.push_front(window);
}

void COutputDisp::RemoveWindow(LONG window)
{
    std::lock_guard guard(m_windowLock);
    m_windows.remove(window);
}

void COutputDisp::MoveToHead(LONG window) { AddWindow(window); }

std::vector<LONG> COutputDisp::WindowsOldestFirst() const
{
    std::lock_guard guard(m_windowLock);
    // Returns a reversed copy, so the caller can paint the windows without holding the list's
    // lock.
    return std::vector<LONG>(m_windows.rbegin(), m_windows.rend());
}

// --- Output ------------------------------------------------------------------------------------

LONG COutputDisp::CheckPrinter(LONG* extended)
{
    if (!m_state) return OPOS_SUCCESS;
    LONG ext = 0;
    LONG rc = m_state->CheckError(&ext);
    // The condition is asked for only when no error was found, so an error takes precedence. On
    // success *extended is left alone; Output and SendData zero it beforehand.
    if (rc == OPOS_SUCCESS) rc = m_state->CheckCondition(kConditionTrazel, 0, 0, 0, &ext);
    if (rc != OPOS_SUCCESS) *extended = m_rceInfo ? ext : 0;
    return rc;
}

bool COutputDisp::DisplayReady()
{
    for (int look = 0; look < kReadyLooks; ++look) {
        if (look > 0) plat::sleepMs(kReadyPauseMs);
        LONG power = -1;
        // A failed read counts as not ready. There is no pause before the first look, so ten looks
        // add at most 9 * 25 = 225 ms of sleep.
        if (GetProperty(kPropPower, &power) == OPOS_SUCCESS && power == 0) return true;
    }
    return false;
}

template <typename Final>
LONG COutputDisp::WaitStatus(LONG outputId, DWORD ms, Final isFinal)
{
    // The report wakes the wait; the limit is only how long it may take. The event is cleared
    // before the status is looked at, so a report that comes after the look sets it again.
    HANDLE reported = m_sendReported[static_cast<size_t>(outputId)].get();
    const DWORD start = GetTickCount();
    for (;;) {
        ResetEvent(reported);
        const LONG status = SendStatus(outputId);
        if (status != kWaiting && isFinal(status)) return status;
        // The unsigned difference stays right when the tick count wraps past zero.
        const DWORD passed = GetTickCount() - start;
        // Tested after the status, so a wait that runs out still gets one last look. kWaiting also
        // covers a status that isFinal refused, such as 100 for a plain block.
        if (passed >= ms) return kWaiting;
        WaitForSingleObject(reported, ms - passed);
    }
}

LONG COutputDisp::CancelIfPowered(LONG outputId, LONG* extended)
{
    LONG power = 0;
    // The block is taken back from the port unless the power reads 0, the value DisplayReady
    // accepts as ready. The caller gets the same incomplete result either way.
    if (GetProperty(kPropPower, &power) != OPOS_SUCCESS || power != 0) Remove(kRemoveOutput, outputId);
    *extended = OPOS_EX_OUTPUT_INCOMPLETE;
    return OPOS_E_ILLEGAL;
}

LONG COutputDisp::Failed(LONG* extended)
{
    CSoPort::SetProperty(PropResumeOutput, 0);
    *extended = OPOS_EX_NOT_READY;
    return OPOS_E_ILLEGAL;
}

LONG COutputDisp::Hand(const BYTE* block, LONG count, LONG outputId, LONG* extended)
{
    if (outputId < 0 || outputId > kDeviceOutputId) {
        *extended = OPOS_EX_OUT_OF_RANGE;
        return OPOS_E_ILLEGAL;
    }
    const auto at = static_cast<size_t>(outputId);
    // Reset before the port gets the block: the completion may arrive inside CSoPort::Output, on
    // this very thread, and a later reset would wipe it out. An id has a single status slot, so it
    // can follow one block at a time.
    m_sendDetail[at] = 0;
    m_sendStatus[at] = kWaiting;
    if (const LONG sent = CSoPort::Output(block, count, outputId, 0); sent != OPOS_SUCCESS) {
        *extended = sent;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

// Loops in rounds of up to a second until the port reports, the time allowance is used up or the
// printer shows an error. The allowance is 5 ms per byte, tested only between rounds: a 300-byte
// block gets 1500 ms, so without a report it passes the test after the first round and times out
// after the second, at about 2 s.
LONG COutputDisp::AwaitSent(LONG count, LONG outputId, LONG* extended, bool framed)
{
    const DWORD start = GetTickCount();
    for (;;) {
        // A round ends early on any report; a plain block's 100 (accepted) is no answer yet.
        const LONG status = WaitStatus(outputId, kRoundMs, [framed](LONG st) { return framed || st != kStatusAccepted; });
        if (status == kStatusSent) {
            // A window's sent block makes it the most recently written; device-level blocks belong
            // to no window and leave the list alone.
            if (framed && outputId != kDeviceOutputId) MoveToHead(outputId);
            *extended = 0;
            return OPOS_SUCCESS;
        }
        if (framed && status == kStatusAccepted) return CancelIfPowered(outputId, extended);
        if (status == kStatusFailed) return Failed(extended);
        if (status > 0 && status != kStatusAccepted) {
            *extended = OPOS_EX_NOT_READY;
            return OPOS_E_ILLEGAL;
        }
        LONG stateExtended = 0;
        // Asked before the time test but used after it, so a block that is out of time is removed
        // from the port even when the printer also has an error.
        const LONG stateError = m_state ? m_state->CheckError(&stateExtended) : OPOS_SUCCESS;
        if (GetTickCount() - start > kMsPerByte * static_cast<DWORD>(count)) {
            if (!framed) {
                Remove(kRemoveOutput, outputId);
                *extended = OPOS_EX_OUTPUT_INCOMPLETE;
                return OPOS_E_ILLEGAL;
            }
            Remove(kRemoveOutputAndInput, outputId);
            // The removal can cross with the block's own completion, so the port gets five more
            // seconds to say what happened; a block that was sent after all counts as success.
            const LONG last = WaitStatus(outputId, kLastWaitMs, [](LONG st) {
                return st == kStatusSent || st == kStatusFailed || st == kStatusAccepted;
            });
            if (last == kStatusSent) {
                *extended = 0;
                return OPOS_SUCCESS;
            }
            if (last == kStatusAccepted) return CancelIfPowered(outputId, extended);
            // As in Failed, the port holds the output behind a failed block until it is told to
            // resume.
            if (last == kStatusFailed) CSoPort::SetProperty(PropResumeOutput, 0);
            *extended = OPOS_EX_OUTPUT_INCOMPLETE;
            return OPOS_E_ILLEGAL;
        }
        // The printer reported an error while the block waits: that error is the answer, as the
        // checks before the block would give it.
        if (stateError != OPOS_SUCCESS) {
            *extended = m_rceInfo ? stateExtended : 0;
            return stateError;
        }
    }
}

LONG COutputDisp::Output(const BYTE* data, LONG count, LONG outputId, LONG* extended, LONG skipChecks)
{
    LONG ext = 0;
    LONG* out = extended ? extended : &ext;
    *out = 0;
    // skipChecks leaves out just the printer's state; the display's readiness and the output
    // permission are still required.
    if (!skipChecks) {
        if (const LONG rc = CheckPrinter(out); rc != OPOS_SUCCESS) return rc;
    }
    // The permission is read after the readiness looks, so a StopOutput that arrives during them
    // still holds this block back.
    if (!DisplayReady() || !m_outputAllowed) {
        *out = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    LONG length = 0;
    {
        // The port copies what it does not write at once, so the block buffer is free again as
        // soon as it is handed over.
        std::lock_guard<std::mutex> hand(m_blockLock);
        m_block.assign({ESC, 0x3D, 0x02});
        {
            // Taken inside m_blockLock. Code that holds m_blinkLock must therefore not call
            // Output: std::mutex is not recursive, and the thread would block on itself. Clearing
            // the flag here makes one block carry the command, whichever worker comes first.
            std::lock_guard<std::mutex> lock(m_blinkLock);
            if (m_blinkPending) {
                m_block.insert(m_block.end(), std::begin(m_blinkCommand), std::end(m_blinkCommand));
                m_blinkPending = false;
            }
        }
        // Without data the block still goes out, with the prefix and any pending blink command.
        if (data && count > 0) m_block.insert(m_block.end(), data, data + count);
        length = static_cast<LONG>(m_block.size());
        if (const LONG rc = Hand(m_block.data(), length, outputId, out); rc != OPOS_SUCCESS) return rc;
    }
    // The wait runs outside m_blockLock so that other windows can hand over blocks meanwhile. They
    // reuse m_block, which is why the length was copied; it includes the prefix and the blink
    // command.
    return AwaitSent(length, outputId, out, true);
}

LONG COutputDisp::Output(const CStringEx& bytes, LONG windowNumber, LONG& extended)
{
    return Output(bytes.data(), static_cast<LONG>(bytes.size()), windowNumber, &extended, 0);
}

LONG COutputDisp::SendData(const BYTE* data, LONG count, LONG outputId, LONG* extended)
{
    LONG ext = 0;
    LONG* out = extended ? extended : &ext;
    *out = 0;
    if (const LONG rc = CheckPrinter(out); rc != OPOS_SUCCESS) return rc;
    if (!DisplayReady() || !m_outputAllowed) {
        *out = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    const LONG length = data && count > 0 ? count : 0;
    // The caller's buffer goes to the port directly, so m_block and its lock are not involved and
    // a pending blink command stays pending.
    if (const LONG rc = Hand(data, length, outputId, out); rc != OPOS_SUCCESS) return rc;
    return AwaitSent(length, outputId, out, false);
}

// --- Display-wide settings ---------------------------------------------------------------------

LONG COutputDisp::SetCharacterSet(LONG characterSet, const std::string& characterSetList)
{
    if (characterSet == m_characterSet) return OPOS_SUCCESS;
    const LONG table = codeTable(characterSet);
    // Both refusals come before anything is stored, so a rejected set leaves the current set and
    // its command as they were.
    if (table < 0) return OPOS_E_ILLEGAL;
    if (!listHolds(characterSetList, characterSet)) return OPOS_E_ILLEGAL;

    CStringEx command =
        bytesOf({ESC, 0x74, static_cast<BYTE>(table), ESC, 0x52, static_cast<BYTE>(characterSet == 932 ? 8 : 0)});
    if (m_capCharacterSet == 11) {
        constexpr BYTE k932 = 0x61, k936 = 0x60;
        // These look at the old set, so m_characterSet may be changed only at the end. A change
        // from 932 to 936 switches 932 off and then 936 on; from 936 to 437 it just switches 936
        // off.
        const bool was932 = m_doubleByteMode && m_characterSet == 932;
        const bool was936 = m_doubleByteMode && m_characterSet == 936;
        if (characterSet == 932) {
            if (was936) doubleByteSwitch(command, k936, 0);
            doubleByteSwitch(command, k932, 1);
        } else if (characterSet == 936) {
            if (was932) doubleByteSwitch(command, k932, 0);
            doubleByteSwitch(command, k936, 1);
        } else if (was932) {
            doubleByteSwitch(command, k932, 0);
        } else if (was936) {
            doubleByteSwitch(command, k936, 0);
        }
        m_doubleByteMode = characterSet == 932 || characterSet == 936 ? 1 : 0;
    } else {
        m_doubleByteMode = 0;
    }
    m_characterSetCommand = std::move(command);
    m_characterSetPending = true;
    m_characterSet = characterSet;
    return OPOS_SUCCESS;
}

void COutputDisp::BlinkCommand(BYTE out[3]) const
{
    out[0] = US;
    out[1] = 0x45;
    // The rate goes out in units of 100 ms: 1600 gives 16. Modes 0 and 2 do not blink and give 0.
    out[2] = m_blinkMode == 1 || m_blinkMode == 3 ? static_cast<BYTE>(m_blinkRate / 100) : 0;
}

LONG COutputDisp::SetBrightness(LONG value, LONG* extended, LONG force)
{
    LONG ext = 0;
    LONG* out = extended ? extended : &ext;
    if (value < 0 || value > 100) {
        *out = OPOS_EX_OUT_OF_RANGE;
        return OPOS_E_ILLEGAL;
    }
    if (value == m_brightness && !force) return OPOS_SUCCESS;
    BYTE command[6];
    LONG length = 3;
    // Below 20 the blink command's FF value is sent in place of a brightness level, so every level
    // from 20 up is followed by the current blink command to replace it.
    if (value < 20) {
        command[0] = US;
        command[1] = 0x45;
        command[2] = 0xFF;
    } else {
        command[0] = US;
        command[1] = 0x58;
        // 20 to 39 give level 1, 40 to 59 level 2, 60 to 79 level 3 and 80 to 100 level 4.
        command[2] = static_cast<BYTE>(value >= 80 ? 4 : value >= 60 ? 3 : value >= 40 ? 2 : 1);
        // Held for this branch alone and released before Output, which takes the same lock.
        std::lock_guard<std::mutex> lock(m_blinkLock);
        BlinkCommand(command + 3);
        length = 6;
    }
    const LONG rc = Output(command, length, kDeviceOutputId, out, 0);
    // Stored only once sent, so repeating the value after a failure sends it again.
    if (rc == OPOS_SUCCESS) m_brightness = value;
    return rc;
}

LONG COutputDisp::SetBlinkRate(LONG value, LONG apply, LONG* extended)
{
    LONG ext = 0;
    LONG* out = extended ? extended : &ext;
    if (value == 0) {
        *out = OPOS_EX_OUT_OF_RANGE;
        return OPOS_E_ILLEGAL;
    }
    if (value != m_blinkRate) {
        // Rounds to the nearest 100 ms: 1649 gives 16 units, 1650 gives 17, and 30 is raised to 1.
        // The cap of 254 keeps the rate clear of the FF that SetBrightness sends below 20.
        const LONG units = std::clamp<LONG>((value + 50) / 100, 1, 254);
        const LONG previous = m_blinkRate;
        m_blinkRate = units * 100;
        // Otherwise the rate is just kept, and BlinkCommand picks it up the next time it builds a
        // command.
        if (m_brightness >= 20 && apply && (m_blinkMode == 1 || m_blinkMode == 3)) {
            const BYTE command[3] = {US, 0x45, static_cast<BYTE>(units)};
            const LONG rc = Output(command, 3, kDeviceOutputId, out, 0);
            if (rc != OPOS_SUCCESS) {
                // The display did not take the new rate, so the old one is restored and a retry
                // with the same value is not mistaken for no change.
                m_blinkRate = previous;
                return rc;
            }
        }
    }
    return OPOS_SUCCESS;
}

LONG COutputDisp::SetBlinkState(LONG mode, LONG force)
{
    std::lock_guard<std::mutex> lock(m_blinkLock);
    if (mode == m_blinkMode && !force) return OPOS_SUCCESS;
    if (mode < 0 || mode > 3) return -1;
    m_blinkMode = mode;
    // Below 20 only the mode is kept; SetBrightness sends the matching blink command when the
    // level rises again. A newer command overwrites one still pending, so just the latest goes
    // out.
    if (m_brightness >= 20) {
        BlinkCommand(m_blinkCommand);
        m_blinkPending = true;
    }
    return OPOS_SUCCESS;
}

}   // namespace linedisplay
