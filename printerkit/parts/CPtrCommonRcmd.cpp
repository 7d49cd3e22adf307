#include "printerkit/parts/CPtrCommonRcmd.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

namespace printerkit {

using namespace plat::opos;

namespace {

// The command ids run from 0 to 139.
constexpr LONG kCommandIdLimit = 140;

void set(CStringEx& out, std::initializer_list<BYTE> bytes) { out.assign(bytes); }
void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }
BYTE low(int64_t n) { return static_cast<BYTE>(n & 0xFF); }
// nL nH: the low byte, then the low byte of n / 256 (truncated toward zero).
void add16(CStringEx& out, int64_t n)
{
    out.push_back(low(n));
    out.push_back(low(n / 256));
}
bool unsignedAbove(LONG n, uint32_t limit) { return static_cast<uint32_t>(n) > limit; }

// value × numerator / denominator, multiplying first; false for a density of 0.
bool scale(int64_t value, LONG numerator, LONG denominator, int64_t* out)
{
    if (denominator == 0) return false;
    *out = value * numerator / denominator;
    return true;
}

}   // namespace

using Build = void (*)(CPtrCommonRcmd&, CStringEx&, LONG, const LONG*);

struct CPtrCommonRcmd::Command {
    LONG id;
    const char* name;   // what the bytes do
    Build build;
};

