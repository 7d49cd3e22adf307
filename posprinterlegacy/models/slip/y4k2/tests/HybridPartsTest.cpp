// The hybrid slip family's parts: each model's store as the open leaves it, the reset setting's
// commands, the slip barcode's module widths and the QV-N367 slip's insertion marks.
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinterlegacy/models/slip/y4k2/CPtrY4k2Parts.h"
#include "posprinterlegacy/models/slip/y4k2/CPtrY4k2Property.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "posprinterlegacy/tests/ModelStoreTesting.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

using namespace plat::opos;
using namespace posprinterlegacy;

// The store takes a station with each id: -1 asks for a printer-wide value, 0 and 1 for the
// receipt's and the slip's.
constexpr LONG kDevice = -1, kReceipt = 0, kSlip = 1;

// A failing row is traced with the enumerator as a plain number, so the order here is the key to
// it: 0 is Y4k2 and 4 is N367Mlt.
enum class Model { Y4k2, Y4k2Mlt, Y4333, N367, N367Mlt };

// Makes a new, unopened store over the caller's common property, which stays the caller's and must
// outlive the result. The switch has no default, so a compiler that warns of unhandled enumerators
// points here when a model is added.
std::unique_ptr<CPtrHybridProperty> make(Model m, printerkit::CSoProperty* common)
{
    switch (m) {
    case Model::Y4k2: return std::make_unique<CPtrY4k2Property>(common);
    case Model::Y4k2Mlt: return std::make_unique<CPtrY4k2MltProperty>(common);
    case Model::Y4333: return std::make_unique<CPtrY4333Property>(common);
    case Model::N367: return std::make_unique<CPtrN367Property>(common);
    case Model::N367Mlt: return std::make_unique<CPtrN367MltProperty>(common);
    }
    // Reached only by a value outside the enumeration.
    return nullptr;
}

// Writes bytes as two capital hex digits each with single spaces between, so that a command
// compares as readable text. n bytes give 3n - 1 characters, which the tests count on when they
// cut out a prefix.
std::string hex(const CStringEx& b)
{
    std::string out;
    // Two digits, the space and the terminating zero.
    char cell[4];
    for (char c : b) {
        // Without the cast a signed char such as 0xFE would widen to FFFFFFFE, and the cell would
        // keep only "FFF".
        std::snprintf(cell, sizeof cell, "%02X ", static_cast<BYTE>(c));
        out += cell;
    }
    // Drops the last separator; pop_back on an empty string is undefined, and an empty command is
    // an expected result here.
    if (!out.empty()) out.pop_back();
    return out;
}

// Opens any model's store over the fixture's common property. A test may open several models in
// turn; after each open both the store and the holder refer to the latest one.
class HybridStore : public tests::ModelStoreTest<CPtrHybridProperty> {
protected:
    ::testing::AssertionResult open(Model m)
    {
        auto result = Open(make(m, &common));
        // Set again at each open, since a pointer kept from the open before would refer to the
        // earlier store.
        holder = store.get();
        return result;
    }

    // The command and barcode builders get the address of this pointer and not the store itself.
    // As a fixture member it outlives the builders the tests make on their stacks.
    printerkit::CPtrBaseProperty* holder = nullptr;
};

