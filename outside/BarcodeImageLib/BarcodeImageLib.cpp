// The symbol-image library: MakeBarcode lays out a barcode or symbol with libzint and reports its
// size in dots at the module size the options name; for QR Code it also returns the picture.
#include "outside/BarcodeImageLib/BarcodeImageLib.h"
#include "outside/BarcodeImageLib/SymbolEncoder.h"

#include "platform/com/Bstr.h"

#include <zint.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What layOut hands back: the size in dots and, when the symbol was drawn, its picture. PDF417 is
// only measured, so its picture stays empty.
struct Layout {
    int width = 0, height = 0;
    bil::Picture picture;
};

// The zint symbology of a library code, or 0.
int zintOf(int32_t code, const MakeBarcodeOptions& o, bool composite)
{
    // Several codes share one symbology: EAN-13 and EAN-8 both map to EANX, where zint tells them
    // apart by the number of digits. The two-dimensional codes ignore the composite flag.
    switch (code) {
    case kBilUpcA: return composite ? BARCODE_UPCA_CC : BARCODE_UPCA;
    case kBilUpcE: return composite ? BARCODE_UPCE_CC : BARCODE_UPCE;
    case kBilEan13:
    case kBilEan8: return composite ? BARCODE_EANX_CC : BARCODE_EANX;
    case kBilGs1128: return composite ? BARCODE_GS1_128_CC : BARCODE_GS1_128;
    case kBilDataBar:
    case kBilDataBarTruncated: return composite ? BARCODE_DBAR_OMN_CC : BARCODE_DBAR_OMN;
    case kBilDataBarExpanded: return composite ? BARCODE_DBAR_EXP_CC : BARCODE_DBAR_EXP;
    case kBilDataBarLimited: return composite ? BARCODE_DBAR_LTD_CC : BARCODE_DBAR_LTD;
    case kBilDataBarStacked: return composite ? BARCODE_DBAR_STK_CC : BARCODE_DBAR_STK;
    case kBilDataBarStackedOmni: return composite ? BARCODE_DBAR_OMNSTK_CC : BARCODE_DBAR_OMNSTK;
    case kBilDataBarExpandedStacked: return composite ? BARCODE_DBAR_EXPSTK_CC : BARCODE_DBAR_EXPSTK;
    case kBilPdf417: return BARCODE_PDF417;
    case kBilQrCode: return o.word[8] == 3 ? BARCODE_MICROQR : BARCODE_QRCODE;
    case kBilMaxiCode: return BARCODE_MAXICODE;
    case kBilAztec: return BARCODE_AZTEC;
    case kBilDataMatrix: return BARCODE_DATAMATRIX;
    default: return 0;
    }
}

// These codes carry element strings with application identifiers. The other DataBar forms hold a
// bare item number, and composites are recognised separately in the encoder.
bool isGs1(int32_t code)
{
    return code == kBilGs1128 || code == kBilDataBarExpanded || code == kBilDataBarExpandedStacked;
}

// Modules a row of a GS1 DataBar Expanded Stacked symbol holds at most, from the widest symbol
// in dots at 2 dots a module: segment pairs of 49 modules after the 2-module guards.
int expandedStackedSegments(int32_t widest)
{
    // The result counts segments, two to a pair. A width of 576 dots gives 288 modules, (288 - 2)
    // / 49 = 5 pairs and so 10 segments; the minimum of 106 dots gives 53 modules, one pair and 2
    // segments.
    const int modules = std::max(106, static_cast<int>(widest)) / 2;
    return std::clamp((modules - 2) / 49 * 2, 2, 20);
}

