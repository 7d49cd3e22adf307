// The barcode builders on the property double, the real command builder and a scripted
// symbol-image library: the measurement calls they make, the bytes they build, their refusals,
// and the barcode mutex held by another process.
#include "printerkit/barcode/BarcodeImageLibrary.h"
#include "printerkit/barcode/tests/ScriptedLibrary.h"
#include "printerkit/barcode/CPtrBarcode.h"
#include "printerkit/barcode/CPtrBarcode2D.h"
#include "printerkit/station/StationIds.h"

#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/devcore/tests/PropertyDouble.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>

using namespace printerkit;
using namespace plat::opos;
using namespace printerkit::barcodetest;

namespace {

// Runs each builder the way a caller does, preparing data and then building, and compares bytes,
// sizes and extended codes. The Builders fixture joins a property store, real options read from a
// scratch registry, the real command builder and a scripted library that records its calls. Tests
// queue measurements with fake.answer before the build that uses them, and set options before
// making the builder that reads them. Sizes are passed by reference and overwritten, so tests
// reload them before building again. The last two tests use the real library with an external
// reader, and a second process that holds the mutex.
const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\BarcodeTest";

// The frame alone, to reach MakeBarcodeImage and CalcImageScale.
class Frame : public CPtrAbstractBarcode {
public:
    using CPtrAbstractBarcode::CPtrAbstractBarcode;
    // The base class leaves these three pure virtual, so Frame needs bodies to be created; no test
    // here calls them.
    LONG PrepareData(LONG, LONG, CStringEx&, LONG*) override { return 0; }
    LONG BuildBarcode(CStringEx&, LONG&, LONG&, LONG, LONG, LONG, LONG*, LONG) override { return 0; }
    LONG BuildBarcodeImage(std::vector<BYTE>&, LONG&, LONG&, LONG&, LONG&, LONG, LONG, LONG, LONG*) override
    {
        return 0;
    }
};

class Builders : public plat::testing::MachineRootTest {
protected:
    // The order matters: the library folder is set before the fake is loaded, and the registry is
    // emptied and given its device name before CPtrOptions is made.
    void SetUp() override
    {
        MachineRootTest::SetUp();
        barcodelib::SetFolderForTesting(kFakeFolder);
        // Loads from the folder the builders use, so the answers queued through fake reach the
        // library they call.
        ASSERT_TRUE(fake.load(kFakeFolder)) << plat::lastModuleError();
        fake.reset();
        plat::resetRegistry();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", u"QV-C47II"), ERROR_SUCCESS);
        options = std::make_unique<CPtrOptions>(u"POSPrinter\\BarcodeTest", &holder);
        // A 180 dpi receipt of 576 dots, every symbol bit, both alignment commands, dots.
        set(8013, 1, -1);
        set(stid::DpiX, 180);
        set(stid::DpiY, 180);
        set(stid::BasePitchX, 180);
        set(stid::BasePitchY, 180);
        set(8020, 576);
        set(stid::LineWidthMax, 576);
        set(stid::Barcode, 0x3FF7);
        set(stid::PageMax, 1662);
        set(stid::FunctionFlags, 3);
        set(stid::DefaultFontHeight, 24);
    }
    void TearDown() override
    {
        // Drops the folder override and the registry contents, so neither carries over into
        // another test.
        barcodelib::SetFolderForTesting({});
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // Station 0 is the default, which is the station the tests build on. SetUp passes -1 for 8013,
    // a value that belongs to no single station.
    void set(LONG id, LONG value, LONG station = 0) { store.SetPropertyNumber(id, value, station, 1); }
    // An option as the installer sets it in the device's key; builders made after it read it.
    void option(LONG id, LONG value)
    {
        static const std::map<LONG, const char16_t*> kNames = {
            {23, u"OptionCode128Type"},
            {1053, u"Code128CompactPrint"},
            {1054, u"OptionAztecErrorCorrection"},
            {1055, u"OptionAztecMode"},
            {1056, u"OptionBarcodeMinimumSize"},
            {1058, u"OptionBarcodeLargerModuleSize"},
            {1059, u"OptionGS1-128GSReplace"},
        };
        // An id missing from the table makes at() throw, so a new option has to be added to the
        // table first.
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, kNames.at(id), static_cast<DWORD>(value)),
                  ERROR_SUCCESS);
        // make() hands builders the bare pointer of the current options object, and this line
        // replaces that object. Set the option first, then make the builder that should use it.
        options = std::make_unique<CPtrOptions>(u"POSPrinter\\BarcodeTest", &holder);
    }
    CStringEx cmd(LONG id, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1)
    {
        // Expected bytes made here come from the same command builder the code under test uses.
        // Such comparisons prove order and arguments, while tests with literal bytes also prove
        // the encoding.
        return rcmd.GetCommand(id, 0, p1, p2, p3, p4);
    }
    std::vector<Recorded> calls() { return recordedCalls(fake); }
    template <typename B> std::unique_ptr<B> make()
    {
        return std::make_unique<B>(&holder, &rcmdHolder, options.get());
    }

    // The members depend on this order: holder takes the address of store, rcmd the address of
    // holder, and rcmdHolder the address of rcmd.
    printerkit::testing::PropertyDouble store;
    CPtrBaseProperty* holder = &store;
    CPtrCommonRcmd rcmd{&holder};
    CPtrCommonRcmd* rcmdHolder = &rcmd;
    std::unique_ptr<CPtrOptions> options;
    Fake fake;
};

// ---- the frame

TEST_F(Builders, MakeBarcodeImageCallsTheLibraryCodeOfEachSymbology)
{
    struct Row {
        int line;   // the library code table
        LONG symbology;
        bool component;
        int32_t code;   // -1: no call
        int result;
    };
    // The table pairs each symbology with the library code expected in the first call. Rows with a
    // component show that it changes the route: 133 with one fails without a call, and 101 without
    // one succeeds without a call.
    const Row rows[] = {
        {__LINE__, 120, false, kBilGs1128, 1},
        {__LINE__, 131, false, kBilDataBar, 1},
        {__LINE__, 506, false, kBilDataBarTruncated, 1},
        {__LINE__, 132, false, kBilDataBarExpanded, 1},
        {__LINE__, 507, false, kBilDataBarLimited, 1},
        {__LINE__, 508, false, kBilDataBarStacked, 1},
        {__LINE__, 509, false, kBilDataBarStackedOmni, 1},
        {__LINE__, 510, false, kBilDataBarExpandedStacked, 1},
        {__LINE__, 201, false, kBilPdf417, 1},
        {__LINE__, 202, false, kBilMaxiCode, 1},
        {__LINE__, 503, false, kBilMaxiCode, 1},
        {__LINE__, 205, false, kBilQrCode, 1},
        {__LINE__, 505, false, kBilQrCode, 1},
        {__LINE__, 206, false, kBilAztec, 1},
        {__LINE__, 203, false, kBilDataMatrix, 1},
        // A component sends even GS1-128 and DataBar to the linear maker, which knows no code for
        // the stacked OPOS codes.
        {__LINE__, 120, true, kBilGs1128, 1},
        {__LINE__, 131, true, kBilDataBar, 1},
        {__LINE__, 104, true, kBilEan13, 1},
        {__LINE__, 133, true, -1, 0},
        {__LINE__, 134, true, -1, 0},
        // Outside the list, without a component: no call, success, the record untouched.
        {__LINE__, 101, false, -1, 1},
    };
    Frame frame(&holder, &rcmdHolder, options.get());
    for (const Row& r : rows) {
        // Clears the recorded calls, so that c[0] below belongs to this row.
        fake.reset();
        MakeBarcodeParam p;
        p.word[0] = r.symbology;
        p.data = "0123456789012";
        // The length must match the thirteen digits above, since the data goes over as a pointer
        // and a length.
        p.word[2] = 13;
        if (r.component) {
            p.component = "ABC";
            p.word[4] = 3;
        }
        p.word[5] = 300;
        p.word[7] = p.word[8] = 576;
        p.word[18] = 1;
        p.word[19] = 6;
        BarcodeImageResult result;
        EXPECT_EQ(frame.MakeBarcodeImage(p, &result), r.result) << "row at line " << r.line;
        const auto c = calls();
        if (r.code < 0) {
            EXPECT_TRUE(c.empty()) << "row at line " << r.line;
            if (r.result == 1) {
                // Success without a call must leave the result at its zeros, so a caller can tell
                // that nothing was measured.
                EXPECT_EQ(result.width + result.height + result.scale, 0) << "row at line " << r.line;
            }
            continue;
        }
        ASSERT_FALSE(c.empty()) << "row at line " << r.line;
        // The first call is enough here, because a maker may call more than once, as the Data
        // Matrix test shows.
        EXPECT_EQ(c[0].code, r.code) << "row at line " << r.line;
        EXPECT_EQ(c[0].data, "0123456789012") << "row at line " << r.line;
        if (r.component) {
            EXPECT_EQ(c[0].options.word[12], 4) << "row at line " << r.line;
            EXPECT_EQ(c[0].options.word[13], 3) << "row at line " << r.line;
            EXPECT_EQ(c[0].component, "ABC") << "row at line " << r.line;
        }
        // Rows that made no call have left the loop body already, so this releases images of real
        // calls.
        frame.ReleaseImage(result.image);
    }
}

