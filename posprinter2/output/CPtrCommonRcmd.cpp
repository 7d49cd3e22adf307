/*
 * Turns a command id and up to five numbers into ESC/POS bytes for the receipt. GetCommand takes
 * the lock, finds the id's row in a sorted table and hands an empty buffer to that row's builder;
 * short commands are built in the row itself, the others in a Make method, here or inherited. Many
 * builders first ask the property store through P whether the printer has the feature, so one id
 * can give different bytes once a property changes. A missing feature or a value out of range
 * leaves the buffer empty instead of raising an error. Nothing is sent from here; the caller gets
 * the bytes.
 */
#include "posprinter2/output/CPtrCommonRcmd.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;

namespace {

// Replaces whatever the buffer holds, while add below appends to it. The difference shows only
// when a Make method is called directly with a filled buffer, since GetCommand starts each build
// with an empty one.
void set(CStringEx& out, std::initializer_list<BYTE> bytes) { out.assign(bytes); }
// Used where one command id gives several printer commands in a row. A Make method that only adds,
// without clearing first, keeps the bytes its caller already had in the buffer.
void add(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes); }

// This is the station index, not the OPOS station value: GetCommand(id, 2) builds nothing although
// 2 is the receipt in OPOS.
constexpr LONG kReceipt = 0;
// Passed to P for values that belong to the whole printer, such as the status request flags and
// the international set.
constexpr LONG kDevice = -1;

// Which Kanji prefix a code page takes in front of ESC t.
enum class Prefix : BYTE { Cancel, ShiftJis, KanjiOn };

// The lookup walks the rows from the top and takes the first match, so their order is free, but a
// second row for the same code page would never be reached. Table and international go out as
// single bytes.
struct CodePageRow {
    LONG codePage;
    BYTE table;           // ESC t n
    BYTE international;   // ESC R m unless the device value chooses one
    Prefix prefix;
};

// The code pages these printers hold; 874 and 1258 take the table the device value names when it
// is one of theirs. 997 (Unicode) and every code page not here build nothing.
constexpr CodePageRow kCodePages[] = {
    {437, 0, 0, Prefix::Cancel},    {998, 0, 0, Prefix::Cancel},    {850, 2, 0, Prefix::Cancel},
    {860, 3, 0, Prefix::Cancel},    {863, 4, 0, Prefix::Cancel},    {865, 5, 0, Prefix::Cancel},
    {851, 11, 0, Prefix::Cancel},   {853, 12, 0, Prefix::Cancel},   {857, 13, 0, Prefix::Cancel},
    {737, 14, 0, Prefix::Cancel},   {150, 15, 0, Prefix::Cancel},   {999, 16, 0, Prefix::Cancel},
    {1252, 16, 0, Prefix::Cancel},  {866, 17, 0, Prefix::Cancel},   {852, 18, 0, Prefix::Cancel},
    {858, 19, 0, Prefix::Cancel},   {120, 20, 0, Prefix::Cancel},   {121, 21, 0, Prefix::Cancel},
    {874, 21, 0, Prefix::Cancel},   {126, 26, 0, Prefix::Cancel},   {130, 30, 16, Prefix::Cancel},
    {131, 31, 16, Prefix::Cancel},  {720, 32, 0, Prefix::Cancel},   {775, 33, 0, Prefix::Cancel},
    {855, 34, 0, Prefix::Cancel},   {861, 35, 0, Prefix::Cancel},   {862, 36, 0, Prefix::Cancel},
    {864, 37, 17, Prefix::Cancel},  {869, 38, 0, Prefix::Cancel},   {151, 39, 0, Prefix::Cancel},
    {152, 40, 0, Prefix::Cancel},   {1098, 41, 17, Prefix::Cancel}, {153, 42, 0, Prefix::Cancel},
    {154, 43, 0, Prefix::Cancel},   {1125, 44, 0, Prefix::Cancel},  {1250, 45, 0, Prefix::Cancel},
    {1251, 46, 0, Prefix::Cancel},  {1253, 47, 0, Prefix::Cancel},  {1254, 48, 0, Prefix::Cancel},
    {1255, 49, 0, Prefix::Cancel},  {1256, 50, 0, Prefix::Cancel},  {1257, 51, 0, Prefix::Cancel},
    {1258, 52, 16, Prefix::Cancel}, {155, 53, 0, Prefix::Cancel},   {254, 254, 0, Prefix::Cancel},
    {255, 255, 0, Prefix::Cancel},  {932, 1, 8, Prefix::ShiftJis},  {936, 0, 0, Prefix::KanjiOn},
    {950, 0, 0, Prefix::KanjiOn},   {949, 0, 13, Prefix::KanjiOn},
};

