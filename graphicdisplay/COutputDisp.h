// The only way display bytes reach the display. The display hangs behind a receipt printer, so each
// packet goes through the printer's port: the pass-through to the display in front (ESC = 2), the
// packet, and for a window's packet the printer select and a process-id request behind it; then
// the path waits until the device core reports the packet delivered and the printer has answered
// the process id. A printer in error makes display output fail with the printer's reason.
//
// Beside the sending it keeps what travels as commands of their own: brightness, blink rate, the
// blink state (which goes in front of the next packet) and the current character set. These are
// read and set by the OPOS thread and by each window's effect thread: the values are atomic and the
// pending blink command changes under its own lock.
//
// Slots 0..4 are the windows, slot 5 the service's own device-wide commands (never tracked). The
// service object's port-event receiver feeds UpdateSlot (send reports) and SignalSlot (process-id
// answers); everything else runs on the caller's thread and blocks until delivery or time-out.
#pragma once

#include "outside/IoCoreB/include/ProcessID.h"
#include "outside/IoCoreB/include/PtrCommonState.h"
#include "outside/IoCoreB/include/SoPort.h"
#include "posshared/CStringEx.h"

#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace graphicdisplay {

using posshared::CStringEx;

class COutputDisp : public CSoPort {
public:
    static constexpr LONG kWindowSlots = 5;   // slots 0..4
    static constexpr LONG kDeviceSlot = 5;    // brightness, blink rate
    static constexpr LONG kSlots = 6;
    // Slot status while a packet is out and no report came.
    static constexpr LONG kPending = -1;
    // Send report values the path tells apart.
    static constexpr LONG kSent = 0, kSendFailed = 1, kNotConfirmed = 100;

    explicit COutputDisp(CDeviceProcessIDManager* processIds);
    ~COutputDisp() override;

    // The normal write: display select, a pending blink command, the data; for a window slot with
    // tracking on the process-id request behind. Unless skipStateCheck, a printer that cannot work
    // fails the write with its own result (ext its extended code when reported, else 0).
    LONG SendToDisplay(const BYTE* data, LONG length, LONG slot, LONG& ext, bool skipStateCheck);
    LONG SendToDisplay(const CStringEx& data, LONG slot, LONG& ext, bool skipStateCheck = false)
    {
        return SendToDisplay(data.data(), static_cast<LONG>(data.size()), slot, ext, skipStateCheck);
    }
    // The bytes as they are, without the display select and without process-id tracking.
    LONG SendRaw(const BYTE* data, LONG length, LONG slot, LONG& ext, LONG flag);

    // level 0..100, sent as one of four steps; the same level again sends nothing unless forced.
    LONG SetBrightness(LONG level, LONG& ext, bool force);
    // ms rounded to 100 ms steps (100 .. 25 400); sent at once when applyNow and the display blinks.
    LONG SetBlinkRate(LONG ms, bool applyNow, LONG& ext);
    // attribute 0 normal, 1 blink, 2 reverse, 3 blink and reverse: 0, or -1 outside 0..3. The
    // blink command goes in front of the next packet.
    LONG SetBlinkState(LONG attribute, bool force);
    LONG RefreshBlinkState() { return SetBlinkState(m_blinkState.load(), true); }
    // 0 when set (or already current), OPOS_E_ILLEGAL when characterSet is not in listText.
    LONG SetCharacterSet(LONG characterSet, const std::string& listText);

    LONG GetCharacterSet() const { return m_characterSet; }
    LONG GetBrightness() const { return m_brightness; }
    LONG GetBlinkRate() const { return m_blinkRate; }
    LONG GetBlinkState() const { return m_blinkState; }
    LONG IsUnicode() const { return m_characterSet == 997 ? 1 : 0; }
    void SetReportPrinterCode(bool report) { m_reportPrinterCode = report; }
    void SetPrinterState(CPtrCommonState* state, bool trackProcessIds);
    void SetCapCharacterSet(LONG value) { m_capCharacterSet = value; }
    LONG GetCapCharacterSet() const { return m_capCharacterSet; }
    void SetOutputEnabled(bool enabled) { m_outputEnabled = enabled; }

    // From the port-event receiver: a send report of a slot. Returns the slot.
    LONG UpdateSlot(LONG slot, LONG status, LONG detail);
    // From the port-event receiver: the process-id answer of a window slot arrived.
    void SignalSlot(LONG slot);
    // "KD" and the slot as two upper-case hexadecimal digits.
    static std::string MakeProcessId(LONG slot);
    // The slot a process-id answer's four id bytes name, or -1 when they are no display's.
    static LONG SlotOfProcessId(const BYTE* id, LONG length);

    // The windows shown, the one delivered last first.
    void AddShownWindow(LONG window);
    void RemoveShownWindow(LONG window);
    std::vector<LONG> ShownWindows() const;

private:
    LONG checkPrinter(LONG& ext) const;
    LONG waitPortReady(LONG& ext);
    // Whether a delivered window moves to the front of the windows shown.
    enum class ShownOrder { Update, Keep };
    LONG delivered(LONG slot, bool tracked, ShownOrder order, LONG& ext);
    LONG withdrawAndWait(LONG slot, bool tracked, LONG& ext);
    LONG failed(LONG slot, LONG& ext);
    LONG waitProcessId(LONG slot, LONG& ext);
    LONG sendDeviceCommand(const BYTE* bytes, LONG length, LONG& ext);

    // Takes the blink command waiting for the next packet, if any, into packet.
    void takePendingBlink(CStringEx& packet);

    std::atomic<LONG> m_blinkRate{0};
    std::atomic<LONG> m_characterSet{0};
    std::atomic<LONG> m_capCharacterSet{10};
    std::atomic<LONG> m_blinkState{0};
    std::atomic<LONG> m_brightness{0};
    std::atomic<bool> m_reportPrinterCode{false};
    std::mutex m_blinkLock;   // the pending flag and the command together
    bool m_blinkPending = false;
    std::array<BYTE, 3> m_blinkCommand{0x1F, 0x45, 0x00};
    CPtrCommonState* m_state = nullptr;
    std::array<std::atomic<LONG>, kSlots> m_slotStatus{};
    std::array<std::atomic<LONG>, kSlots> m_slotDetail{};
    CDeviceProcessIDManager* m_processIds = nullptr;
    bool m_trackProcessIds = false;
    std::array<HANDLE, kWindowSlots> m_slotEvents{};
    std::deque<LONG> m_shownWindows;
    mutable std::mutex m_shownLock;
    std::atomic<bool> m_outputEnabled{true};
};

}   // namespace graphicdisplay
