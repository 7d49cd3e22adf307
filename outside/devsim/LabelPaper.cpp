#include "outside/devsim/LabelPaper.h"

#include "outside/devsim/PrinterImpl.h"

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
    if (len < 7 || s.model.paperLayout == 0) {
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
        // On a model with the peeler the label stays there until a person takes it.
        if (m == '0' && s.model.hasCapability("peeler")) {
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

bool takenWhileLabelWaits(const std::uint8_t* p, size_t n)
{
    constexpr std::uint8_t kDle = 0x10, kEsc = 0x1B, kFs = 0x1C;
    if (n == 0) return false;
    if (p[0] == kDle) return true;
    if (p[0] == kEsc) return n >= 2 && p[1] == '=';
    if (p[0] == kFs) return n >= 6 && p[1] == '(' && p[2] == 'L' && p[5] == 0x30;
    return false;
}

size_t takeRequestsPastHeldPrint(Printer::Impl& s, const std::uint8_t* data, size_t n)
{
    if (!s.labelWaiting || s.in.empty() || s.skip != 0) return 0;
    size_t pos = 0;
    while (pos < n && takenWhileLabelWaits(data + pos, n - pos)) {
        const size_t used = s.interpretOne(data + pos, n - pos);
        if (used == 0) break;
        pos += used;
    }
    return pos;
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
