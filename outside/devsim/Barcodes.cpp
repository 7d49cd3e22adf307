// Barcodes and two-dimensional symbols: the GS k forms, their height, module, HRI position and HRI
// font, and the GS ( k functions of the symbol kinds '0' to '6' (PDF417, QR Code, MaxiCode, GS1
// DataBar stacked, composite, Aztec, Data Matrix). Each symbol is drawn with libzint at the
// commanded module size and printed as a raster band at the page's alignment.
#include "outside/devsim/Barcodes.h"
#include "outside/devsim/PrinterImpl.h"

#include "outside/BarcodeImageLib/SymbolEncoder.h"

#include <zint.h>

#include <algorithm>

namespace devsim {

using Impl = Printer::Impl;

namespace {

// The printed picture (symbol and HRI text) as a raster band; in page mode drawn into the page at
// its position, turned with its direction, as an image is.
void printPicture(Impl& s, const bil::Picture& p)
{
    if (p.width <= 0 || p.height <= 0) return;
    if (s.pageMode.active()) {
        Bitmap bits;
        bits.width = p.width;
        bits.height = p.height;
        bits.dots.assign(static_cast<size_t>(bits.width) * bits.height, 0);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.at(x, y)) bits.dots[static_cast<size_t>(y) * bits.width + x] = 1;
        s.pageMode.draw(bits, bits.height, s.lineSpacing);
        return;
    }
    const int bytesPerRow = (p.width + 7) / 8;
    std::vector<std::uint8_t> rows(static_cast<size_t>(bytesPerRow) * p.height, 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y))
                rows[static_cast<size_t>(y) * bytesPerRow + x / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
    s.page.raster(rows.data(), bytesPerRow, p.height, 1, 1);
}

// The symbol with its HRI text above, below or both, centred on the bars.
bil::Picture withHri(Impl& s, const bil::Picture& bars, const std::string& text)
{
    const int where = s.symbols.hriPosition;
    if (where == 0 || text.empty()) return bars;
    detail::TextStyle style;
    style.fontB = s.symbols.hriFontB;
    std::vector<Bitmap> glyphs;
    int tw = 0, th = detail::cellHeight(style.fontB);
    for (char32_t cp : detail::decodeUtf8(text)) {
        glyphs.push_back(detail::renderChar(cp, style));
        tw += glyphs.back().width;
    }
    const int gap = 2;
    const bool above = where == 1 || where == 3, below = where == 2 || where == 3;
    bil::Picture out;
    out.width = std::max(bars.width, tw);
    out.height = bars.height + (above ? th + gap : 0) + (below ? th + gap : 0);
    out.dots.assign(static_cast<size_t>(out.width) * out.height, 0);
    auto putText = [&](int top) {
        int x = (out.width - tw) / 2;
        for (const Bitmap& g : glyphs) {
            for (int y = 0; y < g.height && top + y < out.height; ++y)
                for (int i = 0; i < g.width; ++i)
                    if (g.at(i, y)) out.dots[static_cast<size_t>(top + y) * out.width + x + i] = 1;
            x += g.width;
        }
    };
    int y0 = 0;
    if (above) {
        putText(0);
        y0 = th + gap;
    }
    const int x0 = (out.width - bars.width) / 2;
    for (int y = 0; y < bars.height; ++y)
        for (int x = 0; x < bars.width; ++x)
            out.dots[static_cast<size_t>(y0 + y) * out.width + x0 + x] = bars.at(x, y);
    if (below) putText(y0 + bars.height + gap);
    return out;
}

void drawAndPrint(Impl& s, const char* command, const bil::Request& r, const std::string& hri)
{
    bil::Picture p;
    std::string why;
    if (!bil::draw(r, p, &why)) {
        ++s.unknown;
        s.addLog(std::string("-- ") + command + ": data cannot encode (" + why + ")");
        return;
    }
    // EAN and UPC print their check digit in the text as well.
    const bool eanUpc =
        r.symbology == BARCODE_EANX || r.symbology == BARCODE_UPCA || r.symbology == BARCODE_UPCE;
    printPicture(s, withHri(s, p, eanUpc && !hri.empty() && !p.text.empty() ? p.text : hri));
}

// Code 128 data of the printer's form ("{A", "{B", "{C" code sets, two-byte functions, set C
// bytes of 0 to 99) as the characters it stands for.
std::string code128Text(const std::uint8_t* d, size_t n)
{
    std::string out;
    char set = 'B';
    for (size_t i = 0; i < n; ++i) {
        if (d[i] == '{' && i + 1 < n) {
            const std::uint8_t f = d[++i];
            if (f == 'A' || f == 'B' || f == 'C')
                set = static_cast<char>(f);
            else if (f == '{')
                out += '{';
            continue;
        }
        if (set == 'C') {
            const int v = d[i] % 100;
            out += static_cast<char>('0' + v / 10);
            out += static_cast<char>('0' + v % 10);
        } else {
            out += static_cast<char>(d[i]);
        }
    }
    return out;
}

// The zint symbology of a GS k m, or 0.
int linearOf(int m)
{
    switch (m) {
    case 0:
    case 65: return BARCODE_UPCA;
    case 1:
    case 66: return BARCODE_UPCE;
    case 2:
    case 67:
    case 3:
    case 68: return BARCODE_EANX;
    case 4:
    case 69: return BARCODE_CODE39;
    case 5:
    case 70: return BARCODE_C25INTER;
    case 6:
    case 71: return BARCODE_CODABAR;
    case 72: return BARCODE_CODE93;
    case 73: return BARCODE_CODE128;
    case 74: return BARCODE_GS1_128;
    case 75:
    case 76: return BARCODE_DBAR_OMN;
    case 77: return BARCODE_DBAR_LTD;
    case 78: return BARCODE_DBAR_EXP;
    default: return 0;
    }
}

// The composite symbology of a linear-part type byte of GS ( k '4' 0x50.
int compositeOf(int type)
{
    switch (type) {
    case 0x41:
    case 0x42: return BARCODE_EANX_CC;
    case 0x43: return BARCODE_UPCA_CC;
    case 0x44:
    case 0x45: return BARCODE_UPCE_CC;
    case 0x46:
    case 0x47: return BARCODE_DBAR_OMN_CC;
    case 0x48: return BARCODE_DBAR_STK_CC;
    case 0x49: return BARCODE_DBAR_OMNSTK_CC;
    case 0x4A: return BARCODE_DBAR_LTD_CC;
    case 0x4B: return BARCODE_DBAR_EXP_CC;
    case 0x4C: return BARCODE_DBAR_EXPSTK_CC;
    case 0x4D: return BARCODE_GS1_128_CC;
    default: return 0;
    }
}

int moduleOf(int n) { return std::clamp(n, 1, 16); }

void printSymbol(Impl& s, int cn)
{
    detail::SymbolKind& k = s.symbols.kinds[static_cast<size_t>(cn)];
    const char* command = "GS ( k";
    if (!k.stored) {
        s.addLog("-- GS ( k: print without stored data");
        return;
    }
    bil::Request r;
    r.data = k.data;
    r.moduleDots = moduleOf(k.module);
    switch (cn) {
    case 0:   // PDF417: as many data columns as commanded (0: zint's choice)
        r.symbology = BARCODE_PDF417;
        r.option2 = std::clamp(k.columns, 0, 30);
        break;
    case 1:   // QR Code; model 1 is drawn as model 2
        r.symbology = k.model == '3' ? BARCODE_MICROQR : BARCODE_QRCODE;
        r.option1 = std::clamp(k.errorCorrection - '0', 0, 3) + 1;
        break;
    case 2:   // MaxiCode: modes 4 to 6 as commanded, 2 and 3 drawn in mode 4
        r.symbology = BARCODE_MAXICODE;
        r.option1 = std::clamp(k.model - '0', 4, 6);
        break;
    case 3:   // GS1 DataBar stacked
        r.symbology = k.type == 0x49 ? BARCODE_DBAR_OMNSTK
            : k.type == 0x4C         ? BARCODE_DBAR_EXPSTK
                                     : BARCODE_DBAR_STK;
        r.gs1 = k.type == 0x4C;
        if (k.type == 0x4C && k.maxWidth > 0)
            r.option2 = std::clamp((k.maxWidth / r.moduleDots - 2) / 49, 1, 10);
        break;
    case 4:   // composite: the linear part with its two-dimensional component
        r.symbology = compositeOf(k.type);
        r.primary = k.data;
        r.data = k.component;
        if (r.symbology == BARCODE_EANX_CC && k.type == 0x41 && r.primary.size() > 8) r.primary.resize(8);
        if (r.symbology == BARCODE_DBAR_EXPSTK_CC) r.option2 = 2;
        break;
    case 5:   // Aztec
        r.symbology = BARCODE_AZTEC;
        if (k.aztecLayers > 0)
            r.option2 = k.aztecCompact ? std::min(k.aztecLayers, 4) : 4 + std::min(k.aztecLayers, 32);
        break;
    case 6:   // Data Matrix
        r.symbology = BARCODE_DATAMATRIX;
        r.option3 = k.matrixRectangle ? 0 : DM_SQUARE;
        break;
    default: return;
    }
    if (r.symbology == 0) {
        ++s.unknown;
        s.addLog("-- GS ( k: no such composite type");
        return;
    }
    drawAndPrint(s, command, r, {});
}

}   // namespace