// Every command id, in order, once (GetCommand finds a row through an index by id made from this
// table when compiling). An id that is not here builds nothing.
constexpr CPtrCommonRcmd::Command CPtrCommonRcmd::kCommands[] = {
    {cmd::Initialise, "initialise (ESC @)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG*) { set(o, {0x1B, 0x40}); }},
    {cmd::PaperSensorsStop, "paper sensors that stop printing (ESC c 4)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG*) { set(o, {0x1B, 0x63, 0x34, 0xFC}); }},
    {cmd::PaperSensorsEnd, "paper sensors that signal paper end (ESC c 3)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG*) { set(o, {0x1B, 0x63, 0x33, 0x00}); }},
    {cmd::AsbEnable, "ASB enable", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeAsbEnable(o, p[0]); }},
    {cmd::GsParenB, "GS ( B", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeGsParenBCommand(o, p[0], p[1]); }},
    {cmd::BarcodeType, "barcode type", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeBarcodeType(o, s, p[0], p[1], p[2]); }},
    {cmd::BarcodeHeight, "barcode height", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeBarcodeHeight(o, s, p[0], p[1]); }},
    {cmd::BarcodeWidth, "barcode width", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeBarcodeWidth(o, s, p[0], p[1]); }},
    {cmd::HriPosition, "HRI position", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeHriPosition(o, s, p[0], p[1]); }},
    {cmd::SymbolStore, "symbol store", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeSymbolStore(o, s, p[0], p[1], p[2]); }},
    {cmd::SymbolPrint, "symbol print", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeSymbolPrint(o, s, p[0], p[1]); }},
    {cmd::SymbolSizeRequest, "symbol size request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeSymbolSizeRequest(o, s, p[0], p[1]); }},
    {cmd::SymbolErrorCorrection, "symbol error correction", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeSymbolErrorCorrection(o, s, p[0], p[1], p[2], p[3]); }},
    {cmd::SymbolModuleSize, "symbol module size", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeSymbolModuleSize(o, s, p[0], p[1], p[2]); }},
    {cmd::Pdf417ModuleHeight, "PDF417 module height", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePdf417ModuleHeight(o, s, p[0], p[1], p[2]); }},
    {cmd::Pdf417Columns, "PDF417 columns", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePdf417Columns(o, s, p[0], p[1], p[2]); }},
    {cmd::Pdf417Rows, "PDF417 rows", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePdf417Rows(o, s, p[0], p[1], p[2]); }},
    {cmd::Pdf417Options, "PDF417 options", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePdf417Options(o, s, p[0], p[1], p[2]); }},
    {cmd::SymbolModel, "symbol model", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeSymbolModel(o, s, p[0], p[1], p[2]); }},
    {cmd::SymbolTypeH, "symbol type H", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeSymbolTypeH(o, s, p[0], p[1], p[2]); }},
    {cmd::DataBarStore, "data bar store", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeDataBarStore(o, s, p[0], p[1], p[2]); }},
    {cmd::DataBarPrint, "data bar print", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeDataBarPrint(o, s, p[0]); }},
    {cmd::CompositeStore, "composite store", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeCompositeStore(o, s, p[0], p[1], p[2]); }},
    {cmd::CompositePrint, "composite print", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeCompositePrint(o, s, p[0]); }},
    {cmd::Justification, "justification (ESC a)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) {
         if (!(r.P(stid::FunctionFlags, s) & 0x2))
             return;
         if (p[0] >= -3 && p[0] <= -1)
             set(o, {0x1B, 0x61, static_cast<BYTE>(-1 - p[0])});
     }},
    {cmd::LeftMargin, "left margin (GS L)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) {
         int64_t n = 0;
         if (!(r.P(stid::FunctionFlags, s) & 0x1) ||
             !scale(p[0], r.P(stid::BasePitchX, s), r.P(stid::DpiX, s), &n))
             return;
         if (static_cast<uint32_t>(n) > 0xFFFF)
             return;
         set(o, {0x1D, 0x4C, low(n), low(n / 256)});
     }},
    {cmd::PrintPosition, "print position", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePrintPosition(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::PrintFeed, "print and feed lines (ESC d)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG* p) {
         if (p[0] < 0)
             return;
         LONG n = p[0];
         while (n > 255) {
             add(o, {0x1B, 0x64, 0xFF});
             n -= 255;
         }
         add(o, {0x1B, 0x64, static_cast<BYTE>(n)});
     }},
    {cmd::LineFeed, "line feed (LF)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG*) { set(o, {0x0A}); }},
    {cmd::CarriageReturn, "carriage return (CR)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG*) { set(o, {0x0D}); }},
    {cmd::FeedDots, "feed dots", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeFeedDots(o, s, p[0], p[1], p[2]); }},
    {cmd::ReverseFeedLines, "reverse feed lines", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeReverseFeedLines(o, s, p[0], p[1]); }},
    {cmd::LineSpacing, "line spacing", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeLineSpacing(o, s, p[0], p[1], p[2]); }},
    {cmd::ReverseFeedDots, "reverse feed dots", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeReverseFeedDots(o, s, p[0], p[1], p[2]); }},
    {cmd::Bold, "emphasised", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeEmphasized(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::Font, "font select", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeFontSelect(o, s, p[0], p[1]); }},
    {cmd::Underline, "underline", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeUnderline(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::CharacterSize, "character size", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeCharacterSize(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::ReverseVideo, "reverse video (GS B)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) {
         if (r.P(stid::ReverseVideo, s) != 0)
             set(o, {0x1D, 0x42, static_cast<BYTE>(p[0] != 0 ? 1 : 0)});
     }},
    {cmd::Colour, "print colour", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePrintColor(o, s, p[0], p[1]); }},
    {cmd::FullColour, "store last station", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.StoreLastStation(o, s, p[0], p[1]); }},
    {cmd::RotatedPageBegin, "rotated page begin", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeRotatedPageBegin(o, s, p[0], p[1], p[2]); }},
    {cmd::PrintPage, "print page (FF)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG*) {
         if (r.P(stid::PageMax, s) != 0)
             set(o, {0x0C});
     }},
    {cmd::SelectPageMode, "select page mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeSelectPageMode(o, s, p[0]); }},
    {cmd::PageArea, "page area", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePageArea(o, s, p[0], p[1], p[2], p[3]); }},
    {cmd::PageHorizontal, "absolute horizontal", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeAbsoluteHorizontal(o, s, p[0]); }},
    {cmd::PageVertical, "absolute vertical", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeAbsoluteVertical(o, s, p[0]); }},
    {cmd::PageDirection, "page direction", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePageDirection(o, s, p[0]); }},
    {cmd::CancelPage, "cancel page data (CAN)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG*) { set(o, {0x18}); }},
    {cmd::SelectPrinter, "select the printer (ESC =)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG*) { set(o, {0x1B, 0x3D, 0x01}); }},
    {cmd::SelectPrintStation, "select print station", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeSelectPrintStation(o, s, p[0], p[1]); }},
    {cmd::SelectSettingStation, "select setting station", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeSelectSettingStation(o, s, p[1]); }},
    {cmd::BitImage, "bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeBitImage(o, s, p[0], p[1], p[2]); }},
    {cmd::DefineBitImage, "define downloaded bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeDefineDownloadedBitImage(o, s, p[0], p[1], p[2]); }},
    {cmd::PrintBitImage, "print downloaded bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePrintDownloadedBitImage(o, s, p[0], p[1]); }},
    {cmd::RasterBitImage, "raster bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeRasterBitImage(o, s, p[0], p[1], p[2], p[3]); }},
    {cmd::VariableBitImage, "variable bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeVariableBitImage(o, s, p[0], p[1], p[2], p[3]); }},
    {cmd::PrintNvBitImage, "print NV bit image", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePrintNvBitImage(o, s, p[0], p[1], p[2]); }},
    {cmd::StoreGraphics, "store graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeStoreGraphics(o, s, p[0], p[1], p[2], p[3]); }},
    {cmd::PrintGraphics, "print buffered graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePrintBufferedGraphics(o, s, p[0]); }},
    {cmd::DefineDownloadGraphics, "define download graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeDefineDownloadGraphics(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::PrintDownloadGraphics, "print download graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePrintDownloadGraphics(o, s, p[0], p[1]); }},
    {cmd::DeleteDownloadGraphics, "delete download graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeDeleteDownloadGraphics(o, s, p[0], p[1]); }},
    {cmd::GraphicsDensity, "graphics density", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeGraphicsDensity(o, s, p[0], p[1]); }},
    {cmd::PrintNvGraphics, "print NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePrintNvGraphics(o, s, p[0], p[1], p[2]); }},
    {cmd::DefineNvGraphics, "define NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeDefineNvGraphics(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::DeleteNvGraphics, "delete NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeDeleteNvGraphics(o, s, p[0], p[1]); }},
    {cmd::PrintNvGraphicsByKey, "print NV graphics key", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePrintNvGraphicsKey(o, s, p[0], p[1]); }},
    {cmd::FormFeed, "form feed", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeFormFeed(o, p[0]); }},
    {cmd::ReleaseSlip, "release the slip (ESC q)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG*) { set(o, {0x1B, 0x71}); }},
    {cmd::SlipSide, "slip side", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeSlipSide(o, p[0], p[1]); }},
    {cmd::GsParenG, "GS ( G", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeGsParenGTCommand(o, p[1]); }},
    {cmd::SlipInsertionWait, "slip insertion wait (ESC f)", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) {
         if (r.P(pid::CapSlpPresent, 1) == 0)
             return;
         const LONG n = p[0] / 100;
         if (!unsignedAbove(n, 255))
             set(o, {0x1B, 0x66, 0x00, static_cast<BYTE>(n)});
     }},
    {cmd::SlipRemovalLength, "ESC C", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeEscCCommand(o, p[0], p[1]); }},
    {cmd::SlipReverseRemoval, "ESC F", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeEscFCommand(o, p[0], p[1]); }},
    {cmd::GsS, "GS s", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeGsSCommand(o, s, p[0], p[1]); }},
    {cmd::SlipRealtimeRequest, "slip real-time request (DLE ENQ 3)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG*) {
         if (r.P(pid::CapSlpPresent, s) != 0)
             set(o, {0x10, 0x05, 0x03});
     }},
    {cmd::GsRP, "GS r P", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeGsRPCommand(o, p[0]); }},
    {cmd::FeedLinesOnStation, "feed lines on station", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeFeedLinesOnStation(o, p[0]); }},
    {cmd::UserSettingRequest, "user setting command", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeUserSettingCommand(o, p[0]); }},
    {cmd::MemorySwitchRequest, "memory switch request", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeMemorySwitchRequest(o, p[0], p[1]); }},
    {cmd::MemorySwitchSet, "memory switch set", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeMemorySwitchSet(o, p[0], p[1]); }},
    {cmd::MemorySwitchSet2, "memory switch set 2", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeMemorySwitchSet2(o, p[0]); }},
    {cmd::NvGraphicsFreeRequest, "NV graphics free request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeNvGraphicsFreeRequest(o, s, p[0]); }},
    {cmd::DownloadGraphicsFreeRequest, "download graphics free request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeDownloadGraphicsFreeRequest(o, s, p[0]); }},
    {cmd::NvGraphicsKeyListRequest, "NV graphics key list request", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeNvGraphicsKeyListRequest(o, s, p[0]); }},
    {cmd::MarkFeed, "print page", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakePrintPage(o, p[0], p[1]); }},
    {cmd::CounterPrintMode, "counter print mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeCounterPrintMode(o, s, p[0], p[1], p[2]); }},
    {cmd::CounterModeB, "counter mode B", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeCounterModeB(o, s, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::CounterPrint, "counter print (GS c)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG*) {
         if (r.P(stid::PaperMode, s) & 0x1)
             set(o, {0x1D, 0x63});
     }},
    {cmd::CounterSet, "counter value (GS C 2)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) {
         if (!(r.P(stid::PaperMode, s) & 0x1) || unsignedAbove(p[0], 0xFFFF))
             return;
         const int64_t n = p[0];
         set(o, {0x1D, 0x43, 0x32, low(n), low(n / 256)});
     }},
    {cmd::Stamp, "fire the stamp (ESC o)", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG*) {
         if (r.P(stid::CapRecStamp, s) != 0)
             set(o, {0x1B, 0x6F});
     }},
    {cmd::Cut, "cut", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeCut(o, p[0], p[1]); }},
    {cmd::MaintenanceCounterRequest, "maintenance counter request", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeMaintenanceCounterRequest(o, p[0], p[1]); }},
    {cmd::MaintenanceCounterReset, "maintenance counter reset", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeMaintenanceCounterReset(o, p[0], p[1]); }},
    {cmd::PrintQuality, "print quality", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePrintQuality(o, s, p[0], p[1]); }},
    {cmd::Recover, "recover, clearing the buffers (DLE ENQ 2)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG*) { set(o, {0x10, 0x05, 0x02}); }},
    {cmd::UpsideDown, "upside down", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeUpsideDown(o, s, p[0], p[1]); }},
    {cmd::PrinterIdRequest, "printer ID request", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakePrinterIdRequest(o, p[0], p[1]); }},
    {cmd::ProcessIdResponse, "process ID response", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeProcessIdResponse(o, p[0], p[1]); }},
    {cmd::RealtimeStatus, "real-time status request", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeRealtimeStatusRequest(o, p[0], p[1]); }},
    {cmd::ConcurrentPrinting, "concurrent journal and receipt (ESC z)", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) {
         if (r.P(PIDXPtr_CapConcurrentJrnRec, -1) != 0)
             set(o, {0x1B, 0x7A, static_cast<BYTE>(p[0] != 0 ? 1 : 0)});
     }},
    {cmd::CharacterSet, "character set", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeCharacterSet(o, s, p[0], p[1]); }},
    {cmd::InternationalSet, "international set", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeInternationalSet(o, p[0], p[1]); }},
    {cmd::GsM, "GS M", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeGsMCommand(o, s, p[0], p[1]); }},
    {cmd::Tab, "horizontal tab (HT)", [](CPtrCommonRcmd&, CStringEx& o, LONG, const LONG*) { set(o, {0x09}); }},
    {cmd::PanelButtons, "panel buttons", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakePanelButtons(o, p[0], p[1]); }},
    {cmd::ClearOnErrorJ, "GS ( J", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeGsParenJCommand(o, p[0], p[1], p[2]); }},
    {cmd::ClearOnErrorH, "GS ( H", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeGsParenHCommand(o, p[0], p[1]); }},
    {cmd::ClearBuffers, "clear buffers", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeClearBuffers(o, p[0]); }},
    {cmd::LineStart, "line start", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeLineStart(o, p[0], p[1]); }},
    {cmd::RandomTag, "ESC ( s", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeEscParenSCommand(o, p[0], p[1], p[2]); }},
    {cmd::GsParenHAt, "GS ( H, second form", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeGsParenHAtCommand(o, p[0], p[1]); }},
    {cmd::DrawerKick, "drawer kick", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeDrawerKick(o, p[0], p[1], p[2]); }},
    {cmd::PrintSpeed, "print speed", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakePrintSpeed(o, p[0], p[1]); }},
    {cmd::CustomValue7Request, "custom value request 7", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeCustomValueRequest7(o, p[0]); }},
    {cmd::CustomValueRequest, "custom value request", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeCustomValueRequest(o, p[0]); }},
    {cmd::CustomValueSet, "custom value set", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeCustomValueSet(o, p[0], p[1]); }},
    {cmd::PrinterInfoRequest, "printer info request", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakePrinterInfoRequest(o, p[0]); }},
    {cmd::Buzzer, "buzzer", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeBuzzer(o, p[0], p[1], p[2]); }},
    {cmd::TestPrint, "test print", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeTestPrint(o, p[0]); }},
    {cmd::RotatedFont, "print mode", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakePrintMode(o, s, p[0], p[1]); }},
    {cmd::GsParenZ, "GS ( z", [](CPtrCommonRcmd& r, CStringEx& o, LONG s, const LONG* p) { r.MakeGsParenZCommand(o, s, p[0], p[1]); }},
    {cmd::CustomValue12Request, "custom value request 12", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeCustomValueRequest12(o, p[0]); }},
    {cmd::AsbEnableAll, "ASB enable extended", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeAsbEnableEx(o, p[0]); }},
    {cmd::ExtendedInfoRequest, "DLE DC4 function 18", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeDleDc4Fn18(o, p[0]); }},
    {cmd::GsE, "GS E", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeGsECommand(o, p[0]); }},
    {cmd::FeedAndCut, "feed and cut, form A", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeFeedAndCutA(o, p[0], p[1]); }},
    {cmd::AztecMode, "aztec option", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeAztecOption(o, p[0], p[1]); }},
    {cmd::DataMatrixType, "data matrix type", [](CPtrCommonRcmd& r, CStringEx& o, LONG, const LONG* p) { r.MakeDataMatrixType(o, p[0], p[1], p[2]); }},
};

