#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace posprinterlegacy {

using namespace plat::opos;

namespace stid = printerkit::stid;
namespace pid = printerkit::pid;

namespace {

void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }

// The OPOS capabilities the inline rows read (by the station).

using Build = void (*)(CPtrCommonRcmd&, CStringEx&, LONG, const LONG*);

// This service's own builders (the rows the kit's byte builders do not build the same way).

void addWord(CStringEx& o, int64_t v) { add(o, {static_cast<BYTE>(v & 0xFF), static_cast<BYTE>((v >> 8) & 0xFF)}); }

void barcodeType(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG symbology, LONG length)
{
    struct Form { LONG symbology; int counted; LONG low, high; int nul; };
    static constexpr Form kForms[] = {
        {101, 0x41, 11, 12, 0x00}, {102, 0x42, 11, 12, 0x01}, {103, 0x44, 7, 8, 0x03},
        {104, 0x43, 12, 13, 0x02}, {106, 0x46, 1, 255, 0x05}, {107, 0x47, 1, 255, 0x06},
        {108, 0x45, 1, 255, 0x04}, {109, 0x48, 1, 255, -1},   {110, 0x49, 2, 255, -1},
        {123, 0x49, 2, 255, -1},
    };
    const auto* f = std::find_if(std::begin(kForms), std::end(kForms), [&](const Form& x) { return x.symbology == symbology; });
    if (f == std::end(kForms)) return;
    const LONG bits = r.Value(stid::Barcode, s);
    if (bits & 0x2) {
        if (length < f->low || length > f->high || (symbology == 106 && length % 2 != 0)) return;
        add(o, {0x1D, 0x6B, static_cast<BYTE>(f->counted), static_cast<BYTE>(length)});
    } else if ((bits & 0x1) && f->nul >= 0) {
        if (symbology == 103 && bits != 1) return;
        add(o, {0x1D, 0x6B, static_cast<BYTE>(f->nul)});
    }
}

// The symbol function byte of a two-dimensional symbology, -1 when the station lacks it; other
// symbologies only for the module size.
int symbolFunction(CPtrCommonRcmd& r, LONG s, LONG symbology, bool moduleSize)
{
    const LONG bits = r.Value(stid::Barcode, s);
    if (symbology == 201) return bits & 0x10 ? 0x30 : -1;
    if (symbology == 504 || symbology == 505) return bits & 0x40 ? 0x31 : -1;
    if (symbology == 202 || (symbology >= 501 && symbology <= 503)) return bits & 0x20 ? 0x32 : -1;
    if (symbology >= 508 && symbology <= 510) return bits & 0x80 ? 0x33 : -1;
    if (moduleSize) return bits & 0x100 ? 0x34 : -1;
    return -1;
}

bool isQr(LONG symbology) { return symbology == 504 || symbology == 505; }
bool isMaxi(LONG symbology) { return symbology == 202 || (symbology >= 501 && symbology <= 503); }

void symbolStore(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG symbology, LONG length)
{
    const int cn = symbolFunction(r, s, symbology, false);
    LONG limit = 0;
    if (symbology == 201) limit = 65532;
    else if (isQr(symbology)) limit = 7089;
    else if (isMaxi(symbology)) limit = 138;
    if (cn < 0 || limit == 0 || length < 1 || length > limit) return;
    add(o, {0x1D, 0x28, 0x6B});
    addWord(o, static_cast<int64_t>(length) + 3);
    add(o, {static_cast<BYTE>(cn), 0x50, 0x30});
}

void symbolFixed(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG symbology, BYTE fn)
{
    const int cn = symbolFunction(r, s, symbology, false);
    if (cn < 0 || cn > 0x32) return;   // PDF417, QR Code and MaxiCode only
    add(o, {0x1D, 0x28, 0x6B, 0x03, 0x00, static_cast<BYTE>(cn), fn, 0x30});
}

