// This service's barcode builders on the property double, this service's command builder and
// options, and the scripted symbol-image library: the data rules, the measurement, the linear,
// stacked, composite and two-dimensional commands in this service's numbering, and the barcode
// mutex held by another process.
#include "posprinter2/graphics/BarcodeBuilders.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "posprinter2/output/CPtrCommonRcmd.h"
#include "posprinter2/output/CPtrOptions.h"
#include "printerkit/barcode/BarcodeImageLibrary.h"
#include "printerkit/barcode/CPtrBarcode.h"
#include "printerkit/barcode/CPtrBarcode2D.h"
#include "printerkit/barcode/tests/ScriptedLibrary.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <future>
#include <map>
#include <string>

namespace stid = printerkit::stid;

using namespace printerkit::barcodetest;
using namespace plat::opos;
using printerkit::BarcodeImageResult;
using printerkit::CPtrAbstractBarcode;
using printerkit::CPtrBaseBarcode;
using printerkit::CStringEx;
using printerkit::MakeBarcodeParam;

namespace {

// The key the options are read from. Its tail, POSPrinter\BarcodeTestB, has to match the name
// given to CPtrOptions in SetUp and option(), or values written here would not reach the builders.
const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\BarcodeTestB";
// Expected bytes are asked for by these ids, so a builder that used another numbering would
// produce different commands and fail the comparisons.
constexpr const printerkit::BarcodeCommandIds& kIds = printerkit::kServiceBBarcodeIds;
// A composite symbology packs two codes in one LONG: the two-dimensional one in the high word, the
// linear one in the low word. For example kComposite | 104 is 0x00C90068, with 201 (0xC9) above
// and 104 (0x68) below.
constexpr LONG kComposite = 201 << 16;
const std::string kGs = "\x1D";

// The tests share one chain: set() fills the property double, option() writes the registry and
// rebuilds the options, and parts() hands both to the builders together with the command builder.
// The scripted library supplies measurements, so a test queues its answers before it builds.
// Properties and options have to be in place before the builder is made or the one-call build
// runs.
class ServiceBBuilders : public plat::testing::MachineRootTest {
protected:
    // The order matters: the library folder is set before the fake is loaded from it, the registry
    // is emptied before DeviceName is written, and the options are constructed last because they
    // read that key. A failed ASSERT here makes gtest skip the test body, while TearDown still
    // runs.
    void SetUp() override
    {
        MachineRootTest::SetUp();
        printerkit::barcodelib::SetFolderForTesting(kFakeFolder);
        ASSERT_TRUE(fake.load(kFakeFolder)) << plat::lastModuleError();
        fake.reset();
        plat::resetRegistry();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", u"QV-C46VI"), ERROR_SUCCESS);
        options = std::make_unique<posprinter2::CPtrOptions>(u"POSPrinter\\BarcodeTestB", &holder);
        // A 180 dpi receipt of 576 dots, every symbol bit, both alignment commands, dots.
        set(8013, 1, -1);
        for (LONG id : {stid::DpiX, stid::DpiY, stid::BasePitchX, stid::BasePitchY}) set(id, 180);
        set(8020, 576);
        set(stid::LineWidthMax, 576);
        set(stid::Barcode, 0x3FF7);
        set(stid::PageMax, 1662);
        set(stid::FunctionFlags, 3);
        set(stid::DefaultFontHeight, 24);
    }
    // The folder override and the registry outlive the fixture object, so both are put back here.
    // Without that, the next test in the process would start with this one's library folder and
    // options.
    void TearDown() override
    {
        printerkit::barcodelib::SetFolderForTesting({});
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // Station 0 is the receipt, the station that build() uses. Tests lower or raise single values
    // after SetUp, and inside a loop such a value stays for the following rows unless it is set
    // again.
    void set(LONG id, LONG value, LONG station = 0) { store.SetPropertyNumber(id, value, station, 1); }
    // An option as the installer sets it; builders made after it read it.
    void option(LONG id, LONG value)
    {
        // Maps an option number to its registry value name. The lookup below uses at(), which
        // throws for a number not listed, so a new option has to be added here before a test can
        // set it.
        static const std::map<LONG, const char16_t*> kNames = {
            {23, u"OptionCode128Type"},
            {1053, u"Code128CompactPrint"},
            {1058, u"OptionBarcodeLargerModuleSize"},
            {1059, u"OptionGS1-128GSReplace"},
            {1060, u"OptionCode128Minimization"},
        };
        // The ASSERT leaves only this helper when the write fails; the calling test goes on with
        // the options it had before.
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, kNames.at(id), static_cast<DWORD>(value)),
                  ERROR_SUCCESS);
        // The old options object is destroyed here, so a pointer taken earlier through parts() is
        // dead. Call option() first and make the builder afterwards, as the tests do.
        options = std::make_unique<posprinter2::CPtrOptions>(u"POSPrinter\\BarcodeTestB", &holder);
    }
    // Expected commands come from the same command builder that the code under test is given. The
    // comparisons therefore check which commands are sent, with what parameters and in what order,
    // not the printer bytes behind a command id.
    CStringEx cmd(LONG id, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1)
    {
        return rcmd.GetCommand(id, 0, p1, p2, p3, p4);
    }
    // Passes the addresses of the two holder pointers, not the objects themselves, so the fixture
    // has to outlive whatever is built from the result.
    posprinter2::BarcodeParts parts() { return {&holder, &rcmdHolder, options.get()}; }
    // Fixed at 180 dpi, the resolution SetUp describes. Tests that need another builder class by
    // resolution call CreateBarcodeBuilder directly.
    std::unique_ptr<CPtrBaseBarcode> make(LONG symbology)
    {
        return posprinter2::CreateBarcodeBuilder(symbology, 180, parts());
    }
    // One barcode through the service's one-call build.
    LONG build(LONG symbology, const std::string& data, LONG height, LONG width, LONG alignment,
               LONG textPosition, posprinter2::BuiltBarcode& built, LONG* ext, LONG rotation = 1,
               LONG pageMode = 0)
    {
        posprinter2::BarcodeRequest r;
        r.symbology = symbology;
        r.data = text(data);
        r.height = height;
        r.width = width;
        r.alignment = alignment;
        r.textPosition = textPosition;
        r.rotation = rotation;
        r.pageMode = pageMode;
        return posprinter2::MakeBarcodeCommands(parts(), 0, r, built, ext);
    }
    // The size is compared first because std::equal with three iterators would read past the end
    // of a shorter output.
    static bool startsWith(const CStringEx& out, const CStringEx& head)
    {
        return out.size() >= head.size() && std::equal(head.begin(), head.end(), out.begin());
    }
    // The cast keeps the iterator arithmetic signed; the size check before it guarantees that the
    // start stays inside the output.
    static bool endsWith(const CStringEx& out, const CStringEx& tail)
    {
        return out.size() >= tail.size() &&
            std::equal(tail.begin(), tail.end(), out.end() - static_cast<std::ptrdiff_t>(tail.size()));
    }