CPtrCommonRcmd::CPtrCommonRcmd(CPtrBaseProperty** propertyHolder) : m_propertyHolder(propertyHolder) {}
CPtrCommonRcmd::~CPtrCommonRcmd() = default;

CStringEx CPtrCommonRcmd::GetCommand(LONG id, LONG station)
{
    return GetCommand(id, station, -1, -1, -1, -1, -1);
}

CStringEx CPtrCommonRcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    std::lock_guard guard(m_lock);
    CStringEx out;
    if (station < 0 || station > 2) return out;
    const Command* command = findCommand(id);
    if (!command) return out;
    const LONG p[5] = {p1, p2, p3, p4, p5};
    command->build(*this, out, station, p);
    return out;
}

const CPtrCommonRcmd::Command* CPtrCommonRcmd::findCommand(LONG id)
{
    static_assert(std::adjacent_find(std::begin(kCommands), std::end(kCommands),
                                     [](const Command& a, const Command& b) { return a.id >= b.id; }) ==
                      std::end(kCommands),
                  "command ids must be in order and each once");
    static_assert(std::begin(kCommands)->id >= 0 && std::prev(std::end(kCommands))->id < kCommandIdLimit,
                  "command ids must fit the index");
    // The row of each id, -1 for an id without one.
    static constexpr auto kRows = [] {
        std::array<int16_t, kCommandIdLimit> rows{};
        rows.fill(-1);
        for (size_t i = 0; i < std::size(kCommands); ++i)
            rows[static_cast<size_t>(kCommands[i].id)] = static_cast<int16_t>(i);
        return rows;
    }();
    if (id < 0 || id >= kCommandIdLimit) return nullptr;
    const int16_t row = kRows[static_cast<size_t>(id)];
    return row < 0 ? nullptr : &kCommands[row];
}

