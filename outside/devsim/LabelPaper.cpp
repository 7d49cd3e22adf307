#include "outside/devsim/LabelPaper.h"

#include "outside/devsim/PrinterImpl.h"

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
        // The mark position: byte 2 bit 1 a label still waits to be taken, byte 3 bits 1 and 2 the
        // paper is not where a feed to the current or the next top of form may start (never here).
        if (m == 0x30) s.send({0x37, 0x38, static_cast<std::uint8_t>(s.labelWaiting ? 0x41 : 0x40), 0x40, 0x00});
        break;
    case 'A':
        toNextLabel(s, m == '0' ? "to the peeler" : "to the tear bar");
        // A label of a layout FS ( L 0x21 set (kinds 1 and 2) waits at the peeler to be taken.
        if (m == '0' && s.model.hasCapability("peeler") && (s.layoutKind == 1 || s.layoutKind == 2))
            s.labelWaiting = true;
        break;
    case 'B': toNextLabel(s, "to the cutter"); break;
    case 'C': toNextLabel(s, m == '2' ? "to the current top of form" : "to the next top of form"); break;
    default: ++s.unknown; s.addLog("-- FS ( L: function not simulated");
    }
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
