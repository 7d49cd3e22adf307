// The command interpreter: one table row per command of the printer's command language.
#include "outside/devsim/BufferedGraphics.h"
#include "outside/devsim/EngineDevices.h"
#include "outside/devsim/Firmware.h"
#include "outside/devsim/InterfaceValues.h"
#include "outside/devsim/LabelPaper.h"
#include "outside/devsim/MultiByteText.h"
#include "outside/devsim/PrinterImpl.h"
#include "outside/devsim/SettingsExchange.h"
#include "outside/devsim/Utf8Text.h"

#include "platform/base/Strings.h"

#include <algorithm>
#include <cstring>

namespace devsim {

namespace {

using Impl = Printer::Impl;

constexpr std::uint8_t LF = 0x0A, HT = 0x09, CR = 0x0D, FF = 0x0C, CAN = 0x18;
constexpr std::uint8_t ESC = 0x1B, GS = 0x1D, FS = 0x1C, DLE = 0x10;
constexpr std::uint8_t EOT = 0x04, ENQ = 0x05, DC4 = 0x14;

constexpr size_t kNeedMore = 0;
// The impact models print text in 12 x 9 cells (72 dpi along the paper), or in the model's cells.
constexpr int kImpactCellRows = 9;

void applyModelCell(const Model& m, detail::TextStyle& st)
{
    const Model::FontCell& cell = m.fontCells[st.fontB ? 1 : 0];
    if (cell.width) {
        st.cellCols = cell.width;
        st.cellRows = cell.height;
    } else if (m.impact) {
        st.cellRows = kImpactCellRows;
    }
}

size_t le16(const std::uint8_t* p) { return p[0] + (size_t{p[1]} << 8); }

// Length rules for commands whose size depends on their parameters. Each gets the bytes from the
// command's first byte and returns the whole length, or kNeedMore.
size_t lenParen(const std::uint8_t* p, size_t n) { return n < 5 ? kNeedMore : 5 + le16(p + 3); }
size_t lenRaster(const std::uint8_t* p, size_t n)
{
    return n < 8 ? kNeedMore : 8 + le16(p + 4) * le16(p + 6);
}
size_t lenGraphics(const std::uint8_t* p, size_t n)
{
    if (n < 7) return kNeedMore;
    return 7 + (p[3] | (size_t{p[4]} << 8) | (size_t{p[5]} << 16) | (size_t{p[6]} << 24));
}
// Bytes a column of ESC * m: 8-dot (m 0, 1), 24-dot (32, 33) and 48-dot (80, 81) bands.
size_t bitImageColumnBytes(std::uint8_t m) { return m == 32 || m == 33 ? 3 : m == 80 || m == 81 ? 6 : 1; }
size_t lenBitImage(const std::uint8_t* p, size_t n)
{
    if (n < 5) return kNeedMore;
    return 5 + le16(p + 3) * bitImageColumnBytes(p[2]);
}
size_t lenDownloadImage(const std::uint8_t* p, size_t n)
{
    return n < 4 ? kNeedMore : 4 + size_t{p[2]} * p[3] * 8;
}
size_t lenCut(const std::uint8_t* p, size_t n)
{
    if (n < 3) return kNeedMore;
    switch (p[2]) {
    case 65:
    case 66:
    case 97:
    case 98:
    case 99:
    case 100:
    case 103:
    case 104: return 4;
    default: return 3;
    }
}
// Up to and including a NUL that starts looking at `from`; at most `cap` bytes in all.
size_t lenNulTerminated(const std::uint8_t* p, size_t n, size_t from, size_t cap)
{
    for (size_t i = from; i < n && i < cap; ++i)
        if (p[i] == 0) return i + 1;
    return n >= cap ? cap : kNeedMore;
}
size_t lenBarcode(const std::uint8_t* p, size_t n)
{
    if (n < 3) return kNeedMore;
    if (p[2] <= 6) return lenNulTerminated(p, n, 3, 3 + 256);
    return n < 4 ? kNeedMore : 4 + size_t{p[3]};
}
size_t lenTabs(const std::uint8_t* p, size_t n) { return lenNulTerminated(p, n, 2, 2 + 33); }
size_t lenUserChars(const std::uint8_t* p, size_t n)
{
    // ESC & y c1 c2, then for each character: x and y*x bytes.
    if (n < 5) return kNeedMore;
    size_t pos = 5;
    int count = p[4] >= p[3] ? p[4] - p[3] + 1 : 0;
    for (int c = 0; c < count; ++c) {
        if (pos >= n) return kNeedMore;
        pos += 1 + size_t{p[2]} * p[pos];
    }
    return pos;
}
size_t lenRealTimeStatus(const std::uint8_t* p, size_t n)
{
    if (n < 3) return kNeedMore;
    return (p[2] == 7 || p[2] == 8 || p[2] == 0x12) ? 4 : 3;
}
size_t lenRealTimeRequest(const std::uint8_t* p, size_t n)
{
    if (n < 3) return kNeedMore;
    switch (p[2]) {
    case 1:
    case 2:
    case 0x12: return 5;
    case 3: return 8;
    case 6: return 12;
    case 7: return 4;
    case 8: return 10;
    default: return 3;
    }
}

using Run = void (*)(Impl& s, const std::uint8_t* c, size_t len);

struct Command {
    std::uint8_t prefix[3];
    int prefixLen;
    const char* name;
    int params;   // bytes after the prefix; -1: by `length`
    size_t (*length)(const std::uint8_t*, size_t);
    Run run;                 // nullptr: accepted and ignored
    bool realTime = false;   // acted on even when the printer is deselected
};

// --- handlers --------------------------------------------------------------------------------

int alignOf(std::uint8_t n) { return n == 1 || n == '1' ? 1 : n == 2 || n == '2' ? 2 : 0; }

void initialize(Impl& s, const std::uint8_t*, size_t)
{
    std::uint8_t asb = s.asbMask;
    const bool extended = s.extendedOn, extendedOffline = s.extendedOffline, utf8 = s.utf8;
    const auto priority = s.fontPriority;
    s.resetInterpreter();
    s.asbMask = asb;
    s.utf8 = utf8;
    s.fontPriority = priority;
    s.extendedOn = extended;
    s.extendedOffline = extendedOffline;
}

void lineFeeds(Impl& s, const std::uint8_t* c, size_t)
{
    detail::slipFeedTakesHold(s);
    s.page.printLine(c[2] * s.lineSpacing);
}
// Page mode: along the paper for directions 0 and 2, across it for 1 and 3.
int pageFeedDots(Impl& s, int units)
{
    const int d = s.pageMode.direction();
    return d == 0 || d == 2 ? s.motionToDotsY(units) : s.motionToDotsX(units);
}
void dotFeed(Impl& s, const std::uint8_t* c, size_t)
{
    if (s.pageMode.active())
        s.pageMode.feed(pageFeedDots(s, c[2]));
    else
        s.page.printLine(s.motionToDotsY(c[2]));
}
void emphasis(Impl& s, const std::uint8_t* c, size_t) { s.style.emphasized = c[2] & 1; }
void doubleStrike(Impl& s, const std::uint8_t* c, size_t) { s.doubleStrike = c[2] & 1; }
void underline(Impl& s, const std::uint8_t* c, size_t)
{
    std::uint8_t n = c[2] >= '0' ? c[2] - '0' : c[2];
    s.style.underline = n <= 2 ? n : s.style.underline;
}
void alignment(Impl& s, const std::uint8_t* c, size_t) { s.page.setAlignment(alignOf(c[2])); }
void printMode(Impl& s, const std::uint8_t* c, size_t)
{
    std::uint8_t n = c[2];
    s.style.fontB = n & 0x01;
    s.style.emphasized = n & 0x08;
    s.style.heightMul = (n & 0x10) ? 2 : 1;
    s.style.widthMul = (n & 0x20) ? 2 : 1;
    s.style.underline = (n & 0x80) ? 1 : 0;
}
// ESC M n: font B for 1 or '1', and for 0x62, the alternate font B of the multi-byte models (0x61
// their alternate font A).
void selectFont(Impl& s, const std::uint8_t* c, size_t)
{
    s.style.fontB = c[2] == 1 || c[2] == '1' || c[2] == 0x62;
}
void defaultSpacing(Impl& s, const std::uint8_t*, size_t) { s.lineSpacing = 30; }
// Kept in dots as the motion units stand now: a later GS P leaves the spacing as it is.
void lineSpacing(Impl& s, const std::uint8_t* c, size_t)
{
    s.lineSpacing = s.pageMode.active() ? pageFeedDots(s, c[2]) : s.motionToDotsY(c[2]);
}
void charSpacing(Impl& s, const std::uint8_t* c, size_t) { s.page.setCharSpacing(s.motionToDotsX(c[2])); }
// GS P x y: the motion units per inch across and along the paper; 0 takes the model's.
void motionUnits(Impl& s, const std::uint8_t* c, size_t)
{
    s.motionX = c[2] ? c[2] : s.model.motionX;
    s.motionY = c[3] ? c[3] : s.model.motionY;
}
void codeTable(Impl& s, const std::uint8_t* c, size_t)
{
    static const std::pair<int, UINT> tables[] = {{0, 437}, {2, 850},   {3, 860},  {4, 863},
                                                  {5, 865}, {16, 1252}, {17, 866}, {19, 858}};
    for (auto [n, page] : tables)
        if (n == c[2] && plat::isCodePageSupported(page)) {
            s.codePage = page;
            s.codeTable = c[2];
        }
}
// ESC R n: the ISO 646 national variants of the twelve positions below.
constexpr std::uint8_t kNationalPositions[12] = {0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D,
                                                 0x5E, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};
constexpr char16_t kCharSets[][12] = {
    /* 0 USA     */ {u'#', u'$', u'@', u'[', u'\\', u']', u'^', u'`', u'{', u'|', u'}', u'~'},
    /* 1 France  */ {0xA3, u'$', 0xE0, 0xB0, 0xE7, 0xA7, u'^', 0xB5, 0xE9, 0xF9, 0xE8, 0xA8},
    /* 2 Germany */ {u'#', u'$', 0xA7, 0xC4, 0xD6, 0xDC, u'^', u'`', 0xE4, 0xF6, 0xFC, 0xDF},
    /* 3 UK      */ {0xA3, u'$', u'@', u'[', u'\\', u']', u'^', u'`', u'{', u'|', u'}', 0x203E},
    /* 4 Denmark */ {u'#', u'$', u'@', 0xC6, 0xD8, 0xC5, u'^', u'`', 0xE6, 0xF8, 0xE5, u'~'},
    /* 5 Sweden  */ {u'#', 0xA4, u'@', 0xC4, 0xD6, 0xC5, u'^', u'`', 0xE4, 0xF6, 0xE5, 0x203E},
    /* 6 Italy   */ {0xA3, u'$', 0xA7, 0xB0, 0xE7, 0xE9, u'^', 0xF9, 0xE0, 0xF2, 0xE8, 0xEC},
    /* 7 Spain   */ {0xA3, u'$', 0xA7, 0xA1, 0xD1, 0xBF, u'^', u'`', 0xB0, 0xF1, 0xE7, u'~'},
    /* 8 Japan   */ {u'#', u'$', u'@', u'[', 0xA5, u']', u'^', u'`', u'{', u'|', u'}', 0x203E},
    /* 9 Norway  */ {u'#', u'$', u'@', 0xC6, 0xD8, 0xC5, u'^', u'`', 0xE6, 0xF8, 0xE5, 0x203E},
};
void charSet(Impl& s, const std::uint8_t* c, size_t)
{
    if (c[2] < std::size(kCharSets)) s.charSet = c[2];
}
char32_t nationalChar(std::uint8_t set, std::uint8_t b)
{
    for (size_t i = 0; i < std::size(kNationalPositions); ++i)
        if (kNationalPositions[i] == b) return kCharSets[set][i];
    return b;
}
// FS ! n: the print mode of the two-byte characters; 0x04 double width and 0x08 double height
// (the pictures draw them with the one-byte characters' mode).
void kanjiPrintMode(Impl& s, const std::uint8_t* c, size_t)
{
    if (c[2] & 0x04) s.style.widthMul = 2;
    if (c[2] & 0x08) s.style.heightMul = 2;
}
void kanjiOn(Impl& s, const std::uint8_t*, size_t) { s.kanjiMode = true; }
void kanjiOff(Impl& s, const std::uint8_t*, size_t) { s.kanjiMode = false; }
void kanjiCodeSystem(Impl& s, const std::uint8_t* c, size_t) { s.shiftJis = c[2] == 1 || c[2] == '1'; }
void pulse(Impl& s, const std::uint8_t* c, size_t) { s.kickDrawer(c[2]); }
void buzzer(Impl& s, const std::uint8_t* c, size_t len)
{
    ++s.buzzerPulses;
    // Function 0x61 (pattern, count) answers once the pattern has sounded count times; a new
    // pattern replaces one still sounding.
    if (len >= 8 && c[5] == 0x61) {
        s.buzzerEndAt = plat::clock().nowMs() + std::uint64_t{s.model.buzzerPatternMs} * c[7];
        s.endDueBuzzer();
        plat::notifyAll(s.timerCv);
    }
}
void selectDevice(Impl& s, const std::uint8_t* c, size_t) { s.selected = c[2] & 1; }
void paperStatus(Impl& s, const std::uint8_t*, size_t) { s.send({s.transmitStatus(1)}); }
void cut(Impl& s, const std::uint8_t* c, size_t len)
{
    if (len == 4) {
        if (!s.page.lineEmpty()) s.page.printLine(0);
        s.page.feed(c[3]);
    }
    if (detail::cutToThePeeler(s)) return;
    s.endPage();
    ++s.cuts;
    s.receiptCut = true;
}
void charSize(Impl& s, const std::uint8_t* c, size_t)
{
    s.style.widthMul = ((c[2] >> 4) & 7) + 1;
    s.style.heightMul = (c[2] & 7) + 1;
}
void reverse(Impl& s, const std::uint8_t* c, size_t) { s.style.reverse = c[2] & 1; }
void leftMargin(Impl& s, const std::uint8_t* c, size_t)
{
    s.page.setLeftMargin(s.motionToDotsX(static_cast<int>(le16(c + 2))));
}
void absolutePosition(Impl& s, const std::uint8_t* c, size_t)
{
    const int units = static_cast<int>(le16(c + 2));
    if (!s.pageMode.active()) return s.page.moveTo(s.motionToDotsX(units));
    const int d = s.pageMode.direction();
    s.pageMode.setHorizontal(d == 0 || d == 2 ? s.motionToDotsX(units) : s.motionToDotsY(units));
}

// Page mode (PageMode.h). FS L is taken as ESC L.
void selectPageMode(Impl& s, const std::uint8_t*, size_t)
{
    if (!s.page.lineEmpty()) s.page.printLine(0);
    s.pageMode.begin();
}
void printArea(Impl& s, const std::uint8_t* c, size_t)
{
    if (!s.pageMode.active()) return;
    s.pageMode.setPrintArea(
        s.motionToDotsX(static_cast<int>(le16(c + 2))), s.motionToDotsY(static_cast<int>(le16(c + 4))),
        s.motionToDotsX(static_cast<int>(le16(c + 6))), s.motionToDotsY(static_cast<int>(le16(c + 8))));
}
void printDirection(Impl& s, const std::uint8_t* c, size_t)
{
    if (s.pageMode.active()) s.pageMode.setDirection(c[2] >= '0' ? c[2] - '0' : c[2]);
}
void verticalPosition(Impl& s, const std::uint8_t* c, size_t)
{
    if (!s.pageMode.active()) return;
    const int units = static_cast<int>(le16(c + 2));
    const int d = s.pageMode.direction();
    s.pageMode.setVertical(d == 0 || d == 2 ? s.motionToDotsY(units) : s.motionToDotsX(units));
}

// One dot a column and a dot row a bit, bit 7 at the top of each column byte.
void bitImage(Impl& s, const std::uint8_t* c, size_t len)
{
    const size_t per = bitImageColumnBytes(c[2]);
    const int columns = static_cast<int>(le16(c + 3));
    if (columns == 0 || len < 5 + per * columns) return;
    Bitmap bits;
    bits.width = columns;
    bits.height = static_cast<int>(8 * per);
    bits.dots.assign(static_cast<size_t>(bits.width) * bits.height, 0);
    for (int x = 0; x < columns; ++x)
        for (size_t k = 0; k < per; ++k) {
            const std::uint8_t b = c[5 + x * per + k];
            for (int bit = 0; bit < 8; ++bit)
                if (b & (0x80 >> bit)) bits.dots[(k * 8 + bit) * bits.width + x] = 1;
        }
    s.page.addImage(std::move(bits));
}

void raster(Impl& s, const std::uint8_t* c, size_t len)
{
    int m = c[3] >= '0' ? c[3] - '0' : c[3];
    int x = static_cast<int>(le16(c + 4)), y = static_cast<int>(le16(c + 6));
    if (len < 8 + size_t(x) * y || x == 0 || y == 0) return;
    const int xMul = (m & 1) ? 2 : 1, yMul = (m & 2) ? 2 : 1;
    if (!s.pageMode.active()) return s.page.raster(c + 8, x, y, xMul, yMul);
    Bitmap bits;
    bits.width = x * 8 * xMul;
    bits.height = y * yMul;
    bits.dots.assign(static_cast<size_t>(bits.width) * bits.height, 0);
    for (int r = 0; r < bits.height; ++r)
        for (int col = 0; col < bits.width; ++col) {
            const int bx = col / xMul;
            if (c[8 + static_cast<size_t>(r / yMul) * x + bx / 8] & (0x80 >> (bx % 8)))
                bits.dots[static_cast<size_t>(r) * bits.width + col] = 1;
        }
    s.pageMode.draw(bits, bits.height, s.lineSpacing);
}

void autoStatus(Impl& s, const std::uint8_t* c, size_t)
{
    if (s.asbRefused) {
        s.addLog("-- automatic status refused");
        return;
    }
    s.asbMask = c[2] & 0x0F;
    if (s.asbMask) {
        // Enabling sends the present status at once; later changes follow.
        s.lastAsb = s.asbBytes();
        s.send(s.lastAsb.data(), s.lastAsb.size());
    }
}

void transmitStatus(Impl& s, const std::uint8_t* c, size_t)
{
    switch (c[2]) {
    case 1:
    case '1':
    case 2:
    case '2':
    case 4:
    case '4': s.send({s.transmitStatus(c[2])}); break;
    default: ++s.unknown; s.addLog("-- GS r: no such status");
    }
}

void identity(Impl& s, const std::uint8_t* c, size_t)
{
    const Model& m = s.model;
    bool narrow = s.paperWidthMm <= 58;
    switch (c[2]) {
    case 1:
    // 1: the id is read through GS I 0x24.
    case '1': s.send({static_cast<std::uint8_t>(m.modelId & 0x90 ? 1 : m.modelId)}); break;
    case 2:
    case '2': s.send({m.typeId}); break;
    case 3:
    case '3': s.send({m.romVersionId}); break;
    case 4: s.send({m.id4}); break;
    case 0x21:
        s.send({'=', '!', 0x40,
                static_cast<std::uint8_t>(m.hasCapability("stamp")          ? 0x20
                                              : m.hasCapability("slipBackHead") ? 0x64
                                                                                : 0x40),
                static_cast<std::uint8_t>(m.hasCapability("peeler") ? 0x41 : 0x40), 0});
        break;
    case 0x24: s.sendText('=', "$" + std::to_string(m.modelId)); break;
    case 0x41: s.sendText('_', m.firmware); break;
    case 0x42: s.sendText('_', m.maker); break;
    case 0x43: s.sendText('_', m.modelName); break;
    case 0x44: s.sendText('_', m.serialNumber); break;
    case 0x45: s.sendText('_', s.loadedFont()); break;
    case 0x6E: s.send({'=', 'n', static_cast<std::uint8_t>(narrow ? 0x41 : 0x40), 0}); break;
    case 0x6F: {
        // Four digits 0x40 + nibble, the lowest nibble first.
        std::string bits;
        for (int i = 0; i < 4; ++i) bits.push_back(static_cast<char>(0x40 | ((m.infoBits >> (4 * i)) & 0x0F)));
        s.sendText('_', bits);
        break;
    }
    case 0x70: {
        const std::string narrowText = m.narrowPaperText.empty() ? "1" : m.narrowPaperText;
        s.sendText('_', !m.capabilityText.empty() ? m.capabilityText : narrow ? narrowText : "0");
        break;
    }
    case 0x71: {
        if (m.noticeSwitchBank != 0) {
            const auto sw = s.memorySwitches.find(m.noticeSwitchBank);
            const bool on = sw != s.memorySwitches.end() && (sw->second >> (m.noticeSwitch - 1)) & 1;
            s.sendText('_', on ? "1" : "0");
            break;
        }
        auto it = s.settings.find("Setting/PowerOnNotify");
        s.sendText('_', it != s.settings.end() && it->second.value == "1" ? "1" : "0");
        break;
    }
    default: ++s.unknown; s.addLog("-- GS I: no such identity item");
    }
}

void userSetting(Impl& s, const std::uint8_t* c, size_t len)
{
    if (len < 6) {
        ++s.unknown;
        return;
    }
    std::uint8_t fn = c[5];
    const std::uint8_t* d = c + 6;
    size_t dn = len - 6;
    auto needMode = [&] {
        if (!s.settingMode) s.addLog("-- ignored outside the setting mode");
        return s.settingMode;
    };
    switch (fn) {
    case 1:   // "IN": enter the setting mode
        if (dn == 2 && d[0] == 'I' && d[1] == 'N') {
            s.settingMode = true;
            s.send({0x37, 0x20, 0x00});
        }
        break;
    case 2:   // "OUT": leave it; the printer restarts with the new values
        if (dn == 3 && d[0] == 'O' && d[1] == 'U' && d[2] == 'T') {
            s.settingMode = false;
            s.beginRestart(0);
        }
        break;
    case 3:   // memory switches: a, then '0'/'1'/'2' for switches 1..8 (2 keeps)
        if (!needMode()) break;
        for (size_t i = 0; i + 9 <= dn; i += 9) {
            std::uint8_t& v = s.memorySwitches[d[i]];
            for (int k = 0; k < 8; ++k) {
                if (d[i + 1 + k] == '0')
                    v &= static_cast<std::uint8_t>(~(1u << k));
                else if (d[i + 1 + k] == '1')
                    v |= static_cast<std::uint8_t>(1u << k);
            }
            detail::memorySwitchWritten(s, d[i]);
        }
        break;
    case 4: {   // send memory switch a: '0'/'1' for switches 1..8
        if (dn < 1) break;
        std::uint8_t v = s.memorySwitches.count(d[0]) ? s.memorySwitches[d[0]] : 0;
        std::string bits;
        for (int k = 0; k < 8; ++k) bits += (v >> k) & 1 ? '1' : '0';
        s.sendText(0x37, "!" + bits);
        break;
    }
    case 5:   // customize values: a, value low, value high
        if (!needMode()) break;
        for (size_t i = 0; i + 3 <= dn; i += 3) {
            s.customizeValues[d[i]] = static_cast<std::uint32_t>(le16(d + i + 1));
            detail::customizeValueWritten(s, d[i]);
        }
        break;
    case 6: {   // send customize value a: number, unit separator, value, in decimal
        if (dn < 1) break;
        auto it = s.customizeValues.find(d[0]);
        std::uint32_t v = it == s.customizeValues.end() ? 0 : it->second;
        s.sendText(0x37, "'" + std::to_string(d[0]) + "\x1F" + std::to_string(v));
        break;
    }
    case 0x32:   // the paper layout (LabelPaper.cpp)
        if (dn >= 1) detail::paperLayoutReply(s, d[0]);
        break;
    default: ++s.unknown; s.addLog("-- GS ( E: function not simulated");
    }
}

// FS | 0x7F m fn a b 0 0: the compact models' setting mode, m the model's setting byte (by default
// the low byte of the model id). fn 1
// (FE 80) enters it; fn 2 (FD 01) leaves it and restarts the printer with the new record.
void settingSwitch(Impl& s, const std::uint8_t* c, size_t)
{
    const std::uint8_t* d = c + 2;
    const bool ours = d[0] == 0x7F && d[1] == s.model.settingModelByte && d[5] == 0 && d[6] == 0;
    if (ours && d[2] == 0x01 && d[3] == 0xFE && d[4] == 0x80) {
        s.settingMode = true;
        s.addLog("-- setting mode");
        return;
    }
    if (ours && d[2] == 0x02 && d[3] == 0xFD && d[4] == 0x01) {
        if (!s.settingMode) {
            s.addLog("-- ignored outside the setting mode");
            return;
        }
        s.settingMode = false;
        s.beginRestart(0);
        return;
    }
    ++s.unknown;
    s.addLog("-- FS |: form not simulated");
}

// The user-memory record 0x80 0x23 0x34, the setting record of the compact and impact models:
// 0x40, + 0x02 power-on notification on, + 0x01 58 mm paper ('B' 80 mm, 'C' 58 mm, both with the
// notification; the impact models load their paper by customize value 3 instead). GS ( C 5 0 0 2
// reads it ("_", the byte, NUL); GS ( C 6 0 0 1 .. r stores it, in the setting mode.
void settingRecord(Impl& s, const std::uint8_t* c, size_t len)
{
    static constexpr std::uint8_t kStore[] = {0x00, 0x01, 0x80, 0x23, 0x34};
    static constexpr std::uint8_t kRead[] = {0x00, 0x02, 0x80, 0x23, 0x34};
    if (len == 10 && std::memcmp(c + 5, kRead, sizeof kRead) == 0) {
        s.send({'_', s.userRecord(), 0x00});
        return;
    }
    if (len == 11 && std::memcmp(c + 5, kStore, sizeof kStore) == 0 && (c[10] & 0xFC) == 0x40) {
        if (!s.settingMode) {
            s.addLog("-- ignored outside the setting mode");
            return;
        }
        s.storeUserRecord(c[10]);
        return;
    }
    ++s.unknown;
    s.addLog("-- GS ( C: record not simulated");
}

void processId(Impl& s, const std::uint8_t* c, size_t len)
{
    // GS ( H 0x40 and 0x31: the MICR printers' offline-return settings, taken.
    if (len >= 6 && (c[5] == 0x40 || c[5] == 0x31) && detail::micrTakesCommand(s, c, len)) return;
    // GS ( H 6 0 0x30 0x30 d1..d4: answered once everything before it has printed.
    if (len == 11 && c[5] == 0x30 && c[6] == 0x30) {
        s.send({0x37, 0x22, c[7], c[8], c[9], c[10], 0x00});
        return;
    }
    ++s.unknown;
    s.addLog("-- GS ( H: function not simulated");
}

void realTimeStatus(Impl& s, const std::uint8_t* c, size_t len)
{
    // DLE EOT 8 3: the label status (the taken sensor, 0x04 while a label waits at the peeler).
    if (c[2] == 8 && len >= 4 && c[3] == 1 && detail::hasMicrReader(s)) return s.send({detail::micrStatusByte(s)});
    if (c[2] == 8 && len >= 4) return s.send({detail::labelStatus(s, c[3])});
    s.send({s.realTimeStatus(c[2])});
}

void realTimeRequest(Impl& s, const std::uint8_t* c, size_t len)
{
    switch (c[2]) {
    case 1:   // pulse: m, t
        s.kickDrawer(c[3]);
        break;
    case 2:   // power off
        s.addLog("-- power off request ignored");
        break;
    case 3: ++s.buzzerPulses; break;
    case 6:   // "ready" check
        s.send({0x37, 0x5C, 0x30, 0x00});
        break;
    case 7:
        if (c[3] == 1) {
            auto b = s.asbBytes();
            s.send(b.data(), b.size());
        } else if (c[3] == 4) {
            // Offline causes in detail, as set by the test (none by default).
            const auto& d = s.offlineDetail;
            s.send({0x37, 0x23, d[0], d[1], d[2], d[3], d[4], 0x00});
        } else if (c[3] == 5) {
            // The battery: charger and level as digits.
            s.send({0x37, 0x45, static_cast<std::uint8_t>(s.batteryCharging ? '1' : '0'),
                    static_cast<std::uint8_t>('0' + s.batteryLevel), 0x00});
        } else {
            ++s.unknown;
        }
        break;
    case 8:   // clear buffers
        if (len == 10 && std::memcmp(c + 3, "\x01\x03\x14\x01\x06\x02\x08", 7) == 0) {
            s.page.clearLine();
            s.send({0x37, 0x25, 0x00});
        } else {
            ++s.unknown;
        }
        break;
    default: ++s.unknown; s.addLog("-- DLE DC4: function not simulated");
    }
}

// GS ( N 2 0 0x30 n: the character colour, 1 the first ('1'), 2 the second ('2'); the pictures draw
// both in black.
void characterColour(Impl& s, const std::uint8_t* c, size_t len)
{
    if (len == 7 && c[3] == 2 && c[4] == 0 && c[5] == 0x30 && (c[6] == 0x31 || c[6] == 0x32)) {
        s.charColour = c[6] - 0x30;
        if (s.charColour == 2) s.addLog("-- second colour (drawn black)");
        return;
    }
    ++s.unknown;
    s.addLog("-- GS ( N: function not simulated");
}

// ESC ( s 4 0 0x31 'A'/'B' nL nH: the tag the multi-byte models' service sends with its custom
// value 7 request; parsed, nothing printed.
void requestTag(Impl& s, const std::uint8_t* c, size_t len)
{
    if (len != 9 || c[5] != 0x31 || (c[6] != 'A' && c[6] != 'B')) s.addLog("-- ESC ( s: not a tag");
}

void unknownSubcommand(Impl& s, const std::uint8_t*, size_t)
{
    ++s.unknown;
    s.addLog("-- function not simulated");
}

// Taken (and logged) on a model with a MICR reader, unknown elsewhere: GS s (the reader's lamp),
// FS c (its cleaning). On a full-slip station's model GS s 0 0 n is the slip's lamp, n 0 out.
void micrTaken(Impl& s, const std::uint8_t* c, size_t len)
{
    if (detail::micrTakesCommand(s, c, len)) return;
    if (c[0] == GS && c[1] == 's' && len == 5 && detail::fullSlip(s))
        return s.addLog(c[4] == 0 ? "-- slip lamp off" : "-- slip lamp on");
    unknownSubcommand(s, c, len);
}

// GS ( with a function no row names: GS ( J (the offline-return settings) is taken on a model
// with a MICR reader; the log keeps its bytes as for any other ("GS ( 4A ...").
void gsParen(Impl& s, const std::uint8_t* c, size_t len)
{
    if (c[2] == 'J') return micrTaken(s, c, len);
    unknownSubcommand(s, c, len);
}

// GS ( V, m 0 the full cut and 1 the partial one (as GS V 0 and 1): 2 0 0x30 m and 3 0 0x33 m 0
// cut at once, 3 0 0x31 m n feeds n first (as GS V 65 n). The other forms are not simulated.
void paperCut(Impl& s, const std::uint8_t* c, size_t len)
{
    const std::uint8_t fn = len > 5 ? c[5] : 0;
    const bool known = (len == 7 && fn == 0x30 && c[6] <= 1) ||
        (len == 8 && (fn == 0x31 || (fn == 0x33 && c[7] == 0)) && c[6] <= 1);
    if (!known) return unknownSubcommand(s, c, len);
    if (fn != 0x31) return cut(s, c, 3);
    const std::uint8_t feedAndCut[] = {GS, 'V', 65, c[7]};
    cut(s, feedAndCut, sizeof feedAndCut);
}

// FS ( f: the MICR reading details on a reader's model, else our firmware load.
void fsParenF(Impl& s, const std::uint8_t* c, size_t len)
{
    if (!detail::micrDetailsCommand(s, c, len)) firmwareLoadCommand(s, c, len);
}

const Command kCommands[] = {
    // ESC
    {{ESC, '@'}, 2, "ESC @", 0, nullptr, initialize},
    {{ESC, 'd'}, 2, "ESC d", 1, nullptr, lineFeeds},
    {{ESC, 'J'}, 2, "ESC J", 1, nullptr, dotFeed},
    {{ESC, 'E'}, 2, "ESC E", 1, nullptr, emphasis},
    {{ESC, 'G'}, 2, "ESC G", 1, nullptr, doubleStrike},
    {{ESC, '-'}, 2, "ESC -", 1, nullptr, underline},
    {{ESC, 'a'}, 2, "ESC a", 1, nullptr, alignment},
    {{ESC, '!'}, 2, "ESC !", 1, nullptr, printMode},
    {{ESC, 'M'}, 2, "ESC M", 1, nullptr, selectFont},
    {{ESC, '2'}, 2, "ESC 2", 0, nullptr, defaultSpacing},
    {{ESC, '3'}, 2, "ESC 3", 1, nullptr, lineSpacing},
    {{ESC, ' '}, 2, "ESC SP", 1, nullptr, charSpacing},
    {{ESC, 't'}, 2, "ESC t", 1, nullptr, codeTable},
    {{ESC, 'R'}, 2, "ESC R", 1, nullptr, charSet},
    {{ESC, 'p'}, 2, "ESC p", 3, nullptr, pulse},
    {{ESC, '='}, 2, "ESC =", 1, nullptr, selectDevice, true},
    {{ESC, '=', 2}, 3, "ESC = 02 (customer display)", 0, nullptr, selectDisplay, true},
    {{ESC, 'v'}, 2, "ESC v", 0, nullptr, paperStatus},
    {{ESC, '{'}, 2, "ESC {", 1, nullptr, nullptr},
    {{ESC, 'V'}, 2, "ESC V", 1, nullptr, nullptr},
    {{ESC, 'r'}, 2, "ESC r", 1, nullptr, nullptr},
    {{ESC, 'U'}, 2, "ESC U", 1, nullptr, nullptr},
    {{ESC, 'F'}, 2, "ESC F", 1, nullptr, detail::slipRemovalWay},   // the slip's way out (reverse removal)
    {{ESC, 'q'}, 2, "ESC q", 0, nullptr, detail::releaseSlip},
    {{ESC, 'o'}, 2, "ESC o", 0, nullptr, detail::stampSlip},
    {{ESC, 'f'}, 2, "ESC f", 2, nullptr, detail::slipInsertionWait},
    {{ESC, 'C'}, 2, "ESC C", 1, nullptr, detail::slipRemovalLength},
    {{ESC, '%'}, 2, "ESC %", 1, nullptr, nullptr},
    {{ESC, '?'}, 2, "ESC ?", 1, nullptr, nullptr},
    {{ESC, 'e'}, 2, "ESC e", 1, nullptr, nullptr},
    {{ESC, '$'}, 2, "ESC $", 2, nullptr, absolutePosition},
    {{ESC, '\\'}, 2, "ESC \\", 2, nullptr, nullptr},
    {{ESC, 'i'}, 2, "ESC i", 0, nullptr, cut},
    {{ESC, 'm'}, 2, "ESC m", 0, nullptr, cut},
    {{ESC, 'L'}, 2, "ESC L", 0, nullptr, selectPageMode},
    {{ESC, 'S'}, 2, "ESC S", 0, nullptr, nullptr},
    {{ESC, 'T'}, 2, "ESC T", 1, nullptr, printDirection},
    {{ESC, 'W'}, 2, "ESC W", 8, nullptr, printArea},
    {{ESC, 'c', '0'}, 3, "ESC c 0", 1, nullptr, [](Impl& s, const std::uint8_t* c, size_t) { detail::selectPrintStation(s, c[3]); }},
    {{ESC, 'c', '1'}, 3, "ESC c 1", 1, nullptr, [](Impl& s, const std::uint8_t* c, size_t) { detail::selectInkjetStation(s, c[3]); }},
    {{ESC, 'c', '3'}, 3, "ESC c 3", 1, nullptr, nullptr},
    {{ESC, 'z'}, 2, "ESC z", 1, nullptr, nullptr},
    {{ESC, 'c', '4'}, 3, "ESC c 4", 1, nullptr, nullptr},
    {{ESC, 'c', '5'}, 3, "ESC c 5", 1, nullptr, nullptr},
    {{ESC, '*'}, 2, "ESC *", -1, lenBitImage, bitImage},
    {{ESC, 'D'}, 2, "ESC D", -1, lenTabs, nullptr},
    {{ESC, '&'}, 2, "ESC &", -1, lenUserChars, nullptr},
    {{ESC, '(', 'A'}, 3, "ESC ( A", -1, lenParen, buzzer},
    {{ESC, '(', 's'}, 3, "ESC ( s", -1, lenParen, requestTag},
    {{ESC, '('}, 2, "ESC (", -1, lenParen, unknownSubcommand},
    // GS
    {{GS, '!'}, 2, "GS !", 1, nullptr, charSize},
    {{GS, '$'}, 2, "GS $", 2, nullptr, verticalPosition},
    {{GS, 'V'}, 2, "GS V", -1, lenCut, cut},
    {{GS, 'C'}, 2, "GS C", -1, detail::counterLength, detail::counterCommand},
    {{GS, 'c'}, 2, "GS c", 0, nullptr, detail::printCounter},
    {{GS, 'v', '0'}, 3, "GS v 0", -1, lenRaster, raster},
    {{GS, 'Q', '0'}, 3, "GS Q 0", -1, lenVariableBitImage, variableBitImage},
    {{GS, 'a'}, 2, "GS a", 1, nullptr, autoStatus},
    {{GS, 'I'}, 2, "GS I", 1, nullptr, identity},
    {{GS, 'r', 'P'}, 3, "GS r P", 0, nullptr, detail::slipValueRequest},
    {{GS, 'r'}, 2, "GS r", 1, nullptr, transmitStatus},
    {{GS, 'B'}, 2, "GS B", 1, nullptr, reverse},
    {{GS, 'L'}, 2, "GS L", 2, nullptr, leftMargin},
    {{GS, 'W'}, 2, "GS W", 2, nullptr, nullptr},
    {{GS, 'b'}, 2, "GS b", 1, nullptr, nullptr},
    {{GS, 'H'}, 2, "GS H", 1, nullptr, barcodeHriPosition},
    {{GS, 'h'}, 2, "GS h", 1, nullptr, barcodeHeight},
    {{GS, 'w'}, 2, "GS w", 1, nullptr, barcodeModule},
    {{GS, 'f'}, 2, "GS f", 1, nullptr, barcodeHriFont},
    {{GS, 'j'}, 2, "GS j", 1, nullptr, nullptr},
    {{GS, 's'}, 2, "GS s", 3, nullptr, micrTaken},
    {{GS, 'M'}, 2, "GS M", 1, nullptr, nullptr},
    {{GS, 'T'}, 2, "GS T", 1, nullptr, nullptr},
    {{GS, '/'}, 2, "GS /", 1, nullptr, printDownloadImage},
    {{GS, 'P'}, 2, "GS P", 2, nullptr, motionUnits},
    {{GS, 'k'}, 2, "GS k", -1, lenBarcode, barcodePrint},
    {{GS, '*'}, 2, "GS *", -1, lenDownloadImage, defineDownloadImage},
    {{GS, '8', 'L'}, 3, "GS 8 L", -1, lenGraphics, largeGraphicsCommand},
    {{GS, '(', 'E'}, 3, "GS ( E", -1, lenParen, userSetting},
    {{GS, '(', 'H'}, 3, "GS ( H", -1, lenParen, processId},
    {{GS, '(', 'y'}, 3, "GS ( y", -1, lenParen, settingsExchangeCommand},
    {{GS, 'g'}, 2, "GS g", 4, nullptr, maintenanceCounterCommand},
    {{GS, '(', 'L'}, 3, "GS ( L", -1, lenParen, graphicsCommand},
    {{GS, '(', 'A'}, 3, "GS ( A", -1, lenParen, testPageCommand},
    {{GS, '(', 'z'}, 3, "GS ( z", -1, lenParen, nullptr},
    {{GS, '(', 'k'}, 3, "GS ( k", -1, lenParen, symbolCommand},
    {{GS, '(', 'C'}, 3, "GS ( C", -1, lenParen, settingRecord},
    {{GS, '(', 'V'}, 3, "GS ( V", -1, lenParen, paperCut},
    {{GS, '(', 'N'}, 3, "GS ( N", -1, lenParen, characterColour},
    {{GS, '(', 'G'}, 3, "GS ( G", -1, lenParen, detail::slipCommand},
    {{GS, '(', 'P'}, 3, "GS ( P", -1, lenParen, detail::printLayout},
    {{GS, '(', 'K'}, 3, "GS ( K", -1, lenParen, detail::printQuality},
    {{GS, '(', 'B'}, 3, "GS ( B", -1, lenParen, detail::statusBlock},
    {{GS, '('}, 2, "GS (", -1, lenParen, gsParen},
    // FS
    {{FS, 'p'}, 2, "FS p", 2, nullptr, printNvBitImage},
    {{FS, 'q'}, 2, "FS q", -1, lenNvBitImages, defineNvBitImages},
    {{FS, 'L'}, 2, "FS L", 0, nullptr, selectPageMode},
    {{FS, '.'}, 2, "FS .", 0, nullptr, kanjiOff},
    {{FS, '&'}, 2, "FS &", 0, nullptr, kanjiOn},
    {{FS, 'C'}, 2, "FS C", 1, nullptr, kanjiCodeSystem},
    {{FS, '|'}, 2, "FS |", 7, nullptr, settingSwitch},
    {{FS, '(', 'P'}, 3, "FS ( P", -1, lenParen, peripheralCommand},
    {{FS, '(', 'E'}, 3, "FS ( E", -1, lenParen, receiptEnhanceCommand},
    {{FS, '(', 'f'}, 3, "FS ( f", -1, lenParen, fsParenF},
    {{FS, 'a', '0'}, 3, "FS a 0", 1, nullptr, detail::micrReadCommand},
    {{FS, 'a', '1'}, 3, "FS a 1", 0, nullptr, detail::micrReadCommand},
    {{FS, 'c'}, 2, "FS c", 0, nullptr, micrTaken},
    {{FS, '(', 'L'}, 3, "FS ( L", -1, lenParen, detail::paperLayoutCommand},
    {{FS, '(', 'C'}, 3, "FS ( C", -1, lenParen, detail::characterEncodingCommand},
    {{FS, '(', 'A'}, 3, "FS ( A", -1, lenParen, detail::fontKindCommand},
    {{FS, '(', 'e'}, 3, "FS ( e", -1, lenParen, [](Impl& s, const std::uint8_t* c, size_t len) { s.setExtendedStatus(c, len); }},
    {{FS, '!'}, 2, "FS !", 1, nullptr, kanjiPrintMode},
    {{FS, '-'}, 2, "FS -", 1, nullptr, nullptr},
    {{FS, '('}, 2, "FS (", -1, lenParen, nullptr},
    // DLE: real-time commands
    {{DLE, EOT}, 2, "DLE EOT", -1, lenRealTimeStatus, realTimeStatus, true},
    {{DLE, EOT, 0x00}, 3, "DLE EOT 00", 1, nullptr, statusWithParameter, true},
    {{DLE, EOT, 0x12}, 3, "DLE EOT 12", 1, nullptr, statusWithParameter, true},
    {{DLE, ENQ}, 2, "DLE ENQ", 1, nullptr, nullptr, true},
    {{DLE, ENQ, 0x03}, 3, "DLE ENQ 03", 0, nullptr, detail::cancelSlipWait, true},
    {{DLE, DC4}, 2, "DLE DC4", -1, lenRealTimeRequest, realTimeRequest, true},
    {{DLE, DC4, 0x06}, 3, "DLE DC4 06", 9, nullptr, readyRequest, true},
    {{DLE, DC4, 0x12}, 3, "DLE DC4 12", 2, nullptr, typeNameRequest, true},
    {{DLE, DC4, 0x14}, 3, "DLE DC4 14", 4, nullptr, restartRequest, true},
};

std::string describe(const Command& cmd, const std::uint8_t* c, size_t len)
{
    std::string s = cmd.name;
    // A device request's bytes may carry secrets: only its length is shown.
    if (cmd.run == peripheralCommand && len > 5 && c[5] == 0x49)
        return s + " 49 (" + std::to_string(len) + " bytes)";
    if (len > size_t(cmd.prefixLen)) {
        size_t shown = std::min<size_t>(len - cmd.prefixLen, 12);
        char hex[4];
        for (size_t i = 0; i < shown; ++i) {
            std::snprintf(hex, sizeof hex, " %02X", c[cmd.prefixLen + i]);
            s += hex;
        }
        if (shown < len - cmd.prefixLen) s += " ... (" + std::to_string(len) + " bytes)";
    }
    return s;
}

// The log shows this much of a run of text, and its length when it is longer.
constexpr size_t kShownText = 256;

std::string quoted(const std::uint8_t* p, size_t n)
{
    std::string s = "TEXT \"";
    for (size_t i = 0; i < std::min(n, kShownText); ++i) {
        if (p[i] >= 0x20 && p[i] < 0x7F && p[i] != '"' && p[i] != '\\') {
            s += static_cast<char>(p[i]);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", p[i]);
            s += hex;
        }
    }
    s += "\"";
    if (n > kShownText) s += " ... (" + std::to_string(n) + " bytes)";
    return s;
}

bool isPrefixByte(std::uint8_t b) { return b == ESC || b == GS || b == FS || b == DLE; }

}   // namespace

void Printer::Impl::interpret()
{
    interpreting = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{interpreting};
    size_t pos = 0;
    while (pos < in.size()) {
        if (skip) {
            size_t k = std::min(skip, in.size() - pos);
            captureReceipt(in.data() + pos, k);
            skip -= k;
            pos += k;
            continue;
        }
        // While a label waits at the peeler only requests are taken; printing waits.
        if (labelWaiting && !detail::takenWhileLabelWaits(*this, in.data() + pos, in.size() - pos)) break;
        size_t used = interpretOne(in.data() + pos, in.size() - pos);
        if (used == 0) break;
        captureReceipt(in.data() + pos, used);
        pos += used;
        // A restart drops what came after the command that caused it.
        if (restarting) {
            in.clear();
            return;
        }
    }
    in.erase(in.begin(), in.begin() + static_cast<long>(std::min(pos, in.size())));
}

detail::TextStyle Printer::Impl::textStyle() const
{
    detail::TextStyle st = style;
    st.emphasized = st.emphasized || doubleStrike;
    applyModelCell(model, st);
    return st;
}

void Printer::Impl::putChar(char32_t ch, const detail::TextStyle& st, const PrintedChar& printed)
{
    if (pageMode.active())
        pageMode.draw(detail::renderChar(ch, st), detail::cellAscent(st.fontB) * st.heightMul, lineSpacing);
    else
        page.addChar(ch, st, lineSpacing, printed);
}

std::string Printer::Impl::quotedText(const std::uint8_t* p, size_t n) { return quoted(p, n); }

char32_t Printer::Impl::highChar(std::uint8_t b)
{
    if (highCharsPage != codePage) {
        for (int c = 0x80; c < 0x100; ++c) {
            const char byte = static_cast<char>(c);
            std::u16string u = plat::decode(codePage, std::string_view(&byte, 1));
            highChars[c - 0x80] = u.empty() ? U'?' : u[0];
        }
        highCharsPage = codePage;
    }
    return highChars[b - 0x80];
}

// Kanji mode (FS &): two-byte characters, JIS X 0208 row and cell (FS C 0) or Shift_JIS (FS C 1),
// in cells twice as wide; under Shift_JIS other bytes stay single characters. A first byte at the
// end of what arrived waits for its second; one before a control byte is dropped. In page mode the
// characters, double cells as well, are drawn into the page area.
size_t Printer::Impl::kanjiText(const std::uint8_t* p, size_t run, bool mayContinue)
{
    auto isLead = [&](std::uint8_t b) {
        return shiftJis ? (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF) : b >= 0x21 && b <= 0x7E;
    };
    auto isTrail = [&](std::uint8_t b) {
        return shiftJis ? b >= 0x40 && b <= 0xFC && b != 0x7F : b >= 0x21 && b <= 0x7E;
    };
    const detail::TextStyle single = textStyle();
    detail::TextStyle wide = single;
    wide.widthMul = std::min(single.widthMul * 2, 8);
    size_t i = 0;
    const int multiByte = multiByteCodePage(loadedFont());
    while (multiByte != 0 && i < run) {
        const int length = multiByteLength(multiByte, p + i, run - i);
        if (length == 0 && mayContinue) break;
        if (length == 0) {   // a lead byte before a control byte is dropped
            ++i;
            continue;
        }
        if (length <= 1) {
            // A single byte, or a lead byte that its next bytes do not continue: one character.
            putChar(p[i] < 0x80 ? nationalChar(charSet, p[i]) : highChar(p[i]), single,
                PrintedChar{codeTable, charSet, p[i]});
            ++i;
            continue;
        }
        const std::string bytes(reinterpret_cast<const char*>(p + i), static_cast<size_t>(length));
        const std::u16string u = plat::decode(static_cast<unsigned>(multiByte), bytes);
        std::uint32_t code = 0;
        for (int k = 0; k < length; ++k) code = code << 8 | p[i + static_cast<size_t>(k)];
        putChar(u.empty() ? U'?' : u[0], wide, PrintedChar{codeTable, charSet, code, 1});
        i += static_cast<size_t>(length);
    }
    while (multiByte == 0 && i < run) {
        const std::uint8_t b = p[i];
        if (!isLead(b)) {
            putChar(b < 0x80 ? nationalChar(charSet, b) : highChar(b), single,
                PrintedChar{codeTable, charSet, b});
            ++i;
            continue;
        }
        if (i + 1 == run) {
            if (mayContinue) break;
            ++i;
            continue;
        }
        const std::uint8_t t = p[i + 1];
        i += 2;
        if (!isTrail(t)) continue;
        std::uint32_t jis = std::uint32_t{b} << 8 | t;
        std::string sjis{static_cast<char>(b), static_cast<char>(t)};
        if (shiftJis) {
            std::uint32_t lead = b >= 0xE0 ? b - 0x40u : b;
            std::uint32_t row = (lead - 0x81) * 2 + 0x21, cell;
            if (t >= 0x9F) {
                ++row;
                cell = t - 0x7Eu;
            } else {
                cell = t - (t >= 0x80 ? 0x20u : 0x1Fu);
            }
            jis = row << 8 | cell;
        } else {
            std::uint32_t lead = ((b - 0x21u) >> 1) + 0x81,
                          trail = b & 1 ? t + 0x1Fu + (t >= 0x60) : t + 0x7Eu;
            if (lead >= 0xA0) lead += 0x40;
            sjis = {static_cast<char>(lead), static_cast<char>(trail)};
        }
        std::u16string u = plat::decode(932, sjis);
        putChar(u.empty() ? U'?' : u[0], wide, PrintedChar{codeTable, charSet, jis, 1});
    }
    if (i == 0) return 0;
    addLog(quoted(p, i));
    return i;
}

size_t Printer::Impl::interpretOne(const std::uint8_t* p, size_t n)
{
    std::uint8_t b = p[0];
    if (devices.displaySelected && b != DLE) return displayInterpretOne(*this, p, n);
    // An offline impact printer acts on DLE commands only; the rest waits until it is online.
    if (holdsWhileOffline(b)) return kNeedMore;
    if (b >= 0x20) {
        size_t run = 1;
        while (run < n && p[run] >= 0x20) ++run;
        if (!selected) return run;
        if (utf8) return utf8Text(p, run, run == n);
        if (kanjiMode) return kanjiText(p, run, run == n);
        addLog(quoted(p, run));
        const detail::TextStyle st = textStyle();
        if (pageMode.active()) {
            const int above = detail::cellAscent(st.fontB) * st.heightMul;
            for (size_t i = 0; i < run; ++i)
                pageMode.draw(
                    detail::renderChar(p[i] < 0x80 ? nationalChar(charSet, p[i]) : highChar(p[i]), st), above,
                    lineSpacing);
            return run;
        }
        for (size_t i = 0; i < run; ++i)
            page.addChar(p[i] < 0x80 ? nationalChar(charSet, p[i]) : highChar(p[i]), st, lineSpacing,
                         PrintedChar{codeTable, charSet, p[i]});
        return run;
    }
    if (b == 0x00) {
        // A run of NUL (padding, or what is left of a broken job) passes at once.
        static const std::uint8_t zeros[512] = {};
        size_t run = 1;
        while (run < n) {
            size_t k = std::min(n - run, sizeof zeros);
            if (std::memcmp(p + run, zeros, k) != 0) {
                while (p[run] == 0) ++run;
                break;
            }
            run += k;
        }
        return run;
    }
    if (!isPrefixByte(b)) {
        if (!selected) return 1;
        switch (b) {
        case LF:
            addLog("LF");
            if (pageMode.active())
                pageMode.feed(lineSpacing);
            else
                page.printLine(lineSpacing, true);
            break;
        case HT:
            addLog("HT");
            page.addTab(style);
            break;
        case CR: break;
        case FF:
            if (detail::micrEject(*this) || detail::slipFormFeed(*this)) break;
            addLog("FF");
            if (pageMode.active()) {
                page.addImage(pageMode.take());
                page.printLine(0);
            }
            break;
        case CAN:
            addLog("CAN");
            cancelKeyList(*this);
            if (pageMode.active()) pageMode.clearArea();
            break;
        case 0x06: acknowledge(*this); break;
        default: {
            ++unknown;
            char buf[40];
            std::snprintf(buf, sizeof buf, "-- unknown control 0x%02X", b);
            addLog(buf);
        }
        }
        return 1;
    }
    if (n < 2) return kNeedMore;

    const Command* best = nullptr;
    bool partial = false;
    for (const Command& c : kCommands) {
        if (c.prefix[0] != b) continue;
        size_t k = std::min<size_t>(n, c.prefixLen);
        if (std::memcmp(c.prefix, p, k) != 0) continue;
        if (k < size_t(c.prefixLen))
            partial = true;
        else if (!best || c.prefixLen > best->prefixLen)
            best = &c;
    }
    // A longer command may still match once more bytes arrive.
    if (partial) return kNeedMore;
    if (!best) {
        if (selected || b == DLE) {
            ++unknown;
            char buf[48];
            std::snprintf(buf, sizeof buf, "-- unknown command %02X %02X", p[0], p[1]);
            addLog(buf);
        }
        return 2;
    }
    size_t len = best->params >= 0 ? best->prefixLen + size_t(best->params) : best->length(p, n);
    if (len == kNeedMore) return kNeedMore;
    if (len > options.maxCommandBytes) {
        addLog(std::string("-- ") + best->name + " too large (" + std::to_string(len) + " bytes), discarded");
        ++unknown;
        // What has arrived of it goes now; the rest is discarded as it comes.
        if (n >= len) return len;
        skip = len - n;
        return n;
    }
    if (n < len) return kNeedMore;
    if (!selected && !best->realTime) return len;
    addLog(describe(*best, p, len));
    if (best->run) best->run(*this, p, len);
    return len;
}

}   // namespace devsim