// The user setting mode around a memory switch or customize value write.
void enterSetting(CStringEx& out) { add(out, {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E}); }
// The two bytes after 0x45 are the length, low byte first: here 4, for 0x02 and the letters OUT;
// in enterSetting 3, for 0x01 and the letters IN. A setting write has to stand between the two,
// and the length must follow any change to the bytes behind it.
void leaveSetting(CStringEx& out) { add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54}); }

}   // namespace

using Build = void (*)(CPtrCommonRcmd&, CStringEx&, const LONG*);

// One row of the command table. The builders are lambdas that capture nothing, so they turn into
// plain function pointers and the table can be a compile-time constant, which the order check in
// findCommand relies on.
struct CPtrCommonRcmd::Command {
    LONG id;
    // Handed out as it is by CommandName. It points to a string literal, so callers may keep the
    // pointer and must not free it.
    const char* name;   // what the bytes do
    // Gets the builder object, an empty buffer and the caller's five numbers as p[0] to p[4]. A
    // number the caller left out arrives as -1, so each builder has to cope with -1 in every place
    // it reads.
    Build build;
};

// Every command id of this service, in order (GetCommand looks ids up by halving). The station a
// builder receives is always the receipt's.
constexpr CPtrCommonRcmd::Command CPtrCommonRcmd::kCommands[] = {
    {cmd::Initialise, "initialise (ESC @)", [](CPtrCommonRcmd&, CStringEx& o, const LONG*) { set(o, {0x1B, 0x40}); }},
    {cmd::PaperSensorsStop, "paper sensors that stop printing (ESC c 4)", [](CPtrCommonRcmd&, CStringEx& o, const LONG*) { set(o, {0x1B, 0x63, 0x34, 0xFC}); }},
    {cmd::PaperSensorsEnd, "paper sensors that signal paper end (ESC c 3)", [](CPtrCommonRcmd&, CStringEx& o, const LONG*) { set(o, {0x1B, 0x63, 0x33, 0x00}); }},
    {cmd::AsbEnable, "ASB enable", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeAsbEnable(o, p[0]); }},
    {cmd::GsParenB, "GS ( B", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeGsParenBCommand(o, p[0], p[1]); }},
    {cmd::BarcodeType, "barcode type", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeBarcodeType(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::Code128Auto, "Code 128 automatic mode (GS k 0x4F)", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) {
         // The last byte is the count of barcode data bytes that follow, which is why it must fit
         // one byte. The data is not added here; the caller has to send exactly p[1] bytes after
         // this command. With p[1] = 12 the result is 1D 6B 4F 0C.
         if ((r.P(stid::Barcode, kReceipt) & 0x2) && p[1] >= 2 && p[1] <= 255)
             set(o, {0x1D, 0x6B, 0x4F, static_cast<BYTE>(p[1])});
     }},
    {cmd::BarcodeHeight, "barcode height", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeBarcodeHeight(o, kReceipt, p[0], p[1]); }},
    {cmd::BarcodeWidth, "barcode width", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeBarcodeWidth(o, kReceipt, p[0], p[1]); }},
    {cmd::HriPosition, "HRI position", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeHriPosition(o, kReceipt, p[0], p[1]); }},
    {cmd::SymbolStore, "symbol store", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeSymbolStore(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::SymbolPrint, "symbol print", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeSymbolPrint(o, kReceipt, p[0], p[1]); }},
    {cmd::SymbolSizeRequest, "symbol size request", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeSymbolSizeRequest(o, kReceipt, p[0], p[1]); }},
    {cmd::SymbolErrorCorrection, "symbol error correction", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeSymbolErrorCorrection(o, kReceipt, p[0], p[1], p[2], p[3]); }},
    {cmd::SymbolModuleSize, "symbol module size", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeSymbolModuleSize(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::Pdf417ModuleHeight, "PDF417 module height", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePdf417ModuleHeight(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::Pdf417Columns, "PDF417 columns", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePdf417Columns(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::Pdf417Rows, "PDF417 rows", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePdf417Rows(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::Pdf417Options, "PDF417 options", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePdf417Options(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::SymbolModel, "symbol model", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeSymbolModel(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::SymbolTypeH, "symbol type H", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeSymbolTypeH(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::DataBarStore, "data bar store", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeDataBarStore(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::DataBarPrint, "data bar print", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeDataBarPrint(o, kReceipt, p[0]); }},
    {cmd::CompositeStore, "composite store", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeCompositeStore(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::CompositePrint, "composite print", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeCompositePrint(o, kReceipt, p[0]); }},
    {cmd::Justification, "justification (ESC a)", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) {
         // The accepted values are the OPOS ones for left, centre and right, mirrored onto ESC a
         // 0, 1 and 2: -2 gives -1 - (-2) = 1, centre. As -1 is also the default for a number left
         // out, asking for this command without one selects left.
         if ((r.P(stid::FunctionFlags, kReceipt) & 0x2) && p[0] >= -3 && p[0] <= -1)
             set(o, {0x1B, 0x61, static_cast<BYTE>(-1 - p[0])});
     }},
    {cmd::LeftMargin, "left margin (GS L)", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) {
         // Read before the test so that a resolution of 0, which is also the answer while the
         // receipt has no property object, ends the build before the division below.
         const LONG dots = r.P(stid::DpiX, kReceipt);
         if (!(r.P(stid::FunctionFlags, kReceipt) & 0x1) || dots == 0)
             return;
         // Converts dots to the printer's base pitch units and drops the fraction: 100 dots at 203
         // dpi with a base pitch of 180 give 18000 / 203 = 88. The product is taken in 64 bits
         // because a large dot count times the pitch can pass the range of LONG.
         const int64_t n = int64_t{p[0]} * r.P(stid::BasePitchX, kReceipt) / dots;
         // GS L carries the margin in two bytes, low byte first, so a larger value is refused
         // rather than cut down. A result of 600 goes out as 58 02.
         if (n < 0 || n > 0xFFFF)
             return;
         set(o, {0x1D, 0x4C, static_cast<BYTE>(n & 0xFF), static_cast<BYTE>(n >> 8)});
     }},
    {cmd::PrintPosition, "print position", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePrintPosition(o, kReceipt, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::PrintFeed, "print and feed lines (ESC d)", [](CPtrCommonRcmd&, CStringEx& o, const LONG* p) {
         // A count left out arrives as -1 and builds nothing. A count of 0 does pass and gives ESC
         // d 0.
         if (p[0] < 0)
             return;
         // ESC d holds its count in one byte, so a longer feed is split into several commands: 600
         // lines become 255, 255 and 90.
         LONG n = p[0];
         // The test is above 255, not from 255 on, so 510 gives exactly two commands of 255 and no
         // extra one with 0.
         while (n > 255) {
             add(o, {0x1B, 0x64, 0xFF});
             n -= 255;
         }
         // Here n is between 0 and 255, so the cast loses nothing.
         add(o, {0x1B, 0x64, static_cast<BYTE>(n)});
     }},
    {cmd::LineFeed, "line feed (LF)", [](CPtrCommonRcmd&, CStringEx& o, const LONG*) { set(o, {0x0A}); }},
    {cmd::CarriageReturn, "carriage return (CR)", [](CPtrCommonRcmd&, CStringEx& o, const LONG*) { set(o, {0x0D}); }},
    {cmd::FeedDots, "feed dots", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeFeedDots(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::ReverseFeedLines, "reverse feed lines", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeReverseFeedLines(o, kReceipt, p[0], p[1]); }},
    {cmd::LineSpacing, "line spacing", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeLineSpacing(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::ReverseFeedDots, "reverse feed dots", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeReverseFeedDots(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::Bold, "emphasised", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeEmphasized(o, kReceipt, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::Font, "font select", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeFontSelect(o, kReceipt, p[0], p[1]); }},
    {cmd::Underline, "underline", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeUnderline(o, kReceipt, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::CharacterSize, "character size", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeCharacterSize(o, kReceipt, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::ReverseVideo, "reverse video (GS B)", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) {
         // Every value but 0 switches reverse video on, and that includes the -1 of a number left
         // out; a caller that wants it off has to pass 0.
         if (r.P(stid::ReverseVideo, kReceipt) != 0)
             set(o, {0x1D, 0x42, static_cast<BYTE>(p[0] != 0 ? 1 : 0)});
     }},
    {cmd::Colour, "print colour", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePrintColor(o, kReceipt, p[0], p[1]); }},
    {cmd::FullColour, "nothing", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeEmptyCommand(o, kReceipt, p[0], p[1]); }},
    {cmd::RotatedPageBegin, "rotated page begin", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeRotatedPageBegin(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::PrintPage, "print page (FF)", [](CPtrCommonRcmd& r, CStringEx& o, const LONG*) {
         // FF prints the collected page in page mode, so it is built only when the receipt has a
         // page size. A PageMax of 0 stands for a printer without page mode here.
         if (r.P(stid::PageMax, kReceipt) != 0)
             set(o, {0x0C});
     }},
    {cmd::SelectPageMode, "select page mode", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeSelectPageMode(o, kReceipt, p[0]); }},
    {cmd::PageArea, "page area", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePageArea(o, kReceipt, p[0], p[1], p[2], p[3]); }},
    {cmd::PageHorizontal, "absolute horizontal", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeAbsoluteHorizontal(o, kReceipt, p[0]); }},
    {cmd::PageVertical, "absolute vertical", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeAbsoluteVertical(o, kReceipt, p[0]); }},
    {cmd::PageDirection, "page direction", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePageDirection(o, kReceipt, p[0]); }},
    {cmd::CancelPage, "cancel page data (CAN)", [](CPtrCommonRcmd&, CStringEx& o, const LONG*) { set(o, {0x18}); }},
    {cmd::SelectPrinter, "select the printer (ESC =)", [](CPtrCommonRcmd&, CStringEx& o, const LONG*) { set(o, {0x1B, 0x3D, 0x01}); }},
    {cmd::BitImage, "bit image", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeBitImage(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::DefineBitImage, "define downloaded bit image", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeDefineDownloadedBitImage(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::PrintBitImage, "print downloaded bit image", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePrintDownloadedBitImage(o, kReceipt, p[0], p[1]); }},
    {cmd::RasterBitImage, "raster bit image", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeRasterBitImage(o, kReceipt, p[0], p[1], p[2], p[3]); }},
    {cmd::VariableBitImage, "variable bit image", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeVariableBitImage(o, kReceipt, p[0], p[1], p[2], p[3]); }},
    {cmd::PrintNvBitImage, "print NV bit image", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePrintNvBitImage(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::StoreGraphics, "store graphics", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeStoreGraphics(o, kReceipt, p[0], p[1], p[2], p[3]); }},
    {cmd::PrintGraphics, "print buffered graphics", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePrintBufferedGraphics(o, kReceipt, p[0]); }},
    {cmd::DefineDownloadGraphics, "define download graphics", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeDefineDownloadGraphics(o, kReceipt, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::PrintDownloadGraphics, "print download graphics", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePrintDownloadGraphics(o, kReceipt, p[0], p[1]); }},
    {cmd::DeleteDownloadGraphics, "delete download graphics", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeDeleteDownloadGraphics(o, kReceipt, p[0], p[1]); }},
    {cmd::GraphicsDensity, "graphics density", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeGraphicsDensity(o, kReceipt, p[0], p[1]); }},
    {cmd::PrintNvGraphics, "print NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePrintNvGraphics(o, kReceipt, p[0], p[1], p[2]); }},
    {cmd::DefineNvGraphics, "define NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeDefineNvGraphics(o, kReceipt, p[0], p[1], p[2], p[3], p[4]); }},
    {cmd::DeleteNvGraphics, "delete NV graphics", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeDeleteNvGraphics(o, kReceipt, p[0], p[1]); }},
    {cmd::PrintNvGraphicsByKey, "print NV graphics key", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePrintNvGraphicsKey(o, kReceipt, p[0], p[1]); }},
    {cmd::MemorySwitch8Request, "memory switch 8 request", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeMemorySwitch8Request(o, p[0]); }},
    {cmd::MemorySwitchRequest, "memory switch request", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeMemorySwitchRequest(o, p[0], p[1]); }},
    {cmd::MemorySwitch8Set, "memory switch 8 set", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeMemorySwitch8Set(o, p[0], p[1]); }},
    {cmd::MemorySwitchSet2, "memory switch set 2", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeMemorySwitchSet2(o, p[0]); }},
    {cmd::NvGraphicsFreeRequest, "NV graphics free request", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeNvGraphicsFreeRequest(o, kReceipt, p[0]); }},
    {cmd::DownloadGraphicsFreeRequest, "download graphics free request", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeDownloadGraphicsFreeRequest(o, kReceipt, p[0]); }},
    {cmd::NvGraphicsKeyListRequest, "NV graphics key list request", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeNvGraphicsKeyListRequest(o, kReceipt, p[0]); }},
    {cmd::MarkFeed, "mark feed", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeMarkFeed(o, p[0], p[1]); }},
    {cmd::Stamp, "fire the stamp (ESC o)", [](CPtrCommonRcmd& r, CStringEx& o, const LONG*) {
         // The OPOS capability itself is the gate, so what the application reads as CapRecStamp
         // and what this command does cannot drift apart.
         if (r.P(PIDXPtr_CapRecStamp, kReceipt) != 0)
             set(o, {0x1B, 0x6F});
     }},
    {cmd::Cut, "cut", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeCut(o, p[0], p[1]); }},
    {cmd::MaintenanceCounterRequest, "maintenance counter request", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeMaintenanceCounterRequest(o, p[0], p[1]); }},
    {cmd::MaintenanceCounterReset, "maintenance counter reset", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeMaintenanceCounterReset(o, p[0], p[1]); }},
    {cmd::PrintQuality, "print quality", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePrintQuality(o, kReceipt, p[0], p[1]); }},
    {cmd::Recover, "recover, clearing the buffers (DLE ENQ 2)", [](CPtrCommonRcmd&, CStringEx& o, const LONG*) { set(o, {0x10, 0x05, 0x02}); }},
    {cmd::UpsideDown, "upside down", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeUpsideDown(o, kReceipt, p[0], p[1]); }},
    {cmd::PrinterIdRequest, "printer ID request", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePrinterIdRequest(o, p[0], p[1]); }},
    {cmd::ProcessIdResponse, "process ID response", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeProcessIdResponse(o, p[0], p[1]); }},
    {cmd::RealtimeStatus, "real-time status request", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeRealtimeStatusRequest(o, p[0], p[1]); }},
    {cmd::CharacterSet, "character set", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeCharacterSet(o, kReceipt, p[0], p[1]); }},
    {cmd::InternationalSet, "international set", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeInternationalSet(o, p[0], p[1]); }},
    {cmd::GsM, "GS M", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeGsMCommand(o, kReceipt, p[0], p[1]); }},
    {cmd::Tab, "horizontal tab (HT)", [](CPtrCommonRcmd&, CStringEx& o, const LONG*) { set(o, {0x09}); }},
    {cmd::PanelButtons, "panel buttons", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePanelButtons(o, p[0], p[1]); }},
    {cmd::ClearOnErrorJ, "GS ( J", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeGsParenJCommand(o, p[0], p[1], p[2]); }},
    {cmd::ClearOnErrorH, "GS ( H", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeGsParenHCommand(o, p[0], p[1]); }},
    {cmd::ClearBuffers, "clear buffers", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeClearBuffers(o, p[0]); }},
    {cmd::LineStart, "line start", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeLineStart(o, p[0], p[1]); }},
    {cmd::RandomTag, "ESC ( s", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeEscParenSCommand(o, p[0], p[1], p[2]); }},
    {cmd::DrawerKick, "drawer kick", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeDrawerKick(o, p[0], p[1], p[2]); }},
    {cmd::PrintSpeed, "print speed", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePrintSpeed(o, p[0], p[1]); }},
    {cmd::CustomValue7Request, "custom value request 7", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeCustomValueRequest7(o, p[0]); }},
    {cmd::CustomValueRequest, "custom value request", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeCustomValueRequest(o, p[0]); }},
    {cmd::CustomValueSet, "custom value set", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeCustomValueSet(o, p[0], p[1]); }},
    {cmd::PrinterInfoRequest, "printer info request", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakePrinterInfoRequest(o, p[0]); }},
    {cmd::Buzzer, "buzzer", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeBuzzer(o, p[0], p[1], p[2]); }},
    {cmd::TestPrint, "test print (GS ( A)", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeTestPrint(o, p[0]); }},
    {cmd::CustomValue12Request, "custom value request 12", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeCustomValueRequest12(o, p[0]); }},
    {cmd::AsbEnableAll, "ASB enable, all status bits", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeAsbEnableAll(o, p[0]); }},
    {cmd::ExtendedInfoRequest, "DLE DC4 function 18", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeDleDc4Fn18(o, p[0]); }},
    {cmd::FeedAndCut, "feed and cut", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeFeedAndCut(o, p[0], p[1]); }},
    {cmd::AztecMode, "aztec option", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeAztecOption(o, p[0], p[1]); }},
    {cmd::DataMatrixType, "data matrix type", [](CPtrCommonRcmd& r, CStringEx& o, const LONG* p) { r.MakeDataMatrixType(o, p[0], p[1], p[2]); }},
};

