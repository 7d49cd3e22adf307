#include "posprinterlegacy/models/impact/common/N124ReceiptTable.h"

#include "posprinterlegacy/models/shared/FontRows.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/TableEdits.h"

namespace posprinterlegacy {

using namespace printerkit::tables;
namespace stid = printerkit::stid;

namespace {

constexpr char16_t kLengthSteps[] =
    u"28,56,84,112,140,168,196,224,252,280,308,336,364,392,420,448,476,504,532,560,588,616,644,672,700,728,756,"
    u"784,812,840,868";

Table n124Receipt()
{
    Table t;
    t.cells = {FontRow({6, 9, 1, 0, 2, 2, 18, 9, 2, 0, 2, 2}), FontRow({10, 9, 2, 1, 2, 2, 18, 9, 2, 1, 2, 2})};
    t.numbers = {
        {stid::LetterQuality, 0}, {stid::SlpLinesNearEndToEnd, 0}, {stid::LineSpacing, 12}, {stid::LineWidth, 200},
        {stid::Cap2Color, 0}, {stid::CapBarCode, 0}, {stid::CapBitmap, 1}, {stid::CapBold, 1}, {stid::CapDhigh, 1},
        {stid::CapDwide, 1}, {stid::CapDwideDhigh, 1}, {stid::CapEmptySensor, 0}, {stid::CapSlpFullslip, 0},
        {stid::CapItalic, 0}, {stid::CapLeft90, 1}, {stid::CapNearEndSensor, 1}, {stid::CapPresent, 1},
        {stid::CapRight90, 1}, {stid::CapRotate180, 1}, {stid::CapUnderline, 1}, {stid::CapRecPapercut, 0},
        {stid::CapRecStamp, 0}, {stid::CapRecMarkFeed, 0}, {stid::CapSlpBothSidesPrint, 0}, {stid::SlpPrintSide, 0},
        {stid::CapCartridgeSensor, 0}, {stid::CapColor, 1}, {stid::CurrentCartridge, 1}, {stid::CapPageMode, 1},
        {stid::PageModeDescriptor, 5}, {stid::PageModeHorizontalPosition, 0}, {stid::PageModePrintDirection, 1},
        {stid::PageModeVerticalPosition, 0},
        {0x40000, 80},  {0x40001, 72},  {0x40002, 160}, {0x40003, 144}, {0x40004, 200}, {0x40005, 0},    // DpiX .. LfMin
        {0x40006, 127}, {0x40007, 72},  {0x40008, 1},   {0x40009, 0},   {0x4000A, 0},   {0x4000B, 0},    // LfMax .. Shade
        {0x4000C, 0},   {0x4000D, 704}, {0x4000E, 9},                                                    // Barcode, PageMax, Bitmap
        {0x4000F, 2040}, {0x40010, 2040}, {0x40011, 32768},                                              // BmpDownload X, Y, XY
        {0x40012, 0},   {0x40013, 0},   {0x40014, 0},   {0x40015, 0},   {0x40016, 0},   {0x40017, 0},
        {0x40018, 0},   {0x40019, 0},   {0x4001A, 0},   {0x4001B, 0},
        {0x4001C, 80},  {0x4001D, 72},  {0x4001E, 80},  {0x4001F, 72},                                   // DBmp quality, speed
        {0x40020, 80},  {0x40021, 72},  {0x40022, 80},  {0x40023, 72},                                   // Head .. StampToCutter
        {0x40024, 512}, {0x40025, 1},   {0x40026, 0},   {0x40027, 103},                                  // BaseLine .. Else
        {0x40028, 0},   {0x40029, 9},   {0x4002A, 16},  {0x4002B, 0},   {0x4002C, 0},   {0x4002D, 3},
        {0x4002E, 200}, {0x4002F, 704}, {0x40030, 0},   {0x40031, 0},   {0x40032, 0},   {0x40033, 0},
        {0x40035, 0},
        {0x80000, 0},   {0x80001, 1},   {0x80002, 0},   {0x80003, 0},   {0x80004, 0},   {0x80005, 0},
        {0x8000A, 0},   {0x8000B, 0},   {0x8000C, 0},   {0x8000D, 0},   {0x8000E, 0},   {0x8000F, 0},
    };
    t.texts = {{stid::RecLineCharsList, u"33,40"}, {stid::RecBarCodeRotationList, u""},
               {stid::RecBitmapRotationList, u"0,R90,L90,180"}, {stid::LengthStepList, kLengthSteps},
               {stid::FontSizeList, u""}, {stid::PaperLayoutList, u""}};
    return t;
}

}   // namespace

const CPtrTableStation::Table& N124ReceiptTable()
{
    static const CPtrTableStation::Table t = n124Receipt();
    return t;
}

}   // namespace posprinterlegacy
