// The impact models ("impact": true in the model file): the paper customize value 3 loads, the
// extended status (FS ( e), the bytes held while the printer is offline (only DLE commands act),
// the loaded font by memory switch 2 (its two-byte text is the multi-byte models', MultiByteText)
// and the user-memory record 0x80 0x23 0x34.
#include "outside/devsim/PrinterImpl.h"

#include "platform/base/Strings.h"

#include <algorithm>

namespace devsim {

namespace {

constexpr std::uint8_t DLE = 0x10;
// The extended status bytes: 0x40 each; byte 2 plus 0x01 while the receipt is offline.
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

std::array<std::uint8_t, 2> Printer::Impl::extendedStatus() const
{
    return {static_cast<std::uint8_t>(kExtendedBase | detail::slipExtendedBits(*this) | detail::micrExtendedBits(*this)),
            static_cast<std::uint8_t>(kExtendedBase | (isOnline() ? 0 : kReceiptOffline))};
}

void Printer::Impl::sendExtendedStatus()
{
    lastExtended = extendedStatus();
    send({0x39, lastExtended[0], lastExtended[1], 0x00});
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
    sendExtendedStatus();
}

void Printer::Impl::extendedStatusChanged()
{
    if (!extendedOn || away()) return;
    if (extendedStatus() == lastExtended) return;
    sendExtendedStatus();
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

}   // namespace devsim