// Only passes the holder on to the kit's builder. It is a pointer to a pointer, so the store
// behind it can be set or exchanged after this object is made.
CPtrCommonRcmd::CPtrCommonRcmd(printerkit::CPtrBaseProperty** propertyHolder)
    : printerkit::CPtrCommonRcmd(propertyHolder)
{
}

// Short form for commands that need no numbers. It takes no lock itself, since the long form it
// calls does.
CStringEx CPtrCommonRcmd::GetCommand(LONG id, LONG station)
{
    return GetCommand(id, station, -1, -1, -1, -1, -1);
}

// The one way into the table: it checks the station, finds the row and runs its builder. A wrong
// station, an unknown id and a refused value all come back as the same empty result, so a caller
// cannot tell them apart by the bytes.
CStringEx CPtrCommonRcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    // Held until the builder has finished, so two threads cannot build at the same time on one
    // object. The mutex is recursive, so a builder may call GetCommand again on the same thread
    // without blocking itself.
    std::lock_guard guard(m_lock);
    CStringEx out;
    if (station != kReceipt) return out;
    const Command* command = findCommand(id);
    if (!command) return out;
    // Gathers the numbers so that all builders share one signature. Indexes run one below the
    // parameter names: p1 is p[0] and p5 is p[4].
    const LONG p[5] = {p1, p2, p3, p4, p5};
    command->build(*this, out, p);
    return out;
}

