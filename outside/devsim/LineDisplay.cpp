#include "outside/devsim/LineDisplay.h"

#include "outside/devsim/EngineDevices.h"
#include "outside/devsim/PrinterImpl.h"
#include "outside/devsim/Render.h"

#include "platform/base/Path.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace devsim {

namespace {

using Impl = Printer::Impl;
using Bytes = std::vector<std::uint8_t>;
using detail::LineScreen;

constexpr std::uint8_t ESC = 0x1B, US = 0x1F;
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kDisplayOff = 0xFF;

struct Layout {
    char letter;
    int rows, columns, cellWidth, cellHeight;
};
constexpr Layout kLayouts[] = {
    {'a', 4, 32, 8, 16}, {'b', 8, 42, 6, 8}, {'c', 3, 32, 8, 16}, {'d', 2, 32, 8, 16}, {'e', 2, 20, 8, 16},
};

const Layout* findLayout(char letter)
{
    for (const Layout& l : kLayouts)
        if (l.letter == letter) return &l;
    return nullptr;
}

size_t le16(const std::uint8_t* p) { return p[0] + (size_t{p[1]} << 8); }

template <typename F> void withPrinter(Printer& printer, F&& f)
{
    printer.withState([&](Impl& s) { f(s); });
}

// ---- the cell grid ----

void setLayout(LineScreen& d, const Layout& l)
{
    d.layout = l.letter;
    d.rows = l.rows;
    d.columns = l.columns;
    d.cells.assign(static_cast<size_t>(d.rows * d.columns), LineScreen::Cell{});
    d.row = d.column = 0;
    d.windowDefined = false;
    d.window = {0, 0, d.columns - 1, d.rows - 1};
}

LineScreen& screen(Impl& s)
{
    LineScreen& d = s.lineScreen;
    if (d.cells.empty()) setLayout(d, *findLayout(d.layout));
    return d;
}

LineScreen::Cell& cell(LineScreen& d, int row, int column)
{
    return d.cells[static_cast<size_t>(row * d.columns + column)];
}

void changed(LineScreen& d) { ++d.revision; }

void clearArea(LineScreen& d, const LineScreen::Area& a)
{
    for (int r = a.top; r <= a.bottom; ++r)
        for (int c = a.left; c <= a.right; ++c) cell(d, r, c) = LineScreen::Cell{};
    changed(d);
}

void scrollUp(LineScreen& d)
{
    const LineScreen::Area& w = d.window;
    for (int r = w.top; r < w.bottom; ++r)
        for (int c = w.left; c <= w.right; ++c) cell(d, r, c) = cell(d, r + 1, c);
    for (int c = w.left; c <= w.right; ++c) cell(d, w.bottom, c) = LineScreen::Cell{};
    changed(d);
}

// A line feed: the next row of the window; at its last row the window scrolls (vertical scroll
// mode, or a write running past the end of a defined window) or the cursor goes back to the top.
void lineFeed(LineScreen& d, bool wrapping)
{
    if (d.row < d.window.top || d.row >= d.window.bottom) {
        if (d.row == d.window.bottom && (d.scrollMode || (wrapping && d.windowDefined)))
            scrollUp(d);
        else
            d.row = d.window.top;
        return;
    }
    ++d.row;
}

// Before a character of width cells: a cursor past the window's right edge (or a two-byte
// character that would not fit) wraps to the next row.
void wrapFor(LineScreen& d, int width)
{
    if (d.column < d.window.left || d.column > d.window.right) d.column = std::max(d.column, d.window.left);
    if (d.column + width - 1 > d.window.right) {
        d.column = d.window.left;
        lineFeed(d, true);
    }
}

// A two-byte character's half that an overwrite cuts off becomes a blank.
void breakWide(LineScreen& d, int row, int column)
{
    LineScreen::Cell& c = cell(d, row, column);
    if (c.wide && column + 1 < d.columns) cell(d, row, column + 1) = LineScreen::Cell{};
    if (c.wideRight && column > 0) cell(d, row, column - 1) = LineScreen::Cell{};
}

void put(LineScreen& d, std::uint8_t code, std::uint8_t trail = 0)
{
    const int width = trail ? 2 : 1;
    wrapFor(d, width);
    for (int i = 0; i < width; ++i) breakWide(d, d.row, d.column + i);
    LineScreen::Cell& c = cell(d, d.row, d.column);
    c = LineScreen::Cell{code, trail, trail != 0, false, d.reverse, d.blink};
    if (trail) cell(d, d.row, d.column + 1) = LineScreen::Cell{0, 0, false, true, d.reverse, d.blink};
    d.column += width;
    changed(d);
}

std::string rowText(const LineScreen& d, int row)
{
    std::string text;
    for (int c = 0; c < d.columns; ++c) {
        const LineScreen::Cell& x = d.cells[static_cast<size_t>(row * d.columns + c)];
        text += static_cast<char>(x.wideRight ? d.cells[static_cast<size_t>(row * d.columns + c - 1)].trail : x.code);
    }
    return text;
}

void logRows(Impl& s)
{
    const LineScreen& d = screen(s);
    std::string line = "DISPLAY";
    for (int r = 0; r < d.rows; ++r) line += " \"" + rowText(d, r) + "\"";
    s.addLog(line);
}

bool isLeadByte(int codePage, std::uint8_t b)
{
    if (codePage == 932) return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    return codePage == 936 && b >= 0x81 && b <= 0xFE;
}

bool isTrailByte(int codePage, std::uint8_t b)
{
    if (codePage == 932) return b >= 0x40 && b <= 0xFC && b != 0x7F;
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// ---- drawing ----

line::Picture draw(const Model::CustomerDisplay& glass, const LineScreen& d)
{
    const Layout& l = *findLayout(d.layout);
    const int dotsX = glass.dotsWidth, dotsY = glass.dotsHeight;
    std::vector<bool> lit(static_cast<size_t>(dotsX * dotsY), false);
    const int left = (dotsX - l.columns * l.cellWidth) / 2;
    const bool small = l.cellWidth < 8;
    for (int r = 0; r < d.rows; ++r) {
        const int top = r * dotsY / d.rows + (dotsY / d.rows - l.cellHeight) / 2;
        for (int c = 0; c < d.columns; ++c) {
            const LineScreen::Cell& at = d.cells[static_cast<size_t>(r * d.columns + c)];
            if (at.wideRight) continue;
            const int x0 = left + c * l.cellWidth;
            const int w = at.wide ? 2 * l.cellWidth : l.cellWidth;
            auto dot = [&](int x, int y, bool on) {
                if (x0 + x < dotsX && top + y < dotsY && x0 + x >= 0 && top + y >= 0)
                    lit[static_cast<size_t>((top + y) * dotsX + x0 + x)] = on != at.reverse;
            };
            if (at.wide) {
                // A two-byte character: a box over both cells.
                for (int y = 0; y < l.cellHeight; ++y)
                    for (int xx = 0; xx < w; ++xx)
                        dot(xx, y, (y == 1 || y == l.cellHeight - 2) && xx >= 1 && xx <= w - 2 ? true
                                   : (xx == 1 || xx == w - 2) && y >= 1 && y <= l.cellHeight - 2);
                continue;
            }
            if (at.code == kBlank || at.code == 0x7F || at.code < 0x20) {
                if (at.reverse)
                    for (int y = 0; y < l.cellHeight; ++y)
                        for (int xx = 0; xx < w; ++xx) dot(xx, y, false);
                continue;
            }
            const Bitmap glyph = detail::renderChar(static_cast<char32_t>(at.code),
                                                    detail::TextStyle{1, 1, false, 0, small, false});
            for (int y = 0; y < l.cellHeight; ++y)
                for (int xx = 0; xx < w; ++xx)
                    dot(xx, y,
                        glyph.width > 0 && glyph.height > 0 &&
                            glyph.at(xx * glyph.width / w, y * glyph.height / l.cellHeight));
        }
    }
    line::Picture pic;
    const int k = line::kPixelsPerDot;
    pic.width = dotsX * k;
    pic.height = dotsY * k;
    pic.rgb.assign(static_cast<size_t>(pic.width) * pic.height, 0xFFFFFF);
    if (!d.on) return pic;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            if (lit[static_cast<size_t>((y / k) * dotsX + x / k)]) pic.rgb[static_cast<size_t>(y) * pic.width + x] = 0;
    return pic;
}

// ---- commands ----

// US ( E: the display's memory switches in setting mode.
void displaySetting(Impl& s, const std::uint8_t* c, size_t len)
{
    auto& d = s.devices;
    const std::uint8_t fn = c[5];
    const std::uint8_t* data = c + 6;
    const size_t dn = len - 6;
    if (fn == 1 && dn == 2 && data[0] == 'I' && data[1] == 'N') {
        d.displaySettingMode = true;
    } else if (fn == 2 && dn == 3 && std::memcmp(data, "OUT", 3) == 0) {
        d.displaySettingMode = false;
    } else if (fn == 3 && d.displaySettingMode) {
        for (size_t i = 0; i + 9 <= dn; i += 9)
            d.displaySwitches[data[i]] = Bytes(data + i + 1, data + i + 9);
    } else {
        ++s.unknown;
        s.addLog("-- display: US ( E function not taken");
    }
}

void notTaken(Impl& s, const char* what)
{
    ++s.unknown;
    s.addLog(std::string("-- display: ") + what + " not taken");
}

void selfTest(Impl& s)
{
    LineScreen& d = screen(s);
    s.addLog("DISPLAY US @");
    clearArea(d, {0, 0, d.columns - 1, d.rows - 1});
    const std::string lines[2] = {"SELF TEST", s.model.modelName};
    for (int r = 0; r < 2 && r < d.rows; ++r)
        for (int c = 0; c < d.columns && c < static_cast<int>(lines[r].size()); ++c)
            cell(d, r, c).code = static_cast<std::uint8_t>(lines[r][static_cast<size_t>(c)]);
    d.row = d.column = 0;
    logRows(s);
}

void initialise(Impl& s)
{
    LineScreen& d = screen(s);
    const char layout = d.layout;
    const std::set<int> descriptors = d.descriptors;
    d = LineScreen{};
    d.descriptors = descriptors;
    setLayout(d, *findLayout(layout));
    changed(d);
    s.addLog("DISPLAY ESC @");
    logRows(s);
}

// ESC W 1 1 x1 y1 x2 y2 / ESC W 1 0: window 1 from column x1, row y1 to x2, y2 (1-based).
size_t windowCommand(Impl& s, const std::uint8_t* p, size_t n)
{
    if (n < 4) return 0;
    LineScreen& d = screen(s);
    if (p[3] == 0) {
        if (p[2] != 1) notTaken(s, "ESC W of another window");
        else {
            d.windowDefined = false;
            d.window = {0, 0, d.columns - 1, d.rows - 1};
            s.addLog("DISPLAY window 1 cancelled");
        }
        return 4;
    }
    if (n < 8) return 0;
    const int x1 = p[4], y1 = p[5], x2 = p[6], y2 = p[7];
    if (p[2] != 1 || p[3] != 1 || x1 < 1 || y1 < 1 || x2 < x1 || y2 < y1 || x2 > d.columns || y2 > d.rows) {
        notTaken(s, "ESC W window");
        return 8;
    }
    d.windowDefined = true;
    d.window = {x1 - 1, y1 - 1, x2 - 1, y2 - 1};
    char line[64];
    std::snprintf(line, sizeof line, "DISPLAY window 1 from %d,%d to %d,%d", x1, y1, x2, y2);
    s.addLog(line);
    if (d.row < d.window.top || d.row > d.window.bottom || d.column < d.window.left || d.column > d.window.right + 1) {
        d.row = d.window.top;
        d.column = d.window.left;
    }
    return 8;
}

// US ( D: 3 L 1 2 the layout, 4 0 m the window mode.
void layoutCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    LineScreen& d = screen(s);
    const std::uint8_t* data = c + 5;
    const size_t dn = len - 5;
    if (dn == 4 && data[0] == 3 && data[2] == 1 && data[3] == 2 && findLayout(static_cast<char>(data[1]))) {
        setLayout(d, *findLayout(static_cast<char>(data[1])));
        changed(d);
        s.addLog(std::string("DISPLAY layout ") + static_cast<char>(data[1]));
    } else if (dn == 3 && data[0] == 4 && data[1] == 0) {
        d.windowMode = data[2];
        char line[40];
        std::snprintf(line, sizeof line, "DISPLAY window mode %02X", data[2]);
        s.addLog(line);
    } else {
        notTaken(s, "US ( D function");
    }
}

// US ( G 2 0 f v: blink (21) and reverse (22) of the text written, the double-byte modes of 936
// (60) and 932 (61).
void characterCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    LineScreen& d = screen(s);
    if (len != 7) {
        notTaken(s, "US ( G function");
        return;
    }
    const bool on = (c[6] & 1) != 0;
    switch (c[5]) {
    case 0x21: d.blink = on; break;
    case 0x22: d.reverse = on; break;
    case 0x60: d.doubleByte = on ? 936 : (d.doubleByte == 936 ? 0 : d.doubleByte); break;
    case 0x61: d.doubleByte = on ? 932 : (d.doubleByte == 932 ? 0 : d.doubleByte); break;
    default: notTaken(s, "US ( G function");
    }
}