    // The declaration order carries meaning. Members are initialised from top to bottom, so the
    // store exists before the holder that points to it, and the command builder after both.
    // Destruction runs the other way, so the options go before the store and the holder whose
    // address they were given.
    printerkit::testing::PropertyDouble store;
    printerkit::CPtrBaseProperty* holder = &store;
    posprinter2::CPtrCommonRcmd rcmd{&holder};
    printerkit::CPtrCommonRcmd* rcmdHolder = &rcmd;
    std::unique_ptr<posprinter2::CPtrOptions> options;
    Fake fake;
};

// ---- the builder choice and the one-call build

TEST_F(ServiceBBuilders, EachSymbologyGetsItsBuilder)
{
    struct Row {
        int line;   // the builder choice
        LONG symbology, dpi;
        const char* kind;
    };
    // With symbology 104 the resolution picks the class: 360, 203 and 179 dpi give three different
    // builders. The remaining rows stay at 180 dpi, where the symbology alone decides. Each row
    // stores its own __LINE__, so a failure names the row and not the loop.
    const Row rows[] = {
        {__LINE__, 201, 180, "PDF"},        {__LINE__, 202, 180, "MAXI"},
        {__LINE__, 503, 180, "MAXI"},       {__LINE__, 204, 180, "QR"},
        {__LINE__, 205, 180, "QR"},         {__LINE__, 504, 180, "QR"},
        {__LINE__, 206, 180, "Aztec"},      {__LINE__, 203, 180, "Datamatrix"},
        {__LINE__, 133, 180, "RSS"},        {__LINE__, 134, 180, "RSS"},
        {__LINE__, 508, 180, "RSS"},        {__LINE__, kComposite | 104, 180, "Composite"},
        {__LINE__, 104, 360, "Barcode360"}, {__LINE__, 104, 203, "Barcode"},
        {__LINE__, 104, 179, "Barcode80"},
    };
    for (const Row& r : rows) {
        auto b = posprinter2::CreateBarcodeBuilder(r.symbology, r.dpi, parts());
        ASSERT_TRUE(b) << "row at line " << r.line;
        const std::string kind = r.kind;
        bool matches = false;
        if (kind == "PDF") matches = dynamic_cast<printerkit::CPtrBarcodePDF*>(b.get());
        if (kind == "MAXI") matches = dynamic_cast<printerkit::CPtrBarcodeMAXI*>(b.get());
        if (kind == "QR") matches = dynamic_cast<printerkit::CPtrBarcodeQR*>(b.get());
        if (kind == "Aztec") matches = dynamic_cast<printerkit::CPtrBarcodeAztec*>(b.get());
        if (kind == "Datamatrix") matches = dynamic_cast<printerkit::CPtrBarcodeDatamatrix*>(b.get());
        if (kind == "RSS") matches = dynamic_cast<printerkit::CPtrBarcodeRSS*>(b.get());
        if (kind == "Composite") matches = dynamic_cast<printerkit::CPtrBarcodeComposite*>(b.get());
        if (kind == "Barcode360") matches = dynamic_cast<printerkit::CPtrBarcode360*>(b.get());
        if (kind == "Barcode80") matches = dynamic_cast<printerkit::CPtrBarcode80*>(b.get());
        // A dynamic_cast also succeeds for a derived class, so the plain builder is only proved by
        // ruling out the 80 and 360 ones as well.
        if (kind == "Barcode")
            matches = dynamic_cast<printerkit::CPtrBarcode*>(b.get()) &&
                !dynamic_cast<printerkit::CPtrBarcode80*>(b.get()) &&
                !dynamic_cast<printerkit::CPtrBarcode360*>(b.get());
        EXPECT_TRUE(matches) << "row at line " << r.line << ": " << r.kind;
        // One id of the numbering stands for the whole set here: a builder of the right class but
        // created with another service's command ids would fail on it.
        EXPECT_EQ(static_cast<CPtrAbstractBarcode*>(b.get())->CommandIds().store, kIds.store);
    }
}