// A binary search over the constant table. It reads no member of an object, so it is static and
// needs no lock.
const CPtrCommonRcmd::Command* CPtrCommonRcmd::findCommand(LONG id)
{
    // Stops the build when a row is put in the wrong place, because the search would then miss ids
    // that are in the table. Two rows with an equal id pass this check, and only the first of them
    // would be found.
    static_assert(std::is_sorted(std::begin(kCommands), std::end(kCommands),
                                 [](const Command& a, const Command& b) { return a.id < b.id; }),
                  "command ids must be in order for the lookup");
    const auto end = std::end(kCommands);
    const auto it =
        std::lower_bound(std::begin(kCommands), end, id, [](const Command& c, LONG v) { return c.id < v; });
    // lower_bound gives the first row whose id is not smaller than the one asked for. That may be
    // a row with a larger id, or the end, so the id has to be compared once more before the row is
    // used.
    return it == end || it->id != id ? nullptr : it;
}

// Answers from the table alone, whatever the station or the printer's features. A name therefore
// does not promise that GetCommand will give any bytes for that id.
const char* CPtrCommonRcmd::CommandName(LONG id)
{
    const Command* command = findCommand(id);
    return command ? command->name : nullptr;
}

// ---- where this service's printers differ

void CPtrCommonRcmd::MakeAsbEnable(CStringEx& out, LONG)
{
    // Cleared first because both commands below are appended. With flags 0x101 the buffer gets
    // both, ten bytes: 1D 61 FF and then 1C 28 65 02 00 33 03.
    out.clear();
    const LONG a = P(pid::StatusRequests, kDevice);
    if (a & 0x1) add(out, {0x1D, 0x61, 0xFF});
    if (a & 0x100) add(out, {0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0x03});
}