TEST_F(HybridStore, EachModelsValues)
{
    struct Row {
        Model model;
        // The expected value comes last: {Y4k2, 8002, kDevice, 437} says that id 8002 of the Y4k2
        // reads 437 printer-wide.
        LONG id, station, expected;
    };
    static const Row kRows[] = {
        {Model::Y4k2, 8002, kDevice, 437},                        {Model::Y4k2Mlt, 8002, kDevice, 932},
        {Model::N367Mlt, 8002, kDevice, 932},                     {Model::Y4k2, 8548, kDevice, 998},
        {Model::N367Mlt, 8548, kDevice, 11},                      {Model::Y4k2, pid::ModelId, kDevice, 15},
        {Model::Y4333, pid::ModelId, kDevice, 41},                {Model::N367, pid::ModelId, kDevice, 33},
        {Model::Y4k2, pid::NvGraphics, kDevice, 0x60000},         {Model::N367, pid::NvGraphics, kDevice, 0},
        {Model::Y4k2, pid::FirmwareVersion, kDevice, 100},        {Model::Y4k2Mlt, pid::FirmwareVersion, kDevice, 69},
        {Model::Y4333, pid::FirmwareVersion, kDevice, 4},         {Model::N367Mlt, pid::FirmwareVersion, kDevice, 69},
        {Model::Y4333, pid::MaintenanceCounters, kDevice, 1},     {Model::Y4k2Mlt, pid::MultiByteCommands, kDevice, 3},
        {Model::Y4k2Mlt, pid::MultilingualFontSetup, kDevice, 1}, {Model::Y4k2Mlt, pid::MultilingualFont, kDevice, 1},
        {Model::N367Mlt, pid::MultilingualFontSetup, kDevice, 0}, {Model::N367, pid::StatusRequests, kDevice, 1},
        // the stations: the full slip on the slip alone, the cutter on the receipt alone
        {Model::Y4k2, 8540, kSlip, 1},                            {Model::Y4k2, 8540, kReceipt, 0},
        {Model::Y4k2, 8526, kReceipt, 1},                         {Model::Y4k2, 8526, kSlip, 0},
        {Model::Y4k2, 8527, kReceipt, 1},                         {Model::N367, 8527, kReceipt, 0},
        {Model::Y4k2, 8513, 2, 0},                                {Model::Y4k2, stid::DpiX, kSlip, 75},
        {Model::Y4k2, stid::DpiY, kSlip, 72},                     {Model::Y4k2, stid::LineWidthMax, kSlip, 400},
        {Model::Y4k2, stid::LineWidthMax, kReceipt, 512},         {Model::Y4k2, 8030, kSlip, 400},
        {Model::Y4k2, stid::DownloadMemorySize, kSlip, 0xC00},
        {Model::N367, stid::DownloadMemorySize, kSlip, 0x1400},
        {Model::Y4333, stid::Barcode, kReceipt, 19},              {Model::Y4k2, stid::Barcode, kReceipt, 3},
        {Model::Y4k2, stid::FunctionFlags, kSlip, 0x30003},       {Model::Y4k2, 8533, kSlip, 1},
        // the multi-language slips: no barcode, no sideways, no page mode
        {Model::Y4k2Mlt, 8533, kSlip, 0},                         {Model::Y4k2Mlt, 8542, kSlip, 0},
        {Model::Y4k2Mlt, 8561, kSlip, 0},                         {Model::Y4k2Mlt, stid::PageMax, kSlip, 0},
        {Model::N367Mlt, 8545, kSlip, 0},                         {Model::N367Mlt, stid::PageAreaY, kSlip, 0},
        {Model::Y4k2Mlt, 8533, kReceipt, 1},
        // ServiceObjectVersion at least the models'
        {Model::Y4k2, 8, kDevice, 1011001},                       {Model::N367Mlt, 8, kDevice, 1011001},
    };
    // Each row opens its model afresh, so no row depends on the one before it and rows can be
    // added in any order.
    for (const Row& r : kRows) {
        // std::hex stays in force for the station too, so kDevice shows as a run of f digits.
        SCOPED_TRACE(testing::Message() << int(r.model) << " " << std::hex << r.id << " @" << r.station);
        // A failed open ends the whole test, as there would be no store to read; a wrong value
        // below only marks its row and goes on.
        ASSERT_TRUE(open(r.model));
        EXPECT_EQ(number(r.id, r.station), r.expected);
    }
}