const char* CPtrCommonRcmd::CommandName(LONG id)
{
    const Command* command = findCommand(id);
    return command ? command->name : nullptr;
}

LONG CPtrCommonRcmd::P(LONG id, LONG index) const
{
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    return store ? store->GetPropertyNumber(id, index, 1) : 0;
}

LONG CPtrCommonRcmd::DotsToMotion(LONG value, LONG axis, LONG s) const
{
    int64_t n = value;
    if (axis == 0)
        scale(value, P(stid::BasePitchX, s), P(stid::DpiX, s), &n);
    else if (axis == 1)
        scale(value, P(stid::BasePitchY, s), P(stid::DpiY, s), &n);
    return static_cast<LONG>(n);
}

int CPtrCommonRcmd::StationCount() const
{
    return (P(pid::CapJrnPresent, 2) != 0) + (P(stid::CapPresent, 0) != 0) + (P(pid::CapSlpPresent, 1) != 0);
}

bool CPtrCommonRcmd::AnyStationHasSetting(LONG bit) const
{
    for (LONG index : {2, 0, 1})
        if (P(stid::Paper, index) & bit) return true;
    return false;
}

// ---- feeds and spacing

void CPtrCommonRcmd::MakeFeedDots(CStringEx& out, LONG s, LONG amount, LONG axis, LONG)
{
    out.clear();
    if (amount < 0) return;
    LONG n = DotsToMotion(amount, axis, s);
    if (n < 0) return;
    while (n > 254) {
        add(out, {0x1B, 0x4A, 0xFE});
        n -= 254;
    }
    add(out, {0x1B, 0x4A, static_cast<BYTE>(n)});
}