void symbolErrorCorrection(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG symbology, LONG kind, LONG level)
{
    if (symbolFunction(r, s, symbology, false) < 0) return;
    if (symbology == 201 && ((kind == 0x30 && level >= 0x30 && level <= 0x38) || (kind == 0x31 && level >= 1 && level <= 40)))
        add(o, {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x30, 0x45, static_cast<BYTE>(kind), static_cast<BYTE>(level)});
    else if (isQr(symbology) && level >= 0x30 && level <= 0x33)
        add(o, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, static_cast<BYTE>(level)});
}

void symbolModuleSize(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG symbology, LONG size, LONG width)
{
    const int cn = symbolFunction(r, s, symbology, true);
    if (cn < 0 || size < 1 || size > 255) return;
    add(o, {0x1D, 0x28, 0x6B, 0x03, 0x00, static_cast<BYTE>(cn), 0x43, static_cast<BYTE>(size)});
    if (symbology == 510) {
        add(o, {0x1D, 0x28, 0x6B, 0x04, 0x00, static_cast<BYTE>(cn), 0x47});
        addWord(o, std::max<LONG>(width, 106));
    }
}

void symbolModel(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG symbology, LONG value)
{
    if (symbolFunction(r, s, symbology, false) < 0) return;
    if (isMaxi(symbology) && value >= 0x32 && value <= 0x36)
        add(o, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x32, 0x41, static_cast<BYTE>(value)});
    else if (isQr(symbology) && (value == 0x31 || value == 0x32))
        add(o, {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, static_cast<BYTE>(value), 0x00});
}

void qrFn42(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG symbology, LONG value)
{
    if (!isQr(symbology) || symbolFunction(r, s, symbology, false) < 0 || (value != 0x30 && value != 0x31)) return;
    add(o, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x42, static_cast<BYTE>(value)});
}

void characterSize(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG height, LONG width)
{
    if (height < 1 || height > r.Value(stid::FontHeightMax, s) || width < 1 || width > r.Value(stid::FontWidthMax, s))
        return;
    add(o, {0x1D, 0x21, static_cast<BYTE>((width - 1) * 16 + (height - 1))});
}

void rotatedPageBegin(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG rotation, LONG length)
{
    const LONG pageMax = r.Value(stid::PageMax, s);
    const LONG dpiX = r.Value(stid::DpiX, s), dpiY = r.Value(stid::DpiY, s);
    if (pageMax == 0 || (rotation != 258 && rotation != 257) || length < 1 || dpiX == 0 || dpiY == 0) return;
    length = std::min(length, pageMax);
    add(o, {0x1B, 0x4C, 0x1B, 0x57, 0x00, 0x00, 0x00, 0x00});
    addWord(o, static_cast<int64_t>(r.Value(stid::LineWidthMax, s)) * r.Value(stid::BasePitchX, s) / dpiX);
    addWord(o, static_cast<int64_t>(length) * r.Value(stid::BasePitchY, s) / dpiY);
    add(o, {0x1B, 0x54, static_cast<BYTE>(rotation == 258 ? 0x31 : 0x33)});
}

void printDownloadedBitImage(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG doubleDensity)
{
    if (!(r.Value(stid::Bitmap, s) & 0x8)) return;
    const LONG paper = r.Value(stid::Head, s);
    add(o, {0x1D, 0x2F, static_cast<BYTE>(paper == 1 || paper == 2 ? 1 : (doubleDensity != 0 ? 0 : 3))});
}

BYTE graphicsScale(CPtrCommonRcmd& r, LONG s) { return r.Value(PIDXPtr_RecLetterQuality, s) != 0 ? 1 : 2; }