// Follows the same two flags as MakeAsbEnable and differs only in the last byte of the second
// command, 0xFF in place of 0x03. A change to the flags or to their order belongs in both.
void CPtrCommonRcmd::MakeAsbEnableAll(CStringEx& out, LONG)
{
    out.clear();
    const LONG a = P(pid::StatusRequests, kDevice);
    if (a & 0x1) add(out, {0x1D, 0x61, 0xFF});
    if (a & 0x100) add(out, {0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF});
}

// The switch is the caller's second number, p[1]; the first is ignored. Any value but 0 means on,
// so a number left out (-1) turns bold on. The bytes are appended, and without the bold capability
// the buffer stays as it was.
void CPtrCommonRcmd::MakeEmphasized(CStringEx& out, LONG s, LONG, LONG on, LONG, LONG, LONG)
{
    if (P(PIDXPtr_CapRecBold, s) != 0) add(out, {0x1B, 0x45, static_cast<BYTE>(on != 0 ? 0x31 : 0x30)});
}

void CPtrCommonRcmd::MakePrintColor(CStringEx& out, LONG s, LONG colour, LONG)
{
    // Cleared before the test, so an unknown colour or a printer without two-colour printing gives
    // an empty buffer even to a direct caller that passed a filled one.
    out.clear();
    if (P(PIDXPtr_CapRec2Color, s) != 0 && (colour == 0 || colour == 1))
        set(out, {0x1B, 0x72, static_cast<BYTE>(colour)});
}