TEST_F(Builders, WithoutTheLibraryAMeasurementFails)
{
    // A folder without the library (a long path: no length limit cuts it).
    const std::string folder = at(std::string(200, 'x') + "/" + std::string(100, 'y'));
    ASSERT_TRUE(plat::createDirectories(folder));
    barcodelib::SetFolderForTesting(folder);
    Frame frame(&holder, &rcmdHolder, options.get());
    MakeBarcodeParam p;
    // Symbology 101 makes no library call, so a failure here comes from the missing library itself
    // and not from a refused symbol.
    p.word[0] = 101;   // even a symbology without a maker needs the library
    p.data = "01234567890";
    p.word[2] = 11;
    BarcodeImageResult r;
    EXPECT_EQ(frame.MakeBarcodeImage(p, &r), 0);
    auto linear = make<CPtrBarcode>();
    CStringEx data = text("0112345678901231");
    LONG ext = 0, h = 80, w = 300;
    // Preparing works without the library; the data rules of the linear builder do not measure.
    ASSERT_EQ(linear->PrepareData(0, 120, data, &ext), 0);
    CStringEx out;
    EXPECT_EQ(linear->BuildBarcode(out, h, w, -1, -11, 1, &ext, 0), OPOS_E_ILLEGAL);
    // Extended code 0 separates a failed measurement from a refused argument, which would carry
    // its position.
    EXPECT_EQ(ext, 0) << "a failed GS1-128 measurement";
    barcodelib::SetFolderForTesting(kFakeFolder);
    EXPECT_EQ(barcodelib::Folder(), kFakeFolder);
    // The same frame succeeds once the folder is back, so the earlier failure was not remembered.
    EXPECT_EQ(frame.MakeBarcodeImage(p, &r), 1);
}

// The library is taken only where nobody but its owner may put other code in its place: a copy
// that group or others may write, or a link to it, fails the measurement as a missing one does,
// and the same copy is taken once its mode is mended (a refusal is not kept).
TEST_F(Builders, AnUntrustedLibraryIsRefusedLikeAMissingOne)
{
    namespace fs = std::filesystem;
    const std::string library = kFakeFolder + "/BarcodeImageLib.so";
    const struct {
        const char* name;
        mode_t mode;   // 0: a link to the library instead of a copy
    } rows[] = {
        {"group-writable", 0775},
        {"others-writable", 0757},
        {"a link", 0},
    };
    MakeBarcodeParam p;   // a PDF417 symbol: the library is called
    p.word[0] = 201;
    p.data = "0123456789012";
    p.word[2] = 13;
    p.word[5] = 300;
    p.word[7] = p.word[8] = 576;
    p.word[18] = 1;
    p.word[19] = 6;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row has a folder of its own, so a copy from one row cannot be picked up by the
        // next.
        const std::string folder = at(r.name);
        ASSERT_TRUE(plat::createDirectories(folder));
        const std::string copy = folder + "/BarcodeImageLib.so";
        if (r.mode) {
            fs::copy_file(library, copy);
            ASSERT_EQ(::chmod(copy.c_str(), r.mode), 0);
        } else {
            fs::create_symlink(library, copy);
        }
        barcodelib::SetFolderForTesting(folder);
        // Entry is asked directly as well, which shows the refusal happens when the library is
        // taken and not later, in the measurement.
        EXPECT_EQ(barcodelib::Entry(), nullptr);
        Frame frame(&holder, &rcmdHolder, options.get());
        BarcodeImageResult result;
        EXPECT_EQ(frame.MakeBarcodeImage(p, &result), 0);
        // A link has no mode of its own to mend, so that row ends with the refusal.
        if (r.mode) {
            // 0755 removes the write bits of group and others and nothing else, so the mode alone
            // decides.
            ASSERT_EQ(::chmod(copy.c_str(), 0755), 0);
            EXPECT_NE(barcodelib::Entry(), nullptr) << "the mended copy";
            EXPECT_EQ(frame.MakeBarcodeImage(p, &result), 1);
            frame.ReleaseImage(result.image);
        }
    }
    // The mended copies are separate loaded libraries with their own counters, so their calls do
    // not show up in this one.
    EXPECT_EQ(fake.calls(), 0) << "the scripted library beside the test was never reached";
}

TEST_F(Builders, ModuleScaleRules)
{
    Frame frame(&holder, &rcmdHolder, options.get());
    MakeBarcodeParam p;
    // 190 dots are exactly two dots for each of 95 modules, which puts the first expectation on
    // the edge.
    p.word[5] = 190;
    p.word[7] = 576;
    p.word[8] = 100;
    p.word[18] = 1;
    p.word[19] = 6;
    EXPECT_EQ(frame.CalcImageScale(p, 95, 0, 0, 0), 2) << "the largest module within the requested width";
    option(1058, 1);
    Frame larger(&holder, &rcmdHolder, options.get());
    // Three dots need 285, more than the 190 requested but within the 576 allowed, so the larger
    // module is taken.
    EXPECT_EQ(larger.CalcImageScale(p, 95, 0, 0, 0), 3) << "option 1058: one more, at the exact width too";
    // With the height check on, 33 modules at 3 dots are 99 high and fit under 100, while 34 would
    // be 102 and fall back to module 2.
    EXPECT_EQ(larger.CalcImageScale(p, 95, 33, 1, 0), 3);
    EXPECT_EQ(larger.CalcImageScale(p, 95, 34, 1, 0), 2) << "one more would pass the highest symbol";
    p.word[18] = 3;
    p.word[19] = 2;
    // With a smallest module of 3 and a largest of 2 the range is empty, and the largest wins.
    EXPECT_EQ(larger.CalcImageScale(p, 95, 0, 0, 0), 2) << "p[19] <= p[18] gives p[19]";
}