void storeGraphics(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG colour, LONG width, LONG height)
{
    const LONG bits = r.Value(stid::Bitmap, s);
    if ((colour != 1 && colour != 2) || width < 1 || width > 65524 || height < 1 || height > 65524 || !(bits & 0x20)) return;
    int64_t size = 0;
    BYTE fn = 0;
    if (bits & 0x2) { fn = 0x70; size = static_cast<int64_t>(height) * ((width + 7) / 8); }
    else if (bits & 0x4) { fn = 0x71; size = static_cast<int64_t>(width) * ((height + 7) / 8); }
    else return;
    const int64_t p = size + 10;
    const BYTE b = graphicsScale(r, s);
    add(o, {0x1D, 0x38, 0x4C, static_cast<BYTE>(p & 0xFF), static_cast<BYTE>((p >> 8) & 0xFF),
            static_cast<BYTE>((p >> 16) & 0xFF), static_cast<BYTE>((p >> 24) & 0xFF), 0x30, fn, 0x30, b, b,
            static_cast<BYTE>(colour == 1 ? 0x31 : 0x32)});
    addWord(o, width);
    addWord(o, height);
}

void printDownloadGraphics(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG colour)
{
    if ((colour != 1 && colour != 2) || (r.Value(stid::Bitmap, s) & 0x28) != 0x28) return;
    const BYTE b = graphicsScale(r, s);
    add(o, {0x1D, 0x38, 0x4C, 0x06, 0x00, 0x00, 0x00, 0x30, 0x55, 0x30, static_cast<BYTE>(0x30 + colour), b, b});
}

void printNvGraphicsKey(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG key)
{
    if ((r.Value(stid::Bitmap, s) & 0x30) != 0x30 || key < 0 || key > 8836) return;
    BYTE x = 2, y = 2;
    if (r.Value(stid::Head, s) == 1) {
        x = 2;
        y = 1;
    } else if (r.Value(PIDXPtr_RecLetterQuality, s) != 0) {
        x = 1;
        y = 1;
    }
    add(o, {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, static_cast<BYTE>(key / 94 + 0x20),
            static_cast<BYTE>(key % 94 + 0x20), x, y});
}

