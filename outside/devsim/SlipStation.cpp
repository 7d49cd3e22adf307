#include "outside/devsim/SlipStation.h"

#include "outside/devsim/JournalStation.h"
#include "outside/devsim/PrinterImpl.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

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

// A face's width: the model's slip faces, else its line.
int faceDots(const Printer::Impl& s, int face)
{
    const int dots = s.model.slipDots[face == 2 ? 1 : 0];
    return dots ? dots : s.model.printableDots;
}

// The picture the station does not print on, made when first needed: the slip's, as the receipt
// prints first.
PageComposer& parked(Printer::Impl& s)
{
    if (!s.slip.parked) {
        s.slip.parked.emplace(faceDots(s, s.slip.face), s.options.maxPageRows);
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

bool backHead(const Printer::Impl& s) { return s.model.hasCapability("slipBackHead"); }

PageComposer newPicture(Printer::Impl& s, int face)
{
    PageComposer page(faceDots(s, face), s.options.maxPageRows);
    page.setBandObserver(s.options.bandObserver);
    page.setDrawGlyphs(s.options.drawGlyphs);
    return page;
}

// The slip's picture of the face print goes on now.
PageComposer& slipPicture(Printer::Impl& s) { return s.slip.selected ? s.page : parked(s); }

// The next free number for slip-NNNN-1.png of a back-head form.
bool writeFacePictures(Printer::Impl& s, const Bitmap* faces[2])
{
    char name[40];
    std::string first;
    do {
        ++s.slip.formNumber;
        std::snprintf(name, sizeof name, "slip-%04u-1.png", s.slip.formNumber);
        first = plat::joinPath(s.options.outFolder, name);
    } while (plat::fileExists(first) && s.slip.formNumber < kMostForms);
    bool ok = true;
    for (int f = 0; f < 2; ++f) {
        if (!faces[f]) continue;
        std::snprintf(name, sizeof name, "slip-%04u-%d.png", s.slip.formNumber, f + 1);
        if (!writePng(*faces[f], plat::joinPath(s.options.outFolder, name))) {
            s.addLog(std::string("-- cannot write ") + name);
            ok = false;
        } else {
            s.addLog(std::string("-- slip written: ") + name);
        }
    }
    return ok;
}

// A back-head form leaves with a picture a face: slip-NNNN-1.png (front) and slip-NNNN-2.png
// (back), a blank face none; a validation form has its one face.
void writeTwoFaceForm(Printer::Impl& s)
{
    SlipStation& p = s.slip;
    PageComposer& current = slipPicture(s);
    if (!current.lineEmpty()) current.printLine(0);
    const bool currentBlank = current.blank();
    Bitmap currentPicture = current.take();
    const bool otherBlank = !p.otherFace || p.otherFace->blank();
    Bitmap otherPicture = p.otherFace ? p.otherFace->take() : Bitmap{};
    p.otherFace.reset();
    current = newPicture(s, 1);
    const Bitmap* faces[2] = {nullptr, nullptr};
    const int other = p.face == 1 ? 2 : 1;
    if (!currentBlank) faces[p.face - 1] = &currentPicture;
    if (!otherBlank && !p.validation) faces[other - 1] = &otherPicture;
    p.face = p.wantedFace = 1;
    if (!faces[0] && !faces[1]) return;
    p.lastForm = faces[0] ? *faces[0] : *faces[1];
    if (s.options.outFolder.empty()) {
        ++p.formNumber;
        return;
    }
    writeFacePictures(s, faces);
}

// The form's picture as the next slip-NNNN.png (numbered on after those in the folder).
void writeForm(Printer::Impl& s)
{
    if (backHead(s) || inkjetSlip(s)) {
        writeTwoFaceForm(s);
        return;
    }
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

void chooseSlip(Printer::Impl& s) { choose(s, true); }

bool fullSlip(const Printer::Impl& s) { return s.model.fullSlipBits || s.model.halfSlipBits; }

bool laysFormsIn(const Printer::Impl& s) { return backHead(s) || fullSlip(s); }

void slipFeedTakesHold(Printer::Impl& s)
{
    if (!fullSlip(s) || !laidIn(s)) return;
    for (const std::string& st : s.model.stations)
        if (st == "receipt") return;
    choose(s, true);
    takeHold(s);
}

std::array<std::uint8_t, 2> fullSlipStatus(const Printer::Impl& s)
{
    const SlipStation& p = s.slip;
    // A form: the paths see it from its laying in, the top sensor once held and while it lies fed
    // out, the bottom one while held. A MICR check: as the reader's path sees it.
    PathSensors seen{p.present, p.present && !p.atSensor, p.present && p.held, false};
    if (const auto check = micrSensors(s)) seen = *check;
    const bool paths = seen.entrance || seen.top, top = seen.top, bottom = seen.bottom;
    if (s.model.halfSlipBits)
        return {0, static_cast<std::uint8_t>((paths ? 0 : 0x60) | (top ? 0 : 0x04) | (bottom ? 0 : 0x08))};
    std::uint8_t fourth = static_cast<std::uint8_t>((top ? 0 : 0x01) | (bottom ? 0 : 0x02));
    if (s.model.slipSecondSensors) fourth |= static_cast<std::uint8_t>((top ? 0 : 0x04) | (paths ? 0 : 0x40));
    // The legacy flags: the top and bottom sensors, the form at the entrance, the read under way.
    if (s.model.legacySlipBits)
        fourth |= static_cast<std::uint8_t>((top ? 0 : 0x04) | (bottom ? 0 : 0x08) | (seen.entrance ? 0 : 0x20) |
                                            (seen.reading ? 0 : 0x40));
    return {static_cast<std::uint8_t>(paths ? 0 : 0x60), fourth};
}

std::uint8_t slipStatusBits(const Printer::Impl& s)
{
    const SlipStation& p = s.slip;
    const bool turning = p.turnUntilMs != 0 && plat::clock().nowMs() < p.turnUntilMs;
    return static_cast<std::uint8_t>((p.waiting ? kWaiting : 0) | (p.atSensor ? kAtSensor : 0) |
                                     (p.held ? kHeld : 0) | (p.moving || turning ? kMoving : 0) |
                                     (p.present ? kPresent : 0));
}

void slipCommand(Printer::Impl& s, const std::uint8_t* c, size_t len)
{
    if (micrSlipCommand(s, c, len)) return;
    if (!hasSlip(s) || len != 7 || c[3] != 2 || c[4] != 0) {
        ++s.unknown;
        s.addLog("-- GS ( G: function not simulated");
        return;
    }
    SlipStation& p = s.slip;
    const std::uint8_t fn = c[5], m = c[6];
    if (inkjetSlip(s) && inkjetSlipCommand(s, fn, m)) return;
    switch (fn) {
    case 0x20:   // the slip status
        if (m != 0x30) break;
        s.send({0x37, 0x3A, static_cast<std::uint8_t>(0x40 | (p.present ? 0x02 : 0)), 0x00});
        return;
    case 0x30:   // the side
        if (m == 0x04 || (m == 0x44 && s.model.hasCapability("twoSidedSlip"))) {
            p.wantedFace = m == 0x44 ? 2 : 1;
            return;
        }
        break;
    case 0x54:   // the slip's print start with its face: a back-head model carries the form to the
                 // chosen face; the others take it and the form stays
        if (m != 0x01) break;
        if (backHead(s)) turnOver(s);
        return;
    case 0x50:   // the insertion mode
        if (m != 0x03 && m != 0x04) break;
        if (!p.present) {
            p.waiting = true;
            s.stateChanged();
        }
        return;
    case 0x51: return;   // back to the receipt while the slip waits
    case 0x52:           // the inserted form fed to its printing position
        if (backHead(s) && laidIn(s)) {
            takeHold(s);
        } else if (p.atSensor && p.moving) {
            p.moving = false;
            p.waiting = false;
            s.stateChanged();
        }
        return;
    case 0x55:   // the form ejected, forwards (0x31) or backwards (0x30)
        if (m != 0x30 && m != 0x31) break;
        ejectSlip(s);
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
    if (slipStatusBlock(s, c, len)) {
        micrStatusBlockTaken(s);
        return;
    }
    static const std::uint8_t kBlock[] = {0x1D, '(', 'B', 5, 0, 'a', '1', ',', '3', '-'};
    if (hasMicrReader(s) && len > 5 && c[5] == 'a') {
        // The reader's printers take every automatic-status block and send the status again.
        micrStatusBlockTaken(s);
        return;
    }
    if (len != sizeof kBlock || !std::equal(kBlock, kBlock + sizeof kBlock, c)) {
        ++s.unknown;
        s.addLog("-- GS ( B: function not simulated");
        return;
    }
    if (inkjetSlip(s)) {
        startInkjetReports(s);
        return;
    }
    s.addLog("-- automatic-status block taken");
}

void selectPrintStation(Printer::Impl& s, std::uint8_t n)
{
    // The journal alone by 0x01; with the receipt's 0x02 print goes onto the receipt.
    const bool journal = (n & 0x0F) == 0x01 && hasJournal(s);
    if (!journal) selectJournal(s, false);
    if (hasSlip(s)) {
        choose(s, (n & 0x0C) != 0);
        if (n & 0x0C) s.slip.validation = (n & 0x08) != 0 && backHead(s);
        if (n & 0x0C) takeHold(s);
    }
    if (journal) selectJournal(s, true);
}

void selectInkjetStation(Printer::Impl& s, std::uint8_t n)
{
    if (!hasSlip(s) || !inkjetSlip(s)) {
        // ESC c '1' chooses the journal as ESC c 0 does on a model with one.
        if (hasJournal(s)) selectPrintStation(s, n);
        return;
    }
    const bool slip = (n & 0x44) != 0;
    choose(s, slip);
    if (slip) printOnFace(s, n & 0x40 ? 2 : 1);
}

void printOnFace(Printer::Impl& s, int face)
{
    SlipStation& p = s.slip;
    if (face == p.face) return;
    PageComposer& current = slipPicture(s);
    if (!current.lineEmpty()) current.printLine(0);
    if (!p.otherFace) p.otherFace.emplace(newPicture(s, face));
    std::swap(current, *p.otherFace);
    p.face = face;
}

bool insertSlip(Printer::Impl& s)
{
    if (micrSensors(s)) return false;   // a check is in the path
    if (laysFormsIn(s)) return layInSlip(s, std::string());
    SlipStation& p = s.slip;
    if (!p.waiting || p.present) return false;
    // An inkjet form lies at the entrance until the printer takes it in.
    p.atSensor = p.present = true;
    p.held = p.moving = !inkjetSlip(s);
    s.addLog("-- slip inserted");
    s.stateChanged();
    return true;
}

bool insertSlip(Printer::Impl& s, const std::string& value)
{
    if (micrSensors(s)) return false;
    if (laysFormsIn(s)) return layInSlip(s, value);
    if (!insertSlip(s)) return false;
    s.slip.value = value;
    return true;
}

void turnOver(Printer::Impl& s)
{
    SlipStation& p = s.slip;
    if (!p.present) return;
    p.turnUntilMs = plat::clock().nowMs() + kTurnMs;
    plat::notifyAll(s.timerCv);
    s.addLog("-- slip turned to face " + std::to_string(p.wantedFace));
    s.stateChanged();
    printOnFace(s, p.wantedFace);
}

void slipValueRequest(Printer::Impl& s, const std::uint8_t*, size_t)
{
    if (!hasSlip(s)) {
        ++s.unknown;
        s.addLog("-- GS r: no such status");
        return;
    }
    std::vector<std::uint8_t> reply = {'7', '+'};
    if (s.slip.present) reply.insert(reply.end(), s.slip.value.begin(), s.slip.value.end());
    reply.push_back(0);
    s.send(reply.data(), reply.size());
}

bool slipStatusBlock(Printer::Impl& s, const std::uint8_t* c, size_t len)
{
    static const std::uint8_t kSlipReports[] = {0x1D, '(', 'B', 7, 0, 'a', '1', ',', '3', '-', 'F', '7'};
    static const std::uint8_t kExtended[] = {0x1D, '(', 'B', 5, 0, 'a', 'F', '7', 'E', '8'};
    const auto is = [&](const std::uint8_t* b, size_t n) { return len == n && std::equal(b, b + n, c); };
    if (is(kSlipReports, sizeof kSlipReports)) {
        // The slip's sensors are watched as GS a bit 3 watches them.
        s.asbMask |= 0x08;
        s.addLog("-- automatic-status block taken: slip reports on");
        return true;
    }
    if (is(kExtended, sizeof kExtended)) {
        // The extended status as FS ( e switches it on: sent now and at each change.
        s.extendedOn = true;
        s.sendExtendedStatus();
        s.addLog("-- automatic-status block taken: extended reports on");
        return true;
    }
    return false;
}

void ejectSlip(Printer::Impl& s)
{
    SlipStation& p = s.slip;
    if (p.present) writeForm(s);
    // The inkjet and full-slip printers print on the receipt again once the form is out.
    if (inkjetSlip(s) || fullSlip(s)) choose(s, false);
    p.waiting = p.atSensor = p.held = p.moving = p.atPosition = false;
    p.turnUntilMs = 0;
    p.sideUp = 1;
    s.stateChanged();
}

bool removeSlip(Printer::Impl& s)
{
    if (micrSensors(s)) return takeMicrCheck(s);
    SlipStation& p = s.slip;
    if (!p.present || p.held) return false;
    p.value.clear();
    p.waiting = p.atSensor = p.moving = p.present = false;
    s.addLog("-- slip removed");
    s.stateChanged();
    return true;
}

// The mark: a block of kStampWidth x kStampRows dots, a frame of kStampFrame dots round a
// filled middle, kStampGap dots of paper between them.
constexpr int kStampWidth = 160, kStampRows = 64, kStampFrame = 4, kStampGap = 8;

void stampSlip(Printer::Impl& s, const std::uint8_t*, size_t)
{
    SlipStation& p = s.slip;
    if (!s.model.hasCapability("stamp")) {
        ++s.unknown;
        s.addLog("-- ESC o: no stamp unit");
        return;
    }
    if (!p.present || !p.held) {
        s.addLog("-- stamp: no form held");
        return;
    }
    constexpr int bytesPerRow = kStampWidth / 8;
    std::vector<std::uint8_t> mark(static_cast<size_t>(bytesPerRow * kStampRows), 0);
    const auto set = [&mark](int x, int y) {
        mark[static_cast<size_t>(y * bytesPerRow + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    };
    constexpr int inner = kStampFrame + kStampGap;
    for (int y = 0; y < kStampRows; ++y)
        for (int x = 0; x < kStampWidth; ++x) {
            const bool frame = x < kStampFrame || y < kStampFrame || x >= kStampWidth - kStampFrame ||
                y >= kStampRows - kStampFrame;
            const bool middle = x >= inner && y >= inner && x < kStampWidth - inner && y < kStampRows - inner;
            if (frame || middle) set(x, y);
        }
    // The stamp unit works on the face GS ( G 0x30 chose last, at that face's position.
    if (p.wantedFace != p.face && !p.otherFace) p.otherFace.emplace(newPicture(s, p.wantedFace));
    PageComposer& face = p.wantedFace == p.face ? slipPicture(s) : *p.otherFace;
    if (!face.lineEmpty()) face.printLine(0);
    face.raster(mark.data(), bytesPerRow, kStampRows, 1, 1);
    p.stampUntilMs = plat::clock().nowMs() + s.model.stampMs;
    plat::notifyAll(s.timerCv);
    s.addLog("-- slip stamped on face " + std::to_string(p.wantedFace));
    s.stateChanged();
}

bool stampUnderWay(const Printer::Impl& s)
{
    return s.slip.stampUntilMs != 0 && plat::clock().nowMs() < s.slip.stampUntilMs;
}

}   // namespace devsim::detail
