// The impact models ("impact": true in the model file): the paper customize value 3 loads, the
// extended status (FS ( e), the bytes held while the printer is offline (only DLE commands act),
// the loaded font by memory switch 2, the user-memory record 0x80 0x23 0x34 and the two-byte mode
// of the Chinese fonts (GB18030).
#include "outside/devsim/PrinterImpl.h"

#include "platform/base/Strings.h"

#include <algorithm>

namespace devsim {

namespace {

constexpr std::uint8_t DLE = 0x10;
// The extended status byte: 0x40 plus 0x01 while the receipt is offline.
constexpr std::uint8_t kExtendedBase = 0x40, kReceiptOffline = 0x01;

}   // namespace

bool Printer::Impl::followImpactPaper()
{
    if (!model.impact) return false;
    const auto it = customizeValues.find(3);
    if (it == customizeValues.end()) return true;
    // 5: 76 mm with the full line, 4: 69.5 mm, 2: 57.5 mm (the lines of 200, 180 and 150 dots).
    int mm = 0, share = 0;
    switch (it->second) {
    case 5: mm = 76, share = 200; break;
    case 4: mm = 70, share = 180; break;
    case 2: mm = 58, share = 150; break;
    default: return true;
    }
    paperWidthMm = mm;
    const int dots = model.printableDots * share / 200;
    if (!page.blank()) return true;
    page = detail::PageComposer(dots, options.maxPageRows);
    page.setBandObserver(options.bandObserver);
    page.setDrawGlyphs(options.drawGlyphs);
    return true;
}

std::uint8_t Printer::Impl::extendedStatus() const
{
    return static_cast<std::uint8_t>(kExtendedBase | (isOnline() ? 0 : kReceiptOffline));
}

void Printer::Impl::setExtendedStatus(const std::uint8_t* c, size_t len)
{
    // FS ( e 2 0 0x33 n: n not 0 sends the status at once and at each change; n beyond 0x03 (the
    // offline-execution form 0xFF) leaves the receipt's offline state to it alone.
    if (len != 7 || c[5] != 0x33) {
        ++unknown;
        addLog("-- FS ( e: function not simulated");
        return;
    }
    extendedOn = c[6] != 0;
    extendedOffline = (c[6] & 0xFC) != 0;
    if (!extendedOn) return;
    lastExtended = extendedStatus();
    send({0x39, lastExtended, kExtendedBase, 0x00});
}

void Printer::Impl::extendedStatusChanged()
{
    if (!extendedOn || away()) return;
    const std::uint8_t now = extendedStatus();
    if (now == lastExtended) return;
    lastExtended = now;
    send({0x39, now, kExtendedBase, 0x00});
}

bool Printer::Impl::holdsWhileOffline(std::uint8_t first) const
{
    return model.impact && first != DLE && !away() && !isOnline();
}

std::string Printer::Impl::loadedFont() const
{
    // Memory switch 2, switch 6 off: the GB2312 font prints GB18030.
    if (model.impact && model.languageFont == "CHINA GB2312") {
        const auto it = memorySwitches.find(2);
        if (it != memorySwitches.end() && !(it->second & 0x20)) return "CHINA GB18030";
    }
    return model.languageFont;
}

std::uint8_t Printer::Impl::userRecord() const
{
    const auto it = settings.find("Setting/PowerOnNotify");
    const bool notify = it != settings.end() && it->second.value == "1";
    return static_cast<std::uint8_t>(0x40 | (notify ? 0x02 : 0) | (paperWidthMm <= 58 ? 0x01 : 0));
}

void Printer::Impl::storeUserRecord(std::uint8_t r)
{
    const std::string notify((r & 0x02) ? "1" : "0");
    settings["Setting/PowerOnNotify"].value = notify;
    // The impact models load their paper by customize value 3.
    if (!model.impact) paperWidthMm = (r & 0x01) ? 58 : 80;
}

size_t Printer::Impl::chineseText(const std::uint8_t* p, size_t run, bool mayContinue)
{
    // GB18030: a lead byte 0x81..0xFE takes a trail byte 0x40..0xFE (not 0x7F), or a digit, a lead
    // byte and a digit; other bytes print alone. Two- and four-byte characters take double width.
    detail::TextStyle single = style;
    single.emphasized = single.emphasized || doubleStrike;
    single.cellRows = model.impact ? 9 : 0;
    detail::TextStyle wide = single;
    wide.widthMul = std::min(single.widthMul * 2, 8);
    const auto lead = [](std::uint8_t b) { return b >= 0x81 && b <= 0xFE; };
    const auto digit = [](std::uint8_t b) { return b >= '0' && b <= '9'; };
    size_t i = 0;
    while (i < run) {
        const std::uint8_t b = p[i];
        if (!lead(b)) {
            page.addChar(b, single, lineSpacing, PrintedChar{codeTable, charSet, b});
            ++i;
            continue;
        }
        size_t n = 0;
        if (i + 1 < run && digit(p[i + 1])) {
            if (i + 3 < run) n = lead(p[i + 2]) && digit(p[i + 3]) ? 4 : 1;
        } else if (i + 1 < run) {
            n = p[i + 1] >= 0x40 && p[i + 1] != 0x7F ? 2 : 1;
        }
        if (n == 0) {
            // The rest of the character is still on its way.
            if (mayContinue) break;
            n = run - i;
        }
        const std::u16string u = plat::decode(54936, std::string_view(reinterpret_cast<const char*>(p + i), n));
        page.addChar(u.empty() ? U'?' : u[0], n == 1 ? single : wide, lineSpacing, PrintedChar{codeTable, charSet, b});
        i += n;
    }
    return i;
}

}   // namespace devsim
