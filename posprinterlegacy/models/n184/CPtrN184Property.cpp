/*
 * Supplies the fixed property values of the QV-N184 and its SA variant, for the printer as a whole
 * and for its receipt, slip and journal stations. The receipt table is written out in full; the
 * slip and journal tables start from a fresh copy of it and change the rows that differ, so an
 * edit to a receipt row also reaches them unless they override it. The factory picks a station
 * object by index, and that object hands out a table built on first use and then shared by its
 * class. Printer-wide values are set through property calls, with the SA variant running the
 * base's calls first and then replacing a few.
 */
#include "posprinterlegacy/models/n184/CPtrN184Property.h"

#include "posprinterlegacy/models/slip814/FontRows.h"
#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/station/StationIds.h"

namespace posprinterlegacy {

using namespace printerkit::tables;
namespace stid = printerkit::stid;

namespace {

// Passed as the station argument for values that belong to the whole printer, so it must stay
// distinct from the station indexes 0 to 2.
enum : LONG { kDevice = -1 };
enum : LONG {
    kCharacterSet = 8002,
    kCapCharacterSet = 8548,
    kFontTypefaceList = 1008006,
    kErrorString = 1008005,
    kInternationalList = 0x800000,
    kMultilingualFontItems = 0x800001,
};

using Value = printerkit::PropertyValue;

// The QV-N184's printer-wide values, in the order they are set after CharacterSet.
constexpr Value kN184Values[] = {
    {8001, 0},      // AsyncMode
    {8004, 0},      // ErrorStation
    {8005, 0},      // FlagWhenIdle
    {8037, 0},      // CartridgeNotify
    {8013, 1},      // MapMode
    {8035, 1},      // ErrorLevel
    {8036, 1},      // RotateSpecial
    {8501, 1},      // CapConcurrentJrnRec
    {8502, 0},      // CapConcurrentJrnSlp
    {8503, 0},      // CapConcurrentRecSlp
    {8504, 1},      // CapCoverSensor
    {8549, 1},      // CapTransaction
    {0x10000, 1},   {0x10001, 9}, {0x10002, 1}, {0x10003, 1}, {0x10004, 0}, {0x10005, 0},
    {0x10006, 1},   {0x10007, 0}, {0x10008, 0}, {0x10009, 0}, {0x1000A, 8}, {0x1000B, 0},
    {0x1000C, 0},   {0x1000D, 0}, {0x1000E, 0}, {0x1000F, 0},
};

// Both lists must keep 437 and 998, because SetModelValues sets those two numbers for either
// model.
constexpr char16_t kCharacterSets[] = u"255,437,850,858,860,863,865,998";
constexpr char16_t kSACharacterSets[] = u"120,121,123,126,437,998";

// Base of all three station tables. It returns by value, so the slip and journal can alter their
// copy without touching the receipt's.
Table n184Receipt()
{
    Table t;
    t.cells = {FontRow({12, 9, 2, 0, 2, 2, 18, 9, 2, 0, 2, 2}), FontRow({9, 9, 2, 1, 2, 2, 18, 9, 2, 1, 2, 2})};
    // Line width 180 appears twice, under LineWidth and under 0x40004; a change to one needs the
    // same change to the other.
    t.numbers = {
        {stid::LetterQuality, 0}, {stid::SlpLinesNearEndToEnd, 0}, {stid::LineSpacing, 12}, {stid::LineWidth, 180},
        {stid::Cap2Color, 0}, {stid::CapBarCode, 0}, {stid::CapBitmap, 1}, {stid::CapBold, 1}, {stid::CapDhigh, 1},
        {stid::CapDwide, 1}, {stid::CapDwideDhigh, 1}, {stid::CapEmptySensor, 1}, {stid::CapSlpFullslip, 0},
        {stid::CapItalic, 0}, {stid::CapLeft90, 0}, {stid::CapNearEndSensor, 1}, {stid::CapPresent, 1},
        {stid::CapRight90, 0}, {stid::CapRotate180, 1}, {stid::CapUnderline, 1}, {stid::CapRecPapercut, 1},
        {stid::CapRecStamp, 0}, {stid::CapRecMarkFeed, 0}, {stid::CapSlpBothSidesPrint, 0}, {stid::SlpPrintSide, 0},
        {stid::CapCartridgeSensor, 0}, {stid::CapColor, 1}, {stid::CurrentCartridge, 1}, {stid::CapPageMode, 0},
        {stid::PageModeDescriptor, 0}, {stid::PageModeHorizontalPosition, 0}, {stid::PageModePrintDirection, 0},
        {stid::PageModeVerticalPosition, 0},
        {0x40000, 75},  {0x40001, 72},  {0x40002, 150}, {0x40003, 144}, {0x40004, 180}, {0x40005, 0},    // DpiX .. LfMin
        {0x40006, 127}, {0x40007, 72},  {0x40008, 1},   {0x40009, 255}, {0x4000A, 0},   {0x4000B, 0},    // LfMax .. Shade
        {0x4000C, 0},   {0x4000D, 0},   {0x4000E, 9},                                                    // Barcode, PageMax, Bitmap
        {0x4000F, 2040}, {0x40010, 2040}, {0x40011, 9920},                                               // BmpDownload X, Y, XY
        {0x40012, 0},   {0x40013, 0},   {0x40014, 0},   {0x40015, 0},   {0x40016, 0},   {0x40017, 0},
        {0x40018, 0},   {0x40019, 0},   {0x4001A, 0},   {0x4001B, 0},
        {0x4001C, 75},  {0x4001D, 72},  {0x4001E, 75},  {0x4001F, 72},                                   // DBmp quality, speed
        {0x40020, 75},  {0x40021, 72},  {0x40022, 75},  {0x40023, 72},                                   // Head .. StampToCutter
        {0x40024, 9920}, {0x40025, 1},  {0x40026, 97},  {0x40027, 123},                                  // BaseLine .. Else
        {0x40028, 143}, {0x40029, 0},   {0x4002A, 16},  {0x4002B, 0},   {0x4002C, 0},   {0x4002D, 2},
        {0x4002E, 0},   {0x4002F, 0},   {0x40030, 0},   {0x40031, 0},   {0x40032, 0},   {0x40033, 0},
        {0x40035, 0},
        {0x80000, 0},   {0x80001, 1},   {0x80002, 0},   {0x80003, 0},   {0x80004, 0},   {0x80005, 0},
        {0x8000A, 0},   {0x8000B, 0},   {0x8000C, 0},   {0x8000D, 0},   {0x8000E, 0},   {0x8000F, 0},
    };
    // These lengths are literals, not computed from the width. They agree with the font rows'
    // first numbers: 180 * 2 / 12 = 30 and 180 * 2 / 9 = 40. A new width or font therefore needs a
    // new list here.
    t.texts = {{stid::RecLineCharsList, u"30,40"}, {stid::RecBarCodeRotationList, u""},
               {stid::RecBitmapRotationList, u"0,180"}, {stid::LengthStepList, u""}};
    return t;
}

// What the slip and the journal leave out of the receipt's: the cutter and the validation values.
void withoutCutter(Table& t)
{
    // These ids keep a row with the value 0, unlike the ids dropped next; 0x40024, for example,
    // goes from 9920 to 0.
    SetAll(t, {stid::CapRecPapercut, 0x40024, 0x40026, 0x40027, 0x40028}, 0);
    Drop(t, {0x40032, 0x40033, 0x40035});
}

Table n184Slip()
{
    Table t = n184Receipt();
    withoutCutter(t);
    // Sets both copies of the width together, 400 in place of 180.
    SetAll(t, {stid::LineWidth, 0x40004}, 400);
    // 0x40034 has no row in the receipt table, so it enters here for the slip alone.
    Set(t, {{stid::CapSlpFullslip, 1}, {0x4000E, 1}, {0x4002A, 32}, {0x40034, 0}});
    Drop(t, {0x40016, 0x40017, 0x40018, 0x40019, 0x4001A, 0x4001B});
    // The slip's own line lengths, held under the same id as the receipt's. By whole-number
    // division 400 * 2 / 12 = 66 and 400 * 2 / 9 = 88.
    SetText(t, stid::RecLineCharsList, u"66,88");
    return t;
}

// The journal: no pictures, no half turn.
Table n184Journal()
{
    // The width of 180 and the line lengths 30 and 40 carry over unchanged.
    Table t = n184Receipt();
    withoutCutter(t);
    SetAll(t, {stid::CapBitmap, stid::CapRotate180, 0x4000E, 0x4000F, 0x40010, 0x40011, 0x4001C, 0x4001D, 0x4001E,
               0x4001F, 0x40020, 0x40021, 0x40022, 0x40023},
           0);
    Drop(t, {0x40031});
    // Emptied along with CapRotate180 above, so the list does not offer 180 while the capability
    // is 0.
    SetText(t, stid::RecBitmapRotationList, u"");
    return t;
}

}   // namespace

const CPtrTableStation::Table& CPtrN184StReceiptProperty::Values() const
{
    // A function-local static is built once, on the first call, even when threads race, and lives
    // until the program ends, so the returned reference stays valid.
    static const Table t = n184Receipt();
    return t;
}
const CPtrTableStation::Table& CPtrN184StSlipProperty::Values() const
{
    // Built from its own call to n184Receipt, not from the receipt's static, so it does not matter
    // which station is asked first.
    static const Table t = n184Slip();
    return t;
}
const CPtrTableStation::Table& CPtrN184StJournalProperty::Values() const
{
    static const Table t = n184Journal();
    return t;
}

// Each call makes a new object that the caller owns. An index other than 0, 1 or 2 yields null,
// which the caller has to expect.
std::unique_ptr<CPtrTableStation> CPtrN184Property::MakeModelStation(LONG index)
{
    switch (index) {
    case 0: return std::make_unique<CPtrN184StReceiptProperty>();
    case 1: return std::make_unique<CPtrN184StSlipProperty>();
    case 2: return std::make_unique<CPtrN184StJournalProperty>();
    }
    return nullptr;
}

void CPtrN184Property::SetModelValues()
{
    SetPropertyString(kErrorString, u"", kDevice, 1);
    SetModelCharacterSetList(kCharacterSets);
    // Both lists get the same text as the model list set just above; the three must change
    // together, as they do in the SA variant.
    m_lists.normal = m_lists.normalExternal = kCharacterSets;
    SetPropertyNumber(kCharacterSet, 437, kDevice, 1);
    printerkit::SetPropertyValues(*this, kN184Values, kDevice);
    SetPropertyNumber(kCapCharacterSet, 998, kDevice, 1);
    SetPropertyString(kFontTypefaceList, u"", kDevice, 1);
    SetPropertyString(kInternationalList, u"0,1,2,3,4,5,6,7,8,9,10", kDevice, 1);
    SetPropertyString(kMultilingualFontItems, u"", kDevice, 1);
}

// The base call has to come first: run last, it would put back the longer character set and
// international lists. What is not set again here, such as kN184Values and the 998 of
// kCapCharacterSet, stays as the base left it.
void CPtrN184SAProperty::SetModelValues()
{
    CPtrN184Property::SetModelValues();
    SetModelCharacterSetList(kSACharacterSets);
    m_lists.normal = m_lists.normalExternal = kSACharacterSets;
    SetPropertyNumber(kCharacterSet, 437, kDevice, 1);
    SetPropertyString(kInternationalList, u"0", kDevice, 1);
}

}   // namespace posprinterlegacy