// Keeps the FullColour id in the table without any bytes behind it: CommandName still answers a
// text for the id, while GetCommand returns an empty result.
void CPtrCommonRcmd::MakeEmptyCommand(CStringEx& out, LONG, LONG, LONG) { out.clear(); }

void CPtrCommonRcmd::MakeMemorySwitch8Request(CStringEx& out, LONG)
{
    if (P(stid::Paper, kReceipt) & 0x1) add(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
}

void CPtrCommonRcmd::MakeMemorySwitch8Set(CStringEx& out, LONG p1, LONG)
{
    // Only 0 and 1 are accepted. A number left out (-1) must not reach the printer here, because
    // this command changes a stored setting and not just the current job.
    if (!(P(stid::Paper, kReceipt) & 0x1) || (p1 != 0 && p1 != 1)) return;
    const BYTE c = p1 == 1 ? 0x31 : 0x30;
    enterSetting(out);
    // The length 0x0A counts the function byte, the switch number and eight bit characters. A 0x32
    // leaves its bit as it is, and only the sixth of the eight is written, with 0x31 for on or
    // 0x30 for off, so the other bits of the switch keep their values.
    add(out, {0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, 0x32, 0x32, 0x32, 0x32, 0x32, c, 0x32, 0x32});
    leaveSetting(out);
}

void CPtrCommonRcmd::MakeMarkFeed(CStringEx& out, LONG type, LONG)
{
    out.clear();
    if (P(PIDXPtr_CapRecMarkFeed, kReceipt) == 0) return;
    // The types are the OPOS mark feed values. Each is a single bit, but they are compared whole,
    // so a combination such as 3 builds nothing, and neither does a number left out. Types 4 and 8
    // share the function byte 0x43 and differ only in the last byte.
    switch (type) {
    case 1: set(out, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x41, 0x31}); break;
    case 2: set(out, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x42, 0x31}); break;
    case 4: set(out, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x43, 0x32}); break;
    case 8: set(out, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x43, 0x31}); break;
    default: break;
    }
}

