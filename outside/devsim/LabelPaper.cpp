#include "outside/devsim/LabelPaper.h"

#include "outside/devsim/PrinterImpl.h"

#include <algorithm>
#include <array>
#include <string>

namespace devsim::detail {

namespace {

constexpr std::uint8_t kUnitSeparator = 0x1F;

// Prints what is in the line buffer and ends the label's page: each label is one page picture.
void toNextLabel(Printer::Impl& s, const char* where)
{
    if (!s.page.lineEmpty()) s.page.printLine(0);
    s.endPage();
    s.addLog(std::string("-- label fed ") + where);
}

}   // namespace

void paperLayoutCommand(Printer::Impl& s, const std::uint8_t* c, size_t len)
{
    if (len >= 7 && (c[5] == 0x21 || c[5] == 0x22)) return mobileLayoutCommand(s, c, len);
    if (len < 7 || (s.model.paperLayout == 0 && s.layoutKind < 0)) {
        s.addLog("-- FS ( L: no label paper loaded");
        return;
    }
    const std::uint8_t fn = c[5], m = c[6];
    switch (fn) {
    case 0x30:
        // The mark position: byte 2 bit value 1 a label still waits to be taken, byte 3 bits 1 and 2 the
        // paper is not where a feed to the current or the next top of form may start (never here).
        if (m == 0x30) s.send({0x37, 0x38, static_cast<std::uint8_t>(s.labelWaiting ? 0x41 : 0x40), 0x40, 0x00});
        break;
    case 'A':
        toNextLabel(s, m == '0' ? "to the peeler" : "to the tear bar");
        // On a model with the peeler the label stays there until a person takes it: the model's own
        // label paper, or a label layout FS ( L 0x21 set (kinds 1 and 2).
        if (m == '0' && s.model.hasCapability("peeler") &&
            (s.layoutKind < 0 || s.layoutKind == 1 || s.layoutKind == 2)) {
            s.labelWaiting = true;
            s.addLog("-- label waits to be taken");
            s.stateChanged();
        }
        break;
    case 'B': toNextLabel(s, "to the cutter"); break;
    case 'C': toNextLabel(s, m == '2' ? "to the current top of form" : "to the next top of form"); break;
    default: ++s.unknown; s.addLog("-- FS ( L: function not simulated");
    }
}

namespace {

bool isProcessIdRequest(const std::uint8_t* p, size_t n)
{
    return n >= 6 && p[0] == 0x1D && p[1] == '(' && p[2] == 'H' && p[5] == 0x30;
}

bool isLabelLayout(int kind) { return kind == 1 || kind == 2; }

bool peelsAtTheCut(const Model& m) { return isLabelLayout(m.layoutKind) && m.hasCapability("peeler"); }

}   // namespace

bool takenWhileLabelWaits(const Printer::Impl& s, const std::uint8_t* p, size_t n)
{
    constexpr std::uint8_t kDle = 0x10, kEsc = 0x1B, kFs = 0x1C;
    if (n == 0) return false;
    if (p[0] == kDle) return true;
    if (p[0] == kEsc) return n >= 2 && p[1] == '=';
    if (p[0] == kFs) return n >= 6 && p[1] == '(' && p[2] == 'L' && p[5] == 0x30;
    return peelsAtTheCut(s.model) && isProcessIdRequest(p, n);
}

void loadModelLayout(Printer::Impl& s)
{
    s.layoutKind = s.model.layoutKind;
    s.layoutValues = {};
    if (s.layoutKind >= 0) s.layoutValues[5] = 10L * s.paperWidthMm;
}

bool cutToThePeeler(Printer::Impl& s)
{
    if (!peelsAtTheCut(s.model) || !isLabelLayout(s.layoutKind)) return false;
    toNextLabel(s, "to the peeler");
    s.labelWaiting = true;
    s.addLog("-- label waits to be taken");
    s.stateChanged();
    return true;
}

size_t takeRequestsPastHeldPrint(Printer::Impl& s, const std::uint8_t* data, size_t n)
{
    if (!s.labelWaiting || s.in.empty() || s.skip != 0) return 0;
    size_t pos = 0;
    // A process-id request here asks after the held print: it waits with it.
    while (pos < n && takenWhileLabelWaits(s, data + pos, n - pos) && !isProcessIdRequest(data + pos, n - pos)) {
        const size_t used = s.interpretOne(data + pos, n - pos);
        if (used == 0) break;
        pos += used;
    }
    return pos;
}

void labelPaperFromValue117(Printer::Impl& s)
{
    const auto it = s.customizeValues.find(117);
    if (it == s.customizeValues.end()) return;
    const int mm = static_cast<int>(it->second);
    const auto& widths = s.model.paperWidthsMm;
    if (std::find(widths.begin(), widths.end(), mm) == widths.end()) return;
    int dots = s.model.printableDots;
    if (mm == 58) dots = 420 * s.model.dpi / 203;
    else if (mm == 40) dots = 280 * s.model.dpi / 203;
    else if (mm != 80) return;
    s.paperWidthMm = mm;
    dots = std::min(dots, s.model.printableDots);
    if (!s.page.blank()) return;
    s.page = PageComposer(dots, s.options.maxPageRows);
    s.page.setBandObserver(s.options.bandObserver);
    s.page.setDrawGlyphs(s.options.drawGlyphs);
}

size_t counterLength(const std::uint8_t* p, size_t n)
{
    if (n < 3) return 0;
    if (p[2] == '0' || p[2] == '2') return 5;
    if (p[2] != ';') return 3;
    // Five fields, each ended by ';' (at most five digits each).
    int ends = 0;
    for (size_t i = 3; i < n && i < 3 + 5 * 6; ++i)
        if (p[i] == ';' && ++ends == 5) return i + 1;
    return n >= 3 + 5 * 6 ? 3 : 0;
}

void counterCommand(Printer::Impl& s, const std::uint8_t* c, size_t len)
{
    auto& k = s.counter;
    if (c[2] == '0' && len == 5) {
        k.digits = std::min<int>(c[3], 5);
        k.alignment = c[4] <= 2 ? c[4] : 0;
    } else if (c[2] == '2' && len == 5) {
        k.value = c[3] | c[4] << 8;
        k.printed = 0;
    } else if (c[2] == ';' && len > 3) {
        long fields[5] = {};
        int f = 0;
        for (size_t i = 3; i < len && f < 5; ++i) {
            if (c[i] == ';') {
                ++f;
                continue;
            }
            if (c[i] < '0' || c[i] > '9') {
                ++s.unknown;
                s.addLog("-- GS C ;: a field that is not decimal");
                return;
            }
            fields[f] = fields[f] * 10 + (c[i] - '0');
        }
        k.low = fields[0];
        k.high = fields[1];
        k.step = fields[2];
        k.repeat = std::max(1L, fields[3]);
        k.value = fields[4];
        k.printed = 0;
    } else {
        ++s.unknown;
        s.addLog("-- GS C: function not simulated");
    }
}

void printCounter(Printer::Impl& s, const std::uint8_t*, size_t)
{
    auto& k = s.counter;
    std::string text = std::to_string(k.value);
    if (k.digits > 0 && static_cast<int>(text.size()) > k.digits) text = text.substr(text.size() - k.digits);
    const size_t pad = k.digits > static_cast<int>(text.size()) ? k.digits - text.size() : 0;
    if (k.alignment == 2)
        text.append(pad, ' ');
    else
        text.insert(0, pad, k.alignment == 1 ? '0' : ' ');
    for (char ch : text) s.page.addChar(static_cast<unsigned char>(ch), s.style, s.lineSpacing);
    if (++k.printed < k.repeat) return;
    k.printed = 0;
    const bool down = k.low > k.high;
    k.value += down ? -k.step : k.step;
    if (!down && k.value > k.high) k.value = k.low;
    if (down && k.value < k.high) k.value = k.low;
}

void mobileLayoutCommand(Printer::Impl& s, const std::uint8_t* c, size_t len)
{
    const std::uint8_t fn = c[5], m = c[6];
    if (fn == 0x21) {
        if (m < '0' || m > '3') {
            ++s.unknown;
            s.addLog("-- FS ( L 0x21: unknown layout kind");
            return;
        }
        std::array<long, 6> values{};
        size_t field = 0;
        long v = 0;
        bool negative = false, digits = false;
        for (size_t i = 7; i < len && field < values.size(); ++i) {
            if (c[i] == ';') {
                values[field++] = negative ? -v : v;
                v = 0, negative = false, digits = false;
            } else if (c[i] == '-' && !digits) {
                negative = true;
            } else if (c[i] >= '0' && c[i] <= '9' && v < 100000) {
                v = v * 10 + (c[i] - '0');
                digits = true;
            }
        }
        s.layoutKind = m - '0';
        s.layoutValues = values;
        s.addLog("-- paper layout kind " + std::to_string(s.layoutKind) + ", width " + std::to_string(values[5]));
        return;
    }
    if (m != 0x40 && m != 0x50) {
        ++s.unknown;
        return;
    }
    // Before any layout is set: plain paper of the loaded width.
    const int kind = s.layoutKind < 0 ? 0 : s.layoutKind;
    std::array<long, 6> values = s.layoutValues;
    if (s.layoutKind < 0) values = {0, 0, 0, 0, 0, 10L * s.paperWidthMm};
    const bool dots = m == 0x50;
    std::string text = dots ? "K80" : "K40";
    text.push_back(static_cast<char>(kUnitSeparator));
    text += std::to_string(kind);
    for (long v : values) {
        text.push_back(static_cast<char>(kUnitSeparator));
        text += std::to_string(dots && s.model.dpi > 0 ? v * s.model.dpi / 254 : v);
    }
    s.sendText(0x37, text);
}

std::uint8_t labelStatus(const Printer::Impl& s, std::uint8_t n)
{
    std::uint8_t b = 0x12;
    if (n == 3 && s.labelWaiting) b |= 0x04;
    return b;
}

void paperLayoutReply(Printer::Impl& s, std::uint8_t m)
{
    if (m != 0x50 && m != 0x40) {
        ++s.unknown;
        return;
    }
    // "79", the paper width in millimetres, then eight fields after unit separators: the layout
    // kind, the label length and the gap in tenths of a millimetre, 0 for the other five.
    const int width = s.paperWidthMm;
    std::string text = "9" + std::to_string(width / 10) + std::to_string(width % 10);
    const long tenths = s.model.dpi > 0 ? 254L * s.model.labelDots / s.model.dpi : 0;
    const long gap = s.model.dpi > 0 ? 254L * s.model.gapDots / s.model.dpi : 0;
    const long fields[8] = {s.model.paperLayout, tenths, gap, 0, 0, 0, 0, 0};
    for (long f : fields) {
        text.push_back(static_cast<char>(kUnitSeparator));
        text += std::to_string(f);
    }
    s.sendText(0x37, text);
}

}   // namespace devsim::detail
