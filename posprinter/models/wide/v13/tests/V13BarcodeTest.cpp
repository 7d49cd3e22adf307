// The label families' one-dimensional barcodes on a table store at 203 dpi: the module width from
// the families' tables (with and without module width 1, the Codabar counts), the symbologies sent
// without a width command, and the refusals.
#include "posprinter/models/wide/v13/CPtrV13Barcode.h"

#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace posprinter;
using namespace plat::opos;

namespace {

namespace stid = printerkit::stid;

// Must name the same class and device as the path given to CPtrOptions in reopen(), or the values
// the tests write here would not reach the options.
const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\LabelBarcode";

class V13Barcode : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        // The order matters: the registry is emptied first, then DeviceName is written, and
        // reopen() comes after both so that the options are built over a key that already exists.
        MachineRootTest::SetUp();
        plat::resetRegistry();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", u"QV-V13"), ERROR_SUCCESS);
        reopen();
        // 203 dots per inch in both directions and a 576-dot line, about 72 mm. The first pair
        // spells out its type because the loop deduces its element type from it; the brace-only
        // pairs follow.
        for (const auto& [id, value] : {std::pair<LONG, LONG>{stid::DpiX, 203}, {stid::DpiY, 203},
                                        {stid::BasePitchX, 203}, {stid::BasePitchY, 203}, {8020, 576},
                                        {stid::LineWidthMax, 576}, {stid::Barcode, 0x3FF7},
                                        {stid::FunctionFlags, 3}})
            store.SetPropertyNumber(id, value, 0, 1);
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // Call this after changing an option value. The assignment destroys the previous CPtrOptions,
    // so a builder made earlier would keep a dangling pointer.
    void reopen() { options = std::make_unique<CPtrOptions>(u"POSPrinter\\LabelBarcode", &holder); }
    // The symbol command for data at the available width: the result, the extended code, the
    // module width command (empty when none) and the width chosen.
    struct Built {
        LONG rc, ext;
        CStringEx module;
        LONG width;
        CStringEx out;
    };
    // Runs the two steps a print goes through, PrepareData and then BuildSymbolCommand, on a new
    // builder, and cuts the module width command out of the result as whatever stands before the
    // symbol's own header.
    Built build(LONG symbology, const std::string& data, LONG available)
    {
        CPtrV13Barcode b(&holder, &rcmdHolder, options.get());
        CStringEx d(data.data(), static_cast<int>(data.size()));
        Built r{};
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(b.PrepareData(0, symbology, d, &r.ext), 0) << symbology;
        r.width = available;
        r.rc = b.BuildSymbolCommand(r.out, r.width, available, &r.ext);
        // The header is asked for with the length of the prepared data, not of the input, since
        // preparation may change the length and the search below needs the exact bytes.
        const CStringEx header = rcmd.GetCommand(5, 0, symbology, static_cast<LONG>(b.Data().size()));
        auto at = std::search(r.out.begin(), r.out.end(), header.begin(), header.end());
        if (!header.empty() && at != r.out.end()) r.module.assign(r.out.begin(), at);
        return r;
    }

    printerkit::testing::PropertyDouble store;
    CPtrBaseProperty* holder = &store;
    CPtrCommonRcmd rcmd{&holder};
    CPtrCommonRcmd* rcmdHolder = &rcmd;
    std::unique_ptr<CPtrOptions> options;
};

TEST_F(V13Barcode, ModuleWidthsFromTheTables)
{
    struct Row {
        LONG minimum;   // option 1056
        LONG symbology;
        const char* data;
        LONG available, module, width;
        const char* why;
    };
    // UPC-A (101) comes to 95 modules plus 38 dots: 3*95 + 38 = 323 fits in 400 while 4*95 + 38 =
    // 418 does not. In the second row 2*95 + 38 = 228 exceeds the available 200 and is still
    // built, because minimum 2 rules out the 133 of the third row.
    const Row rows[] = {
        {2, 101, "01234567890", 400, 3, 323, "323 fits, 418 does not"},
        {2, 101, "01234567890", 200, 2, 228, "below the first entry: module 2"},
        {1, 101, "01234567890", 200, 1, 133, "minimum 1: the bracketed entry"},
        {1, 107, "A1234-B", 126, 1, 126, "Codabar n 5, m 2: 14*2 + 12*5 + 38"},
        {1, 107, "A1234-B", 200, 2, 198, "then 25*2 + 22*5 + 38"},
        {2, 108, "ABC", 200, 2, 183, "Code 39 n 3: 29*3 + 96"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // Written before reopen(), so that each row's builder works with options opened after the
        // change.
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionBarcodeMinimumSize",
                                    static_cast<DWORD>(r.minimum)),
                  ERROR_SUCCESS);
        reopen();
        const Built b = build(r.symbology, r.data, r.available);
        ASSERT_EQ(b.rc, 0) << b.ext;
        EXPECT_EQ(b.width, r.width);
        // The expected bytes come from the same command source the builder uses, so this checks
        // which module width was chosen, not how the command is encoded.
        EXPECT_EQ(b.module, rcmd.GetCommand(7, 0, r.module));
    }
}

// A symbology PrepareData would refuse, put in place for the symbol step.
class Forced : public CPtrV13Barcode {
public:
    using CPtrV13Barcode::CPtrV13Barcode;
    // Writes the builder's protected state directly, so neither the data nor the symbology is
    // checked before BuildSymbolCommand. The station must be set too, as PrepareData normally
    // receives it.
    void Force(LONG symbology, const char* data)
    {
        m_symbology = symbology;
        m_station = 0;
        m_data.AssignString(data);
    }
};

TEST_F(V13Barcode, WithoutWidthCommandAndRefusals)
{
    struct Row {
        LONG symbology;
        LONG rc, ext;
        bool widthCommand;
    };
    const Row rows[] = {
        {131, 0, 0, false},   {120, 0, 0, false},   {110, 0, 0, true},    {105, 106, 10006, false},
        {111, 106, 10006, false}, {119, 106, 10006, false}, {122, 106, 10006, false}, {501, 106, 10006, false},
        {124, 106, 300003, false}, {999, 106, 300003, false},
    };
    for (const Row& r : rows) {
        Forced b(&holder, &rcmdHolder, options.get());
        b.Force(r.symbology, "0123456789012");
        CStringEx out;
        // ext starts at -1 so that the accepted rows prove that 0 is written on success.
        LONG width = 400, ext = -1;
        EXPECT_EQ(b.BuildSymbolCommand(out, width, 400, &ext), r.rc) << r.symbology;
        EXPECT_EQ(ext, r.ext) << r.symbology;
        // A refused symbol has no output to examine, so widthCommand has no effect in the rows
        // with rc 106.
        if (r.rc != 0) continue;
        const CStringEx header = rcmd.GetCommand(5, 0, r.symbology, 13);
        ASSERT_FALSE(header.empty()) << r.symbology;
        // The size is compared first because std::equal reads as many bytes from out as the header
        // has.
        const bool startsWithHeader = out.size() >= header.size() && std::equal(header.begin(), header.end(), out.begin());
        EXPECT_EQ(!startsWithHeader, r.widthCommand) << r.symbology;
    }
}

}   // namespace