TEST_F(ServiceBBuilders, OneCallBuildsTheReceiptOnly)
{
    posprinter2::BuiltBarcode built;
    LONG ext = 0;
    ASSERT_EQ(build(104, "4901234567894", 80, 300, -2, -13, built, &ext), 0);
    // Justification -2 is sent first and set back to -1 at the end, so later printing is not left
    // centred. The module width comes from the request: the symbol is 95 modules wide, 300 dots
    // hold 3 dots a module but not 4 (380), and 95 * 3 gives the printed width of 285.
    EXPECT_EQ(
        built.bytes,
        cat({cmd(kIds.justification, -2), cmd(kIds.height, 80), cmd(kIds.hri, -13), cmd(kIds.moduleWidth, 3),
             cmd(kIds.type, 104, 13), text("4901234567894"), cmd(kIds.justification, -1)}))
        << hex(built.bytes);
    EXPECT_EQ(built.width, 285);
    EXPECT_EQ(built.height, 80);

    posprinter2::BarcodeRequest r;
    r.symbology = 104;
    r.data = text("4901234567894");
    r.height = 80;
    r.width = 300;
    // The other stations are no error: the call succeeds with no bytes. Built still holds the
    // receipt's commands on entry and ext starts at -1, so the checks also show that both are
    // overwritten.
    for (LONG station : {1, 2}) {
        ext = -1;
        EXPECT_EQ(posprinter2::MakeBarcodeCommands(parts(), station, r, built, &ext), 0) << station;
        EXPECT_TRUE(built.bytes.empty()) << station;
        EXPECT_EQ(ext, 0);
    }
    r.data.clear();
    EXPECT_EQ(posprinter2::MakeBarcodeCommands(parts(), 0, r, built, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, CPtrBaseBarcode::kBadData);
    EXPECT_TRUE(built.bytes.empty());
}

// ---- one-dimensional data

TEST_F(ServiceBBuilders, LinearDataRules)
{
    struct Row {
        int line;   // the data rules' edge cases
        LONG flags, symbology;
        LONG optionId, optionValue;   // 0: no option
        std::string data;
        LONG ext;               // -1: accepted
        std::string prepared;   // accepted: the data kept
        LONG count, count2;
    };
    const std::string gs = kGs;
    // The data changes kind with each character, 64 pairs and a final A, which gives 129 runs. The
    // row that uses it expects a count of 130: 129 characters plus one for the start prefix.
    std::string runs129;   // letters and digits by turns: 129 runs
    for (int i = 0; i < 64; ++i) runs129 += "A1";
    runs129 += "A";
    // A start prefix such as {B counts as one symbol, so {BABC counts 4. In code set C two digits
    // become one byte and an odd number gets a leading zero: 12345 is read as 01 23 45, stored as
    // 0x01 0x17 0x2D, and counts 4 with its prefix. With option 1053 at 3 the digits of AB123456
    // move to set C by themselves, as 0x0C 0x22 0x38.
    const Row rows[] = {
        {__LINE__, 0x3FF7, 102, 0, 0, "01234565", -1, "01234565", 0, 0},
        {__LINE__, 0x3DF7, 102, 0, 0, "01234565", badArgument(2), "", 0, 0},   // 8 digits need bit 9
        {__LINE__, 0x3FF7, 102, 0, 0, "012345655", badArgument(2), "", 0, 0},
        {__LINE__, 0x3FF7, 102, 0, 0, "0123456555", badArgument(2), "", 0, 0},
        {__LINE__, 0x3FF7, 107, 0, 0, "A123B", -1, "A123B", 3, 2},
        {__LINE__, 0x3FF7, 107, 0, 0, "A1B2B", badArgument(2), "", 0, 0},
        {__LINE__, 0x3FF7, 110, 23, 1, "ABC", -1, "{BABC", 4, 0},
        {__LINE__, 0x3FF7, 110, 0, 0, "{BAB{", badArgument(2), "", 0, 0},
        {__LINE__, 0x3FF7, 123, 0, 0, "{C12345", -1, "{C\x01\x17\x2D", 4, 0},
        {__LINE__, 0x3FF7, 110, 1053, 3, "AB123456", -1, "{BAB{C\x0C\x22\x38", 0, 0},
        // More runs than the code-set choice keeps: the data as given, with its start prefix.
        {__LINE__, 0x3FF7, 110, 1053, 3, runs129, -1, "{A" + runs129, 130, 0},
        {__LINE__, 0x3FF7, 120, 1059, 1, "01" + gs + "23", -1, "01{123", 0, 0},
        {__LINE__, 0x3FF7, 124, 0, 0, "1", badArgument(3), "", 0, 0},
        {__LINE__, 0x3FF7, 501, 0, 0, "1", OPOS_EX_NOT_SUPPORTED, "", 0, 0},
        // The printer's own Code 128: the data as given, counted by its length.
        {__LINE__, 0x3FF7, 110, 1060, 2, "AB{1C", -1, "AB{1C", 5, 0},
        {__LINE__, 0x3FF7, 110, 1060, 1, "AB{1C", -1, "{AAB{1C", 5, 0},   // with a pair: the service's rules
        {__LINE__, 0x3FF7, 110, 1060, 1, "ABC", -1, "ABC", 3, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row at line " + std::to_string(r.line));
        // The registry keeps values between rows, so the options are cleared before the row's own
        // one is set. The builder is made only after that, and after the symbol flags are stored.
        for (LONG id : {23, 1053, 1059, 1060}) option(id, 0);
        if (r.optionId) option(r.optionId, r.optionValue);
        set(stid::Barcode, r.flags);
        // One builder serves the whole table: the symbology that decides the data rules is the one
        // given to PrepareData, not the one it was created with.
        auto b = make(101);
        auto* linear = dynamic_cast<printerkit::CPtrBarcode*>(b.get());
        ASSERT_TRUE(linear);
        CStringEx data = text(r.data);
        LONG ext = 0;
        EXPECT_EQ(b->PrepareData(0, r.symbology, data, &ext), r.ext < 0 ? 0 : OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, r.ext < 0 ? 0 : r.ext);
        if (r.ext >= 0) continue;
        EXPECT_EQ(linear->Data(), text(r.prepared)) << hex(linear->Data());
        // A zero in the table means the narrow count is not checked for that row; the wide count
        // below is checked for each accepted row, zero included.
        if (r.count) {
            EXPECT_EQ(linear->NarrowCount(), r.count);
        }
        EXPECT_EQ(linear->WideCount(), r.count2);
    }
}

// ---- measurement through the library

TEST_F(ServiceBBuilders, MeasurementRules)
{
    auto b = make(120);
    auto* frame = dynamic_cast<CPtrAbstractBarcode*>(b.get());
    ASSERT_TRUE(frame);
    // Nothing to measure: success, the record untouched, no call.
    MakeBarcodeParam p;
    p.word[0] = 101;
    p.data = "01234567890";
    p.word[2] = 11;
    BarcodeImageResult r;
    // MakeBarcodeImage reports success as 1 and failure as 0, the reverse of build() and
    // PrepareData, where 0 is success.
    EXPECT_EQ(frame->MakeBarcodeImage(p, &r), 1);
    EXPECT_EQ(r.scale + r.width + r.height, 0);
    EXPECT_EQ(fake.calls(), 0);

    // GS1 DataBar with text: 33 modules high plus the text's 24 + 2; -10 counts as success.
    p.word[0] = 131;
    p.data = "0123456789012";
    p.word[2] = 13;
    p.word[5] = 300;
    p.word[7] = p.word[8] = 576;
    p.word[10] = 10;
    p.word[11] = 24;
    p.word[18] = 2;
    p.word[19] = 6;
    fake.answer(-10, 200, 66);   // 100 modules across at the library's 2
    ASSERT_EQ(frame->MakeBarcodeImage(p, &r), 1);
    // The answer of 200 by 66 dots was drawn at module 2, so the symbol is 100 by 33 modules. The
    // requested 300 dots give 300 / 100 = 3 dots a module, and the height becomes 99 + 24 + 2 =
    // 125.
    EXPECT_EQ(r.scale, 3);
    EXPECT_EQ(r.height, 33 * 3 + 24 + 2);

    // Data Matrix wider than high: three rectangular tries, then a failure.
    fake.reset();
    MakeBarcodeParam dm;
    dm.word[0] = 203;
    dm.data = "DATA";
    dm.word[2] = 4;
    dm.word[5] = 100;
    dm.word[6] = 50;
    dm.word[19] = 16;
    // One refusal is queued for each try. The count of three recorded calls below then shows that
    // the builder stops there and does not go on to a fourth shape.
    for (int i = 0; i < 3; ++i) fake.answer(-2, 1, 1);
    EXPECT_EQ(frame->MakeBarcodeImage(dm, &r), 0);
    const auto c = recordedCalls(fake);
    ASSERT_EQ(c.size(), 3u);
    // The value sent in this word rises by 3 from one try to the next: 25, 28, 31.
    EXPECT_EQ(c[0].options.word[18], 25);
    EXPECT_EQ(c[1].options.word[18], 28);
    EXPECT_EQ(c[2].options.word[18], 31);
}

TEST_F(ServiceBBuilders, LargerModuleOptionTakesOneModuleMore)
{
    for (const LONG larger : {0, 1}) {
        SCOPED_TRACE(larger);
        option(1058, larger);
        fake.reset();
        fake.answer(0, 200, 40);   // GS1-128 of 100 modules
        posprinter2::BuiltBarcode built;
        LONG ext = 0;
        ASSERT_EQ(build(120, "0112345678901231", 80, 300, -1, -11, built, &ext), 0) << ext;
        EXPECT_TRUE(contains(built.bytes, cmd(kIds.moduleWidth, 3 + larger))) << hex(built.bytes);
        // The enlarged symbol may pass the requested width: at 4 dots a module it prints 400 dots
        // where 300 were asked, which still fits the line of 576.
        EXPECT_EQ(built.width, 100 * (3 + larger));
    }
}

// A missing library and one without the export fail the measurement with the mutex given back.
TEST_F(ServiceBBuilders, WithoutTheLibraryOrItsExportTheBuildFails)
{
    namespace fs = std::filesystem;
    const std::string empty = at("empty");
    const std::string noExport = at("noexport");
    ASSERT_TRUE(plat::createDirectories(empty));
    ASSERT_TRUE(plat::createDirectories(noExport));
    // A loadable library that is no symbol-image library.
    fs::copy_file(std::string(POS_BIN_DIR) + "/tests/fake-firmware/FirmwareLib2.so",
                  noExport + "/BarcodeImageLib.so");
    ASSERT_EQ(::chmod((noExport + "/BarcodeImageLib.so").c_str(), 0755), 0);
    for (const std::string& folder : {empty, noExport}) {
        SCOPED_TRACE(folder);
        printerkit::barcodelib::SetFolderForTesting(folder);
        posprinter2::BuiltBarcode built;
        LONG ext = -1;
        EXPECT_EQ(build(120, "0112345678901231", 80, 300, -1, -11, built, &ext), OPOS_E_ILLEGAL);
        // The starting value of -1 shows that ext is really written. Zero separates a failed
        // measurement from a refused argument, which would carry its own code.
        EXPECT_EQ(ext, 0) << "a failed measurement";
        EXPECT_TRUE(built.bytes.empty());
        // Only another process can show that the mutex was given back, since it could not take it
        // while this one still held it. It has to release it before the next folder, or that build
        // would wait for it.
        MutexHoldingProcess other;
        EXPECT_TRUE(other.start()) << "the mutex is free again";
        EXPECT_TRUE(other.release());
    }
    EXPECT_EQ(fake.calls(), 0);
}

TEST_F(ServiceBBuilders, AnotherProcessHoldingTheMutexMakesABuildWaitThenFail)
{
    MutexHoldingProcess other;
    ASSERT_TRUE(other.start());
    {
        // The manual clock replaces the real one only inside this block, so the last build of the
        // test runs on normal time again.
        plat::ManualClock clock;
        plat::ScopedClock scoped(clock);
        // The build blocks while it waits for the mutex, so it runs on a second thread and this
        // one moves the clock.
        auto result = std::async(std::launch::async, [&] {
            posprinter2::BuiltBarcode built;
            LONG ext = -1;
            const LONG rc = build(120, "0112345678901231", 80, 300, -1, -11, built, &ext);
            return std::make_pair(rc, ext);
        });
        // The clock may only be moved once the build is asleep on it. Time advanced earlier would
        // not count towards its wait, and the check of the bound would be wrong.
        ASSERT_TRUE(clock.waitForSleepers(1));
        clock.advance(CPtrAbstractBarcode::kMutexWaitMs - 1);
        // These 50 ms are real time, given to the other thread to finish if it wrongly gave up one
        // millisecond early.
        EXPECT_EQ(result.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
            << "still waiting before the bound";
        clock.advance(1);
        EXPECT_EQ(result.get(), std::make_pair(OPOS_E_ILLEGAL, LONG{0})) << "as a failed measurement";
    }
    // The mutex is taken before the library is called, so a build that never got it leaves no call
    // behind.
    EXPECT_EQ(fake.calls(), 0);
    ASSERT_TRUE(other.release());
    posprinter2::BuiltBarcode built;
    LONG ext = 0;
    EXPECT_EQ(build(120, "0112345678901231", 80, 300, -1, -11, built, &ext), 0) << "free again";
    EXPECT_EQ(fake.calls(), 1);
}

// ---- one-dimensional commands

TEST_F(ServiceBBuilders, LinearCommands)
{
    struct Row {
        int line;   // the one-dimensional commands' edge cases
        LONG flags, layout, larger;
        LONG width, alignment;
        LONG module, printed;
        CStringEx before, after;
        bool nul;
    };
    // The symbol is 95 modules wide and the module stays between 2 and 6 dots. A width of 50 would
    // give less than one dot and is raised to 2 (190 dots), and 576 gives 6 (570 dots). With
    // option 1058, a width of 500 gives 5 and one more makes 6, still inside 576. Position 400
    // plus 190 is 590, past the line, while 100 plus 190 fits and uses the left margin.
    const Row rows[] = {
        {__LINE__, 0x3FF7, 3, 0, 50, -1, 2, 190, {}, {}, false},    // below the narrowest
        {__LINE__, 0x3FF7, 3, 0, 576, -1, 6, 570, {}, {}, false},   // above the widest
        {__LINE__, 0x3FF7, 3, 0, 300, -1, 3, 285, {}, {}, false},
        {__LINE__, 0x3FF7, 3, 1, 300, -1, 4, 380, {}, {}, false},   // option 1058, within the line
        {__LINE__, 0x3FF7, 3, 1, 500, -1, 6, 570, {}, {}, false},   // the next would pass the line
        {__LINE__, 0x3FF7, 3, 0, 190, 100, 2, 190, cmd(kIds.leftMargin, 100), cmd(kIds.leftMargin, 0), false},
        // Positioned past the line: right-justified where the station can, else unpositioned.
        {__LINE__, 0x3FF7, 3, 0, 190, 400, 2, 190, cmd(kIds.justification, -3), cmd(kIds.justification, -1),
         false},
        {__LINE__, 0x3FF7, 1, 0, 190, 400, 2, 190, {}, {}, false},
        {__LINE__, 1, 3, 0, 190, -1, 2, 190, {}, {}, true},   // flags exactly 1: the zero byte
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row at line " + std::to_string(r.line));
        option(1058, r.larger);
        set(stid::Barcode, r.flags);
        set(stid::FunctionFlags, r.layout);
        posprinter2::BuiltBarcode built;
        LONG ext = 0;
        ASSERT_EQ(build(104, "4901234567894", 80, r.width, r.alignment, -13, built, &ext), 0) << ext;
        CStringEx expected =
            cat({r.before, cmd(kIds.height, 80), cmd(kIds.hri, -13), cmd(kIds.moduleWidth, r.module),
                 cmd(kIds.type, 104, 13), text("4901234567894")});
        // The zero byte belongs to the symbol data, so it is added before the commands that
        // restore the position.
        if (r.nul) expected.push_back(0);
        expected = cat({expected, r.after});
        EXPECT_EQ(built.bytes, expected) << hex(built.bytes);
        EXPECT_EQ(built.width, r.printed);
    }
}

TEST_F(ServiceBBuilders, TurnedLinearBarcodes)
{
    set(stid::BarcodeOutsideRotation, 0);
    set(stid::BaseLine, 30);
    // The symbol is 80 dots high and the base line is set to 30, so 50 dots are fed in front. The
    // feed behind it covers the text: a font height of 24 plus 2.
    posprinter2::BuiltBarcode built;
    LONG ext = 0;
    // Text below, no frame of its own: the symbol, then the text's height + 2 fed.
    ASSERT_EQ(build(104, "4901234567894", 80, 200, -1, -13, built, &ext, 257), 0) << ext;
    EXPECT_TRUE(endsWith(built.bytes, cat({text("4901234567894"), cmd(kIds.feedDots, 26, 0)})))
        << hex(built.bytes);
    EXPECT_TRUE(startsWith(built.bytes, cmd(kIds.feedDots, 50, 0))) << "the height less 0x40029 in front";
    // With its own frame: frame begin, feed, symbol, frame end.
    set(stid::BarcodeOutsideRotation, 1);
    ASSERT_EQ(build(104, "4901234567894", 80, 200, -1, -11, built, &ext, 258), 0) << ext;
    // The frame is opened with the printed width, 95 * 2 = 190 dots, not with the 200 that were
    // requested.
    EXPECT_TRUE(startsWith(built.bytes, cmd(kIds.rotatedBegin, 258, 190))) << hex(built.bytes);
    EXPECT_TRUE(endsWith(built.bytes, cmd(kIds.rotatedEnd)));
    // Text above: the height and the text's must fit the line.
    set(8020, 100);
    ext = 0;
    // The text takes 26 dots beside the symbol: 80 + 26 = 106 passes the line of 100 and is
    // refused as a bad height, while 74 + 26 is exactly 100 and is accepted.
    EXPECT_EQ(build(104, "4901234567894", 80, 200, -1, -12, built, &ext, 257), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, CPtrBaseBarcode::kBadHeight);
    EXPECT_EQ(build(104, "4901234567894", 74, 200, -1, -12, built, &ext, 257), 0) << ext;
}

TEST_F(ServiceBBuilders, PrinterEncodedCode128AndDataBarHeight)
{
    option(1060, 2);
    posprinter2::BuiltBarcode built;
    LONG ext = 0;
    // At 11 modules a character, 120 characters need far more than the 576 dots of the line even
    // at the narrowest module, so this data would show a width check still being applied.
    const std::string long128(120, 'A');
    ASSERT_EQ(build(110, long128, 80, 100, -1, -11, built, &ext), 0) << ext;
    EXPECT_TRUE(contains(built.bytes, cat({cmd(kIds.code128Auto, 110, 120), text(long128)})))
        << "the printer's own Code 128, not refused for its width: " << hex(built.bytes);
    EXPECT_FALSE(contains(built.bytes, cmd(kIds.type, 110, 120)));
    // The narrow printers' builder always sends the ordinary symbol command.
    set(stid::DpiX, 100);
    // At 100 dpi the factory gives the narrow printers' builder. Here the two steps are called
    // directly: PrepareData has to come first, because BuildBarcode takes no data and uses what
    // was prepared.
    auto narrow = posprinter2::CreateBarcodeBuilder(110, 100, parts());
    CStringEx data = text("ABC");
    ASSERT_EQ(narrow->PrepareData(0, 110, data, &ext), 0);
    CStringEx out;
    LONG h = 80, w = 300;
    ASSERT_EQ(narrow->BuildBarcode(out, h, w, -1, -11, 1, &ext, 0), 0) << ext;
    EXPECT_TRUE(contains(out, cat({cmd(kIds.type, 110, 3), text("ABC")}))) << hex(out);
    set(stid::DpiX, 180);

    // GS1 DataBar with text comes back the text's 26 dots lower than measured.
    fake.answer(0, 192, 66);   // 96 modules
    ASSERT_EQ(build(131, "0123456789012", 80, 300, -1, -13, built, &ext), 0) << ext;
    // 192 dots at the library's module 2 are 96 modules, and 300 / 96 gives a module of 3. The
    // measurement includes the text, 99 + 26 = 125; the build takes the 26 off again and sends 99
    // as the height.
    EXPECT_EQ(built.height, 33 * 3);
    EXPECT_TRUE(contains(built.bytes, cmd(kIds.height, 33 * 3))) << hex(built.bytes);
}

// ---- stacked DataBar and composite symbols

TEST_F(ServiceBBuilders, StackedAndCompositeRules)
{
    // The separator is two characters, a backslash and a bar. The two-dimensional part stands
    // before it and the linear part after it.
    const std::string sep = "\\|";
    struct Row {
        int line;   // the stacked and composite edge cases
        LONG builderCode, symbology, station;
        std::string data;
        LONG ext;   // -1 accepted
    };
    // Exactly one separator is accepted: none and two are both refused as a bad data argument. An
    // ext of 0 in this table is a refusal without a detail code, not an acceptance, which is
    // written as -1.
    const Row rows[] = {
        {__LINE__, kComposite | 104, kComposite | 104, 0, "ABC123456789012", badArgument(2)},
        {__LINE__, kComposite | 104, kComposite | 104, 0, "ABC" + sep + "1234" + sep + "5", badArgument(2)},
        {__LINE__, kComposite | 104, kComposite | 104, 0, "ABC" + sep + "123456789012", -1},
        {__LINE__, kComposite | 104, (202 << 16) | 104, 0, "ABC" + sep + "123456789012", 0},
        {__LINE__, 508, 508, 1, "0123456789012", 0},   // the slip
        {__LINE__, 509, 509, 0, "2123456789012", badArgument(2)},
        {__LINE__, 509, 509, 0, "1123456789012", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row at line " + std::to_string(r.line));
        auto b = make(r.builderCode);
        CStringEx data = text(r.data);
        LONG ext = -1;
        EXPECT_EQ(b->PrepareData(r.station, r.symbology, data, &ext), r.ext < 0 ? 0 : OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, r.ext < 0 ? 0 : r.ext);
    }

    // GS1-128 in a composite: GS as "{1" in the linear part, the two-dimensional part untouched.
    option(1059, 1);
    auto composite = make(kComposite | 120);
    auto* c = dynamic_cast<printerkit::CPtrBarcodeComposite*>(composite.get());
    ASSERT_TRUE(c);
    CStringEx data = text("AB%" + sep + "01" + kGs + "23");
    LONG ext = 0;
    // Both parts come from the one string. Option 1059 turns the GS in 01 GS 23 into the two
    // characters {1, and AB% comes back as it was given.
    ASSERT_EQ(composite->PrepareData(0, kComposite | 120, data, &ext), 0);
    EXPECT_EQ(c->LinearComponent(), text("01{123"));
    EXPECT_EQ(c->TwoDComponent(), text("AB%"));

    // Expanded stacked: the settings carry a largest width of at least 106.
    posprinter2::BuiltBarcode built;
    fake.answer(0, 100, 60);
    // The requested width of 100 goes into the printer command unchanged, while the library's
    // settings receive 106, because that value is raised to the minimum.
    ASSERT_EQ(build(510, "(01)12345678901231", 100, 100, -1, -11, built, &ext), 0) << ext;
    EXPECT_TRUE(contains(built.bytes, cmd(kIds.moduleSize, 510, 2, 100))) << hex(built.bytes);
    const auto calls = recordedCalls(fake);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].options.word[11], 106) << "offset 44";
}

TEST_F(ServiceBBuilders, TurnedStackedSymbolFeed)
{
    set(stid::BarcodeOutsideRotation, 0);
    struct Row {
        int line;     // the turned feed
        LONG limit;   // 0x40029
        LONG feed;
    };
    // The feed after the turned symbol is its height less the limit as long as something remains:
    // 100 - 30 = 70. When the limit reaches or passes the height, the subtraction is not used and
    // the full 100 dots are fed.
    const Row rows[] = {
        {__LINE__, 30, 100 - 30},
        {__LINE__, 100, 100},   // nothing beyond: the whole height
        {__LINE__, 150, 100},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row at line " + std::to_string(r.line));
        set(stid::BaseLine, r.limit);
        fake.reset();
        fake.answer(0, 100, 100);   // 50 x 50 modules at module 2: 100 x 100 dots
        posprinter2::BuiltBarcode built;
        LONG ext = 0;
        ASSERT_EQ(build(508, "0123456789012", 100, 100, -1, -11, built, &ext, 257), 0) << ext;
        EXPECT_EQ(built.height, 100);
        EXPECT_TRUE(endsWith(built.bytes, cmd(kIds.feedDots, r.feed, 0))) << hex(built.bytes);
    }
}

// ---- two-dimensional symbols

TEST_F(ServiceBBuilders, MaxiCodeModes)
{
    const std::string gs = kGs;
    // The literal is split after \x1E because a hex escape takes in all hex digits that follow.
    // Written in one piece, the 01 would become part of the escape instead of two characters of
    // data.
    const std::string header = std::string("[)>\x1E"
                                           "01") +
        gs + "96";
    struct Row {
        int line;   // the MaxiCode edge cases
        LONG symbology;
        std::string data;
        LONG ext;
        char mode;
    };
    // For 202 the first two rows differ only in the length of the first field: nine digits choose
    // mode 2, ten are refused. For 502 the length of the data decides: 50 characters still give
    // mode 5, 51 give mode 4, and 81 are too many.
    const Row rows[] = {
        {__LINE__, 202, header + "123456789" + gs + "840" + gs + "001" + gs + "MESSAGE", 0, '2'},
        {__LINE__, 202, header + "1234567890" + gs + "840" + gs + "001" + gs + "MESSAGE", badArgument(2), 0},
        {__LINE__, 501, "AB1 2" + gs + "840" + gs + "001" + gs + "MESSAGE", 0, '3'},
        {__LINE__, 501, "ab1" + gs + "840" + gs + "001" + gs, badArgument(2), 0},
        {__LINE__, 502, std::string(50, 'A'), 0, '5'},
        {__LINE__, 502, std::string(51, 'A'), 0, '4'},
        {__LINE__, 502, std::string(81, 'A'), badArgument(2), 0},
        {__LINE__, 202, "12345", badArgument(2), 0},                        // short
        {__LINE__, 202, header + "1" + gs + "8" + gs, badArgument(2), 0},   // 14 with a header
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row at line " + std::to_string(r.line));
        posprinter2::BuiltBarcode built;
        LONG ext = -1;
        EXPECT_EQ(build(r.symbology, r.data, 100, 100, -1, -11, built, &ext), r.ext ? OPOS_E_ILLEGAL : 0);
        EXPECT_EQ(ext, r.ext);
        if (r.ext) continue;
        // The mode is sent as its character, so mode 2 goes out as 0x32, and the model command has
        // to be the first of the output.
        EXPECT_TRUE(startsWith(built.bytes, cmd(kIds.model, r.symbology, r.mode))) << hex(built.bytes);
    }
}

TEST_F(ServiceBBuilders, TwoDimensionalChecks)
{
    struct Row {
        int line;   // the two-dimensional refusals
        LONG symbology;
        std::string data;
        LONG height, alignment, layout;
        LONG ext;
    };
    const std::string maxi = "PROGRAM";
    const Row rows[] = {
        {__LINE__, 201, "PDF", 0, -1, 3, badArgument(4)},
        {__LINE__, 503, maxi, 0, -1, 3, badArgument(4)},
        {__LINE__, 203, "DATA", 0, -1, 3, badArgument(4)},
        {__LINE__, 204, "QR", 0, -1, 3, badArgument(4)},
        {__LINE__, 206, "AZTEC", 0, -1, 3, badArgument(4)},
        {__LINE__, 204, "QR", 100, -2, 1, OPOS_EX_NOT_SUPPORTED},
        {__LINE__, 203, "DATA", 100, -2, 1, OPOS_EX_NOT_SUPPORTED},
        {__LINE__, 503, maxi, 100, -2, 1, OPOS_EX_NOT_SUPPORTED},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row at line " + std::to_string(r.line));
        set(stid::FunctionFlags, r.layout);
        fake.reset();
        fake.answer(0, 100, 100);
        posprinter2::BuiltBarcode built;
        LONG ext = -1;
        EXPECT_EQ(build(r.symbology, r.data, r.height, 0, r.alignment, -11, built, &ext), OPOS_E_ILLEGAL);
        // The first build has no width either. With both sizes zero the height is reported, as
        // argument 4. With a height of 100 it is the width, as argument 5, and this comes before
        // the alignment that the station cannot do.
        EXPECT_EQ(ext, r.height == 0 ? r.ext : badArgument(5)) << "the height comes first";
        fake.reset();
        fake.answer(0, 100, 100);
        // With both sizes valid the alignment is the only thing left to refuse. The fake is reset
        // and scripted again first, so nothing left over from the refused build is used.
        if (r.height) {
            EXPECT_EQ(build(r.symbology, r.data, r.height, 100, r.alignment, -11, built, &ext),
                      OPOS_E_ILLEGAL);
            EXPECT_EQ(ext, r.ext);
        }
    }
}

TEST_F(ServiceBBuilders, QrCodeModelsTurningAndPageDirections)
{
    posprinter2::BuiltBarcode built;
    LONG ext = 0;
    // 50 dots at the library's module 2 are 25 modules. A requested width of 100 therefore gives 4
    // dots a module and a printed width of exactly 100.
    fake.answer(0, 50, 50);   // 25 modules
    ASSERT_EQ(build(204, "HELLO 123", 100, 100, -1, -11, built, &ext), 0) << ext;
    EXPECT_TRUE(startsWith(built.bytes, cmd(kIds.model, 505, 0x32)))
        << "204 is built as model 2: " << hex(built.bytes);
    // The store command carries the data length, 9 for HELLO 123, and the print command follows
    // the data directly. Both use 505, although 204 was asked for.
    EXPECT_TRUE(
        contains(built.bytes, cat({cmd(kIds.store, 505, 9), text("HELLO 123"), cmd(kIds.print, 505)})));
    EXPECT_EQ(built.width, 100);

    // Turned without page mode: the symbol, then a feed of its height.
    set(stid::BarcodeOutsideRotation, 0);
    fake.answer(0, 50, 50);
    ASSERT_EQ(build(204, "HELLO 123", 100, 100, -1, -11, built, &ext, 257), 0) << ext;
    EXPECT_TRUE(endsWith(built.bytes, cat({cmd(kIds.print, 505), cmd(kIds.feedDots, built.height, 0)})))
        << hex(built.bytes);

    // Page mode: direction 3 has direction 1's limits; direction 0 builds nothing.
    set(stid::PageAreaX, 400);
    set(stid::PageAreaY, 400);
    set(stid::PrintAreaWidth, 400);
    set(stid::PrintAreaHeight, 300);
    CStringEx first;
    for (const LONG direction : {1, 3}) {
        fake.reset();
        fake.answer(0, 50, 50);
        ASSERT_EQ(build(204, "HELLO 123", 100, 350, -1, -11, built, &ext, direction, 1), 0) << direction;
        // 25 modules at 14 dots give the 350 requested. It fits because the page area's height is
        // 400; the print area's height of 300 does not limit it.
        EXPECT_EQ(built.width, 350) << direction;
        const auto calls = recordedCalls(fake);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].widthIn, 1) << "the library draws at its own size";
        if (direction == 1)
            first = built.bytes;
        else
            EXPECT_EQ(built.bytes, first);
    }
    set(stid::PageAreaY, 300);
    fake.reset();
    fake.answer(0, 50, 50);
    // Only the page area's height has changed since the builds that succeeded, from 400 to 300,
    // and that alone makes a 350 dot symbol too wide in direction 1.
    EXPECT_EQ(build(204, "HELLO 123", 100, 350, -1, -11, built, &ext, 1, 1), OPOS_E_ILLEGAL)
        << "wider than the largest height";
    EXPECT_EQ(ext, 0);
    ext = -1;
    // Direction 0 in page mode is reported as success, so a caller has to look at the bytes to see
    // that nothing was built.
    EXPECT_EQ(build(204, "HELLO 123", 100, 350, -1, -11, built, &ext, 0, 1), 0);
    EXPECT_EQ(ext, 0);
    EXPECT_TRUE(built.bytes.empty());
}

