// The inkjet slip models' station ("slipStatusBits": "inkjet"): the form at the entrance, taken
// in, turned over and carried on the printer's clock, ejected; its sensors and flags in the
// automatic status, its face in the extended status, and the ink status of the cartridges.
#include "outside/devsim/SlipStation.h"

#include "outside/devsim/PrinterImpl.h"

#include "platform/base/Clock.h"

#include <string>

namespace devsim::detail {

namespace {

// Third automatic-status byte: waiting for a form, the form moving (feeding), the path flags A
// and B (set while they see no paper). Fourth: the top and bottom sensors (set while they see no
// paper), the new printing position reported, the form moving.
constexpr std::uint8_t kWaiting = 0x02, kFeeding = 0x08, kPathA = 0x20, kPathB = 0x40;
constexpr std::uint8_t kTop = 0x01, kBottom = 0x02, kAtPosition = 0x04, kMoving = 0x08;
// The extended status's face bit (set: the back is up) and the ink status's header and base.
constexpr std::uint8_t kBackUp = 0x20, kInkHeader = 0x35, kTextBase = 0x40;

void startMove(Printer::Impl& s, const char* what)
{
    SlipStation& p = s.slip;
    p.moving = true;
    p.atPosition = false;
    p.turnUntilMs = plat::clock().nowMs() + kTurnMs;
    plat::notifyAll(s.timerCv);
    s.addLog(std::string("-- slip ") + what + " to face " + std::to_string(p.sideUp));
    s.stateChanged();
}

}   // namespace

bool inkjetSlip(const Printer::Impl& s) { return s.model.inkjetSlipBits; }

std::array<std::uint8_t, 2> inkjetSlipStatus(const Printer::Impl& s)
{
    const SlipStation& p = s.slip;
    // While the form moves no sensor sees it.
    const bool still = p.present && !p.moving;
    const bool inPath = still, atTop = still && !p.atSensor, atBottom = still && p.held;
    std::array<std::uint8_t, 2> b{};
    b[0] = static_cast<std::uint8_t>((p.waiting ? kWaiting : 0) | (p.moving ? kFeeding : 0) |
                                     (inPath ? 0 : kPathA | kPathB));
    b[1] = static_cast<std::uint8_t>((atTop ? 0 : kTop) | (atBottom ? 0 : kBottom) |
                                     (p.atPosition ? kAtPosition : 0) | (p.moving ? kMoving : 0));
    return b;
}

bool inkjetSlipCommand(Printer::Impl& s, std::uint8_t fn, std::uint8_t m)
{
    SlipStation& p = s.slip;
    switch (fn) {
    case 0x52:   // the form at the entrance taken in
        if (m != 0x30) return false;
        if (p.present && p.atSensor) {
            p.atSensor = p.waiting = false;
            p.held = true;
            s.addLog("-- slip taken in");
            s.stateChanged();
        }
        return true;
    case 0x30:   // the face to print on: a held form with the other face up is turned over
        if (m != 0x04 && !(m == 0x44 && s.model.hasCapability("twoSidedSlip"))) return false;
        p.wantedFace = m == 0x44 ? 2 : 1;
        if (p.held && p.sideUp != p.wantedFace) {
            p.sideUp = p.wantedFace;
            startMove(s, "turned");
        }
        return true;
    case 0x54:   // the form carried to its printing position
        if (m != 0x01) return false;
        if (p.held) startMove(s, "carried");
        return true;
    default: return false;
    }
}

void endInkjetMove(Printer::Impl& s)
{
    SlipStation& p = s.slip;
    // The new position first, the form at rest after it: two reports.
    p.atPosition = true;
    s.stateChanged();
    p.moving = false;
    s.addLog("-- slip at rest on face " + std::to_string(p.sideUp));
    s.stateChanged();
}

std::uint8_t inkStatusByte(const Printer::Impl& s)
{
    return static_cast<std::uint8_t>(kTextBase | s.ink[0] | s.ink[1]);
}

void startInkjetReports(Printer::Impl& s)
{
    s.inkReportsOn = true;
    s.lastInk = inkStatusByte(s);
    s.send({kInkHeader, s.lastInk, kTextBase, 0x00});
    s.extendedOn = true;
    s.sendExtendedStatus();
    s.addLog("-- automatic-status block taken: ink and extended reports on");
}

void inkStatusChanged(Printer::Impl& s)
{
    if (!s.inkReportsOn || s.away()) return;
    const std::uint8_t now = inkStatusByte(s);
    if (now == s.lastInk) return;
    s.lastInk = now;
    s.send({kInkHeader, now, kTextBase, 0x00});
}

std::uint8_t inkjetExtendedBits(const Printer::Impl& s)
{
    return inkjetSlip(s) && s.slip.sideUp == 2 ? kBackUp : 0;
}

}   // namespace devsim::detail