TEST_F(Builders, DataMatrixAndPdf417Calls)
{
    Frame frame(&holder, &rcmdHolder, options.get());
    MakeBarcodeParam p;
    p.word[0] = 203;
    p.data = "DATA";
    p.word[2] = 4;
    // Equal width and height ask for a square symbol, which needs no search through shapes.
    p.word[5] = p.word[6] = 100;
    p.word[19] = 16;
    BarcodeImageResult r;
    ASSERT_EQ(frame.MakeBarcodeImage(p, &r), 1);
    auto c = calls();
    ASSERT_EQ(c.size(), 1u) << "square: one call";
    EXPECT_EQ(c[0].options.word[10], 0);
    EXPECT_EQ(c[0].options.word[18], 0);

    fake.reset();
    p.word[6] = 50;
    // Two failed answers push the search on to its third shape. The third answers -10 with a size,
    // and the measurement still counts as a success.
    fake.answer(-2, 1, 1);
    fake.answer(-2, 1, 1);
    fake.answer(-10, 72, 32);
    ASSERT_EQ(frame.MakeBarcodeImage(p, &r), 1);
    c = calls();
    ASSERT_EQ(c.size(), 3u) << "wider than high: 25, 28, 31 until one succeeds";
    EXPECT_EQ(c[0].options.word[18], 25);
    EXPECT_EQ(c[1].options.word[18], 28);
    EXPECT_EQ(c[2].options.word[18], 31);
    // Word 10 is 1 for the rectangular request and was 0 for the square one.
    EXPECT_EQ(c[2].options.word[10], 1);

    fake.reset();
    MakeBarcodeParam q;
    q.word[0] = 201;
    q.data = "PDF";
    q.word[2] = 3;
    q.word[5] = 150;
    q.word[14] = q.word[15] = 1;
    q.word[16] = 3;
    q.word[17] = 1;
    fake.answer(0, 301, 99);
    ASSERT_EQ(frame.MakeBarcodeImage(q, &r), 1);
    c = calls();
    ASSERT_EQ(c.size(), 1u);
    // The request of 150 goes to the library as 300, and the answer is halved: 301 gives 150 and
    // 99 gives 49, each losing its half dot.
    EXPECT_EQ(c[0].widthIn, 300) << "module 1 is asked at twice the width";
    EXPECT_EQ(c[0].options.word[3], 2);
    EXPECT_EQ(c[0].options.word[4], 3);
    EXPECT_EQ(r.width, 150) << "halved toward zero";
    EXPECT_EQ(r.height, 49);
    EXPECT_EQ(r.scale, 1);
}

// ---- linear builders

TEST_F(Builders, LinearModuleWidthsAndRefusals)
{
    // One row is one build of the same kind of symbol; the last two fields count just for builds
    // that succeed.
    struct Row {
        int line;   // where the expectation comes from
        LONG symbology;
        std::string data;
        LONG height, width, alignment, textPosition, rotation;
        LONG larger;   // option 1058
        LONG rc, ext;
        LONG module, outWidth;   // when rc is 0
    };
    // UPC-A is 95 modules wide, so the output widths are 95 times the module: 190, 285 and 570. A
    // request of 50 still gives 190, wider than asked. Heights 0 and 256, and a width of 600 on
    // the 576-dot line, are refused.
    const Row rows[] = {
        {__LINE__, 101, "01234567890", 80, 200, -1, -13, 1, 0, 0, 0, 2, 190},   // UPC-A at 200: module 2
        {__LINE__, 101, "01234567890", 80, 200, -1, -13, 1, 1, 0, 0, 3, 285},   // option 1058: module 3
        {__LINE__, 101, "01234567890", 80, 576, -1, -13, 1, 0, 0, 0, 6, 570},   // beyond the table: the last
        {__LINE__, 101, "01234567890", 80, 50, -1, -13, 1, 0, 0, 0, 2, 190},    // below: the first entry
        {__LINE__, 101, "01234567890", 0, 200, -1, -13, 1, 0, 106, badArgument(4), 0, 0},
        {__LINE__, 101, "01234567890", 256, 200, -1, -13, 1, 0, 106, badArgument(4), 0, 0},
        {__LINE__, 101, "01234567890", 80, 0, -1, -13, 1, 0, 106, badArgument(5), 0, 0},
        {__LINE__, 101, "01234567890", 80, 600, -1, -13, 1, 0, 106, badArgument(5), 0, 0},
        {__LINE__, 101, "01234567890", 80, 200, -4, -13, 1, 0, 106, badArgument(6), 0, 0},
        {__LINE__, 101, "01234567890", 80, 200, -1, -14, 1, 0, 106, badArgument(7), 0, 0},
    };
    for (const Row& r : rows) {
        // Set before the builder is made, and set in each row, so the value of the row before does
        // not linger.
        option(1058, r.larger);
        auto b = make<CPtrBarcode>();
        CStringEx data = text(r.data);
        LONG ext = 0;
        ASSERT_EQ(b->PrepareData(0, r.symbology, data, &ext), 0) << "row at line " << r.line;
        CStringEx out;
        // Copies, because the build writes the final size into them.
        LONG h = r.height, w = r.width;
        EXPECT_EQ(b->BuildBarcode(out, h, w, r.alignment, r.textPosition, r.rotation, &ext, 0), r.rc)
            << "row at line " << r.line;
        EXPECT_EQ(ext, r.ext) << "row at line " << r.line;
        // A refused build has no width or bytes to compare.
        if (r.rc != 0) continue;
        EXPECT_EQ(w, r.outWidth) << "row at line " << r.line;
        // The expected run is height, text position, module width, then the symbology with its
        // data length and the data. It is searched for inside the output, so alignment commands
        // around it do not matter.
        const CStringEx expected = cat({cmd(6, r.height), cmd(8, r.textPosition), cmd(7, r.module),
                                        cmd(5, r.symbology, 11), text(r.data)});
        EXPECT_TRUE(contains(out, expected)) << "row at line " << r.line << ": " << hex(out);
    }
}

