#include "outside/devsim/SlipStation.h"

#include "outside/devsim/PrinterImpl.h"

#include "platform/base/Path.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace devsim::detail {

namespace {

constexpr std::uint8_t kWaiting = 0x01, kAtSensor = 0x02, kHeld = 0x04, kMoving = 0x08, kPresent = 0x20;
constexpr unsigned kMostForms = 9999;

bool hasSlip(const Printer::Impl& s)
{
    for (const std::string& st : s.model.stations)
        if (st == "slip") return true;
    return false;
}

// The picture the station does not print on, made when first needed.
PageComposer& parked(Printer::Impl& s)
{
    if (!s.slip.parked) {
        s.slip.parked.emplace(s.model.printableDots, s.options.maxPageRows);
        s.slip.parked->setBandObserver(s.options.bandObserver);
        s.slip.parked->setDrawGlyphs(s.options.drawGlyphs);
    }
    return *s.slip.parked;
}

void choose(Printer::Impl& s, bool slip)
{
    if (s.slip.selected == slip) return;
    if (!s.page.lineEmpty()) s.page.printLine(0);
    std::swap(s.page, parked(s));
    s.slip.selected = slip;
}

// The form's picture as the next slip-NNNN.png (numbered on after those in the folder).
void writeForm(Printer::Impl& s)
{
    const bool wasSelected = s.slip.selected;
    choose(s, true);
    if (!s.page.lineEmpty()) s.page.printLine(0);
    const bool blank = s.page.blank();
    Bitmap picture = s.page.take();
    choose(s, wasSelected);
    if (blank) return;
    s.slip.lastForm = picture;
    if (s.options.outFolder.empty()) {
        ++s.slip.formNumber;
        return;
    }
    char name[32];
    std::string path;
    do {
        ++s.slip.formNumber;
        std::snprintf(name, sizeof name, "slip-%04u.png", s.slip.formNumber);
        path = plat::joinPath(s.options.outFolder, name);
    } while (plat::fileExists(path) && s.slip.formNumber < kMostForms);
    if (!writePng(picture, path)) s.addLog(std::string("-- cannot write ") + name);
    else s.addLog(std::string("-- slip written: ") + name);
}

}   // namespace

std::uint8_t slipStatusBits(const Printer::Impl& s)
{
    const SlipStation& p = s.slip;
    return static_cast<std::uint8_t>((p.waiting ? kWaiting : 0) | (p.atSensor ? kAtSensor : 0) |
                                     (p.held ? kHeld : 0) | (p.moving ? kMoving : 0) | (p.present ? kPresent : 0));
}

void slipCommand(Printer::Impl& s, const std::uint8_t* c, size_t len)
{
    if (!hasSlip(s) || len != 7 || c[3] != 2 || c[4] != 0) {
        ++s.unknown;
        s.addLog("-- GS ( G: function not simulated");
        return;
    }
    SlipStation& p = s.slip;
    const std::uint8_t fn = c[5], m = c[6];
    switch (fn) {
    case 0x20:   // the slip status
        if (m != 0x30) break;
        s.send({0x37, 0x3A, static_cast<std::uint8_t>(0x40 | (p.present ? 0x02 : 0)), 0x00});
        return;
    case 0x30:   // the side
        if (m == 0x04 || (m == 0x44 && s.model.hasCapability("twoSidedSlip"))) return;
        break;
    case 0x50:   // the insertion mode
        if (m != 0x03 && m != 0x04) break;
        if (!p.present) {
            p.waiting = true;
            s.stateChanged();
        }
        return;
    case 0x51: return;   // back to the receipt while the slip waits
    case 0x54:           // the slip's print start (sent with the side): taken, the form stays
        if (m == 0x01) return;
        break;
    case 0x52:           // the inserted form fed to its printing position
        if (p.atSensor && p.moving) {
            p.moving = false;
            p.waiting = false;
            s.stateChanged();
        }
        return;
    case 0x55:   // the form ejected, forwards (0x31) or backwards (0x30)
        if (m != 0x30 && m != 0x31) break;
        if (p.present) writeForm(s);
        p.waiting = p.atSensor = p.held = p.moving = false;
        s.stateChanged();
        return;
    default: break;
    }
    ++s.unknown;
    s.addLog("-- GS ( G: function not simulated");
}

void printLayout(Printer::Impl& s, const std::uint8_t* c, size_t len)
{
    if (len != 13 || c[3] != 8 || c[4] != 0 || c[5] != 0x30 || c[12] < 1 || c[12] > 3) {
        ++s.unknown;
        s.addLog("-- GS ( P: function not simulated");
        return;
    }
    const auto word = [c](size_t at) { return static_cast<unsigned>(c[at] | (c[at + 1] << 8)); };
    SlipStation& p = s.slip;
    p.layout[0] = c[12];
    for (size_t i = 0; i < 3; ++i) p.layout[i + 1] = word(6 + 2 * i);
    s.addLog("-- print layout " + std::to_string(p.layout[0]) + ": " + std::to_string(p.layout[1]) + " " +
             std::to_string(p.layout[2]) + " " + std::to_string(p.layout[3]));
}

void printQuality(Printer::Impl& s, const std::uint8_t* c, size_t len)
{
    if (len != 7 || c[3] != 2 || c[4] != 0 || c[5] != 0x30) {
        ++s.unknown;
        s.addLog("-- GS ( K: function not simulated");
        return;
    }
    s.slip.quality = c[6];
    s.addLog("-- print quality " + std::to_string(c[6]));
}

void statusBlock(Printer::Impl& s, const std::uint8_t* c, size_t len)
{
    static const std::uint8_t kBlock[] = {0x1D, '(', 'B', 5, 0, 'a', '1', ',', '3', '-'};
    if (len != sizeof kBlock || !std::equal(kBlock, kBlock + sizeof kBlock, c)) {
        ++s.unknown;
        s.addLog("-- GS ( B: function not simulated");
        return;
    }
    s.addLog("-- automatic-status block taken");
}

void selectPrintStation(Printer::Impl& s, std::uint8_t n)
{
    if (hasSlip(s)) choose(s, (n & 0x0C) != 0);
}

bool insertSlip(Printer::Impl& s)
{
    SlipStation& p = s.slip;
    if (!p.waiting || p.present) return false;
    p.atSensor = p.held = p.moving = p.present = true;
    s.addLog("-- slip inserted");
    s.stateChanged();
    return true;
}

bool removeSlip(Printer::Impl& s)
{
    SlipStation& p = s.slip;
    if (!p.present || p.held) return false;
    p.waiting = p.atSensor = p.moving = p.present = false;
    s.addLog("-- slip removed");
    s.stateChanged();
    return true;
}

}   // namespace devsim::detail