TEST_F(HybridStore, TextsListsAndFonts)
{
    ASSERT_TRUE(open(Model::Y4k2));
    EXPECT_EQ(text(1008001), u"255,437,850,858,860,863,865,998");
    EXPECT_EQ(text(1008004, kSlip), u"66,88");
    EXPECT_EQ(text(1008003, kReceipt), u"42,56");
    EXPECT_EQ(text(1008008, kSlip), u"0,180");
    // rfind from position 0 can match only at the very start, so this checks the prefix and leaves
    // the rest of the text free.
    EXPECT_EQ(text(1000004).rfind(u"TALVO POS Printer OPOS Service Object", 0), 0u);
    EXPECT_EQ(text(stid::LengthStepList, kSlip).substr(0, 10), u"36,72,108,");
    // The slip's first font: 6 x 9 single-byte, 18 x 16 double-byte counted twice.
    const printerkit::CPtrFont* font = store->Station(kSlip)->Font(0);
    // Stops the test before the null pointer would be used.
    ASSERT_NE(font, nullptr);
    // Zeroed first, so a metric that GetMetrics leaves alone reads 0 and fails the checks below.
    printerkit::FontCell a{}, b{};
    font->GetMetrics(&a, &b);
    EXPECT_EQ(a[printerkit::kCellWidth], 6);
    EXPECT_EQ(a[printerkit::kCellHeight], 9);
    EXPECT_EQ(b[printerkit::kCharType], 2);
    EXPECT_EQ(b[printerkit::kWidthMax], 2);

    // Against the single-byte model, the code pages gain 932, and the value "0,180" is found under
    // 1008010 while 1008008 is empty.
    ASSERT_TRUE(open(Model::Y4k2Mlt));
    EXPECT_EQ(text(1008001), u"255,437,850,858,860,863,865,932,998");
    EXPECT_EQ(text(pid::MultilingualFontItems), u"CHINA GB2312,TAIWAN BIG-5");
    EXPECT_EQ(text(1008008, kSlip), u"");
    EXPECT_EQ(text(1008010, kSlip), u"0,180");
    ASSERT_TRUE(open(Model::N367Mlt));
    EXPECT_EQ(text(pid::MultilingualFontItems), u"");
}

// Commands 81 and 83 only while 0x10007 is set; 83 carries the model id's low byte.
TEST_F(HybridStore, TheResetSettingCommands)
{
    ASSERT_TRUE(open(Model::Y4k2));
    CPtrY4k2Rcmd rcmd(&holder);
    EXPECT_EQ(hex(rcmd.GetCommand(81, 0, -1)), "1D 49 71");
    // The fourth byte is the model id: 15 gives 0F here, and the N367's 33 gives 21 below.
    EXPECT_EQ(hex(rcmd.GetCommand(83, 0, -1)), "1C 7C 7F 0F 01 FE 80 00 00 1D 28 43 06 00 00 01 80 23 34 42 "
                                               "1C 7C 7F 0F 02 FD 01 00 00");
    ASSERT_TRUE(open(Model::N367));
    CPtrN367Rcmd n367(&holder);
    // 26 characters are the first nine bytes: 9 * 3 - 1.
    EXPECT_EQ(hex(n367.GetCommand(83, 0, -1)).substr(0, 26), "1C 7C 7F 21 01 FE 80 00 00");
    // The builder already exists and has just built command 83, so the empty results below show
    // that it reads the setting at each call and not once when it is made.
    store->SetPropertyNumber(pid::MemorySwitch, 0, kDevice, 1);
    EXPECT_TRUE(n367.GetCommand(81, 0, -1).empty());
    EXPECT_TRUE(n367.GetCommand(83, 0, -1).empty());
    EXPECT_EQ(hex(n367.GetCommand(50, 0, -1)), "1B 3D 01") << "the others are the common builder's";
}