TEST_F(Builders, LinearAlignmentFramesAndTheNulAfterTheData)
{
    LONG ext = 0, h = 80, w = 200;
    CStringEx out, data = text("01234567890");
    auto b = make<CPtrBarcode>();
    ASSERT_EQ(b->PrepareData(0, 101, data, &ext), 0);
    ASSERT_EQ(b->BuildBarcode(out, h, w, 0, -11, 1, &ext, 0), 0);
    // Comparing the whole output, and not searching in it, is what shows that nothing surrounds
    // the symbol.
    EXPECT_EQ(out, cat({cmd(6, 80), cmd(8, -11), cmd(7, 2), cmd(5, 101, 11), text("01234567890")}))
        << "alignment 0: nothing around it; flags with the length form: no NUL";
    // The first build left its final width in w, so the request is loaded again.
    h = 80, w = 200;
    ASSERT_EQ(b->BuildBarcode(out, h, w, -2, -11, 1, &ext, 0), 0);
    // The centred build opens with the justification command and closes with the station selection
    // and a return to the left, so later text is not centred.
    EXPECT_EQ(out,
              cat({cmd(24, -2), cmd(6, 80), cmd(8, -11), cmd(7, 2), cmd(5, 101, 11), text("01234567890"),
                   cmd(51, -1), cmd(24, -1)}));
    set(stid::FunctionFlags, 2);
    h = 80, w = 200;
    // Alignment 10 is an offset in dots, and flags value 2 has lost the bit that SetUp's 3
    // supplied for the margin.
    EXPECT_EQ(b->BuildBarcode(out, h, w, 10, -11, 1, &ext, 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED) << "an offset needs the left-margin command";

    // Sideways below a RotatePrint block: the text height + 2 fed after the symbol.
    set(stid::BarcodeOutsideRotation, 0);
    h = 80, w = 200;
    // Rotation 257 is the OPOS turn to the right, and -13 puts the text below the bars.
    ASSERT_EQ(b->BuildBarcode(out, h, w, -1, -13, 257, &ext, 0), 0);
    // The default font is 24 high, so 24 plus 2 gives the feed of 26.
    const CStringEx feed = cmd(30, 26, 0);
    // The comparison below steps back from the end by the length of the feed, so the output must
    // be at least that long.
    ASSERT_GE(out.size(), feed.size());
    EXPECT_TRUE(std::equal(feed.begin(), feed.end(), out.end() - static_cast<std::ptrdiff_t>(feed.size())))
        << hex(out);

    struct Row {
        int line;
        LONG flags;
        int dpi;
        bool nul;
    };
    const Row rows[] = {
        {__LINE__, 1, 180, true},    // flags exactly 1: the NUL form with its NUL
        {__LINE__, 5, 180, false},   // flags 5: the NUL form without it
        {__LINE__, 5, 360, true},    // 360 dpi: bit 0x1 is enough
        {__LINE__, 1, 100, true},
    };
    for (const Row& r : rows) {
        set(stid::Barcode, r.flags);
        set(stid::DpiX, r.dpi);
        // The builder class depends on the resolution, so the value passed here and the station's
        // DpiX have to agree.
        auto builder = CreateBarcodeBuilder(101, r.dpi, &holder, &rcmdHolder, options.get());
        CStringEx d = text("01234567890");
        ASSERT_EQ(builder->PrepareData(0, 101, d, &ext), 0) << "row at line " << r.line;
        h = 80, w = 576;
        CStringEx o;
        ASSERT_EQ(builder->BuildBarcode(o, h, w, -1, -11, 1, &ext, 0), 0) << "row at line " << r.line;
        // The trailing NUL is looked for as the last byte; alignment -1 is used in all four rows,
        // so they differ in flags and resolution alone.
        EXPECT_EQ(!o.empty() && o.back() == 0, r.nul) << "row at line " << r.line << ": " << hex(o);
        // At 180 and 360 dpi the width is 95 modules of 6 dots, 570. The builder for 100 dpi has
        // its own result of 492.
        EXPECT_EQ(w, r.dpi < 180 ? 492 : 570) << "row at line " << r.line;
    }
}

TEST_F(Builders, LinearDataRules)
{
    struct Row {
        int line;   // where the expectation comes from
        LONG flags, symbology;
        std::string data;
        LONG rc, ext;
        std::string prepared;   // when rc is 0 and not empty
    };
    // Each refusal sits near an accepted neighbour where possible, so the row pins down one rule.
    // The flags 0x3DF7 and 0x3FF5 are 0x3FF7 with bit 0x200 or bit 0x2 cleared.
    const Row rows[] = {
        {__LINE__, 0x3DF7, 102, "0123456", 106, badArgument(2), ""},   // 7-digit UPC-E needs flag 0x200
        {__LINE__, 0x3FF7, 102, "0123456", 0, 0, ""},
        {__LINE__, 0x3FF7, 102, "1234567", 106, badArgument(2), ""},
        {__LINE__, 0x3FF7, 106, "12345", 106, badArgument(2), ""},   // ITF: even length
        {__LINE__, 0x3FF7, 107, "A123", 106, badArgument(2), ""},    // Codabar: no stop
        {__LINE__, 0x3FF7, 107, "A12B34A", 106, badArgument(2), ""},
        {__LINE__, 0x3FF7, 107, "A12$+B", 0, 0, ""},
        {__LINE__, 0x3FF7, 110, "{BAB{", 106, badArgument(2), ""},    // a final '{'
        {__LINE__, 0x3FF7, 110, "{BA{{B", 0, 0, "{BA{{B"},            // '{{' in set B
        {__LINE__, 0x3FF7, 110, "{AA{{B", 106, badArgument(2), ""},   // not in set A
        {__LINE__, 0x3FF5, 110, "{BAB", 106, 10006, ""},              // Code 128 needs flag 0x2
        {__LINE__, 0x3FF7, 105, "1", 106, 10006, ""},
        {__LINE__, 0x3FF7, 133, "1", 106, badArgument(3), ""},
        {__LINE__, 0x3FF7, 101, "", 106, badArgument(2), ""},
        {__LINE__, 0x3FF7, 507, "2123456789012", 106, badArgument(2), ""},   // Limited: first 0 or 1
        {__LINE__, 0x3FF7, 131, "012345678901", 106, badArgument(2), ""},
        {__LINE__, 0x3FF7, 132, "(01)12345678901231", 0, 0, ""},
        {__LINE__, 0x3FF7, 132, "(A1)1", 106, badArgument(2), ""},
        {__LINE__, 0x3FF7, 132, "01@", 106, badArgument(2), ""},
        {__LINE__, 0x3FF7, 132, "01#", 106, badArgument(2), ""},
        {__LINE__, 0x3FF7, 132, "01ab{", 0, 0, ""},
    };
    for (const Row& r : rows) {
        set(stid::Barcode, r.flags);
        auto b = make<CPtrBarcode>();
        CStringEx data = text(r.data);
        LONG ext = 0;
        // Bad data and a missing capability give the same result code, so the extended code below
        // is what tells them apart.
        EXPECT_EQ(b->PrepareData(0, r.symbology, data, &ext), r.rc) << "row at line " << r.line;
        EXPECT_EQ(ext, r.ext) << "row at line " << r.line;
        if (r.rc == 0 && !r.prepared.empty()) {
            // PrepareData may rewrite the caller's data, so the data is compared after the call.
            EXPECT_EQ(data, text(r.prepared)) << "row at line " << r.line;
        }
    }
}

TEST_F(Builders, LinearSymbologyClasses)
{
    // The symbologies the linear data checks accept, and those they refuse as not offered; every
    // other number is a bad symbology, also those the callers hand to other builders.
    const std::set<LONG> accepted = {101, 102, 103, 104, 106, 107, 108, 109,
                                     110, 120, 123, 131, 132, 506, 507};
    const std::set<LONG> notOffered = {105, 111, 112, 113, 114, 115, 116, 117, 118, 119,
                                       121, 122, 201, 202, 203, 205, 206, 207, 501};
    set(stid::Barcode, 0x3FF7);
    // The ranges run past both ends of each group of codes, so numbers just outside are tested
    // too.
    for (const auto& [from, to] : {std::pair<LONG, LONG>{0, 140}, {199, 210}, {499, 512}, {999, 1001}}) {
        for (LONG s = from; s <= to; ++s) {
            auto b = make<CPtrBarcode>();
            // A single "1" is too short for many of these symbologies. That is fine, because the
            // test asks which kind of refusal comes back, not whether the data is good.
            CStringEx data = text("1");
            LONG ext = 0;
            const LONG rc = b->PrepareData(0, s, data, &ext);
            if (accepted.count(s)) {
                // An accepted symbology may still refuse the data, so success is not required,
                // just that neither symbology refusal appears.
                EXPECT_TRUE(ext != OPOS_EX_NOT_SUPPORTED && ext != badArgument(3)) << "symbology " << s;
            } else {
                EXPECT_EQ(rc, OPOS_E_ILLEGAL) << "symbology " << s;
                EXPECT_EQ(ext, notOffered.count(s) ? OPOS_EX_NOT_SUPPORTED : badArgument(3))
                    << "symbology " << s;
            }
        }
    }
}

TEST_F(Builders, Code128SetsAndConversion)
{
    // With option 23 at 2, plain digits get a set C prefix in front, even when their count is odd.
    option(23, 2);
    auto b = make<CPtrBarcode>();
    CStringEx data = text("98765");
    LONG ext = 0;
    ASSERT_EQ(b->PrepareData(0, 110, data, &ext), 0);
    EXPECT_EQ(data, text("{C98765"));
    option(1053, 1);
    auto parsed = make<CPtrBarcode>();
    data = text("98765");
    ASSERT_EQ(parsed->PrepareData(0, 110, data, &ext), 0);
    // The compact form changes the symbology from 110 to 123, so a caller must ask the builder for
    // it after preparing.
    EXPECT_EQ(parsed->Symbology(), 123);
    // "98765" is padded to "098765" and packed in pairs: 09, 87 and 65 become the bytes 0x09, 0x57
    // and 0x41.
    EXPECT_EQ(data, cat({text("{C"), bytes({0x09, 0x57, 0x41})})) << hex(data);
    EXPECT_EQ(parsed->NarrowCount(), 4) << "start and three pairs";

    struct Row {
        int line;   // the automatic-selection examples
        std::string in, out;
    };
    // An odd digit stays in set B. After letters it goes before the pairs, as in "A12345", and at
    // the start of the data it goes after them, as in "12345".
    const Row rows[] = {
        {__LINE__, "AB1234", "{BAB{C1234"}, {__LINE__, "12345", "{C1234{B5"},
        {__LINE__, "A12345", "{BA1{C2345"}, {__LINE__, "{BABC", "{BABC"},   // holds "{B": unchanged
        {__LINE__, "AB\tC", "AB\tC"},                                       // a control character: unchanged
    };
    for (const Row& r : rows) {
        CStringEx d = text(r.in);
        // The length goes in and comes back changed, so it must start out equal to the size of the
        // data.
        LONG n = static_cast<LONG>(d.size());
        b->AutoSelectCode128Sets(d, n);
        EXPECT_EQ(d, text(r.out)) << "row at line " << r.line;
        EXPECT_EQ(n, static_cast<LONG>(r.out.size())) << "row at line " << r.line;
    }
    // More runs than 128 stay as they are.
    std::string many;
    // Seventy times "A1" makes 140 runs of one character each, more than the limit of 128.
    for (int i = 0; i < 70; ++i) many += "A1";
    CStringEx d = text(many);
    LONG n = static_cast<LONG>(d.size());
    b->AutoSelectCode128Sets(d, n);
    EXPECT_EQ(d, text(many));

    // GS1-128 grown past 255 bytes by the GS replacement is bad data at once.
    option(1059, 1);
    auto gs1 = make<CPtrBarcode>();
    std::string g(200, '1');
    // Puts a GS at every third place, sixty in all. Each becomes two bytes, so 200 bytes grow to
    // 260.
    for (int i = 0; i < 60; ++i) g[static_cast<size_t>(i) * 3] = 0x1D;
    CStringEx gd = text(g);
    EXPECT_EQ(gs1->PrepareData(0, 120, gd, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
}

// ---- two-dimensional builders

TEST_F(Builders, QrCodeSequencesAndChecks)
{
    auto qr = make<CPtrBarcodeQR>();
    CStringEx data = text("HELLO 123");
    LONG ext = 0;
    ASSERT_EQ(qr->PrepareData(0, 505, data, &ext), 0);
    // The answer stands for 21 modules at 2 dots. The builder scales that to the request: 200 / 21
    // leaves 9 dots a module and a final width of 189.
    fake.answer(0, 42, 42);
    LONG h = 200, w = 200;
    CStringEx out;
    ASSERT_EQ(qr->BuildBarcode(out, h, w, -1, -11, 1, &ext, 0), 0);
    const LONG module = qr->ModuleSize();
    EXPECT_EQ(module, 9) << "21 modules within 200 dots, at most 16";
    EXPECT_EQ(w, 9 * 21);
    // Model, module size, error correction, store with data, then print. The length 12 in the
    // store command is the nine data bytes plus the three bytes before them.
    EXPECT_EQ(out,
              cat({bytes({0x1D, 0x28, 0x6B, 4, 0, 0x31, 0x41, 0x32, 0}),
                   bytes({0x1D, 0x28, 0x6B, 3, 0, 0x31, 0x43, static_cast<int>(module)}),
                   bytes({0x1D, 0x28, 0x6B, 3, 0, 0x31, 0x45, 0x30}),
                   bytes({0x1D, 0x28, 0x6B, 12, 0, 0x31, 0x50, 0x30}), text("HELLO 123"),
                   bytes({0x1D, 0x28, 0x6B, 3, 0, 0x31, 0x51, 0x30})}))
        << hex(out);
    const auto c = calls();
    // One call is enough, because the larger module is worked out from the first measurement.
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].code, kBilQrCode);
    EXPECT_EQ(c[0].options.word[8], 2) << "the model";

    // Centred: ESC a 1 after the model, and the station select with ESC a 0 at the end.
    fake.answer(0, 42, 42);
    h = w = 200;
    ASSERT_EQ(qr->BuildBarcode(out, h, w, -2, -11, 1, &ext, 0), 0);
    const CStringEx model = bytes({0x1D, 0x28, 0x6B, 4, 0, 0x31, 0x41, 0x32, 0});
    // The model command stays first even when the symbol is centred; the justification comes right
    // after it.
    EXPECT_TRUE(std::equal(model.begin(), model.end(), out.begin()));
    EXPECT_EQ(CStringEx(out.data() + model.size(), 3), cmd(24, -2));
    const CStringEx tail = cat({cmd(51), cmd(24, -1)});
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), out.end() - static_cast<std::ptrdiff_t>(tail.size())))
        << hex(out);

    fake.reset();
    // Both sizes are bad at once, so the extended code shows which check runs first.
    h = 0, w = 0;
    EXPECT_EQ(qr->BuildBarcode(out, h, w, -1, -11, 1, &ext, 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(4)) << "height first";
    h = 200, w = 0;
    EXPECT_EQ(qr->BuildBarcode(out, h, w, -1, -11, 1, &ext, 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(5));
    // The calls were cleared above, so a count of zero covers both refused builds.
    EXPECT_EQ(fake.calls(), 0) << "no measurement before the checks";

    // Sideways inside a RotatePrint block: no page frame, the feed of its height after it.
    set(stid::BarcodeOutsideRotation, 0);
    fake.answer(0, 42, 42);
    h = w = 200;
    ASSERT_EQ(qr->BuildBarcode(out, h, w, -1, -11, 257, &ext, 0), 0);
    // After the build h holds the symbol's height in dots, so the expected feed is that height and
    // not the requested 200.
    const CStringEx feed = cmd(30, h, 0);
    EXPECT_TRUE(std::equal(feed.begin(), feed.end(), out.end() - static_cast<std::ptrdiff_t>(feed.size())));
    EXPECT_EQ(out[0], 0x1D) << "begins with the model command";

    // Page direction 5: nothing and success.
    h = w = 200;
    // The 1 at the end selects page mode, where the rotation argument is read as a direction from
    // 1 to 4.
    EXPECT_EQ(qr->BuildBarcode(out, h, w, -1, -11, 5, &ext, 1), 0);
    EXPECT_TRUE(out.empty());

    // Micro QR without option 1056 measures from module 3, model 2 from 1.
    auto micro = make<CPtrBarcodeQR>();
    data = text("123");
    ASSERT_EQ(micro->PrepareData(0, 205, data, &ext), 0);
    // The two symbologies start from different smallest modules when the option is unset, so the
    // fallback belongs to the symbology and not to the option.
    EXPECT_EQ(micro->MinimumModule(), 3);
    EXPECT_EQ(qr->MinimumModule(), 1);

    // Data the store command cannot carry is refused, never sent without it.
    auto big = make<CPtrBarcodeQR>();
    data = text(std::string(7090, 'A'));
    // Preparing accepts the 7090 bytes, so the refusal below comes from the build, when the store
    // command has to express the length.
    ASSERT_EQ(big->PrepareData(0, 505, data, &ext), 0);
    fake.answer(0, 354, 354);
    h = w = 576;
    EXPECT_EQ(big->BuildBarcode(out, h, w, -1, -11, 1, &ext, 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(2));
}

TEST_F(Builders, QrImageIsAWholeBmpFile)
{
    auto qr = make<CPtrBarcodeQR>();
    // Four rows of three bytes, as 21 pixels need, packed without padding.
    std::vector<BYTE> rows(4 * 3, 0xAA);
    LONG size = 0;
    ASSERT_EQ(qr->MakeMonochromeBmp(rows, size, 21, 4), 0);
    // A BMP row is padded to four bytes, so the four rows take 16. The 62 bytes before them are
    // the file header of 14, the info header of 40 and two palette entries of 4.
    ASSERT_EQ(size, 62 + 4 * 4);
    EXPECT_EQ(rows[0], 'B');
    // The header fields lie at offsets 2 and 10, which are not aligned for a 32-bit read, so they
    // are copied out.
    uint32_t fileSize = 0, offset = 0;
    std::memcpy(&fileSize, rows.data() + 2, 4);
    std::memcpy(&offset, rows.data() + 10, 4);
    EXPECT_EQ(fileSize, static_cast<uint32_t>(size));
    EXPECT_EQ(offset, 62u);
    EXPECT_EQ(rows[54], 0xFF) << "entry 0 white";

    // The file made above serves as the picture the scripted library returns, so the image build
    // receives a real BMP.
    fake.picture(rows.data(), static_cast<int32_t>(rows.size()));
    CStringEx data = text("HELLO");
    LONG ext = 0;
    ASSERT_EQ(qr->PrepareData(0, 505, data, &ext), 0);
    fake.answer(0, 42, 42);
    fake.answer(0, 42, 42);
    std::vector<BYTE> block;
    LONG blockSize = 0, spacing = 0, h = 200, w = 200;
    ASSERT_EQ(qr->BuildBarcodeImage(block, blockSize, spacing, h, w, -1, -11, 1, &ext), 0) << ext;
    ASSERT_GE(block.size(), 14u);
    EXPECT_EQ(block[0], 'B');
    EXPECT_EQ(block[1], 'M');
    std::memcpy(&fileSize, block.data() + 2, 4);
    // The size inside the file, the size of the vector and the returned size must agree, or a
    // reader of the file would cut it short or run past it.
    EXPECT_EQ(fileSize, block.size());
    EXPECT_EQ(blockSize, static_cast<LONG>(block.size()));
    // The spacing is three modules, so it grows with the size of the symbol.
    EXPECT_EQ(spacing, 3 * qr->ModuleSize());
}

TEST_F(Builders, Pdf417LargerModuleStrictlyInsideStandardExactInPageMode)
{
    // Without this option neither mode would try module 4, and the two limits could not be told
    // apart.
    option(1058, 1);
    set(stid::PageMax, 120);   // PageMax: the other limit
    auto pdf = make<CPtrBarcodePDF>();
    CStringEx data = text("PDF417");
    LONG ext = 0;
    ASSERT_EQ(pdf->PrepareData(0, 201, data, &ext), 0);
    // 3 dots a module, 103 modules (two columns), 30 modules down: module 4 would be 120 down.
    fake.answer(0, 309, 90);
    CStringEx module;
    // 400 / 103 allows 3 dots, so 4 is the one larger step the option adds. It would be 412 wide.
    LONG w = 400;
    ASSERT_EQ(pdf->MeasureSymbol(w, 1, module, &ext), 0);
    EXPECT_EQ(pdf->ModuleSize(), 3) << "4 x 30 is not below 120";
    // A PDF417 symbol has 69 modules plus 17 for each data column, so 103 modules are two columns.
    EXPECT_EQ(pdf->Columns(), 2);
    EXPECT_EQ(module, cat({cmd(13, 201, 3), cmd(15, 201, 2)}));
    set(stid::PageAreaX, 576);
    set(stid::PrintAreaWidth, 576);
    set(stid::PrintAreaHeight, 120);
    auto page = make<CPtrBarcodePDF>();
    ASSERT_EQ(page->PrepareData(0, 201, data, &ext), 0);
    fake.answer(0, 309, 90);
    w = 400;
    // The same measurement with the same limit of 120 now reaches module 4, because page mode
    // accepts a symbol that fills the extent exactly.
    ASSERT_EQ(page->MeasurePageModeSymbol(w, 1, module, &ext), 0);
    EXPECT_EQ(page->ModuleSize(), 4) << "at the exact extent in page mode";
    // The result of 412 is wider than the 400 requested: the larger module may pass the request,
    // though not the area.
    EXPECT_EQ(w, 4 * 103);
    w = 400;
    EXPECT_EQ(page->MeasurePageModeSymbol(w, 5, module, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(5)) << "direction 5";
}

TEST_F(Builders, MaxiCodeCarrierMessagesAndSizes)
{
    struct Row {
        int line;   // the carrier-message rules
        LONG symbology;
        std::string data;
        LONG ext;
        char mode;
    };
    const std::string gs = "\x1D";
    // The literal ends after the escape because a hex escape takes in as many hex digits as follow
    // it, and "01" would become part of it.
    const std::string header = std::string("[)>\x1E"
                                           "01") +
        gs + "96";
    // The same message with postal code "1234A" is refused as 202 and accepted as 501. The fields
    // may end the message, as long as the last one has its GS.
    const Row rows[] = {
        {__LINE__, 202, "12345" + gs + "840" + gs + "001" + gs + "MESSAGE", 0, '2'},
        {__LINE__, 202, "1234A" + gs + "840" + gs + "001" + gs + "MESSAGE", badArgument(2), 0},
        {__LINE__, 501, "1234A" + gs + "840" + gs + "001" + gs + "MESSAGE", 0, '3'},
        {__LINE__, 202, "12345", badArgument(2), 0},
        {__LINE__, 202, header + "1" + gs + "8" + gs, badArgument(2), 0},   // 14 bytes with a header
        {__LINE__, 202, "123" + gs + "840" + gs + "001" + gs, 0, '2'},
        {__LINE__, 202, "123" + gs + "840" + gs, badArgument(2), 0},
        {__LINE__, 502, std::string(50, 'A'), 0, '5'},
        {__LINE__, 502, std::string(51, 'A'), 0, '4'},
        {__LINE__, 502, std::string(81, 'A'), badArgument(2), 0},
        {__LINE__, 503, "PROGRAM", 0, '6'},
    };
    for (const Row& r : rows) {
        // A new builder for each row, so the mode checked below was set by this row's message.
        auto maxi = make<CPtrBarcodeMAXI>();
        CStringEx data = text(r.data);
        LONG ext = 0;
        // A zero extended code in the row means success, since the refusals in this table all name
        // the data argument.
        EXPECT_EQ(maxi->PrepareData(0, r.symbology, data, &ext), r.ext ? OPOS_E_ILLEGAL : 0)
            << "row at line " << r.line;
        EXPECT_EQ(ext, r.ext) << "row at line " << r.line;
        if (r.ext == 0) {
            EXPECT_EQ(maxi->Mode(), r.mode) << "row at line " << r.line;
        }
    }
    set(stid::DpiX, 203);
    auto maxi = make<CPtrBarcodeMAXI>();
    CStringEx data = text("PROGRAM");
    LONG ext = 0, h = 100, w = 100;
    // Symbology 503 takes plain text and is not measured, so the sizes below owe nothing to the
    // scripted library.
    ASSERT_EQ(maxi->PrepareData(0, 503, data, &ext), 0);
    CStringEx out;
    ASSERT_EQ(maxi->BuildBarcode(out, h, w, -1, -11, 1, &ext, 0), 0);
    // The request of 100 by 100 is replaced, because the symbol has one size for the resolution.
    EXPECT_EQ(w, 210);
    EXPECT_EQ(h, 200);
    set(stid::DpiX, 180);
    set(stid::PageAreaX, 576);
    set(stid::PageAreaY, 576);
    h = w = 100;
    // The same prepared builder follows the change to 180 dpi, because the resolution is read
    // again at each build.
    ASSERT_EQ(maxi->BuildBarcode(out, h, w, -1, -11, 1, &ext, 1), 0);
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 167);
}

TEST_F(Builders, DataMatrixShapeAndAztecOptions)
{
    auto dm = make<CPtrBarcodeDatamatrix>();
    CStringEx data = text("DATA");
    LONG ext = 0;
    ASSERT_EQ(dm->PrepareData(0, 203, data, &ext), 0);
    // The request of 60 by 20 limits the module by height: 20 / 8 leaves 2 dots, while the width
    // would allow 3.
    fake.answer(0, 36, 16);   // 8 x 18 at 2 dots a module
    LONG h = 20, w = 60;
    CStringEx out;
    ASSERT_EQ(dm->BuildBarcode(out, h, w, -1, -99, 1, &ext, 0), 0) << "the text position is ignored";
    EXPECT_EQ(dm->Shape(), 1);
    // The shape byte 1 is followed by 8 rows and 18 columns, in that order.
    EXPECT_TRUE(contains(out, bytes({0x1D, 0x28, 0x6B, 5, 0, 0x36, 0x42, 1, 8, 18}))) << hex(out);
    fake.answer(0, 20, 20);   // a 10 x 10 square
    h = 20, w = 60;
    ASSERT_EQ(dm->BuildBarcode(out, h, w, -1, -11, 1, &ext, 0), 0);
    // The request is still wider than high, but the measured symbol is square, so the command goes
    // out with zeros for shape, rows and columns.
    EXPECT_TRUE(contains(out, bytes({0x1D, 0x28, 0x6B, 5, 0, 0x36, 0x42, 0, 0, 0}))) << hex(out);

    auto aztec = make<CPtrBarcodeAztec>();
    ASSERT_EQ(aztec->PrepareData(0, 206, data, &ext), 0);
    fake.answer(0, 30, 30);
    h = w = 100;
    ASSERT_EQ(aztec->BuildBarcode(out, h, w, -1, -11, 1, &ext, 0), 0);
    // With no option set, the error correction is 23 percent and the mode is sent as 0x30.
    EXPECT_TRUE(contains(out, bytes({0x1D, 0x28, 0x6B, 3, 0, 0x35, 0x45, 23}))) << hex(out);
    EXPECT_TRUE(contains(out, bytes({0x1D, 0x28, 0x6B, 4, 0, 0x35, 0x42, 0x30, 0})));
    option(1054, 2);
    option(1055, 1);
    auto other = make<CPtrBarcodeAztec>();
    ASSERT_EQ(other->PrepareData(0, 206, data, &ext), 0);
    fake.answer(0, 30, 30);
    h = w = 100;
    // Error correction 2 does not stop the build: its command is left out and the rest of the
    // symbol is sent.
    ASSERT_EQ(other->BuildBarcode(out, h, w, -1, -11, 1, &ext, 0), 0);
    EXPECT_FALSE(contains(out, bytes({0x1D, 0x28, 0x6B, 3, 0, 0x35, 0x45}))) << "2 is no percentage";
    EXPECT_TRUE(contains(out, bytes({0x1D, 0x28, 0x6B, 4, 0, 0x35, 0x42, 0x31, 0}))) << hex(out);
}

// A symbol stands on the page's baseline, so the vertical position it is sent with is the page's
// position plus the symbol's height less one: its top row lands on the position.
TEST_F(Builders, PageModeSymbolsAreSentWithTheirTopOnThePagesVerticalPosition)
{
    set(stid::PageAreaX, 576);
    set(stid::PageAreaY, 576);
    set(stid::PrintAreaWidth, 576);
    set(stid::PrintAreaHeight, 576);
    set(8048, 1);   // left to right
    set(8050, 30);
    struct Row {
        int line;   // the symbol, its prepared data and the scripted measurements
        // A factory and not a builder, because the rows need different classes and a new object
        // each.
        std::function<std::unique_ptr<CPtrSymbolBarcode>()> make;
        LONG symbology;
        std::string data;
        std::vector<std::array<int32_t, 2>> answers;   // measured width and height, in order
        LONG height;                                   // dots the symbol stands high
    };
    // Heights are the module count times the module that fits in 200. Aztec has 15 modules at 13
    // dots, 195. Data Matrix has 10 and would fit 20 dots, but stops at 16, giving 160. The
    // MaxiCode row queues no answer because it is not measured.
    const Row rows[] = {
        {__LINE__, [this] { return make<CPtrBarcodeQR>(); }, 505, "HELLO 123", {{42, 42}}, 9 * 21},
        {__LINE__, [this] { return make<CPtrBarcodePDF>(); }, 201, "PDF417", {{309, 90}, {309, 90}}, 90},
        {__LINE__, [this] { return make<CPtrBarcodeMAXI>(); }, 503, "PROGRAM", {}, 167},
        {__LINE__, [this] { return make<CPtrBarcodeDatamatrix>(); }, 203, "DATA", {{20, 20}}, 160},   // 16 a module
        {__LINE__, [this] { return make<CPtrBarcodeAztec>(); }, 206, "DATA", {{30, 30}}, 195},   // 13 a module
        {__LINE__, [this] { return make<CPtrBarcodeRSS>(); }, 508, "2123456789012", {{100, 60}}, 120},
    };
    for (const Row& r : rows) {
        fake.reset();
        for (const auto& a : r.answers) fake.answer(0, a[0], a[1]);
        auto symbol = r.make();
        CStringEx data = text(r.data);
        LONG ext = 0, h = 200, w = 200;
        ASSERT_EQ(symbol->PrepareData(0, r.symbology, data, &ext), 0) << "row at line " << r.line;
        CStringEx out;
        ASSERT_EQ(symbol->BuildBarcode(out, h, w, -1, -11, 1, &ext, 1), 0) << "row at line " << r.line;
        EXPECT_EQ(h, r.height) << "row at line " << r.line;
        // For the QR row this is 30 + 189 - 1 = 218, sent low byte first as 0xDA and 0.
        const LONG position = 30 + r.height - 1;
        const CStringEx vertical = bytes({0x1D, 0x24, static_cast<int>(position & 0xFF), static_cast<int>(position >> 8)});
        ASSERT_GE(out.size(), vertical.size()) << "row at line " << r.line;
        // The position must be the first command, so the start of the output is compared and not
        // searched.
        EXPECT_EQ(CStringEx(out.data(), vertical.size()), vertical) << "row at line " << r.line << ": " << hex(out);
    }
}

TEST_F(Builders, DataBarStackedAndComposite)
{
    struct Row {
        int line;   // the stacked data rules
        LONG symbology;
        std::string data;
        LONG ext;
    };
    // Symbology 509 refuses a first digit of 2 that 508 accepts. In 510 a '{' needs a character
    // after it, so it may not end the data.
    const Row rows[] = {
        {__LINE__, 509, "2123456789012", badArgument(2)}, {__LINE__, 508, "2123456789012", 0},
        {__LINE__, 510, "(01)12345678901231", 0},         {__LINE__, 510, "01123{1ABC", 0},
        {__LINE__, 510, "01123{", badArgument(2)},
    };
    for (const Row& r : rows) {
        auto rss = make<CPtrBarcodeRSS>();
        CStringEx data = text(r.data);
        LONG ext = 0;
        EXPECT_EQ(rss->PrepareData(0, r.symbology, data, &ext), r.ext ? OPOS_E_ILLEGAL : 0)
            << "row at line " << r.line;
        EXPECT_EQ(ext, r.ext) << "row at line " << r.line;
    }
    auto rss = make<CPtrBarcodeRSS>();
    CStringEx data = text("(01)12345678901231");
    LONG ext = 0, h = 100, w = 100;
    ASSERT_EQ(rss->PrepareData(0, 510, data, &ext), 0);
    // Both requested sizes are 100, which leaves 2 dots for each of the 50 modules.
    fake.answer(0, 100, 60);   // 50 modules: 100 dots at module 2, narrower than 106
    CStringEx out;
    ASSERT_EQ(rss->BuildBarcode(out, h, w, -1, -11, 1, &ext, 0), 0);
    // The last two bytes are 106, low byte first: the maximum width sent is raised to 106 although
    // the symbol is 100 wide.
    EXPECT_TRUE(contains(out, bytes({0x1D, 0x28, 0x6B, 4, 0, 0x33, 0x47, 0x6A, 0x00}))) << hex(out);

    // The separator is two characters, a backslash and a bar, with the two-dimensional component
    // before it and the linear one after it.
    const std::string sep = "\\|";
    struct Composite {
        int line;   // the composite rules
        LONG code;
        std::string data;
        LONG ext;
    };
    // The code holds the two-dimensional part in its high word and the linear symbology in its low
    // word.
    const Composite composites[] = {
        {__LINE__, (201 << 16) | 104, "ABC123456789012", badArgument(2)},   // no separator
        {__LINE__, (201 << 16) | 104, "ABC" + sep + "1234" + sep + "5", badArgument(2)},
        {__LINE__, (201 << 16) | 104, "AB" + sep + "123456789012", badArgument(2)},   // 2 bytes
        {__LINE__, (201 << 16) | 104, "ABC" + sep + "123456789012", 0},
        {__LINE__, (202 << 16) | 104, "ABC" + sep + "123456789012", 0},
    };
    for (const Composite& c : composites) {
        auto comp = make<CPtrBarcodeComposite>();
        CStringEx d = text(c.data);
        LONG e = 0;
        const LONG rc = comp->PrepareData(0, c.code, d, &e);
        // Any high word in this table but 201 is refused with extended code 0, unlike bad data,
        // which names its argument.
        if ((c.code >> 16) != 201) {
            EXPECT_EQ(rc, OPOS_E_ILLEGAL) << "row at line " << c.line;
            EXPECT_EQ(e, 0) << "row at line " << c.line;
            continue;
        }
        EXPECT_EQ(rc, c.ext ? OPOS_E_ILLEGAL : 0) << "row at line " << c.line;
        EXPECT_EQ(e, c.ext) << "row at line " << c.line;
    }
    auto upce = make<CPtrBarcodeComposite>();
    data = text("ABC" + sep + "01234567890");
    ASSERT_EQ(upce->PrepareData(0, (201 << 16) | 102, data, &ext), 0);
    fake.answer(0, 100, 100);
    h = 100, w = 300;
    ASSERT_EQ(upce->BuildBarcode(out, h, w, -1, -11, 1, &ext, 0), 0);
    // The length 16 counts the eleven digits and the five bytes before them. Eleven digits are
    // sent with the letter 'E'.
    EXPECT_TRUE(contains(
        out, cat({bytes({0x1D, 0x28, 0x6B, 16, 0, 0x34, 0x50, 0x30, 0x30, 'E'}), text("01234567890")})))
        << hex(out);
    EXPECT_TRUE(contains(out, bytes({0x1D, 0x28, 0x6B, 3, 0, 0x34, 0x48, 0x30}))) << "-11: 0x30";
    set(stid::HriFont, 1);
    fake.answer(0, 100, 100);
    h = 100, w = 300;
    // The font property is read at build time, so the builder prepared earlier picks up the
    // change.
    ASSERT_EQ(upce->BuildBarcode(out, h, w, -1, -13, 1, &ext, 0), 0);
    EXPECT_TRUE(contains(out, bytes({0x1D, 0x28, 0x6B, 3, 0, 0x34, 0x48, 0x32}))) << "-13 with font 1: 0x32";

    auto six = make<CPtrBarcodeComposite>();
    data = text("ABC" + sep + "012345");
    ASSERT_EQ(six->PrepareData(0, (201 << 16) | 102, data, &ext), 0);
    fake.answer(0, 100, 100);
    h = 100, w = 300;
    ASSERT_EQ(six->BuildBarcode(out, h, w, -1, -11, 1, &ext, 0), 0);
    // Six digits go out under the letter 'D', and the length is 6 + 5 = 11.
    EXPECT_TRUE(contains(out, bytes({0x1D, 0x28, 0x6B, 11, 0, 0x34, 0x50, 0x30, 0x30, 'D'}))) << hex(out);

    option(1059, 1);
    auto gs1 = make<CPtrBarcodeComposite>();
    // The literal is split after the escape, or the digits of "123" would be read as part of it.
    data = text("ABC" + sep +
                "01\x1D"
                "123");
    ASSERT_EQ(gs1->PrepareData(0, (201 << 16) | 120, data, &ext), 0);
    // The GS is replaced by the two characters "{1", so the component grows by one byte.
    EXPECT_EQ(gs1->LinearComponent(), text("01{1123"));

    auto renumbered = make<CPtrBarcodeComposite>();
    data = text("ABC" + sep + "0123456789012");
    ASSERT_EQ(renumbered->PrepareData(0, (201 << 16) | 133, data, &ext), 0);
    // The linear half changes from 133 to 509 while the high word 201 is kept.
    EXPECT_EQ(renumbered->CompositeCode(), (201 << 16) | 509);
}

// The QR image from the real library, as the image composition gets it, is a symbol a reader
// takes.
TEST_F(Builders, QrImageFromTheLibraryDecodes)
{
    const std::string reader = "/usr/bin/ZXingReader";
    // A machine without the reader skips the test, so a missing tool does not look like a broken
    // symbol.
    if (!plat::fileExists(reader)) GTEST_SKIP() << "ZXingReader is not installed (zxing-cpp-tools)";
    // Leaves the scripted library for the built one, since a scripted picture could not be
    // decoded.
    barcodelib::SetFolderForTesting(POS_BIN_DIR);
    auto qr = make<CPtrBarcodeQR>();
    CStringEx data = text("IMAGE 42");
    LONG ext = 0;
    ASSERT_EQ(qr->PrepareData(0, 505, data, &ext), 0);
    std::vector<BYTE> block;
    LONG size = 0, spacing = 0, h = 200, w = 200;
    ASSERT_EQ(qr->BuildBarcodeImage(block, size, spacing, h, w, -1, -11, 1, &ext), 0) << ext;
    const std::string file = at("qr.bmp");
    // The block goes to disk unchanged, so the reader also proves that its headers are valid.
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string(block.begin(), block.end())));
    std::string out;
    plat::ProcessOptions options;
    options.captureOutput = true;
    plat::runProcess(reader, {"-ispure", file}, 30000, &out, options);
    // The exit status is not used; the decoded text and the format name in the output are the
    // proof.
    EXPECT_NE(out.find("Text:       \"IMAGE 42\""), std::string::npos) << out;
    EXPECT_NE(out.find("QRCode"), std::string::npos) << out;
}