void memorySwitchSet2(CPtrCommonRcmd& r, CStringEx& o, LONG on)
{
    const bool any = (r.Value(stid::Paper, 2) | r.Value(stid::Paper, 0) | r.Value(stid::Paper, 1)) & 0x1;
    if (!any || (on != 0 && on != 1)) return;
    add(o, {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E,
            0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, 0x32, 0x32, 0x32, 0x32, 0x32, static_cast<BYTE>(0x30 + on), 0x32, 0x32,
            0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
}

void printQuality(CPtrCommonRcmd& r, CStringEx& o, LONG s, LONG on)
{
    const BYTE b = on != 0 ? 1 : 0;
    switch (r.Value(stid::Head, s)) {
    case 1: add(o, {0x1B, 0x55, b}); break;
    case 3: add(o, {0x1D, 0x62, b}); break;
    case 4: add(o, {0x1B, 0x55, b, 0x1D, 0x45, static_cast<BYTE>(on != 0 ? 0x14 : 0x00), 0x1D, 0x62, b}); break;
    default: break;
    }
}

void printerIdRequest(CStringEx& o, LONG index)
{
    static constexpr BYTE kIds[] = {0x01, 0x02, 0x03, 0x41, 0x42, 0x43, 0x44, 0x45, 0x70, 0x04, 0x21};
    if (index < 0 || index > 10) return;
    add(o, {0x1D, 0x49, kIds[index]});
}

void characterSet(CPtrCommonRcmd& r, CStringEx& o, LONG codePage)
{
    enum Prefix { A, B, C };
    struct Page { LONG codePage; LONG table; LONG intl; Prefix prefix; };
    static constexpr Page kPages[] = {
        {437, 0, 0, A}, {998, 0, 0, A}, {850, 2, 0, A}, {852, 18, 0, A}, {858, 19, 0, A}, {860, 3, 0, A},
        {863, 4, 0, A}, {865, 5, 0, A}, {866, 17, 0, A}, {874, 20, 0, A}, {120, 20, 0, A}, {121, 21, 0, A},
        {126, 26, 0, A}, {130, 30, 16, A}, {131, 31, 16, A}, {254, 254, 0, A}, {255, 255, 0, A},
        {932, 1, 8, B}, {936, 0, 0, C}, {949, 0, 0, C}, {950, 0, 0, C}, {999, 16, 0, A}, {1252, 16, 0, A},
        {1258, 30, 16, A},
    };
    const auto* p = std::find_if(std::begin(kPages), std::end(kPages), [&](const Page& x) { return x.codePage == codePage; });
    if (p == std::end(kPages)) return;
    LONG table = p->table;
    const LONG tableOverride = r.Value(pid::TableChoice, -1);
    if (codePage == 874 && tableOverride >= 20 && tableOverride <= 26) table = tableOverride;
    if (codePage == 1258 && tableOverride == 31) table = 31;
    const LONG intlOverride = r.Value(pid::InternationalSet, -1);
    add(o, {0x1B, 0x74, static_cast<BYTE>(table), 0x1B, 0x52, static_cast<BYTE>(intlOverride != -1 ? intlOverride : p->intl)});
    if (r.Value(pid::MultiByteCommands, -1) == 1) return;
    switch (p->prefix) {
    case A: add(o, {0x1C, 0x43, 0x00, 0x1C, 0x2E}); break;
    case B: add(o, {0x1C, 0x43, 0x01}); break;
    case C: add(o, {0x1C, 0x26}); break;
    }
}

void gsParenJ(CStringEx& o, LONG a1, LONG a2)
{
    add(o, {0x1D, 0x28, 0x4A, 0x02, 0x00, static_cast<BYTE>(a1 == 0 ? 1 : (a1 == 1 ? 2 : 0)), static_cast<BYTE>(a2 == 1 ? 1 : 0)});
}

void gsParenH(CStringEx& o, LONG a1)
{
    add(o, {0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, static_cast<BYTE>(a1 == 1 || a1 == 2 ? a1 : 0)});
}

}   // namespace

struct CPtrCommonRcmd::Row {
    LONG id;
    const char* name;   // what the bytes do
    Build build;
};

namespace {

// The rows, in id order (looked up by halving). Rows that name a kit builder build as the kit does
// for the same command.
constexpr CPtrCommonRcmd::Row kRows[] = {
    {0, "initialise (ESC @)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x1B, 0x40}); }},
    {1, "paper sensors that stop printing (ESC c 4)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x1B, 0x63, 0x34, 0xFC}); }},
    {2, "paper sensors that signal paper end (ESC c 3)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x1B, 0x63, 0x33, 0x00}); }},
    {3, "automatic status back", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeAsbEnable(o, p[0]); }},
    {4, "GS ( B", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsParenBCommand(o, p[0], p[1]); }},
    {5, "barcode symbology (GS k)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; barcodeType(r, o, s, p[0], p[1]); }},
    {6, "barcode height", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeBarcodeHeight(o, s, p[0], p[1]); }},
    {7, "barcode width", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeBarcodeWidth(o, s, p[0], p[1]); }},
    {8, "HRI position", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeHriPosition(o, s, p[0], p[1]); }},
    {9, "store symbol data", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; symbolStore(r, o, s, p[0], p[1]); }},
    {10, "print the stored symbol", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; symbolFixed(r, o, s, p[0], 0x51); }},
    {11, "symbol size request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; symbolFixed(r, o, s, p[0], 0x52); }},
    {12, "symbol error correction", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; symbolErrorCorrection(r, o, s, p[0], p[1], p[2]); }},
    {13, "symbol module size", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; symbolModuleSize(r, o, s, p[0], p[1], p[2]); }},
    {14, "PDF417 module height", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePdf417ModuleHeight(o, s, p[0], p[1], p[2]); }},
    {15, "PDF417 columns", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePdf417Columns(o, s, p[0], p[1], p[2]); }},
    {16, "PDF417 rows", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePdf417Rows(o, s, p[0], p[1], p[2]); }},
    {17, "PDF417 options", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePdf417Options(o, s, p[0], p[1], p[2]); }},
    {18, "symbol model", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; symbolModel(r, o, s, p[0], p[1]); }},
    {19, "QR Code function 42", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; qrFn42(r, o, s, p[0], p[1]); }},
    {20, "symbol type", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeSymbolTypeH(o, s, p[0], p[1], p[2]); }},
    {21, "GS1 DataBar store", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDataBarStore(o, s, p[0], p[1], p[2]); }},
    {22, "GS1 DataBar print", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDataBarPrint(o, s, p[0]); }},
    {23, "composite store", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCompositeStore(o, s, p[0], p[1], p[2]); }},
    {24, "composite print", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCompositePrint(o, s, p[0]); }},
    {25, "justification (ESC a)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (!(r.Value(stid::FunctionFlags, s) & 0x2)) return; if (p[0] >= -3 && p[0] <= -1) add(o, {0x1B, 0x61, static_cast<BYTE>(-1 - p[0])}); }},
    {26, "left margin (GS L)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (!(r.Value(stid::FunctionFlags, s) & 0x1) || r.Value(stid::DpiX, s) == 0) return; const int64_t n = static_cast<int64_t>(p[0]) * r.Value(stid::BasePitchX, s) / r.Value(stid::DpiX, s); if (n < 0 || n > 65535) return; add(o, {0x1D, 0x4C, static_cast<BYTE>(n & 0xFF), static_cast<BYTE>(n >> 8)}); }},
    {27, "print position", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintPosition(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {28, "print and feed lines (ESC d)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (p[0] < 0) return; LONG n = p[0]; while (n > 255) { add(o, {0x1B, 0x64, 0xFF}); n -= 255; } add(o, {0x1B, 0x64, static_cast<BYTE>(n)}); }},
    {29, "line feed (LF)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x0A}); }},
    {30, "carriage return (CR)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x0D}); }},
    {31, "feed by dots", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeFeedDots(o, s, p[0], p[1], p[2]); }},
    {32, "reverse feed lines", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeReverseFeedLines(o, s, p[0], p[1]); }},
    {33, "line spacing", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeLineSpacing(o, s, p[0], p[1], p[2]); }},
    {34, "reverse feed by dots", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeReverseFeedDots(o, s, p[0], p[1], p[2]); }},
    {35, "emphasized", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeEmphasized(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {36, "font (ESC !)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; if (p[0] == 0 || p[0] == 1) add(o, {0x1B, 0x21, static_cast<BYTE>(p[0])}); }},
    {37, "underline", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeUnderline(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {38, "character size (GS !)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; characterSize(r, o, s, p[3], p[4]); }},
    {39, "reverse video (GS B)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(stid::ReverseVideo, s) == 0) return; add(o, {0x1D, 0x42, static_cast<BYTE>(p[0] != 0 ? 1 : 0)}); }},
    {40, "print colour", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintColor(o, s, p[0], p[1]); }},
    {41, "the last station (no bytes)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)o; (void)s; (void)p; }},
    {42, "sideways page frame", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; rotatedPageBegin(r, o, s, p[0], p[1]); }},
    {43, "print the page (FF)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(stid::PageMax, s) != 0) add(o, {0x0C}); }},
    {44, "select page mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeSelectPageMode(o, s, p[0]); }},
    {45, "page area", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePageArea(o, s, p[0], p[1], p[2], p[3]); }},
    {46, "absolute horizontal position in page mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeAbsoluteHorizontal(o, s, p[0]); }},
    {47, "absolute vertical position in page mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeAbsoluteVertical(o, s, p[0]); }},
    {48, "page direction", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePageDirection(o, s, p[0]); }},
    {49, "cancel (CAN)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x18}); }},
    {50, "select the printer (ESC =)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x1B, 0x3D, 0x01}); }},
    {51, "select print station", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeSelectPrintStation(o, s, p[0], p[1]); }},
    {52, "select the station for settings", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeSelectSettingStation(o, s, p[1]); }},
    {53, "bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeBitImage(o, s, p[0], p[1], p[2]); }},
    {54, "define downloaded bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDefineDownloadedBitImage(o, s, p[0], p[1], p[2]); }},
    {55, "print downloaded bit image (GS /)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; printDownloadedBitImage(r, o, s, p[0]); }},
    {56, "raster bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeRasterBitImage(o, s, p[0], p[1], p[2], p[3]); }},
    {57, "variable bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeVariableBitImage(o, s, p[0], p[1], p[2], p[3]); }},
    {58, "print NV bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintNvBitImage(o, s, p[0], p[1], p[2]); }},
    {59, "graphics into the print buffer", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; storeGraphics(r, o, s, p[0], p[1], p[2]); }},
    {60, "print buffered graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintBufferedGraphics(o, s, p[0]); }},
    {61, "define download graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDefineDownloadGraphics(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {62, "print download graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; printDownloadGraphics(r, o, s, p[0]); }},
    {63, "delete download graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDeleteDownloadGraphics(o, s, p[0], p[1]); }},
    {64, "graphics density", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGraphicsDensity(o, s, p[0], p[1]); }},
    {65, "print NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintNvGraphics(o, s, p[0], p[1], p[2]); }},
    {66, "define NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDefineNvGraphics(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {67, "delete NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDeleteNvGraphics(o, s, p[0], p[1]); }},
    {68, "print NV graphics by key number", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; printNvGraphicsKey(r, o, s, p[0]); }},
    {69, "form feed of a slip", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeFormFeed(o, p[0]); }},
    {70, "eject (ESC q)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x1B, 0x71}); }},
    {71, "slip side", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeSlipSide(o, p[0], p[1]); }},
    {72, "GS ( G T", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsParenGTCommand(o, p[1]); }},
    {73, "slip wait (ESC f)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(PIDXPtr_CapSlpPresent, 1) == 0 || p[0] < 0) return; const LONG n = p[0] / 100; if (n <= 255) add(o, {0x1B, 0x66, 0x00, static_cast<BYTE>(n)}); }},
    {74, "ESC C", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeEscCCommand(o, p[0], p[1]); }},
    {75, "ESC F", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeEscFCommand(o, p[0], p[1]); }},
    {76, "GS s", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsSCommand(o, s, p[0], p[1]); }},
    {77, "slip status (DLE ENQ 3)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(PIDXPtr_CapSlpPresent, s) != 0) add(o, {0x10, 0x05, 0x03}); }},
    {78, "GS r P", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsRPCommand(o, p[0]); }},
    {79, "feed lines on the slip", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeFeedLinesOnStation(o, p[0]); }},
    {80, "user setting mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeUserSettingCommand(o, p[0]); }},
    {81, "memory switch request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeMemorySwitchRequest(o, p[0], p[1]); }},
    {82, "memory switch 8", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; memorySwitchSet2(r, o, p[0]); }},
    {83, "memory switch 1", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeMemorySwitchSet(o, p[0], p[1]); }},
    {84, "NV graphics free space request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeNvGraphicsFreeRequest(o, s, p[0]); }},
    {85, "download graphics free space request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDownloadGraphicsFreeRequest(o, s, p[0]); }},
    {86, "NV graphics key list request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeNvGraphicsKeyListRequest(o, s, p[0]); }},
    {87, "print the page", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintPage(o, p[0], p[1]); }},
    {88, "counter print mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCounterPrintMode(o, s, p[0], p[1], p[2]); }},
    {89, "counter mode B", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCounterModeB(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {90, "print counter (GS c)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(stid::PaperMode, s) & 0x1) add(o, {0x1D, 0x63}); }},
    {91, "set counter (GS C 2)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (!(r.Value(stid::PaperMode, s) & 0x1) || p[0] < 0 || p[0] > 65535) return; add(o, {0x1D, 0x43, 0x32, static_cast<BYTE>(p[0] & 0xFF), static_cast<BYTE>(p[0] >> 8)}); }},
    {92, "stamp (ESC o)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(PIDXPtr_CapRecStamp, s) != 0) add(o, {0x1B, 0x6F}); }},
    {93, "cut", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCut(o, p[0], p[1]); }},
    {94, "maintenance counter request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeMaintenanceCounterRequest(o, p[0], p[1]); }},
    {95, "maintenance counter reset", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeMaintenanceCounterReset(o, p[0], p[1]); }},
    {96, "print quality", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; printQuality(r, o, s, p[0]); }},
    {97, "printer status (DLE ENQ 2)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x10, 0x05, 0x02}); }},
    {98, "upside down", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeUpsideDown(o, s, p[0], p[1]); }},
    {99, "printer id request (GS I)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; printerIdRequest(o, p[0]); }},
    {100, "process ID response", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeProcessIdResponse(o, p[0], p[1]); }},
    {101, "real-time status request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeRealtimeStatusRequest(o, p[0], p[1]); }},
    {102, "concurrent journal and receipt (ESC z)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(PIDXPtr_CapConcurrentJrnRec, -1) != 0) add(o, {0x1B, 0x7A, static_cast<BYTE>(p[0] != 0 ? 1 : 0)}); }},
    {103, "code table for a code page", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; characterSet(r, o, p[0]); }},
    {104, "international character set (ESC R)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; if (p[0] >= 0 && p[0] <= 13) add(o, {0x1B, 0x52, static_cast<BYTE>(p[0])}); }},
    {105, "GS M", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsMCommand(o, s, p[0], p[1]); }},
    {106, "tab (HT)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x09}); }},
    {107, "panel buttons", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePanelButtons(o, p[0], p[1]); }},
    {108, "GS ( J", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; gsParenJ(o, p[0], p[1]); }},
    {109, "GS ( H 1", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; gsParenH(o, p[0]); }},
    {110, "clear buffers", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeClearBuffers(o, p[0]); }},
    {111, "line start", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; r.MakeLineStart(o, p[0], p[1]); }},
    {112, "ESC ( s", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeEscParenSCommand(o, p[0], p[1], p[2]); }},
    {113, "GS ( H @", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsParenHAtCommand(o, p[0], p[1]); }},
    {114, "drawer kick", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDrawerKick(o, p[0], p[1], p[2]); }},
    {115, "print speed", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintSpeed(o, p[0], p[1]); }},
};

}   // namespace

CPtrCommonRcmd::CPtrCommonRcmd(printerkit::CPtrBaseProperty** propertyHolder)
    : printerkit::CPtrCommonRcmd(propertyHolder)
{}
CPtrCommonRcmd::~CPtrCommonRcmd() = default;

const CPtrCommonRcmd::Row* CPtrCommonRcmd::findRow(LONG id)
{
    static_assert(std::is_sorted(std::begin(kRows), std::end(kRows),
                                 [](const Row& a, const Row& b) { return a.id < b.id; }),
                  "command ids must be in order for the lookup");
    const auto end = std::end(kRows);
    const auto it = std::lower_bound(std::begin(kRows), end, id, [](const Row& r, LONG v) { return r.id < v; });
    return it == end || it->id != id ? nullptr : it;
}

const char* CPtrCommonRcmd::CommandName(LONG id)
{
    const Row* row = findRow(id);
    return row ? row->name : nullptr;
}

CStringEx CPtrCommonRcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    std::lock_guard guard(m_lock);
    CStringEx out;
    if (station < 0 || station > 2 || id < 0 || id > kLastId) return out;
    const Row* row = findRow(id);
    if (!row) return out;
    const LONG p[5] = {p1, p2, p3, p4, p5};
    row->build(*this, out, station, p);
    return out;
}

}   // namespace posprinterlegacy
