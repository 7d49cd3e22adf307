// The back-head slip station's form handling (the "slipBackHead" models): a form a person lays in
// while the station is free, taken hold of by the slip's selection, carried to its face, released
// and fed out; the insertion wait, the removal settings, and the end of a movement reported by
// the automatic status on the printer's clock.
#include "outside/devsim/SlipStation.h"

#include "outside/devsim/PrinterImpl.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <string>

namespace devsim::detail {

namespace {

bool backHead(const Printer::Impl& s) { return s.model.hasCapability("slipBackHead"); }

// The extended status's slip bits.
constexpr std::uint8_t kExtWaiting = 0x04, kExtInPath = 0x10;

void startMove(Printer::Impl& s)
{
    s.slip.turnUntilMs = plat::clock().nowMs() + kTurnMs;
    plat::notifyAll(s.timerCv);
}

}   // namespace

bool laidIn(const Printer::Impl& s) { return s.slip.present && s.slip.atSensor && !s.slip.held; }

bool layInSlip(Printer::Impl& s, const std::string& value)
{
    SlipStation& p = s.slip;
    if (p.present || p.atSensor) return false;
    p.waiting = false;
    p.atSensor = p.present = true;
    p.value = value;
    s.addLog("-- slip inserted");
    s.stateChanged();
    if (s.model.slipTakesForm) {
        takeHold(s);
        chooseSlip(s);
    }
    return true;
}

void takeHold(Printer::Impl& s)
{
    if (!laysFormsIn(s) || !laidIn(s)) return;
    SlipStation& p = s.slip;
    p.held = true;
    p.atSensor = p.waiting = false;
    startMove(s);
    s.addLog("-- slip taken hold of");
    s.stateChanged();
}

void endDueSlipMove(Printer::Impl& s)
{
    SlipStation& p = s.slip;
    if (p.stampUntilMs != 0 && plat::clock().nowMs() >= p.stampUntilMs) {
        p.stampUntilMs = 0;
        s.addLog("-- stamp ended");
        s.stateChanged();
    }
    if (p.turnUntilMs == 0 || plat::clock().nowMs() < p.turnUntilMs) return;
    p.turnUntilMs = 0;
    if (inkjetSlip(s)) {
        endInkjetMove(s);
        return;
    }
    if (p.present && p.held) s.addLog("-- slip at rest on face " + std::to_string(p.face));
    s.stateChanged();
}

std::uint64_t slipMoveDueMs(const Printer::Impl& s)
{
    const std::uint64_t turn = s.slip.turnUntilMs ? s.slip.turnUntilMs : plat::kNever;
    return s.slip.stampUntilMs ? std::min(turn, s.slip.stampUntilMs) : turn;
}

std::uint8_t slipExtendedBits(const Printer::Impl& s)
{
    if (inkjetSlip(s)) return inkjetExtendedBits(s);
    if (!backHead(s)) return 0;
    const SlipStation& p = s.slip;
    return static_cast<std::uint8_t>((p.waiting ? kExtWaiting : 0) | (p.present || p.atSensor ? kExtInPath : 0));
}

void releaseSlip(Printer::Impl& s, const std::uint8_t*, size_t)
{
    if (!backHead(s)) return;
    SlipStation& p = s.slip;
    if (p.present && p.held) {
        // The held form (a validation form, as a rule) lies loose with its picture written: a
        // person may take it.
        s.addLog("-- slip released");
        ejectSlip(s);
        return;
    }
    if (!p.present && !p.atSensor) {
        p.waiting = true;
        s.addLog("-- slip released: the station waits for a form");
    } else {
        return;
    }
    s.stateChanged();
}

void slipInsertionWait(Printer::Impl& s, const std::uint8_t* c, size_t)
{
    s.slip.insertionWait[0] = c[2];
    s.slip.insertionWait[1] = c[3];
    s.addLog("-- slip insertion wait " + std::to_string(c[2]) + " " + std::to_string(c[3]));
}

void cancelSlipWait(Printer::Impl& s, const std::uint8_t*, size_t)
{
    if (!s.slip.waiting) return;
    s.slip.waiting = false;
    s.addLog("-- slip wait ended");
    s.stateChanged();
}

void slipRemovalLength(Printer::Impl& s, const std::uint8_t* c, size_t)
{
    s.slip.removalLines = c[2];
    s.addLog("-- slip removal length " + std::to_string(c[2]));
}

void slipRemovalWay(Printer::Impl& s, const std::uint8_t* c, size_t)
{
    const std::uint8_t n = c[2];
    if (n != 0 && n != 1 && n != '0' && n != '1') return;   // taken, no way chosen
    s.slip.reverseRemoval = n == 1 || n == '1';
    s.addLog(s.slip.reverseRemoval ? "-- slip leaves backwards" : "-- slip leaves forwards");
}

bool slipFormFeed(Printer::Impl& s)
{
    if (!laysFormsIn(s) || !s.slip.selected || !s.slip.present || !s.slip.held) return false;
    s.addLog(std::string("FF: slip fed out ") + (s.slip.reverseRemoval ? "backwards" : "forwards") + ", " +
             std::to_string(s.slip.removalLines) + " lines");
    ejectSlip(s);
    return true;
}

}   // namespace devsim::detail