void CPtrCommonRcmd::MakeReverseFeedDots(CStringEx& out, LONG s, LONG amount, LONG axis, LONG)
{
    out.clear();
    if (amount < 0) return;
    LONG n = DotsToMotion(amount, axis, s);
    if (n < 0) return;
    while (n > 255) {
        add(out, {0x1B, 0x4B, 0xFF});
        n -= 255;
    }
    add(out, {0x1B, 0x4B, static_cast<BYTE>(n)});
}

void CPtrCommonRcmd::MakeReverseFeedLines(CStringEx& out, LONG, LONG lines, LONG)
{
    out.clear();
    if (lines >= 0) set(out, {0x1B, 0x65, static_cast<BYTE>(std::min<LONG>(lines, 255))});
}

void CPtrCommonRcmd::MakeLineSpacing(CStringEx& out, LONG s, LONG amount, LONG axis, LONG)
{
    out.clear();
    if (amount < 0) return;
    const LONG n = DotsToMotion(amount, axis, s);
    if (n >= 0 && n <= 255) set(out, {0x1B, 0x33, static_cast<BYTE>(n)});
}

// ---- character attributes

void CPtrCommonRcmd::MakeEmphasized(CStringEx& out, LONG s, LONG, LONG on, LONG, LONG, LONG)
{
    out.clear();
    if (P(stid::CapJrnBold, s) != 0) set(out, {0x1B, 0x45, static_cast<BYTE>(on != 0 ? 0x31 : 0x30)});
}

void CPtrCommonRcmd::MakeFontSelect(CStringEx& out, LONG s, LONG, LONG)
{
    out.clear();
    const LONG m = P(pid::OnePassThai, -1);
    const LONG f = P(stid::FontKind, s);
    if (f != 0 && f != 1) return;
    if (m == 1)
        set(out, {0x1B, 0x4D, static_cast<BYTE>(0x61 + f)});
    else
        set(out, {0x1B, 0x21, static_cast<BYTE>(f)});
}

void CPtrCommonRcmd::MakeUnderline(CStringEx& out, LONG s, LONG, LONG, LONG thickness, LONG, LONG)
{
    out.clear();
    if (thickness < 0 || thickness > P(stid::UnderlineMax, s)) return;
    set(out, {0x1B, 0x2D, static_cast<BYTE>(thickness)});
    const LONG kind = P(pid::MultiByteCommands, -1);
    if (kind == 2 || kind == 3) add(out, {0x1C, 0x2D, static_cast<BYTE>(thickness)});
}

void CPtrCommonRcmd::MakeCharacterSize(CStringEx& out, LONG s, LONG, LONG, LONG, LONG height, LONG width)
{
    out.clear();
    if (height < 1 || height > P(stid::FontHeightMax, s) || width < 1 || width > P(stid::FontWidthMax, s))
        return;
    set(out, {0x1D, 0x21, static_cast<BYTE>((width - 1) * 16 + (height - 1))});
}

void CPtrCommonRcmd::MakePrintColor(CStringEx& out, LONG s, LONG colour, LONG)
{
    out.clear();
    if (P(stid::CapJrn2Color, s) != 0 && (colour == 0 || colour == 1))
        set(out, {0x1B, 0x72, static_cast<BYTE>(colour)});
}

void CPtrCommonRcmd::StoreLastStation(CStringEx& out, LONG s, LONG p1, LONG)
{
    out.clear();
    if (!unsignedAbove(p1, 0xFFFFFF)) (void)P(stid::CapJrnColor, s);
}

void CPtrCommonRcmd::MakePrintMode(CStringEx& out, LONG s, LONG p1, LONG p2)
{
    out.clear();
    if (s == 1 && P(stid::SlipRotateFont, 1) != 0) {
        set(out, {0x1B, 0x21, static_cast<BYTE>(P(stid::RotateFontIndex, 1) == 1 ? 1 : 0)});
        return;
    }
    MakeFontSelect(out, s, p1, p2);
}

// ---- positions and page mode

