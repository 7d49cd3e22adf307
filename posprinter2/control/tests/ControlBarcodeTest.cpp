// The control's PrintBarCode on device core B's double: the symbol from this service's builder
// sent to the port, its refusals, and the other ways of its bytes (an open transaction, a turned
// block with the barcode flag, a page being composed).
#include "posprinter2/control/tests/ControlFixture.h"

#include "posprinter2/output/CPtrCommonRcmd.h"
#include "printerkit/barcode/BarcodeImageLibrary.h"
#include "printerkit/parts/CommandIds.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;
using printerkit::CStringEx;

// Each test builds a ready control with makePrinting, calls PrintBarCode on one of its paths, and
// then searches what the fake port logged, or what the page returns, for command bytes rebuilt by
// cmd over the same property store. The expected bytes therefore follow the store, so cmd has to
// run while the store holds the values the print used. The write log grows across calls: a step
// that asserts on its own output clears the log first, and a step that must send nothing checks
// that it is still empty.
constexpr const printerkit::BarcodeCommandIds& kIds = printerkit::kServiceBBarcodeIds;

class ControlBarcodeTest : public ControlFixture {
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        // The real library for the two-dimensional symbols.
        printerkit::barcodelib::SetFolderForTesting(POS_BIN_DIR);
    }
    void TearDown() override
    {
        // The folder is set through a free function rather than a fixture member, so it would
        // outlast this test if it were not set back here.
        printerkit::barcodelib::SetFolderForTesting({});
        ControlFixture::TearDown();
    }
    // An enabled control on a 180 dpi receipt of 512 dots with every symbol kind.
    RecordedControl& makePrinting()
    {
        // The line width the store derives from the paper.
        factory.pinned[{8020, 0}] = 512;
        // The pin goes into the factory before make() builds the control, so the value is in place
        // whenever the control first asks for it.
        RecordedControl& c = make();
        CPtrBaseProperty* p = c.GetProperty();
        // Both turns are enabled because the tests use 257 with "R90" as well as 258 with "L90".
        for (LONG id :
             {PIDXPtr_CapRecPresent, PIDXPtr_CapRecBarCode, PIDXPtr_CapRecLeft90, PIDXPtr_CapRecRight90})
            p->SetPropertyNumber(id, 1, 0, 1);
        p->SetPropertyNumber(PIDXPtr_CapTransaction, 1, -1, 1);
        p->SetPropertyNumber(pid::CompletionRequest, 0, -1, 1);   // sent counts as printed
        p->SetPropertyNumber(8013, 1, -1, 1);      // dots
        const std::pair<LONG, LONG> receipt[] = {{stid::DpiX, 180}, {stid::DpiY, 180},
                                                 {stid::BasePitchX, 180}, {stid::BasePitchY, 180},
                                                 {stid::LineWidthMax, 512}, {stid::Barcode, 0x3FF7},
                                                 {stid::PageMax, 1200}, {stid::FunctionFlags, 3},
                                                 {stid::BaseLine, 20}};
        for (const auto& [id, v] : receipt) p->SetPropertyNumber(id, v, 0, 1);
        LONG ext = 0;
        EXPECT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
        c.SetStandAlone();
        markClaimed(false);
        // The enabled flag is written twice because the control and the base double each hold
        // their own copy.
        c.SetPropertyNumber(PIDX_DeviceEnabled, 1);
        base.SetNumber(PIDX_DeviceEnabled, 1);
        base.SetNumber(PIDX_State, OPOS_S_IDLE);
        reportReady(c);
        // Drops whatever claiming, enabling and the status report sent, so a later check for an
        // empty log speaks of the test's own calls.
        fake->clearWrites();
        return c;
    }
    std::string allWrites() const
    {
        // Joining the writes lets a search match a command sequence however the control split it
        // over port writes; the boundaries between writes are lost.
        std::string s;
        for (const std::string& w : fake->writes()) s += w;
        return s;
    }
    // Built from the iterator range, so zero bytes inside a command are kept instead of ending the
    // string.
    static std::string bytes(const CStringEx& b) { return std::string(b.begin(), b.end()); }
    // The command as this service's builder makes it over the control's store.
    CStringEx cmd(RecordedControl& c, LONG id, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1)
    {
        // The builder takes the address of the store pointer, so this local has to live as long as
        // the builder does; the command itself is returned by value.
        CPtrBaseProperty* store = c.GetProperty();
        posprinter2::CPtrCommonRcmd rcmd(&store);
        return rcmd.GetCommand(id, 0, p1, p2, p3);
    }
};