// ---- the barcode mutex across processes

TEST_F(Builders, AnotherProcessHoldingTheMutexMakesABuildWaitThenFail)
{
    // A second process holds the mutex, because the point is that the name is shared beyond this
    // one.
    MutexHoldingProcess other;
    ASSERT_TRUE(other.start());

    Frame frame(&holder, &rcmdHolder, options.get());
    MakeBarcodeParam p;
    // GS1-128 does call the library, so the zero count further down means the lock stopped it.
    p.word[0] = 120;
    p.data = "0112345678901231";
    p.word[2] = 16;
    p.word[5] = 300;
    p.word[18] = 1;
    p.word[19] = 6;
    {
        // The wait runs on a clock the test moves by hand, so ten seconds pass without delay.
        plat::ManualClock clock;
        plat::ScopedClock scoped(clock);
        // The build blocks while it waits, so it runs on its own thread and leaves this one free
        // to move the clock.
        auto build = std::async(std::launch::async, [&] {
            BarcodeImageResult r;
            return frame.MakeBarcodeImage(p, &r);
        });
        // The clock must not move before the build is waiting, or the wait would start late and
        // its end would shift.
        ASSERT_TRUE(clock.waitForSleepers(1));
        clock.advance(CPtrAbstractBarcode::kMutexWaitMs - 1);
        // At 9999 of 10000 milliseconds the build must still be waiting. The 50 milliseconds here
        // are real time, given to a build that might end too early.
        EXPECT_EQ(build.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
            << "still waiting before the bound";
        clock.advance(1);
        EXPECT_EQ(build.get(), 0) << "the bounded wait ends the build as a failed measurement";
    }
    // A build that did not get the lock must not touch the library.
    EXPECT_EQ(fake.calls(), 0);
    // The same frame succeeds after the release, so a timed-out wait leaves nothing behind that
    // blocks a later build.
    ASSERT_TRUE(other.release());
    BarcodeImageResult r;
    EXPECT_EQ(frame.MakeBarcodeImage(p, &r), 1) << "free again";
    EXPECT_EQ(fake.calls(), 1);
}

}   // namespace