void CPtrCommonRcmd::MakePrintPosition(CStringEx& out, LONG s, LONG mode, LONG direction, LONG rotation,
                                       LONG value, LONG)
{
    out.clear();
    const bool sideways = rotation == 257 || rotation == 258;
    const LONG hd = P(stid::DpiX, s), vd = P(stid::DpiY, s), hm = P(stid::BasePitchX, s),
               vm = P(stid::BasePitchY, s);
    const LONG a = sideways ? vd : hd, b = sideways ? vm : hm, c = sideways ? hd : vd, d = sideways ? hm : vm;
    if (a == 0 || b == 0 || c == 0 || d == 0) return;
    if (direction == 1 && !sideways) return;
    if ((mode != 0 && mode != 1) || (direction != 0 && direction != 1)) return;
    const int64_t n = direction == 0 ? int64_t{a} * value / b : int64_t{c} * value / d;
    if (mode == 0) {
        set(out, {static_cast<BYTE>(direction == 0 ? 0x1B : 0x1D), 0x24, low(n), low(n / 256)});
        return;
    }
    if (n < -32768 || n > 32767) return;
    // The printer's field is two's complement: -1 is FF FF.
    const int64_t field = n < 0 ? n + 65536 : n;
    set(out, {static_cast<BYTE>(direction == 0 ? 0x1B : 0x1D), 0x5C, low(field), low(field / 256)});
}

void CPtrCommonRcmd::MakeRotatedPageBegin(CStringEx& out, LONG s, LONG rotation, LONG length, LONG form)
{
    out.clear();
    const LONG limit = P(stid::PageMax, s);
    if (limit == 0 || (rotation != 257 && rotation != 258) || length <= 0) return;
    length = std::min(length, limit);
    int64_t dx = 0, dy = 0;
    if (!scale(P(stid::LineWidthMax, s), P(stid::BasePitchX, s), P(stid::DpiX, s), &dx) ||
        !scale(length, P(stid::BasePitchY, s), P(stid::DpiY, s), &dy))
        return;
    out.reserve(15);
    set(out, {static_cast<BYTE>(form == 1 ? 0x1C : 0x1B), 0x4C, 0x1B, 0x57, 0x00, 0x00, 0x00, 0x00});
    add16(out, dx);
    add16(out, dy);
    add(out, {0x1B, 0x54, static_cast<BYTE>(rotation == 258 ? 0x31 : 0x33)});
}

void CPtrCommonRcmd::MakeSelectPageMode(CStringEx& out, LONG s, LONG form)
{
    out.clear();
    const LONG v = form == -1 ? P(stid::PageAreaIndex, s) : form;
    if (v == 0 || v == 1) set(out, {static_cast<BYTE>(v == 0 ? 0x1B : 0x1C), 0x4C});
}

// Dots become motion units by multiplying first: the densities need not divide each other.
void CPtrCommonRcmd::MakePageArea(CStringEx& out, LONG s, LONG x, LONG y, LONG width, LONG height)
{
    out.clear();
    int64_t v[4];
    const LONG hm = P(stid::BasePitchX, s), hd = P(stid::DpiX, s), vm = P(stid::BasePitchY, s),
               vd = P(stid::DpiY, s);
    if (!scale(x, hm, hd, &v[0]) || !scale(y, vm, vd, &v[1]) || !scale(width, hm, hd, &v[2]) ||
        !scale(height, vm, vd, &v[3]))
        return;
    out.reserve(10);
    set(out, {0x1B, 0x57});
    for (int64_t n : v) add16(out, n);
}

void CPtrCommonRcmd::MakeAbsoluteHorizontal(CStringEx& out, LONG s, LONG p1)
{
    out.clear();
    const LONG d = P(stid::PageModePrintDirection, s);
    int64_t n = 0;
    bool ok = false;
    if (d == 1 || d == 3)
        ok = scale(p1, P(stid::BasePitchX, s), P(stid::DpiX, s), &n);
    else if (d == 2 || d == 4)
        ok = scale(p1, P(stid::BasePitchY, s), P(stid::DpiY, s), &n);
    if (!ok) return;
    set(out, {0x1B, 0x24, low(n), low(n / 256)});
}

void CPtrCommonRcmd::MakeAbsoluteVertical(CStringEx& out, LONG s, LONG p1)
{
    out.clear();
    const LONG d = P(stid::PageModePrintDirection, s);
    int64_t n = 0;
    bool ok = false;
    if (d == 1 || d == 3)
        ok = scale(p1, P(stid::BasePitchY, s), P(stid::DpiY, s), &n);
    else if (d == 2 || d == 4)
        ok = scale(p1, P(stid::BasePitchX, s), P(stid::DpiX, s), &n);
    if (!ok) return;
    set(out, {0x1D, 0x24, low(n), low(n / 256)});
}

void CPtrCommonRcmd::MakePageDirection(CStringEx& out, LONG, LONG direction)
{
    out.clear();
    if (direction >= 1 && direction <= 4) set(out, {0x1B, 0x54, static_cast<BYTE>(direction - 1)});
}

void CPtrCommonRcmd::MakePrintPage(CStringEx& out, LONG p1, LONG)
{
    out.clear();
    if (!(P(stid::Paper, 0) & 0x2) || !(P(stid::PaperMode, 0) & 0x1) || P(stid::CapRecMarkFeed, 0) == 0)
        return;
    if (p1 == 1)
        set(out, {0x1D, 0x0C});
    else if (p1 == 8)
        set(out, {0x0C});
}