// The slip's symbol takes the widest module the requested width holds, from module 1.
TEST_F(HybridStore, TheSlipBarcodesModuleWidths)
{
    ASSERT_TRUE(open(Model::N367));
    CPtrY4k2Rcmd rcmd(&holder);
    // The barcode builder takes the address of a base-class pointer; the address of a CPtrY4k2Rcmd
    // pointer would not convert to that.
    printerkit::CPtrCommonRcmd* rcmdHolder = &rcmd;
    struct Row {
        LONG symbology;
        const char* data;
        // ext is compared only in rows that fail, width only in rows that succeed.
        LONG requested, rc, ext, width;
    };
    // UPC-A is 95 modules wide: 200 / 95 gives module 2 and a width of 190. A request of 94 holds
    // not even one module, yet module 1 is used and the symbol comes out at 95, wider than asked.
    // EAN-8 has 67 modules: 300 / 67 gives 4, so 268.
    const Row rows[] = {
        {PTR_BCS_UPCA, "01234567890", 200, OPOS_SUCCESS, 0, 190}, {PTR_BCS_UPCA, "01234567890", 94, OPOS_SUCCESS, 0, 95},
        {PTR_BCS_EAN8, "1234567", 300, OPOS_SUCCESS, 0, 268},     {PTR_BCS_UPCA_S, "01234567890", 200, OPOS_E_ILLEGAL, 10006, 0},
        {PTR_BCS_MAXICODE, "ABC", 200, OPOS_E_ILLEGAL, 10006, 0}, {999, "1", 200, OPOS_E_ILLEGAL, 300003, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.symbology << " " << r.requested);
        // A new builder for each row, so no prepared data carries over from the last symbol.
        CPtrY4k2Barcode builder(&holder, &rcmdHolder, nullptr);
        CStringEx data(reinterpret_cast<const BYTE*>(r.data), std::strlen(r.data));
        // A value no row expects, so a refusal that leaves the extended code unset is noticed.
        LONG ext = -1;
        LONG rc = builder.PrepareData(kSlip, r.symbology, data, &ext);
        CStringEx out;
        // The width goes in as the request and comes back as the width really built.
        LONG height = 40, width = r.requested;
        // Building needs prepared data, so it is tried only after PrepareData succeeds; otherwise
        // the refusal's own code is what gets compared.
        if (rc == OPOS_SUCCESS) rc = builder.BuildBarcode(out, height, width, -2, -11, 1, &ext, 0);
        EXPECT_EQ(rc, r.rc);
        if (rc != OPOS_SUCCESS) {
            EXPECT_EQ(ext, r.ext);
            continue;
        }
        EXPECT_EQ(width, r.width);
        // Gets the module back from the width, 268 / 67 = 4, to look for it in the command bytes.
        // The "0" put before it below holds only for modules under 10.
        const LONG module = r.width / (r.symbology == PTR_BCS_EAN8 ? 67 : 95);
        EXPECT_NE(hex(out).find("1D 77 0" + std::to_string(module)), std::string::npos) << hex(out);
    }
}

// The QV-N367 slip: a status that clears both path flags after one was set clears the insertion
// mark; the items never say that the printer waits for a slip or feeds it.
TEST(HybridSlipState, TheN367SlipClearsItsInsertionMark)
{
    printerkit::testing::PropertyDouble store;
    // The double stands in for an opened model store, so the two slip values the test relies on
    // are set by hand.
    store.SetPropertyNumber(8544, 1, kSlip, 1);
    store.SetPropertyNumber(8540, 1, kSlip, 1);
    printerkit::CPtrBaseProperty* holder = &store;
    printerkit::testing::RecordingEvents events;
    CPtrN367SlpState state(&holder, &events);
    state.InitInstance();
    // Feeds one four-byte status in which only the last two bytes vary. A clear bit means that
    // paper is seen, a set bit that it is gone.
    const auto asb = [&](BYTE b2, BYTE b3) { state.SetState(1, CoreBytes{0, 0, char(b2), char(b3)}); };
    asb(0x00, 0x00);   // both paths and both sensors: a slip in place
    EXPECT_EQ(state.IsState(18), 1);
    EXPECT_EQ(state.IsState(14), 0);
    EXPECT_EQ(state.IsState(15), 0);
    // Sets the mark by hand while the path flags are still set from the status above, so the next
    // status is a real change.
    store.SetPropertyNumber(stid::SlipRemovalWait, 1, kSlip, 1);
    asb(0x60, 0x03);   // gone
    EXPECT_EQ(store.GetPropertyNumber(stid::SlipRemovalWait, kSlip, 1), 0);
    EXPECT_EQ(state.IsState(17), 0);
    // The same status comes a second time with the mark set again. It must survive, because the
    // clearing hangs on the change from set to clear and not on the flags being clear.
    store.SetPropertyNumber(stid::SlipRemovalWait, 1, kSlip, 1);
    asb(0x60, 0x03);   // no path flag was set before: the mark stays
    EXPECT_EQ(store.GetPropertyNumber(stid::SlipRemovalWait, kSlip, 1), 1);
}

}   // namespace
