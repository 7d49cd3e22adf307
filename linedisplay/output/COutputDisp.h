// The line display's one way out: the service base's port, with every block framed for a display
// that may sit behind a printer (the display selected first, a pending blink command in front),
// sent synchronously (each block waits for the port's completion of its output id), and the
// display-wide settings that go out as commands: character set, brightness, blink rate and blink
// mode. The windows write through it (its DisplaySink face); the service's port callback stores the
// completions here (SetSendStatus), from the sending thread itself when the block went out at once. Before each block the printer state the service follows is
// asked for its errors.
#pragma once

#include "linedisplay/output/DisplaySink.h"
#include "outside/ServiceBaseL/include/SoPort.h"
#include "platform/base/Sync.h"

#include <array>
#include <atomic>
#include <list>
#include <mutex>
#include <vector>

namespace printerkit {
class CPtrBaseState;
}

namespace linedisplay {

using posshared::CStringEx;

class COutputDisp : public CSoPort, public DisplaySink {
public:
    // The output id of the device-level blocks; windows use their numbers 0 to 4.
    static constexpr LONG kDeviceOutputId = 5;
    // The send status while a block waits for its completion.
    static constexpr LONG kWaiting = -1;

    // state: the service's printer state (not owned; may be null: nothing to ask).
    explicit COutputDisp(printerkit::CPtrBaseState* state);
    ~COutputDisp() override;

    using CSoPort::Output;
    // Framed, synchronous output: the printer state's checks (unless skipChecks), the display's
    // readiness, the prefix, the block and its completion. 0, or an OPOS result with *extended.
    LONG Output(const BYTE* data, LONG count, LONG outputId, LONG* extended, LONG skipChecks);
    // The same without the prefix and without a pending command (the caller's raw bytes).
    LONG SendData(const BYTE* data, LONG count, LONG outputId, LONG* extended);

    // 0, or OPOS_E_ILLEGAL for a set this display has no table for or that the list lacks. The
    // command is kept as pending; the windows send the set's commands with each text.
    LONG SetCharacterSet(LONG characterSet, const std::string& characterSetList);
    // 0 to 100 (else 106/10005); the same value again sends nothing unless force.
    LONG SetBrightness(LONG value, LONG* extended, LONG force);
    // Milliseconds, kept as a multiple of 100 (100 to 25400; 0: 106/10005). With apply, a display
    // that blinks now takes the new rate at once.
    LONG SetBlinkRate(LONG value, LONG apply, LONG* extended);
    // 0 no blink, 1 blink, 2 reverse, 3 blink and reverse (else -1); the blink command goes out in
    // front of the next framed block.
    LONG SetBlinkState(LONG mode, LONG force) override;
    LONG ReapplyBlinkState() { return SetBlinkState(m_blinkMode, 1); }

    // Output through the window face: a framed block with the checks.
    LONG Output(const CStringEx& bytes, LONG windowNumber, LONG& extended) override;
    LONG CharacterSet() const override { return m_characterSet; }

    // Called by the service's port callback: the outcome of the last block of outputId.
    void SetSendStatus(LONG outputId, LONG status, LONG detail);
    LONG SendStatus(LONG outputId) const;
    LONG SendDetail(LONG outputId) const;

    // The printer's records allow and stop output to the display.
    void AllowOutput() { m_outputAllowed = 1; }
    void StopOutput() { m_outputAllowed = 0; }
    LONG IsOutputAllowed() const { return m_outputAllowed; }

    // The window list, most recently written first (the restore paints the oldest first).
    void AddWindow(LONG window);
    void RemoveWindow(LONG window);
    std::vector<LONG> WindowsOldestFirst() const;

    // graphicWindow: the graphic window's number (0: none), which the marquee wait rule needs.
    void SetSharedObjects(LONG graphicWindow, LONG windowMode, LONG doubleByte);
    void RegisterMarqueeArea(LONG windowNumber, LONG cells) override;
    // 0 without a graphic window; beside one, the marquee areas' sum times 3 ms in window mode 1,
    // times 15 ms otherwise (the display draws the graphic window between the steps).
    LONG MinimumMarqueeWait() const override;
    void InitConvertibleMode(LONG a, LONG b, LONG c);
    void SetCapCharacterSet(LONG cap) { m_capCharacterSet = cap; }
    void SetRceInfo(LONG rceInfo) { m_rceInfo = rceInfo; }
    LONG Brightness() const { return m_brightness; }
    LONG BlinkRate() const { return m_blinkRate; }
    LONG BlinkMode() const { return m_blinkMode; }
    LONG DoubleByteMode() const { return m_doubleByteMode; }
    const CStringEx& PendingCharacterSetCommand() const { return m_characterSetCommand; }
    LONG ConvertibleModeA() const { return m_modeA; }

private:
    // The printer state's error and condition checks; the extended code kept only with RCEInfo.
    LONG CheckPrinter(LONG* extended);
    // Up to ten looks at the port's power, 25 ms apart, for a display side that is ready.
    bool DisplayReady();
    // Hands count bytes to the port under outputId, the id's status set to waiting first.
    LONG Hand(const BYTE* block, LONG count, LONG outputId, LONG* extended);
    // Waits for the completion of the block handed under outputId. framed: the wait of a framed
    // block (status 100 looked at, the window list kept, a late block removed with kind 1).
    LONG AwaitSent(LONG count, LONG outputId, LONG* extended, bool framed);
    // Waits up to ms for a status isFinal accepts, woken by each report; kWaiting when none came.
    template <typename Final>
    LONG WaitStatus(LONG outputId, DWORD ms, Final isFinal);
    LONG CancelIfPowered(LONG outputId, LONG* extended);
    // A block the port reports failed: the port holds the output behind it until told to go on,
    // so the port is told at once (the caller sends the block again if it wants); 10019.
    LONG Failed(LONG* extended);
    void MoveToHead(LONG window);
    void BlinkCommand(BYTE out[3]) const;

    printerkit::CPtrBaseState* m_state;
    std::atomic<LONG> m_outputAllowed{1};
    std::list<LONG> m_windows;
    mutable plat::CriticalSection m_windowLock;
    // Written by the port's thread, read by the waits.
    std::array<std::atomic<LONG>, kDeviceOutputId + 1> m_sendStatus{};
    std::array<std::atomic<LONG>, kDeviceOutputId + 1> m_sendDetail{};
    // Set by each report of an id, after its status.
    std::array<plat::UniqueHandle, kDeviceOutputId + 1> m_sendReported;
    LONG m_characterSet = 0;
    LONG m_capCharacterSet = 10;
    LONG m_doubleByteMode = 0;
    CStringEx m_characterSetCommand;
    bool m_characterSetPending = false;
    std::atomic<LONG> m_brightness{0};
    std::atomic<LONG> m_blinkRate{1600};
    std::atomic<LONG> m_blinkMode{0};
    // The pending blink command is set by the caller and taken by whichever window's worker
    // sends next.
    std::mutex m_blinkLock;
    BYTE m_blinkCommand[3] = {0x1F, 0x45, 0x00};
    bool m_blinkPending = false;
    // The framed block being handed to the port, kept between blocks.
    std::mutex m_blockLock;
    CStringEx m_block;
    LONG m_rceInfo = 0;
    std::atomic<LONG> m_graphicWindow{0}, m_windowMode{0};
    LONG m_doubleByte = 0;
    // The marquee areas of windows 1 to 4, read by the windows' workers.
    std::array<std::atomic<LONG>, 4> m_marqueeAreas{};
    LONG m_modeA = 0, m_modeB = 0, m_modeC = 0;
};

}   // namespace linedisplay