TEST_F(ControlBarcodeTest, ABarcodeGoesToThePort)
{
    RecordedControl& c = makePrinting();
    // Starts at -1 so that the check for 0 shows the call really wrote it.
    LONG ext = -1;
    ASSERT_EQ(c.PrintBarCode(PTR_S_RECEIPT, "4901234567894", 104, 80, 300, -2, -13, &ext), OPOS_SUCCESS)
        << ext;
    EXPECT_EQ(ext, 0);
    // The symbol must go out as one unbroken run: settings, type with the data length 13, the
    // data, then the justification put back to -1. A thirteen-digit symbol of 95 modules at 3 dots
    // is 285 dots wide, within the 300 asked for; 4 dots would need 380.
    const std::string expected = bytes(cmd(c, kIds.justification, -2)) + bytes(cmd(c, kIds.height, 80)) +
        bytes(cmd(c, kIds.hri, -13)) + bytes(cmd(c, kIds.moduleWidth, 3)) +
        bytes(cmd(c, kIds.type, 104, 13)) + "4901234567894" + bytes(cmd(c, kIds.justification, -1));
    EXPECT_NE(allWrites().find(expected), std::string::npos);

    // QR Code 204 goes out as model 2, measured by the library.
    fake->clearWrites();
    ASSERT_EQ(c.PrintBarCode(PTR_S_RECEIPT, "HELLO 123", 204, 200, 200, -1, -11, &ext), OPOS_SUCCESS) << ext;
    const std::string w = allWrites();
    // The model command may stand anywhere in the output, but the store command with its length 9,
    // the nine characters of "HELLO 123" and the print command must follow each other directly.
    EXPECT_NE(w.find(bytes(cmd(c, kIds.model, 505, 0x32))), std::string::npos);
    EXPECT_NE(w.find(bytes(cmd(c, kIds.store, 505, 9)) + "HELLO 123" + bytes(cmd(c, kIds.print, 505))),
              std::string::npos);
}