// Chooses the cut command by the receipt's cutter flags. The flags are tried in the order 0x1,
// 0x4, 0x2 and the first one set wins, so a printer with 0x4 and 0x2 gets GS ( V. With none of
// these three set, nothing is added.
void CPtrCommonRcmd::MakeCut(CStringEx& out, LONG percentage, LONG)
{
    const LONG f = P(stid::Cutter, kReceipt);
    if (f == 0 || percentage <= 0 || percentage > 100) return;
    // A full cut needs both a request for 100 percent and the 0x10 flag. With flags 0x12, 100
    // percent gives 1D 56 00; with 0x02 alone it gives the partial cut 1D 56 01, as does 99
    // percent in either case.
    const bool full = percentage == 100 && (f & 0x10);
    // These cutters know only ESC i and ESC m, so the full flag plays no part: 80 to 100 percent
    // gives ESC i, 1 to 79 gives ESC m, which leaves more of the paper uncut.
    if (f & 0x1)
        add(out, {0x1B, static_cast<BYTE>(percentage >= 80 ? 0x69 : 0x6D)});
    else if (f & 0x4)
        add(out, {0x1D, 0x28, 0x56, 0x02, 0x00, 0x30, static_cast<BYTE>(full ? 0 : 1)});
    else if (f & 0x2)
        add(out, {0x1D, 0x56, static_cast<BYTE>(full ? 0 : 1)});
}

void CPtrCommonRcmd::MakeFeedAndCut(CStringEx& out, LONG percentage, LONG)
{
    const LONG f = P(stid::Cutter, kReceipt);
    if (!(f & 0x4)) {
        // Without the 0x4 flag there is one fixed form, GS V 0x41 with a feed of 0, and the
        // percentage is not looked at.
        add(out, {0x1D, 0x56, 0x41, 0x00});
        return;
    }
    if (percentage == 0) return;
    const bool full = percentage == 100 && (f & 0x10);
    // The same choice of full or partial as in MakeCut, in the function that also feeds. The
    // length is 3 here because a feed amount, always 0, follows the cut type.
    add(out, {0x1D, 0x28, 0x56, 0x03, 0x00, 0x31, static_cast<BYTE>(full ? 0 : 1), 0x00});
}