size_t escCommand(Impl& s, const std::uint8_t* p, size_t n)
{
    LineScreen& d = screen(s);
    if (n < 2) return 0;
    switch (p[1]) {
    case '=':
        if (n < 3) return 0;
        if (p[2] != 2) {
            s.devices.displaySelected = false;
            s.selected = (p[2] & 1) != 0;
            s.addLog("ESC = " + std::to_string(p[2]));
        }
        return 3;
    case '@': initialise(s); return 2;
    case 't':
        if (n < 3) return 0;
        d.codeTable = p[2];
        return 3;
    case 'R':
        if (n < 3) return 0;
        d.international = p[2];
        return 3;
    case '%':
        if (n < 3) return 0;
        d.userCharacters = (p[2] & 1) != 0;
        return 3;
    case 'W': return windowCommand(s, p, n);
    default: notTaken(s, "ESC command"); return 2;
    }
}

size_t usCommand(Impl& s, const std::uint8_t* p, size_t n)
{
    LineScreen& d = screen(s);
    if (n < 2) return 0;
    const auto three = [&](auto&& f) -> size_t {
        if (n < 3) return 0;
        f(p[2]);
        return 3;
    };
    switch (p[1]) {
    case 0x01: d.scrollMode = false; return 2;
    case 0x02: d.scrollMode = true; return 2;
    case 0x03: d.scrollMode = false; return 2;
    case '@': selfTest(s); return 2;
    case '$':
        if (n < 4) return 0;
        if (p[2] < 1 || p[2] > d.columns || p[3] < 1 || p[3] > d.rows) notTaken(s, "US $ position");
        else {
            d.column = p[2] - 1;
            d.row = p[3] - 1;
        }
        return 4;
    case 'C': return three([&](std::uint8_t v) { d.cursorShown = (v & 1) != 0; });
    case 'r': return three([&](std::uint8_t v) { d.reverse = (v & 1) != 0; });
    case 'X':
        return three([&](std::uint8_t v) {
            if (v < 1 || v > 4) notTaken(s, "US X brightness");
            else if (d.brightness != v) {
                d.brightness = v;
                changed(d);
            }
        });
    case 'E':
        return three([&](std::uint8_t v) {
            const bool on = v != kDisplayOff;
            if (on != d.on) changed(d);
            d.on = on;
            d.blinkInterval = on ? v : 0;
        });
    case '#':
        if (n < 4) return 0;
        if (p[3] == 0) {
            if (p[2] == 0) d.descriptors.clear();
            else notTaken(s, "US # descriptor");
        } else if (p[2] == 0) {
            d.descriptors.erase(p[3]);
        } else {
            d.descriptors.insert(p[3]);
        }
        return 4;
    case '(': {
        if (n < 5) return 0;
        const size_t len = 5 + le16(p + 3);
        if (n < len) return 0;
        if (p[2] == 'E' && len >= 6) {
            char line[48];
            std::snprintf(line, sizeof line, "DISPLAY US ( E %02X (%zu bytes)", p[5], len);
            s.addLog(line);
            displaySetting(s, p, len);
        } else if (p[2] == 'D') {
            layoutCommand(s, p, len);
        } else if (p[2] == 'G') {
            characterCommand(s, p, len);
        } else {
            notTaken(s, "US ( function");
        }
        return len;
    }
    default: notTaken(s, "US command"); return 2;
    }
}