TEST_F(ControlBarcodeTest, Refusals)
{
    RecordedControl& c = makePrinting();
    struct Row {
        const char* what;
        LONG station, symbology;
        const char* data;
        LONG height;
        LONG rc, ext;
    };
    // The number in badArgument is the parameter's place in PrintBarCode: station 1, data 2,
    // symbology 3, height 4. Each row spoils one of them and leaves the others valid, so the code
    // shows which check refused.
    const Row rows[] = {
        {"the journal", PTR_S_JOURNAL, 104, "4901234567894", 80, OPOS_E_ILLEGAL, OPOS_EX_NO_STATION},
        {"the slip", PTR_S_SLIP, 104, "4901234567894", 80, OPOS_E_ILLEGAL, OPOS_EX_NO_STATION},
        {"no station", 8, 104, "4901234567894", 80, OPOS_E_ILLEGAL, badArgument(1)},
        {"bad data", PTR_S_RECEIPT, 104, "49012", 80, OPOS_E_ILLEGAL, badArgument(2)},
        {"unknown symbology", PTR_S_RECEIPT, 124, "1", 80, OPOS_E_ILLEGAL, badArgument(3)},
        {"height 0", PTR_S_RECEIPT, 104, "4901234567894", 0, OPOS_E_ILLEGAL, badArgument(4)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        LONG ext = -1;
        // The data goes before the symbology here, the reverse of the row's field order.
        EXPECT_EQ(c.PrintBarCode(r.station, r.data, r.symbology, r.height, 300, -1, -11, &ext), r.rc);
        EXPECT_EQ(ext, r.ext);
    }
    // RotateSpecial 257 needs "R90" in the barcode rotations when the barcode is built.
    c.GetProperty()->SetPropertyString(PIDXPtr_RecBarCodeRotationList, u"R90", 0, 1);
    c.GetProperty()->SetPropertyNumber(PIDXPtr_RotateSpecial, 257, -1, 1);
    // Reading 257 back proves the store took it while "R90" was listed; the list is changed
    // afterwards, so the refusal below comes from the check made at print time.
    ASSERT_EQ(c.GetProperty()->GetPropertyNumber(PIDXPtr_RotateSpecial, -1, 1), 257);
    c.GetProperty()->SetPropertyString(PIDXPtr_RecBarCodeRotationList, u"L90", 0, 1);
    LONG ext = -1;
    EXPECT_EQ(c.PrintBarCode(PTR_S_RECEIPT, "4901234567894", 104, 80, 300, -1, -11, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    // The log has not been cleared since makePrinting, so this covers the table's rows as well as
    // the refused rotation.
    EXPECT_TRUE(fake->writes().empty());
    c.GetProperty()->SetPropertyString(PIDXPtr_RecBarCodeRotationList, u"L90,R90", 0, 1);
    EXPECT_EQ(c.PrintBarCode(PTR_S_RECEIPT, "4901234567894", 104, 80, 300, -1, -11, &ext), OPOS_SUCCESS)
        << ext;
    // The frame opens with the rotation and the symbol's width of 285 dots, and the feed must
    // follow it at once.
    EXPECT_NE(
        allWrites().find(bytes(cmd(c, kIds.rotatedBegin, 257, 285)) + bytes(cmd(c, kIds.feedDots, 60, 0))),
        std::string::npos)
        << "turned on its own, in a frame of its own";
}

TEST_F(ControlBarcodeTest, TransactionTurnedBlockAndPage)
{
    RecordedControl& c = makePrinting();
    LONG ext = 0;
    // Just the type command and the data are compared, because the settings around them differ
    // between the three paths.
    const std::string symbol = bytes(cmd(c, kIds.type, 104, 13)) + "4901234567894";
    // An open transaction holds the symbol until it prints.
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 11, &ext), OPOS_SUCCESS);
    ASSERT_EQ(c.PrintBarCode(PTR_S_RECEIPT, "4901234567894", 104, 80, 300, -1, -11, &ext), OPOS_SUCCESS)
        << ext;
    // Success with an empty log means the symbol was buffered; the call with 12 below sends it.
    EXPECT_TRUE(fake->writes().empty());
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, 12, &ext), OPOS_SUCCESS) << ext;
    EXPECT_NE(allWrites().find(symbol), std::string::npos);

    // Turned with the barcode flag: collected with the block, no frame of its own.
    c.GetProperty()->SetPropertyString(PIDXPtr_RecBarCodeRotationList, u"L90,R90", 0, 1);
    fake->clearWrites();
    // The rotation list above has to name "L90" before this call; 0x1000 is the barcode flag, and
    // the later call with 1 ends the block and sends it.
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 258 | 0x1000, &ext), OPOS_SUCCESS) << ext;
    ASSERT_EQ(c.PrintBarCode(PTR_S_RECEIPT, "4901234567894", 104, 80, 300, -1, -11, &ext), OPOS_SUCCESS)
        << ext;
    EXPECT_TRUE(fake->writes().empty());
    ASSERT_EQ(c.RotatePrint(PTR_S_RECEIPT, 1, &ext), OPOS_SUCCESS) << ext;
    const std::string turned = allWrites();
    EXPECT_NE(turned.find(symbol), std::string::npos);
    const std::string frame = bytes(cmd(c, kIds.rotatedBegin, 258, 285));
    const size_t first = turned.find(frame);
    EXPECT_EQ(turned.find(frame, first + 1), std::string::npos) << "the block's frame alone";

    // In page mode the symbol joins the page at the page position.
    c.GetProperty()->SetPropertyNumber(stid::PageAreaX, 512, 0, 1);
    c.GetProperty()->SetPropertyNumber(stid::PageAreaY, 512, 0, 1);
    c.GetProperty()->SetPropertyNumber(stid::PrintAreaWidth, 512, 0, 1);
    c.GetProperty()->SetPropertyNumber(stid::PrintAreaHeight, 800, 0, 1);
    fake->clearWrites();
    c.GetProperty()->SetPropertyNumber(PIDXPtr_PageModeStation, PTR_S_RECEIPT, -1, 1);
    c.GetProperty()->SetPropertyNumber(PIDXPtr_PageModePrintDirection, 1, 0, 1);
    // Confirms that the store accepted the direction before the page is opened with it.
    ASSERT_EQ(c.GetProperty()->GetPropertyNumber(PIDXPtr_PageModePrintDirection, 0, 1), 1);
    c.GetProperty()->SetPropertyNumber(PIDXPtr_PageModeDescriptor, 0x0F, 0, 1);
    c.PageModePart()->PageModePrint(1);
    ASSERT_TRUE(c.PageModePart()->IsPageMode());
    ASSERT_EQ(c.PrintBarCode(PTR_S_RECEIPT, "4901234567894", 104, 80, 300, -1, -11, &ext), OPOS_SUCCESS)
        << ext;
    EXPECT_TRUE(fake->writes().empty());
    CStringEx page;
    // PrintPage hands the page's bytes to the caller's buffer, which is why the symbol is looked
    // for there and not in the port log.
    ASSERT_EQ(c.PageModePart()->PrintPage(page), OPOS_SUCCESS);
    EXPECT_NE(bytes(page).find(symbol), std::string::npos);
    // Leaves page mode again, so the control is not torn down with a page open.
    c.PageModePart()->PageModePrint(4);
}

}   // namespace

}   // namespace posprinter2::testing