TEST_F(ServiceBBuilders, Pdf417LargerModuleAndDataMatrixShape)
{
    // PDF417 at module 3 of 120 modules across and 20 high; 1058 enlarges it while it stays inside.
    struct Row {
        int line;   // the PDF417 enlargement
        LONG larger, lineWidth;
        LONG module;
    };
    const Row rows[] = {
        {__LINE__, 0, 576, 3},
        {__LINE__, 1, 576, 4},   // 480 < 576
        {__LINE__, 1, 480, 3},   // 480 is not below the line
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row at line " + std::to_string(r.line));
        option(1058, r.larger);
        set(8020, r.lineWidth);
        fake.reset();
        // This build measures twice, so two answers are queued. At module 3 they stand for 120 by
        // 20 modules. One module more makes 120 * 4 = 480 dots across.
        fake.answer(0, 360, 60);   // the layout: module 3
        fake.answer(0, 360, 60);   // the final measurement
        posprinter2::BuiltBarcode built;
        LONG ext = 0;
        ASSERT_EQ(build(201, "PDF417 DATA", 100, 360, -1, -11, built, &ext), 0) << ext;
        EXPECT_TRUE(contains(built.bytes, cmd(kIds.moduleSize, 201, r.module))) << hex(built.bytes);
    }
    set(8020, 576);
    struct Shape {
        int line;   // the Data Matrix shape
        LONG height, width, flag;
    };
    // The flag follows the requested sizes, not the image: the library answers 20 by 20 both
    // times, yet a height of 10 under a width of 20 sets it to 1. The two tens in the command are
    // 20 dots divided by the library's module of 2.
    for (const Shape& s : {Shape{__LINE__, 10, 20, 1}, Shape{__LINE__, 20, 20, 0}}) {
        SCOPED_TRACE("row at line " + std::to_string(s.line));
        fake.reset();
        fake.answer(0, 20, 20);
        posprinter2::BuiltBarcode built;
        LONG ext = 0;
        ASSERT_EQ(build(203, "DATA", s.height, s.width, -1, -11, built, &ext), 0) << ext;
        EXPECT_TRUE(startsWith(built.bytes, cmd(kIds.matrixType, s.flag, 10, 10))) << hex(built.bytes);
    }
}