void CPtrCommonRcmd::MakeLineStart(CStringEx& out, LONG p1, LONG)
{
    if (P(pid::LineStartForm, -1) != 0)
        set(out, {0x1D, 0x54, static_cast<BYTE>(p1 == 0 ? 0 : 1)});
    else
        set(out, {0x1B, 0x64, 0x01});
}

// ---- paper, slip and stations

void CPtrCommonRcmd::MakeSelectPrintStation(CStringEx& out, LONG s, LONG second, LONG)
{
    out.clear();
    if (StationCount() <= 1) return;
    const bool fullSlip = P(stid::CapSlpFullslip, 1) != 0;
    BYTE n = 0;
    switch (s) {
    case 0: n = 2; break;
    case 1: n = fullSlip ? 4 : 8; break;
    case 2: n = 1; break;
    default: return;
    }
    if (second == 0 || second == 2)
        n |= 1;
    else if (second == 1)
        n |= fullSlip ? 4 : 8;
    set(out, {0x1B, 0x63, 0x30, n});
}

void CPtrCommonRcmd::MakeSelectSettingStation(CStringEx& out, LONG s, LONG)
{
    out.clear();
    if (StationCount() <= 1) return;
    switch (s) {
    case 0: set(out, {0x1B, 0x63, 0x31, 0x02}); break;
    case 1:
        set(out, {0x1B, 0x63, 0x31, static_cast<BYTE>(P(stid::CapSlpFullslip, 1) != 0 ? 0x04 : 0x08)});
        break;
    case 2: set(out, {0x1B, 0x63, 0x31, 0x01}); break;
    default: break;
    }
}

void CPtrCommonRcmd::MakeFormFeed(CStringEx& out, LONG)
{
    out.clear();
    if (P(pid::CapSlpPresent, 1) != 0) set(out, {0x0C});
}

void CPtrCommonRcmd::MakeSlipSide(CStringEx& out, LONG side, LONG)
{
    out.clear();
    if (P(stid::CapSlpBothSidesPrint, 1) == 0) return;
    if (side == 1)
        set(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x04});
    else if (side == 2)
        set(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x44});
}

void CPtrCommonRcmd::MakeGsParenGTCommand(CStringEx& out, LONG)
{
    set(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x54, 0x01});
}

void CPtrCommonRcmd::MakeEscCCommand(CStringEx& out, LONG p1, LONG)
{
    out.clear();
    if (P(pid::CapSlpPresent, 1) != 0 && P(stid::Else, 1) > 0 && !unsignedAbove(p1, 255))
        set(out, {0x1B, 0x43, static_cast<BYTE>(p1)});
}

void CPtrCommonRcmd::MakeEscFCommand(CStringEx& out, LONG p1, LONG)
{
    out.clear();
    if ((P(stid::FunctionFlags, 1) & 0x10000) && (p1 == 0 || p1 == 1))
        set(out, {0x1B, 0x46, static_cast<BYTE>(0x30 + p1)});
}

void CPtrCommonRcmd::MakeGsSCommand(CStringEx& out, LONG s, LONG p1, LONG)
{
    out.clear();
    static constexpr BYTE kN[] = {0, 2, 1};
    if ((P(stid::FunctionFlags, s) & 0x20000) && p1 >= 0 && p1 <= 2)
        set(out, {0x1D, 0x73, 0x00, 0x00, kN[p1]});
}

void CPtrCommonRcmd::MakeGsRPCommand(CStringEx& out, LONG)
{
    out.clear();
    if (P(pid::CapSlpPresent, 1) != 0) set(out, {0x1D, 0x72, 0x50});
}

void CPtrCommonRcmd::MakeFeedLinesOnStation(CStringEx& out, LONG)
{
    out.clear();
    if (P(pid::CapSlpPresent, 1) == 0) return;
    if (P(pid::CapJrnPresent, 2) != 0 || P(stid::CapPresent, 0) != 0)
        set(out, {0x1B, 0x63, 0x30, static_cast<BYTE>(P(stid::CapSlpFullslip, 1) != 0 ? 0x04 : 0x08)});
    else if (P(stid::LfMin, 1) == 0)
        set(out, {0x1B, 0x64, 0x00});
}

void CPtrCommonRcmd::MakeCut(CStringEx& out, LONG percentage, LONG)
{
    out.clear();
    const LONG f = P(stid::Cutter, 0);
    if (f == 0 || percentage == 0 || unsignedAbove(percentage, 100)) return;
    if (f & 0x1)
        set(out, {0x1B, static_cast<BYTE>(percentage >= 80 ? 0x69 : 0x6D)});
    else if (f & 0x2)
        set(out, {0x1D, 0x56, static_cast<BYTE>(percentage == 100 && (f & 0x10) ? 0x00 : 0x01)});
}

void CPtrCommonRcmd::MakePrintQuality(CStringEx& out, LONG s, LONG on, LONG)
{
    out.clear();
    const BYTE v = on != 0 ? 1 : 0;
    switch (P(stid::Head, s)) {
    case 1: set(out, {0x1B, 0x55, v}); break;
    case 3: set(out, {0x1D, 0x62, v}); break;
    case 4:
        set(out, {0x1B, 0x55, v, 0x1D, 0x45, static_cast<BYTE>(on != 0 ? 0x14 : 0x00), 0x1D, 0x62, v});
        break;
    default: break;
    }
}