void CPtrCommonRcmd::MakeRealtimeStatusRequest(CStringEx& out, LONG p1, LONG)
{
    out.clear();
    if (P(pid::StatusRequests, kDevice) == 0) return;
    // The status numbers of DLE EOT start at 1, those of the caller at 0: p1 = 0 gives 10 04 01.
    // The fourth status concerns the roll paper, so it is asked for only when the receipt station
    // is present.
    if (p1 >= 0 && p1 <= 2)
        set(out, {0x10, 0x04, static_cast<BYTE>(p1 + 1)});
    else if (p1 == 3 && P(PIDXPtr_CapRecPresent, kReceipt) != 0)
        set(out, {0x10, 0x04, 0x04});
}

// Builds up to three parts in a fixed order: the Kanji prefix, the character table (ESC t) and the
// international set (ESC R). A code page without a row leaves the buffer untouched, so the printer
// stays on the table it had.
void CPtrCommonRcmd::MakeCharacterSet(CStringEx& out, LONG s, LONG characterSet, LONG)
{
    // Fetched through the holder on every call, because the store may be missing or exchanged
    // between calls. Without a store the character set is looked up as it was given.
    printerkit::CPtrBaseProperty* store = PropertyHolder() ? *PropertyHolder() : nullptr;
    LONG cs = characterSet;
    // The mapping has to come before the table search and the tests for 874 and 1258, since all of
    // them work on the code page that results from it.
    if (store && store->IsExtendedFontCharacterSet(cs, s) != 0) cs = store->MapExtendedFontCharacterSet(cs, s);
    const auto it = std::find_if(std::begin(kCodePages), std::end(kCodePages),
                                 [&](const CodePageRow& r) { return r.codePage == cs; });
    if (it == std::end(kCodePages)) return;
    const LONG table = P(pid::TableChoice, kDevice);
    BYTE n = it->table;
    // The device value counts only within the range of this code page: 22 replaces the 21 of the
    // row, while 27 is ignored and 21 stays. The next line does the same for 1258 with 30 and 31,
    // in place of 52.
    if (cs == 874 && table >= 20 && table <= 26) n = static_cast<BYTE>(table);
    if (cs == 1258 && (table == 30 || table == 31)) n = static_cast<BYTE>(table);
    const LONG chosen = P(pid::InternationalSet, kDevice);
    // -1 means that the device makes no choice and the row decides. 0 cannot serve for that, as it
    // is an international set of its own. Only the low byte of a choice is sent.
    const BYTE m = chosen != -1 ? static_cast<BYTE>(chosen & 0xFF) : it->international;
    // A value of 1 leaves the Kanji prefix out altogether; the table and the international set are
    // still sent.
    if (P(pid::MultiByteCommands, kDevice) != 1) {
        switch (it->prefix) {
        case Prefix::Cancel: add(out, {0x1C, 0x43, 0x00, 0x1C, 0x2E}); break;
        case Prefix::ShiftJis: add(out, {0x1C, 0x43, 0x01}); break;
        case Prefix::KanjiOn: add(out, {0x1C, 0x26}); break;
        }
    }
    // For 932 without a device choice the whole result is 1C 43 01 1B 74 01 1B 52 08, and for 1252
    // it is 1C 43 00 1C 2E 1B 74 10 1B 52 00.
    add(out, {0x1B, 0x74, n, 0x1B, 0x52, m});
}

void CPtrCommonRcmd::MakeCustomValueRequest(CStringEx& out, LONG)
{
    // Asks for the same value, 0x74, that MakeCustomValueSet writes, and depends on the same paper
    // flag. The two differ in the function byte, 0x06 to read and 0x05 to write.
    if (P(stid::Paper, kReceipt) & 0x200) add(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74});
}

void CPtrCommonRcmd::MakeCustomValueSet(CStringEx& out, LONG p1, LONG)
{
    out.clear();
    if (!(P(stid::Paper, kReceipt) & 0x200) || (p1 != 0 && p1 != 1)) return;
    enterSetting(out);
    // The value is sent low byte first, with the low byte fixed at 1 and p1 as the high byte, so
    // p1 = 0 stores 1 and p1 = 1 stores 257.
    add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, 0x01, static_cast<BYTE>(p1)});
    leaveSetting(out);
}

void CPtrCommonRcmd::MakeTestPrint(CStringEx& out, LONG)
{
    if (P(pid::Buzzer, kDevice) & 0x2) add(out, {0x1D, 0x28, 0x41});
}

}   // namespace posprinter2
