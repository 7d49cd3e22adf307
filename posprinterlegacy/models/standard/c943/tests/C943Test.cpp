// The QV-C943 family: every name gives its control; the store's model values and its receipt and
// journal against the tables (the receipt's as the QV-Y4111II receipt's with some changed).
#include "posprinterlegacy/models/standard/c943/CPtrC943Ctl.h"
#include "posprinterlegacy/models/shared/tests/ModelStoreTesting.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

using namespace posprinterlegacy;

namespace {

// Seven names go in, among them a lower-case one, one with no model in it and an empty one, and
// each must give the same class: the name plays no part in choosing the control.
TEST(C943Creator, EveryNameGivesTheFamilysControl)
{
    const std::type_info& c943 = typeid(CPtrC943Ctl);
    tests::ExpectMadeClasses(CreateC943Ctl, {{"QV-C943M", c943}, {"QV-C943PM", c943}, {"qv-c943mu", c943},
                                             {"QV-C943ME", c943}, {"QV-C943", c943}, {"Receipt printer", c943}, {"", c943}});
}

using Base = tests::StoreBase;

// Station -1 asks for a printer-wide value; 0, 1 and 2 are the receipt, the slip and the journal.
struct Row {
    LONG id, station, value;
};

TEST(C943Store, TheModelValues)
{
    const Row rows[] = {
        /*  0 */ {8002, -1, 932},  {8548, -1, 11},   {8501, -1, 1},   {8502, -1, 0},   {8503, -1, 0},
        /*  5 */ {pid::InfoKind, -1, 1}, {pid::ModelId, -1, 14}, {pid::StatusRequests, -1, 1},
        {pid::CompletionRequest, -1, 1}, {pid::MultiByteCommands, -1, 2},
        /* 10 */ {pid::MemorySwitch, -1, 0}, {pid::FirmwareVersion, -1, 5}, {8, -1, 1011001},
        /* 13 */ {8544, 1, 0},     {8527, 0, 1},     {8513, 2, 1},                  // no slip
    };
    Base base;
    CPtrC943Property store(&base);
    // This must succeed before any value is read, since the station objects are made here.
    ASSERT_EQ(store.InitProperties(u"L1"), 1);
    // The last argument 1 makes each read an internal call, which gives the value as stored,
    // without MapMode conversion. A failure prints the row's index, so the index comments in the
    // table must be kept in step when a row is added.
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(store.GetPropertyNumber(rows[i].id, rows[i].station, 1), rows[i].value) << "row " << i;
    EXPECT_EQ(store.GetPropertyString(1008001, -1, 1), u"437,850,860,863,865,932,998");
    EXPECT_EQ(store.GetPropertyString(pid::InternationalList, -1, 1), u"0,1,2,3,4,5,6,7,8,9,10");
}

// The receipt (index 0) and journal (index 2): the QV-Y4111II receipt's values with these changed.
struct StationRow {
    LONG id;
    // Receipt first, then journal: the position is the test's column, not the station number.
    LONG value[2];
};
const StationRow kStationRows[] = {
    /*  0 */ {stid::Bitmap, {9, 0}},        {stid::BmpRasterX, {0, 0}},
    {stid::BmpRasterY, {0, 0}},      // Bitmap, BmpRaster
    /*  3 */ {stid::Cutter, {50, 0}},       {stid::HeadToCutter, {132, 0}},    {stid::FunctionFlags, {7, 7}},
    /*  6 */ {8516, {1, 0}},           {8517, {1, 0}},         {8524, {1, 0}},         // CapBarCode, CapBitmap, Left90
    /*  9 */ {8528, {1, 0}},           {8529, {1, 0}},         {8526, {1, 0}},         // Right90, Rotate180, Papercut
    /* 12 */ {8560, {1, 0}},           {8046, {15, 0}},        {8048, {1, 0}},         // page mode
    /* 15 */ {stid::Barcode, {3, 0}},        {stid::PageMax, {831, 0}},    {stid::BmpDownloadXY, {98304, 0}},
    /* 18 */ {stid::BmpSpeedDpiY, {60, 0}},       {stid::DownloadMemorySize, {12288, 0}},
    {stid::BaseLine, {21, 0}},     {stid::PageAreaY, {831, 0}},
    /* 22 */ {stid::DpiX, {180, 180}},    {stid::DpiY, {180, 180}},  {8020, {512, 512}},     {8018, {30, 30}},
    /* 26 */ {stid::ReverseVideo, {1, 1}},
    {stid::Head, {3, 3}},                              // as the QV-Y4111II receipt
    /* 28 */ {stid::FontCellHeight, {24, 24}},     {stid::FontDualCellWidth, {24, 24}},
    {stid::FontWidthMax, {8, 8}},     // font 0
};

class C943Stations : public ::testing::TestWithParam<int> {};

TEST_P(C943Stations, AsTheHybridReceiptWithChanges)
{
    const int column = GetParam();
    // Column 1 becomes station 2, because station 1 is the slip, which the table leaves out.
    const LONG station = column == 0 ? 0 : 2;
    Base base;
    CPtrC943Property store(&base);
    ASSERT_EQ(store.InitProperties(u"L1"), 1);
    for (size_t i = 0; i < std::size(kStationRows); ++i)
        EXPECT_EQ(store.GetPropertyNumber(kStationRows[i].id, station, 1), kStationRows[i].value[column]) << "row " << i;
    EXPECT_EQ(store.GetPropertyString(1008003, station, 1), u"42,56");
    // The journal's two lists must be empty, in line with the zeros it has for the rotation
    // capabilities in rows 8 to 10.
    EXPECT_EQ(store.GetPropertyString(1008007, station, 1), column == 0 ? u"0,R90,L90,180" : u"");
    EXPECT_EQ(store.GetPropertyString(1008009, station, 1), column == 0 ? u"0,R90,L90,180" : u"");
    // The first twelve characters are compared, so the list is checked up to the first digit of
    // its fourth entry; a shorter list fails too.
    EXPECT_EQ(store.GetPropertyString(stid::LengthStepList, station, 1).substr(0, 12), u"80,160,240,3");
}

// The parameters are columns of the station table: 0 runs the receipt, 1 the journal.
INSTANTIATE_TEST_SUITE_P(ReceiptAndJournal, C943Stations, ::testing::Values(0, 1));

}   // namespace