// Fills a zint request from the option words, then takes one of four routes: Data Matrix
// rectangles, PDF417, MaxiCode, or a plain drawing whose bitmap gives the size. The sizes in out
// are meaningful only when the result is kBilOk.
int32_t layOut(int32_t code, const MakeBarcodeOptions& o, int32_t widest, const std::string& data,
               Layout& out)
{
    // Both the word and the component's address are needed; with either missing the symbol is laid
    // out as a plain one.
    const bool composite = o.word[12] == 4 && o.component != nullptr;
    bil::Request r;
    r.symbology = zintOf(code, o, composite);
    if (r.symbology == 0) return kBilBadCode;
    r.gs1 = isGs1(code);
    r.moduleDots = o.word[3] > 0 ? o.word[3] : 2;
    if (composite) {
        // For a composite zint takes the linear part as primary and the two-dimensional component
        // as data, so the caller's data changes place. A negative component length counts as 0.
        r.primary = data;
        r.data.assign(o.component, static_cast<size_t>(std::max(0, o.word[13])));
        r.option1 = 0;   // the component form the data needs
    } else {
        r.data = data;
    }
    switch (code) {
    case kBilDataBarExpandedStacked:
        // zint counts columns of segment pairs here, hence the halving: 10 segments become 5.
        r.option2 = expandedStackedSegments(o.word[11] ? o.word[11] : 106) / 2;
        break;
    case kBilQrCode:
        // The library's levels 0 to 3 become zint's 1 to 4, so M, which is 1, is passed as 2.
        // Micro QR has no level H and stops at 3.
        r.option1 = std::clamp(o.word[7], 0, 3) + 1;
        if (r.symbology == BARCODE_MICROQR) r.option1 = std::clamp(o.word[7], 0, 2) + 1;
        break;
    case kBilAztec:
        if (o.word[7] >= 1 && o.word[7] <= 4) r.option1 = o.word[7];
        if (o.word[10] == 1) r.option2 = 0;   // compact: the smallest that fits
        break;
    case kBilDataMatrix: r.option3 = o.word[10] == 1 ? 0 : DM_SQUARE; break;
    case kBilMaxiCode: r.option1 = std::clamp(o.word[10], 4, 6); break;
    default: break;
    }
    if (code == kBilDataMatrix && o.word[18] != 0) {
        // Rectangles of 8, 12 or 16 rows, narrow first.
        int sizes[2] = {0, 0};
        // The numbers are zint's size indexes. Word 28, for example, tries 27 (12x26) and then 28
        // (12x36).
        if (o.word[18] == 25)
            sizes[0] = 25, sizes[1] = 26;
        else if (o.word[18] == 28)
            sizes[0] = 27, sizes[1] = 28;
        else if (o.word[18] == 31)
            sizes[0] = 29, sizes[1] = 30;
        else
            return kBilBadArgument;
        // The first size that holds the data wins. A failed draw only means trying the longer
        // rectangle, and the data is refused when both fail.
        for (int size : sizes) {
            r.option2 = size;
            if (bil::draw(r, out.picture)) {
                out.width = out.picture.width;
                out.height = out.picture.height;
                return kBilOk;
            }
        }
        return kBilBadData;
    }
    if (code == kBilPdf417) {
        // PDF417 uses its own module width, limited to 1 to 8 dots, and applies it to the measured
        // module counts without drawing.
        const int module = std::clamp(o.word[3], 1, 8);
        const int rowHeight = o.word[4] > 0 ? o.word[4] : 3;
        if (o.word[1] == 1 && o.word[2] >= 1 && o.word[2] <= 40) r.option1 = -1;
        // The most data columns whose symbol stays within the widest width.
        for (int columns = 30; columns >= 1; --columns) {
            r.option2 = columns;
            int modules = 0, rows = 0;
            if (!bil::measure(r, modules, rows)) continue;
            // Columns are tried downwards, so the first fit has the most. A symbol of c columns is
            // 17c + 69 modules wide: at 3 dots a module and 570 dots, 8 columns need 615 and are
            // passed over, while 7 need 564 and fit. A widest width of 0 or less sets no limit.
            if (widest > 0 && modules * module > widest) continue;
            out.width = modules * module;
            out.height = rows * rowHeight * module;
            return kBilOk;
        }
        return kBilBadData;
    }
    if (code == kBilMaxiCode) {
        // The symbol is about 1.1 inch wide whatever its data.
        if (!bil::draw(r, out.picture)) return kBilBadData;
        // The drawing above only proves that the data encodes; the size comes from the resolution
        // alone. Multiplying before dividing keeps the precision of whole numbers: 300 dpi gives
        // 210 * 300 / 203 = 310 by 295 dots.
        const int dpi = o.word[9];
        if (dpi == 180)
            out.width = 180, out.height = 167;
        else if (dpi > 0)
            out.width = 210 * dpi / 203, out.height = 200 * dpi / 203;
        else
            out.width = 210, out.height = 200;
        return kBilOk;
    }
    if (!bil::draw(r, out.picture)) return kBilBadData;
    out.width = out.picture.width;
    out.height = out.picture.height;
    return kBilOk;
}

// The picture as a 1-bit BMP file (white 0, black 1, rows bottom first).
std::vector<std::uint8_t> bmpOf(const bil::Picture& p)
{
    // BMP rows are padded to whole groups of four bytes: 42 dots need (42 + 31) / 32 = 2 groups,
    // so 8 bytes.
    const uint32_t stride = ((static_cast<uint32_t>(p.width) + 31) / 32) * 4;
    const uint32_t pixels = stride * static_cast<uint32_t>(p.height);
    // The pixels start at byte 62, after a 14-byte file header, a 40-byte information header and
    // two 4-byte palette entries.
    const uint32_t size = 62 + pixels;
    std::vector<std::uint8_t> b(size, 0);
    // BMP numbers are little-endian, and writing them byte by byte gives that order on any host.
    auto put16 = [&](size_t at, uint32_t v) {
        b[at] = static_cast<std::uint8_t>(v);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 62);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(p.width));
    put32(22, static_cast<uint32_t>(p.height));
    put16(26, 1);
    put16(28, 1);
    put32(34, pixels);
    b[54] = b[55] = b[56] = 0xFF;   // entry 0 white, entry 1 black
    for (int y = 0; y < p.height; ++y) {
        // A positive height means the bottom row comes first, so row 0 of the picture lands in the
        // last row of the file.
        std::uint8_t* row = b.data() + 62 + static_cast<size_t>(p.height - 1 - y) * stride;
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y)) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    return b;
}

BSTR nibbleText(const std::vector<std::uint8_t>& bytes)
{
    std::u16string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t v : bytes) {
        text.push_back(static_cast<char16_t>(0x30 + (v >> 4)));
        text.push_back(static_cast<char16_t>(0x30 + (v & 0x0F)));
    }
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

}   // namespace

extern "C" __attribute__((visibility("default"))) int32_t
MakeBarcode(int32_t code, int32_t* width, int32_t* height, int32_t, int32_t, MakeBarcodeOptions* options,
            int32_t length, const char* data, char16_t** image, int32_t* further)
{
    // Cleared before the arguments are checked, so it is set on a refusal too.
    if (further) *further = 0;
    if (!width || !height || !options || !data || length <= 0) return kBilBadArgument;
    Layout layout;
    // The widest width is read from *width here, before the result replaces it. A failed layout
    // leaves both sizes as the caller passed them.
    const int32_t rc = layOut(code, *options, *width, std::string(data, static_cast<size_t>(length)), layout);
    if (rc != kBilOk) return rc;
    *width = layout.width;
    *height = layout.height;
    if (image && code == kBilQrCode) {
        *image = nibbleText(bmpOf(layout.picture));
        // By now width and height have been written, so this failure leaves the new sizes behind.
        if (!*image) return kBilNoMemory;
    }
    return kBilOk;
}