// The QR Code image from the real library: a whole BMP file, its size the one its header gives.
TEST_F(ServiceBBuilders, QrImageSizeIsItsHeaders)
{
    // From here on the real library replaces the scripted one, so nothing is queued. TearDown
    // clears this folder again.
    printerkit::barcodelib::SetFolderForTesting(POS_BIN_DIR);
    auto qr = make(204);
    CStringEx data = text("HELLO 123");
    LONG ext = 0;
    ASSERT_EQ(qr->PrepareData(0, 505, data, &ext), 0);
    std::vector<BYTE> block;
    LONG size = 0, spacing = 0, h = 200, w = 200;
    ASSERT_EQ(qr->BuildBarcodeImage(block, size, spacing, h, w, -1, -11, 1, &ext), 0) << ext;
    // 54 bytes are the BMP file header of 14 and the information header of 40. The check has to be
    // fatal, since the header bytes are indexed right after it.
    ASSERT_GE(block.size(), 54u);
    EXPECT_EQ(block[0], 'B');
    EXPECT_EQ(block[1], 'M');
    // A BMP file stores its size in bytes 2 to 5, lowest byte first. Putting it together by shifts
    // gives the same result whatever the byte order or alignment of the machine.
    const LONG headerSize = block[2] | (block[3] << 8) | (block[4] << 16) | (block[5] << 24);
    EXPECT_EQ(size, headerSize);
    EXPECT_EQ(static_cast<LONG>(block.size()), headerSize);
    // The other symbols make no image.
    auto pdf = make(201);
    data = text("PDF");
    ASSERT_EQ(pdf->PrepareData(0, 201, data, &ext), 0);
    // PrepareData accepts the symbol, so the refusal comes from the image step itself and is
    // reported as a wrong mode rather than a bad argument.
    EXPECT_EQ(pdf->BuildBarcodeImage(block, size, spacing, h, w, -1, -11, 1, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
}

}   // namespace