void CPtrCommonRcmd::MakeUpsideDown(CStringEx& out, LONG s, LONG rotation, LONG)
{
    out.clear();
    if ((s == 0 || s == 1) && P(stid::CapRotate180, s) == 0) return;
    if (rotation == 1)
        set(out, {0x1B, 0x7B, 0x00});
    else if (rotation == 259)
        set(out, {0x1B, 0x7B, 0x01});
}

void CPtrCommonRcmd::MakeGsMCommand(CStringEx& out, LONG s, LONG p1, LONG)
{
    out.clear();
    if (P(stid::FunctionFlags, s) & 0x4) set(out, {0x1D, 0x4D, static_cast<BYTE>(p1 != 0 ? 1 : 0)});
}

void CPtrCommonRcmd::MakePanelButtons(CStringEx& out, LONG enabled, LONG)
{
    set(out, {0x1B, 0x63, 0x35, static_cast<BYTE>(enabled == 0 ? 1 : 0)});
}

void CPtrCommonRcmd::MakeFeedAndCutA(CStringEx& out, LONG, LONG) { set(out, {0x1D, 0x56, 0x41, 0x00}); }

// ---- code pages

void CPtrCommonRcmd::MakeInternationalSet(CStringEx& out, LONG p1, LONG)
{
    out.clear();
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    if (store && store->IsInternationalSetAvailable(p1) == 1) set(out, {0x1B, 0x52, static_cast<BYTE>(p1)});
}

namespace {

// Character set, code table, default international set, Kanji group.
struct CodePageRow {
    LONG characterSet;
    BYTE table;
    BYTE international;
    char group;
};

constexpr CodePageRow kCodePages[] = {
    {437, 0, 0, 'A'},    {998, 0, 0, 'A'},   {850, 2, 0, 'A'},   {860, 3, 0, 'A'},   {863, 4, 0, 'A'},
    {865, 5, 0, 'A'},    {851, 11, 0, 'A'},  {853, 12, 0, 'A'},  {857, 13, 0, 'A'},  {737, 14, 0, 'A'},
    {150, 15, 0, 'A'},   {999, 16, 0, 'A'},  {1252, 16, 0, 'A'}, {866, 17, 0, 'A'},  {852, 18, 0, 'A'},
    {858, 19, 0, 'A'},   {120, 20, 0, 'A'},  {121, 21, 0, 'A'},  {126, 26, 0, 'A'},  {130, 30, 16, 'A'},
    {131, 31, 16, 'A'},  {720, 32, 0, 'A'},  {775, 33, 0, 'A'},  {855, 34, 0, 'A'},  {861, 35, 0, 'A'},
    {862, 36, 0, 'A'},   {864, 37, 17, 'A'}, {869, 38, 0, 'A'},  {151, 39, 0, 'A'},  {152, 40, 0, 'A'},
    {1098, 41, 17, 'A'}, {153, 42, 0, 'A'},  {154, 43, 0, 'A'},  {1125, 44, 0, 'A'}, {1250, 45, 0, 'A'},
    {1251, 46, 0, 'A'},  {1253, 47, 0, 'A'}, {1254, 48, 0, 'A'}, {1255, 49, 0, 'A'}, {1256, 50, 0, 'A'},
    {1257, 51, 0, 'A'},  {155, 53, 0, 'A'},  {254, 254, 0, 'A'}, {255, 255, 0, 'A'}, {874, 21, 0, 'A'},
    {1258, 52, 16, 'A'}, {932, 1, 8, 'B'},   {936, 0, 0, 'C'},   {950, 0, 0, 'C'},   {949, 0, 13, 'C'},
};

}   // namespace

void CPtrCommonRcmd::MakeCharacterSet(CStringEx& out, LONG s, LONG characterSet, LONG)
{
    out.clear();
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    const LONG c = P(pid::MultiByteCommands, -1);
    const LONG d = P(pid::TableChoice, -1);
    LONG cs = characterSet;
    if (store && store->IsExtendedFontCharacterSet(cs, s) != 0)
        cs = store->MapExtendedFontCharacterSet(cs, s);
    const auto it = std::find_if(std::begin(kCodePages), std::end(kCodePages),
                                 [&](const CodePageRow& r) { return r.characterSet == cs; });
    if (it == std::end(kCodePages)) return;
    BYTE n = it->table;
    if (cs == 874 && d >= 20 && d <= 26) n = static_cast<BYTE>(d);
    if (cs == 1258 && (d == 30 || d == 31)) n = static_cast<BYTE>(d);
    BYTE m = it->international;
    const LONG chosen = P(pid::InternationalSet, -1);
    if (chosen != -1) m = low(chosen);
    set(out, {0x1B, 0x74, n, 0x1B, 0x52, m});
    if (c == 1) return;
    switch (it->group) {
    case 'A': add(out, {0x1C, 0x43, 0x00, 0x1C, 0x2E}); break;
    case 'B': add(out, {0x1C, 0x43, 0x01}); break;
    default: add(out, {0x1C, 0x26}); break;
    }
}

}   // namespace printerkit