bool isText(std::uint8_t b) { return b >= 0x20 || b == 0x7F; }

}   // namespace

namespace detail {

size_t lineDisplayInterpretOne(Impl& s, const std::uint8_t* p, size_t n)
{
    LineScreen& d = screen(s);
    const std::uint8_t b = p[0];
    if (isText(b)) {
        size_t taken = 1;
        if (isLeadByte(d.doubleByte, b)) {
            if (n < 2) return 0;
            if (isTrailByte(d.doubleByte, p[1]) && d.window.right > d.window.left) taken = 2;
        }
        if (taken == 2) put(d, b, p[1]);
        else put(d, b == 0x7F ? kBlank : b);
        // The rows are logged at the end of each run of text.
        if (n == taken || !isText(p[taken])) logRows(s);
        return taken;
    }
    switch (b) {
    case 0x0C:
        s.addLog("DISPLAY FF");
        clearArea(d, d.window);
        d.row = d.window.top;
        d.column = d.window.left;
        logRows(s);
        return 1;
    case 0x0D: d.column = d.window.left; return 1;
    case 0x0A: lineFeed(d, false); return 1;
    case 0x08: d.column = std::max(d.window.left, d.column - 1); return 1;
    case 0x09: d.column = std::min(d.window.right + 1, d.column + 1); return 1;
    case 0x0B:
        d.row = d.window.top;
        d.column = d.window.left;
        return 1;
    case ESC: return escCommand(s, p, n);
    case US: return usCommand(s, p, n);
    default: break;
    }
    char line[40];
    std::snprintf(line, sizeof line, "-- display: byte 0x%02X not taken", b);
    ++s.unknown;
    s.addLog(line);
    return 1;
}

void lineDisplayWritten(Impl& s)
{
    LineScreen& d = s.lineScreen;
    if (d.cells.empty() || d.revision == d.drawnRevision || s.options.outFolder.empty()) return;
    d.drawnRevision = d.revision;
    const line::Picture pic = draw(s.model.customerDisplay, d);
    if (!writeRgbPng(pic.width, pic.height, pic.rgb, plat::joinPath(s.options.outFolder, "display.png")))
        s.addLog("-- cannot write display.png");
}

}   // namespace detail