void barcodeHriPosition(Impl& s, const std::uint8_t* c, size_t)
{
    const int n = c[2] >= '0' && c[2] <= '3' ? c[2] - '0' : c[2];
    s.symbols.hriPosition = n & 3;
}

void barcodeHriFont(Impl& s, const std::uint8_t* c, size_t) { s.symbols.hriFontB = (c[2] & 1) != 0; }

void barcodePrint(Impl& s, const std::uint8_t* c, size_t len)
{
    const int m = c[2];
    const std::uint8_t* d = nullptr;
    size_t n = 0;
    if (m <= 6) {
        d = c + 3;
        n = len >= 4 ? len - 4 : 0;   // the NUL ends it
    } else {
        d = c + 4;
        n = len >= 4 ? len - 4 : 0;
    }
    bil::Request r;
    r.symbology = linearOf(m);
    if (r.symbology == 0 || n == 0) {
        ++s.unknown;
        s.addLog("-- GS k: no such symbology");
        return;
    }
    r.moduleDots = std::clamp(s.devices.barcodeModule, 1, 6);
    r.barHeightDots = std::clamp(s.devices.barcodeHeight, 1, 255);
    std::string text(reinterpret_cast<const char*>(d), n);
    std::string hri = text;
    switch (m) {
    case 73: text = hri = code128Text(d, n); break;
    case 74:
    case 78:
        r.gs1 = true;
        hri.clear();
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '{' && i + 1 < text.size())
                ++i;
            else
                hri += text[i];
        break;
    case 75:
    case 76:
    case 77:
        // GS1 DataBar bars are 33 (truncated 13, limited 10) modules high.
        r.barHeightDots = r.moduleDots * (m == 75 ? 33 : m == 76 ? 13 : 10);
        break;
    default: break;
    }
    if (m == 78) r.barHeightDots = r.moduleDots * 34;
    r.data = text;
    drawAndPrint(s, "GS k", r, hri);
}

void symbolCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    if (len < 7 || c[5] < '0' || c[5] > '6') {
        ++s.unknown;
        s.addLog("-- GS ( k: no such symbol kind");
        return;
    }
    const int cn = c[5] - '0';
    const std::uint8_t fn = c[6];
    const std::uint8_t* p = c + 7;
    const size_t n = len - 7;
    detail::SymbolKind& k = s.symbols.kinds[static_cast<size_t>(cn)];
    auto arg = [&](size_t i) { return i < n ? static_cast<int>(p[i]) : 0; };
    switch (fn) {
    case 0x41:
        if (cn == 0)
            k.columns = arg(0);
        else
            k.model = arg(0);
        break;
    case 0x42:
        if (cn == 0)
            k.rows = arg(0);
        else if (cn == 5)
            k.aztecCompact = arg(0) == '1' || arg(0) == 1, k.aztecLayers = arg(1);
        else if (cn == 6)
            k.matrixRectangle = arg(0) == 1 || arg(0) == '1', k.matrixRows = arg(1), k.matrixColumns = arg(2);
        break;
    case 0x43: k.module = arg(0); break;
    case 0x44: k.rowHeight = arg(0); break;
    case 0x45: k.errorCorrection = cn == 0 ? (arg(0) << 8 | arg(1)) : arg(0); break;
    case 0x46: k.options = arg(0); break;
    case 0x47: k.maxWidth = arg(0) | arg(1) << 8; break;
    case 0x48: k.hri = arg(0); break;
    case 0x50: {
        // m 0x30, then (DataBar: a type byte; composite: the part and a type byte) the data.
        if (n < 1) break;
        size_t at = 1;
        if (cn == 3) {
            k.type = arg(1);
            at = 2;
        } else if (cn == 4) {
            at = 3;
            if (arg(1) == 0x31) {
                k.component.assign(reinterpret_cast<const char*>(p) + std::min(at, n), n - std::min(at, n));
                break;
            }
            k.type = arg(2);
        }
        at = std::min(at, n);
        k.data.assign(reinterpret_cast<const char*>(p) + at, n - at);
        k.stored = true;
        break;
    }
    case 0x51: printSymbol(s, cn); break;
    case 0x52: s.addLog("-- GS ( k: size request not answered"); break;
    default:
        ++s.unknown;
        s.addLog("-- GS ( k: function not simulated");
        break;
    }
}

}   // namespace devsim
