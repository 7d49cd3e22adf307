#include "posprinterlegacy/output/CPtrCommonRcmd.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace posprinterlegacy {

namespace {

void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }

// The values the inline rows read (station values by the station, OPOS capabilities of it).
enum : LONG {
    kDpiX = 0x40000,
    kBasePitchX = 0x40002,
    kReverseVideo = 0x4000A,
    kPageMax = 0x4000D,
    kPrintControls = 0x4002D,   // 0x1 left margin, 0x2 justification
    kCounterForm = 0x80003,     // 0x1 counter commands
    kCapConcurrentJrnRec = 8501,
    kCapRecStamp = 8530,
    kCapSlpPresent = 8544,
};

using Build = void (*)(CPtrCommonRcmd&, CStringEx&, LONG, const LONG*);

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
    {6, "barcode height", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeBarcodeHeight(o, s, p[0], p[1]); }},
    {7, "barcode width", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeBarcodeWidth(o, s, p[0], p[1]); }},
    {8, "HRI position", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeHriPosition(o, s, p[0], p[1]); }},
    {14, "PDF417 module height", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePdf417ModuleHeight(o, s, p[0], p[1], p[2]); }},
    {15, "PDF417 columns", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePdf417Columns(o, s, p[0], p[1], p[2]); }},
    {16, "PDF417 rows", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePdf417Rows(o, s, p[0], p[1], p[2]); }},
    {17, "PDF417 options", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePdf417Options(o, s, p[0], p[1], p[2]); }},
    {20, "symbol type", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeSymbolTypeH(o, s, p[0], p[1], p[2]); }},
    {21, "GS1 DataBar store", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDataBarStore(o, s, p[0], p[1], p[2]); }},
    {22, "GS1 DataBar print", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDataBarPrint(o, s, p[0]); }},
    {23, "composite store", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCompositeStore(o, s, p[0], p[1], p[2]); }},
    {24, "composite print", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCompositePrint(o, s, p[0]); }},
    {25, "justification (ESC a)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (!(r.Value(kPrintControls, s) & 0x2)) return; if (p[0] >= -3 && p[0] <= -1) add(o, {0x1B, 0x61, static_cast<BYTE>(-1 - p[0])}); }},
    {26, "left margin (GS L)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (!(r.Value(kPrintControls, s) & 0x1) || r.Value(kDpiX, s) == 0) return; const int64_t n = static_cast<int64_t>(p[0]) * r.Value(kBasePitchX, s) / r.Value(kDpiX, s); if (n < 0 || n > 65535) return; add(o, {0x1D, 0x4C, static_cast<BYTE>(n & 0xFF), static_cast<BYTE>(n >> 8)}); }},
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
    {39, "reverse video (GS B)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(kReverseVideo, s) == 0) return; add(o, {0x1D, 0x42, static_cast<BYTE>(p[0] != 0 ? 1 : 0)}); }},
    {40, "print colour", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintColor(o, s, p[0], p[1]); }},
    {43, "print the page (FF)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(kPageMax, s) != 0) add(o, {0x0C}); }},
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
    {56, "raster bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeRasterBitImage(o, s, p[0], p[1], p[2], p[3]); }},
    {57, "variable bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeVariableBitImage(o, s, p[0], p[1], p[2], p[3]); }},
    {58, "print NV bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintNvBitImage(o, s, p[0], p[1], p[2]); }},
    {60, "print buffered graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintBufferedGraphics(o, s, p[0]); }},
    {61, "define download graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDefineDownloadGraphics(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {63, "delete download graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDeleteDownloadGraphics(o, s, p[0], p[1]); }},
    {64, "graphics density", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGraphicsDensity(o, s, p[0], p[1]); }},
    {65, "print NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintNvGraphics(o, s, p[0], p[1], p[2]); }},
    {66, "define NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDefineNvGraphics(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {67, "delete NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDeleteNvGraphics(o, s, p[0], p[1]); }},
    {69, "form feed of a slip", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeFormFeed(o, p[0]); }},
    {70, "eject (ESC q)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x1B, 0x71}); }},
    {71, "slip side", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeSlipSide(o, p[0], p[1]); }},
    {72, "GS ( G T", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsParenGTCommand(o, p[1]); }},
    {73, "slip wait (ESC f)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(kCapSlpPresent, 1) == 0 || p[0] < 0) return; const LONG n = p[0] / 100; if (n <= 255) add(o, {0x1B, 0x66, 0x00, static_cast<BYTE>(n)}); }},
    {74, "ESC C", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeEscCCommand(o, p[0], p[1]); }},
    {75, "ESC F", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeEscFCommand(o, p[0], p[1]); }},
    {76, "GS s", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsSCommand(o, s, p[0], p[1]); }},
    {77, "slip status (DLE ENQ 3)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(kCapSlpPresent, s) != 0) add(o, {0x10, 0x05, 0x03}); }},
    {78, "GS r P", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsRPCommand(o, p[0]); }},
    {79, "feed lines on the slip", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeFeedLinesOnStation(o, p[0]); }},
    {80, "user setting mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeUserSettingCommand(o, p[0]); }},
    {81, "memory switch request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeMemorySwitchRequest(o, p[0], p[1]); }},
    {83, "memory switch 1", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeMemorySwitchSet(o, p[0], p[1]); }},
    {84, "NV graphics free space request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeNvGraphicsFreeRequest(o, s, p[0]); }},
    {85, "download graphics free space request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeDownloadGraphicsFreeRequest(o, s, p[0]); }},
    {86, "NV graphics key list request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeNvGraphicsKeyListRequest(o, s, p[0]); }},
    {87, "print the page", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePrintPage(o, p[0], p[1]); }},
    {88, "counter print mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCounterPrintMode(o, s, p[0], p[1], p[2]); }},
    {89, "counter mode B", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCounterModeB(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {90, "print counter (GS c)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(kCounterForm, s) & 0x1) add(o, {0x1D, 0x63}); }},
    {91, "set counter (GS C 2)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (!(r.Value(kCounterForm, s) & 0x1) || p[0] < 0 || p[0] > 65535) return; add(o, {0x1D, 0x43, 0x32, static_cast<BYTE>(p[0] & 0xFF), static_cast<BYTE>(p[0] >> 8)}); }},
    {92, "stamp (ESC o)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(kCapRecStamp, s) != 0) add(o, {0x1B, 0x6F}); }},
    {93, "cut", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeCut(o, p[0], p[1]); }},
    {94, "maintenance counter request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeMaintenanceCounterRequest(o, p[0], p[1]); }},
    {95, "maintenance counter reset", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeMaintenanceCounterReset(o, p[0], p[1]); }},
    {97, "printer status (DLE ENQ 2)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x10, 0x05, 0x02}); }},
    {98, "upside down", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeUpsideDown(o, s, p[0], p[1]); }},
    {100, "process ID response", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeProcessIdResponse(o, p[0], p[1]); }},
    {101, "real-time status request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeRealtimeStatusRequest(o, p[0], p[1]); }},
    {102, "concurrent journal and receipt (ESC z)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; if (r.Value(kCapConcurrentJrnRec, s) != 0) add(o, {0x1B, 0x7A, static_cast<BYTE>(p[0] != 0 ? 1 : 0)}); }},
    {104, "international character set (ESC R)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; if (p[0] >= 0 && p[0] <= 13) add(o, {0x1B, 0x52, static_cast<BYTE>(p[0])}); }},
    {105, "GS M", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakeGsMCommand(o, s, p[0], p[1]); }},
    {106, "tab (HT)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)r; (void)s; (void)p; add(o, {0x09}); }},
    {107, "panel buttons", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { (void)s; (void)p; r.MakePanelButtons(o, p[0], p[1]); }},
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