void selectDisplay(Impl& s, const std::uint8_t*, size_t)
{
    s.devices.displaySelected = true;
    s.selected = false;
}

size_t displayInterpretOne(Impl& s, const std::uint8_t* p, size_t n)
{
    if (s.options.graphicDisplay) return detail::graphicDisplayInterpretOne(s, p, n);
    return detail::lineDisplayInterpretOne(s, p, n);
}

namespace line {

std::vector<std::string> displayRows(Printer& printer)
{
    std::vector<std::string> rows;
    withPrinter(printer, [&](Impl& s) {
        const LineScreen& d = screen(s);
        for (int r = 0; r < d.rows; ++r) rows.push_back(rowText(d, r));
    });
    return rows;
}

char displayLayout(Printer& printer)
{
    char layout = 0;
    withPrinter(printer, [&](Impl& s) { layout = screen(s).layout; });
    return layout;
}

Picture displayPicture(Printer& printer)
{
    Picture pic;
    withPrinter(printer, [&](Impl& s) { pic = draw(s.model.customerDisplay, screen(s)); });
    return pic;
}

Picture drawRows(const Model& model, char layout, const std::vector<std::string>& rows, int twoByteCodePage)
{
    const Layout* l = findLayout(layout);
    if (!l) return {};
    LineScreen d;
    setLayout(d, *l);
    for (int r = 0; r < d.rows && r < static_cast<int>(rows.size()); ++r) {
        const std::string& text = rows[static_cast<size_t>(r)];
        d.row = r;
        d.column = 0;
        for (size_t i = 0; i < text.size() && d.column < d.columns; ++i) {
            const auto b = static_cast<std::uint8_t>(text[i]);
            const auto next = i + 1 < text.size() ? static_cast<std::uint8_t>(text[i + 1]) : 0;
            if (isLeadByte(twoByteCodePage, b) && isTrailByte(twoByteCodePage, next) && d.column + 1 < d.columns) {
                put(d, b, next);
                ++i;
            } else {
                put(d, b);
            }
        }
    }
    return draw(model.customerDisplay, d);
}

int displayBrightness(Printer& printer)
{
    int v = 0;
    withPrinter(printer, [&](Impl& s) { v = screen(s).brightness; });
    return v;
}

bool displayOn(Printer& printer)
{
    bool v = false;
    withPrinter(printer, [&](Impl& s) { v = screen(s).on; });
    return v;
}

int displayBlinkInterval(Printer& printer)
{
    int v = 0;
    withPrinter(printer, [&](Impl& s) { v = screen(s).blinkInterval; });
    return v;
}

std::set<int> displayDescriptors(Printer& printer)
{
    std::set<int> v;
    withPrinter(printer, [&](Impl& s) { v = screen(s).descriptors; });
    return v;
}

std::array<int, 2> displayCursor(Printer& printer)
{
    std::array<int, 2> v{};
    withPrinter(printer, [&](Impl& s) { v = {screen(s).row, screen(s).column}; });
    return v;
}

}   // namespace line

void setCustomerDisplayAttached(Printer& printer, bool attached)
{
    withPrinter(printer, [&](Impl& s) { s.devices.displayAttached = attached; });
}

std::array<std::string, 2> customerDisplayText(Printer& printer)
{
    const std::vector<std::string> rows = line::displayRows(printer);
    return {rows.size() > 0 ? rows[0] : std::string(), rows.size() > 1 ? rows[1] : std::string()};
}

bool customerDisplaySettingMode(Printer& printer)
{
    bool mode = false;
    withPrinter(printer, [&](Impl& s) { mode = s.devices.displaySettingMode; });
    return mode;
}

std::vector<std::uint8_t> customerDisplaySwitch(Printer& printer, int number)
{
    std::vector<std::uint8_t> bytes;
    withPrinter(printer, [&](Impl& s) {
        auto it = s.devices.displaySwitches.find(number);
        if (it != s.devices.displaySwitches.end()) bytes = it->second;
    });
    return bytes;
}

}   // namespace devsim
