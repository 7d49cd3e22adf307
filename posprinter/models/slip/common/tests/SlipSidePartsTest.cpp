// The slip printers' output parts over the text fixture's store and the real command builder: the
// transaction and the rotated page bound to the side of the form they began on, the later
// generations' sideways line layout (pre-feeds, the line limit, a grown pre-feed longer than its
// placeholder), the slip's emphasis after a rotated page and a page-mode page, the slip rule of
// registered bitmaps and escape barcodes, the bitmap factory's choice and the family's part
// factory, with the QV-Y8111V and QV-Y8111IV rotation (the halved frame of the double-size mode)
// and their factory's slip parts. Expected bytes are built from command ids with the same builder.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/common/CPtrY8kSideParts.h"
#include "posprinter/models/slip/common/CPtrY8kTextParts.h"
#include "posprinter/models/slip/common/SlipIds.h"
#include "posprinter/models/slip/common/CPtrY8kInstanceFactory.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5InstanceFactory.h"
#include "printerkit/bitmap/CPtrBmpBuffered.h"
#include "printerkit/bitmap/CPtrBmpLine.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/tests/TextFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace posprinter::testing {

using namespace printerkit::testing;
using namespace plat::opos;

namespace {

constexpr LONG kSlip = 1;
// These are the OPOS right-90 and left-90 rotations (0x101 and 0x102). The sideways page collects
// text under these two; normal (1) and upside down (259) are refused.
constexpr LONG kRight = 257, kLeft = 258;
constexpr LONG kLength = 60;   // the line limit W: five 12-dot characters
constexpr LONG kGap = 24, kSpacing = 30, kHeight = 20;
// The parameter of ESC E is the digit character, 0x31 or 0x30, not the value 1 or 0, so an
// expectation built with a binary 1 would not match. The explicit length keeps the comparison to
// exactly three bytes.
const CStringEx kEmphasisOn = CStringEx("\x1B\x45\x31", 3);
const CStringEx kEmphasisOff = CStringEx("\x1B\x45\x30", 3);

// The dynamic type of a part.
template <class T> const std::type_info& typeOf(const T& part) { return typeid(part); }

// Gives both stations one small, known layout, so that line breaks and feeds can be worked out by
// hand. Tests change single store values through value() and side(), then compare a part's bytes
// with bytes from the same command builder. The store is shared by all parts of a test, so a value
// changed for one row stays until it is written again.
class SlipPartsTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        // Station 0 is the receipt and 1 the slip. Both get the same values, so a difference
        // between their parts comes from the part and not from the layout.
        for (LONG s = 0; s <= 1; ++s) {
            value(stid::PageMax, kLength, s);
            value(stid::BaseLine, kGap, s);
            value(stid::FontCellHeight, kHeight, s);
            value(stid::FontDualCellHeight, kHeight, s);
            value(8010, kSpacing, s);
            value(8018, kSpacing, s);
            value(8540, 1, s);
            value(8528, 1, s);
            // The left-90 capability. The rotated-page test clears it for the slip to see a
            // refusal and must set it again before it can collect data.
            value(8524, 1, s);
        }
        // Taken after the base set-up, because it borrows the text part that m_text holds by then.
        m_textPtr = m_text.get();
    }
    // Sets the slip's current side in the store: 0 is no form in place and is treated as the face,
    // 1 is the face, 2 the reverse. Parts that are not given a side as an argument take it from
    // here.
    void side(LONG s) { value(stid::SlpPrintSide, s, kSlip); }
    // One feed may be more than one ESC J, since the command's parameter is a single byte:
    // feed(299) takes two commands, feed(0) one. Expectations therefore have to compare whole
    // feeds, not a fixed number of bytes.
    CStringEx feed(LONG dots) { return c(30, kSlip, dots, 0); }
    // A slip record with its control flags replaced. The transaction rows use 0x20 for data that
    // only set something, 0x02 for data that end their line, and 0 for plain print data.
    PTR_DATA_INFO flags(LONG control)
    {
        PTR_DATA_INFO info = job(kSlip);
        info.Control = control;
        return info;
    }
    // The block from the first byte of the given text on.
    static std::string from(const CStringEx& block, const std::string& first)
    {
        // The search runs over the rendered text, not the raw bytes, and takes the first match. It
        // lets a test skip setting bytes or a pre-feed that precede the first character.
        const std::string all = show(block);
        const size_t at = all.find(first);
        // Without a match the whole block comes back, so the failing comparison shows everything
        // that was produced.
        return at == std::string::npos ? all : all.substr(at);
    }

    // The parts are given the address of this pointer, not the pointer itself, so it has to be a
    // member that outlives them. It does not own the text part.
    CPtrText* m_textPtr = nullptr;
};

TEST_F(SlipPartsTest, ATransactionBelongsToTheSideOfItsFirstData)
{
    struct Row {
        int line;
        LONG firstSide;                 // side given with the first data
        // The flags are added one by one, and the last print data decide the ending: {0x02} closes
        // its own line and gets no ESC d 1, while {0x02, 0} leaves a line open and gets one.
        std::vector<LONG> firstFlags;   // flags of the data added for that side
        LONG laterSide;                 // a further AddSideOutput for this side (0: none)
        LONG laterResult;
        // Run in order on the same transaction. Several successful takes in a row must give the
        // same bytes, so handing out does not use up the data.
        std::vector<std::pair<LONG, LONG>> takes;   // side, result of TakeSideOutput
        bool feedsLine;                 // the handed-out bytes end with ESC d 1
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, 0, {0}, 1, OPOS_SUCCESS, {{0, 0}, {1, 0}, {2, OPOS_E_ILLEGAL}}, true,
         "no form in place: side 1, and 0 and 1 both take it"},
        {__LINE__, 2, {0}, 1, OPOS_E_ILLEGAL, {{2, 0}, {1, OPOS_E_ILLEGAL}, {0, OPOS_E_ILLEGAL}}, true,
         "the reverse side refuses data and hand-out for the face"},
        {__LINE__, 1, {0x20, 0x20}, 0, 0, {{1, 0}, {2, 0}}, false,
         "only setting data: nothing to hand out, for any side"},
        {__LINE__, 1, {0x02}, 0, 0, {{1, 0}}, false, "data that end the line: no ESC d 1"},
        {__LINE__, 1, {0x02, 0}, 0, 0, {{1, 0}}, true, "the last data decide"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        CPtrY8kTransaction t(kSlip, &m_storePtr, &m_rcmdPtr);
        // The kit's own transaction is the reference. It gets the same data but knows no sides, so
        // the slip's part may differ from it in what it refuses, not in the bytes it hands out.
        printerkit::CPtrTransaction common(kSlip, &m_storePtr, &m_rcmdPtr);
        // 11 is the OPOS transaction mode, which starts collecting; 12 is normal and ends it. Data
        // given outside a transaction are refused.
        t.SetControl(11);
        common.SetControl(11);
        for (LONG f : row.firstFlags) {
            EXPECT_EQ(t.AddSideOutput(b("A"), flags(f), row.firstSide), OPOS_SUCCESS);
            common.AddData(b("A"), flags(f));
        }
        // For a first side of 0 the transaction is bound to side 1, and asking for 0 must still
        // say yes.
        EXPECT_TRUE(t.IsCurrentSide(row.firstSide));
        if (row.laterSide != 0) {
            EXPECT_EQ(t.AddSideOutput(b("B"), flags(0), row.laterSide), row.laterResult);
            // Refused data are kept from the reference too. If the slip's transaction had stored
            // its "B" in spite of the refusal, the comparison of the bytes below would fail.
            if (row.laterResult == OPOS_SUCCESS) common.AddData(b("B"), flags(0));
        }
        CStringEx expected;
        common.GetData(expected);
        for (auto [s, result] : row.takes) {
            // The output starts with a byte in it, so an empty result proves that the call cleared
            // it, both on a refusal and when there is nothing to hand out.
            CStringEx out = b("x");
            EXPECT_EQ(t.TakeSideOutput(out, s), result) << "side " << s;
            EXPECT_EQ(show(out), result == OPOS_SUCCESS ? show(expected) : "") << "side " << s;
        }
        const std::string tail = show(c(27, kSlip, 1));
        // This checks the reference's bytes, which the hand-outs above were compared with, so it
        // pins the closing line feed for both parts.
        EXPECT_EQ(!expected.empty() && show(expected).ends_with(tail), row.feedsLine);
    }
}

TEST_F(SlipPartsTest, ATransactionTakesItsSideAfreshAndRefusesOutsideCollecting)
{
    CPtrY8kTransaction t(kSlip, &m_storePtr, &m_rcmdPtr);
    CStringEx out;
    EXPECT_EQ(t.AddSideOutput(b("A"), flags(0), 1), OPOS_E_ILLEGAL) << "not collecting";
    EXPECT_EQ(t.TakeSideOutput(out, 1), OPOS_E_ILLEGAL);
    t.SetControl(11);
    side(2);
    // AddData has no side argument; it reads the side from the store, here 2, and binds the
    // transaction to it as AddSideOutput would.
    EXPECT_EQ(t.AddData(b("A"), flags(0)), OPOS_SUCCESS) << "the print path's data take the slip's side";
    EXPECT_EQ(t.Side(), 2);
    side(1);
    EXPECT_EQ(t.AddData(b("B"), flags(0)), OPOS_E_ILLEGAL);
    // The store says side 1 by now, yet the hand-out for 2 succeeds: TakeSideOutput goes by its
    // argument and the side bound earlier, not by the side in the store.
    EXPECT_EQ(t.TakeSideOutput(out, 2), OPOS_SUCCESS);
    EXPECT_EQ(from(out, "A"), show(b("A") + c(27, kSlip, 1))) << "the refused data left nothing";
    // Leaving and entering transaction mode drops the binding to side 2. Without that, the data
    // for side 1 below would be refused.
    t.SetControl(12);
    t.SetControl(11);
    EXPECT_EQ(t.AddSideOutput(b("C"), flags(0), 1), OPOS_SUCCESS) << "a new transaction takes its side afresh";
    EXPECT_TRUE(t.IsCurrentSide(0));
}

TEST_F(SlipPartsTest, ARotatedPageBelongsToItsSideAndNeedsTheCapability)
{
    CPtrY8kRotate rotate(kSlip, &m_storePtr, &m_rcmdPtr, &m_textPtr);
    CStringEx out;
    for (LONG rotation : {1, 259}) {
        rotate.SetRotation(rotation);
        EXPECT_EQ(rotate.AddPrintData(b("AB")), OPOS_E_ILLEGAL) << "rotation " << rotation;
    }
    rotate.SetRotation(kLeft);
    value(8524, 0, kSlip);
    EXPECT_EQ(rotate.AddPrintData(b("AB")), OPOS_E_ILLEGAL) << "no left-90 capability";
    // Refused data must leave no trace: the page still counts as empty and no prefix was prepared
    // for it.
    EXPECT_EQ(rotate.IsEmpty(), 1);
    EXPECT_TRUE(rotate.Prefix().empty());
    value(8524, 1, kSlip);

    side(1);
    // The first accepted data bind the page to side 1. From here a change of the stored side to 2
    // blocks both adding and flushing, but loses nothing.
    ASSERT_EQ(rotate.AddPrintData(b("AB")), OPOS_SUCCESS);
    side(2);
    EXPECT_EQ(rotate.AddPrintData(b("CD")), OPOS_E_ILLEGAL);
    EXPECT_EQ(rotate.Flush(out), OPOS_E_ILLEGAL);
    EXPECT_TRUE(out.empty());
    // Side 0 counts as the face, so it may flush a page begun on side 1. The second pass also
    // shows that a flush can be repeated with the same bytes.
    for (LONG s : {1, 0}) {
        side(s);
        EXPECT_EQ(rotate.Flush(out), OPOS_SUCCESS) << "side " << s;
        EXPECT_EQ(show(out), show(c(41, kSlip, kLeft, 24) + rotate.Prefix() + rotate.Block() + c(42, kSlip)))
            << "frame, prefix, page, print page; no ESC E in the first generation";
    }
    // A page that was flushed still takes data. The stored side is 0 here, which matches the
    // page's side 1.
    EXPECT_EQ(rotate.AddPrintData(b("CD")), OPOS_SUCCESS);
    EXPECT_EQ(rotate.Flush(out), OPOS_SUCCESS);
    EXPECT_EQ(rotate.IsEmpty(), 0) << "the page stays until the rotation changes";
}

TEST_F(SlipPartsTest, TheLaterGenerationsLineLayout)
{
    struct Row {
        int line;
        std::string text;
        CStringEx expected;   // the block from the first character on, as far as given
        const char* source;
    };
    // At 12 dots a character, "ABCDE" is exactly 60 and fits, while F would make 72 and goes to a
    // second line. That line opens with a feed of 0, a place kept for a pre-feed that is known
    // only once a taller character arrives.
    const Row rows[] = {
        {__LINE__, "ABCDE", b("ABCDE"), "a character that reaches the limit stays on the line"},
        {__LINE__, "ABCDEF", b("ABCDE") + feed(kSpacing) + feed(0) + b("F"),
         "one dot more starts a line with the placeholder ESC J 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        CPtrY8k2Rotate rotate(kSlip, &m_storePtr, &m_rcmdPtr, &m_textPtr);
        rotate.SetRotation(kRight);
        ASSERT_EQ(rotate.AddPrintData(b(row.text)), OPOS_SUCCESS);
        // Holds for both rows: the broken text has lines of 60 and 12 dots, and the longest
        // counts.
        EXPECT_EQ(rotate.LongestLine(), kLength);
        // Compares just as many characters as the row gives; what follows them in the block is
        // left open.
        EXPECT_EQ(from(rotate.Block(), "A").substr(0, show(row.expected).size()), show(row.expected));
    }
    // S 24, LS 30, characters 20 high and one double-high in the first line: the page begins with
    // h x (Sy - 1) = 20 dots; the line break feeds LS + extra feed 1 x (2 - 1) = 31 dots.
    CPtrY8k2Rotate rotate(kSlip, &m_storePtr, &m_rcmdPtr, &m_textPtr);
    rotate.SetRotation(kRight);
    // ESC |2vC doubles the height and ESC |1vC sets it back. The escapes take no width, so A to E
    // still fill the 60 dots and F opens the second line.
    ASSERT_EQ(rotate.AddPrintData(b("A\x1b|2vCB\x1b|1vCCDEF")), OPOS_SUCCESS);
    const std::string block = show(rotate.Block());
    // Position 0 matters: the first line's pre-feed has to come before any of its text, although
    // the double-high B that causes it arrives after A.
    EXPECT_EQ(block.find(show(feed(20) + b("A"))), 0u) << block;
    EXPECT_NE(block.find(show(b("E") + feed(31) + feed(0) + b("F"))), std::string::npos) << block;
}

TEST_F(SlipPartsTest, AGrownPreFeedLongerThanItsPlaceholderKeepsTheTextBehindIt)
{
    // Characters 300 dots high under a line gap of 600: the second line's taller character grows
    // its pre-feed to (2 - 1) x (300 - 1) = 299 dots, two ESC J where the placeholder had one.
    for (LONG s = 0; s <= 1; ++s) {
        value(stid::BaseLine, 600, s);
        value(stid::FontCellHeight, 300, s);
    }
    // A precondition of the test. If both feeds had the same length, the pre-feed could be
    // overwritten in place and nothing behind it would have to move.
    ASSERT_GT(feed(299).size(), feed(0).size());
    CPtrY8k2Rotate grown(kSlip, &m_storePtr, &m_rcmdPtr, &m_textPtr), plain(kSlip, &m_storePtr, &m_rcmdPtr, &m_textPtr);
    grown.SetRotation(kRight);
    plain.SetRotation(kRight);
    ASSERT_EQ(grown.AddPrintData(b("A\n\x1b|2vCB")), OPOS_SUCCESS);
    // The same text without the B: the height is switched but no tall character follows, so the
    // second line keeps its placeholder.
    ASSERT_EQ(plain.AddPrintData(b("A\n\x1b|2vC")), OPOS_SUCCESS);
    // The page is edited below by byte position, so it is taken as raw bytes; the rendered form
    // need not have one character per byte.
    const auto raw = [](const CStringEx& bytes) { return std::string(bytes.begin(), bytes.end()); };
    std::string block = raw(grown.Block());
    const std::string head = raw(b("A") + feed(kSpacing) + feed(299));
    ASSERT_EQ(show(b(block.substr(0, head.size()))), show(b(head)));
    // Without its character and with the placeholder back, the page is the one without the
    // taller character: the height escape's bytes behind the placeholder are all there.
    const size_t at = block.find('B', head.size());
    ASSERT_NE(at, std::string::npos);
    block.erase(at, 1);
    block.replace(0, head.size(), raw(b("A") + feed(kSpacing) + feed(0)));
    // If the longer pre-feed had been written over the bytes behind the placeholder, part of the
    // height command would be missing here and the two pages would differ.
    EXPECT_EQ(show(b(block)), show(plain.Block()));
}

TEST_F(SlipPartsTest, TheSlipsEmphasisAfterARotatedPageAndAPage)
{
    struct Row {
        int line;
        LONG emphasis, bold;
        CStringEx expected;
    };
    const Row rows[] = {
        {__LINE__, 1, 1, kEmphasisOn},
        {__LINE__, 0, 1, kEmphasisOff},
        {__LINE__, 1, 0, {}},   // the slip without bold: no ESC E at all
    };
    value(stid::PageAreaX, 512, kSlip);
    value(stid::PageAreaY, 800, kSlip);
    value(8048, 1, kSlip);
    value(stid::PrintAreaX, 0, kSlip);
    value(stid::PrintAreaY, 0, kSlip);
    // Page mode needs an area with a size. The last part of the test sets the width to 0, and the
    // page then prints nothing.
    value(stid::PrintAreaWidth, 240, kSlip);
    value(stid::PrintAreaHeight, 400, kSlip);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        value(slipid::SlipEmphasis, row.emphasis, kSlip);
        // The slip's bold capability. It decides whether ESC E is sent at all; the emphasis value
        // only chooses between on and off.
        value(8506, row.bold, kSlip);
        CPtrY8k2Rotate rotate(kSlip, &m_storePtr, &m_rcmdPtr, &m_textPtr);
        rotate.SetRotation(kRight);
        ASSERT_EQ(rotate.AddPrintData(b("AB")), OPOS_SUCCESS);
        CStringEx out;
        ASSERT_EQ(rotate.Flush(out), OPOS_SUCCESS);
        // The emphasis has to stand after the page's text and before the command that prints the
        // page. Prefix and block are read after the flush, which works because a flush keeps the
        // page.
        EXPECT_EQ(show(out), show(c(41, kSlip, kRight, 24) + rotate.Prefix() + rotate.Block() + row.expected +
                                  c(42, kSlip)));

        CPtrY8k2PageMode page(kSlip, &m_storePtr, &m_rcmdPtr, &m_textPtr);
        // 1 is OPOS's page mode, which starts collecting. The data added next go to the page
        // buffer and come out with PrintPage.
        page.PageModePrint(1);
        page.AddPrintData(b("AB"));
        ASSERT_EQ(page.PrintPage(out), OPOS_SUCCESS);
        EXPECT_EQ(show(out), show(c(43, kSlip, 0) + page.PageBuffer() + row.expected + c(42, kSlip)));
    }
    // No area and no page data: nothing.
    value(stid::PrintAreaWidth, 0, kSlip);
    CPtrY8k2PageMode page(kSlip, &m_storePtr, &m_rcmdPtr, &m_textPtr);
    // Filled beforehand, so the empty output shows that PrintPage cleared it. Having nothing to
    // print counts as success, not as an error.
    CStringEx out = b("x");
    EXPECT_EQ(page.PrintPage(out), OPOS_SUCCESS);
    EXPECT_TRUE(out.empty());
}

TEST_F(SlipPartsTest, TheMultifunctionRotationHalvesItsFrameInTheDoubleSizeMode)
{
    struct Row {
        int line;
        // Both must be set for the halved frame: 24 lines become 12 and the command gets a further
        // value of 1. With either one at 0 the plain frame of 24 is sent.
        LONG sidewaysFont, doubleMode;   // the slip's 0x103FE, the device's 0x203EE
        CStringEx frame;
    };
    const Row rows[] = {
        {__LINE__, 1, 1, c(41, kSlip, kRight, 12, 1)},   // half the lines, the value 1
        {__LINE__, 1, 0, c(41, kSlip, kRight, 24)},
        {__LINE__, 0, 1, c(41, kSlip, kRight, 24)},
    };
    value(slipid::SlipEmphasis, 1, kSlip);
    value(8506, 1, kSlip);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        value(stid::SlipRotateFont, row.sidewaysFont, kSlip);
        // The mode belongs to the device, so it is stored under station -1, while the sideways
        // font above is the slip's own value.
        value(stid::RotateFontIndex, row.doubleMode, -1);
        CPtrY8k5Rotate rotate(kSlip, &m_storePtr, &m_rcmdPtr, &m_textPtr);
        rotate.SetRotation(kRight);
        ASSERT_EQ(rotate.AddPrintData(b("AB")), OPOS_SUCCESS);
        CStringEx out;
        ASSERT_EQ(rotate.Flush(out), OPOS_SUCCESS);
        EXPECT_EQ(show(out), show(row.frame + rotate.Prefix() + rotate.Block() + kEmphasisOn + c(42, kSlip)))
            << "the slip's emphasis before the print page";
        side(2);
        EXPECT_EQ(rotate.Flush(out), OPOS_E_ILLEGAL) << "bound to its side";
        // The store outlives the row. If side 2 were left in place, the next row's page would be
        // bound to 2, and its flush for side 2 would succeed instead of being refused.
        side(1);
    }
    // The family's factory gives the slip these parts, the receipt the common ones.
    CPtrY8k5InstanceFactory f(Y8k5Parts{Y8k5Parts::Family::Y8k4, false});
    // The factory's create calls return raw pointers that the caller owns, hence the holders.
    std::unique_ptr<printerkit::CPtrRotate> slipRotate(f.CreateRotate(kSlip, &m_storePtr, &m_rcmdPtr, &m_textPtr));
    std::unique_ptr<printerkit::CPtrRotate> receiptRotate(f.CreateRotate(0, &m_storePtr, &m_rcmdPtr, &m_textPtr));
    std::unique_ptr<printerkit::CPtrPageMode> slipPage(f.CreatePageMode(kSlip, &m_storePtr, &m_rcmdPtr, &m_textPtr));
    std::unique_ptr<printerkit::CPtrTransaction> slipTransaction(f.CreateTransaction(kSlip, &m_storePtr, &m_rcmdPtr));
    ASSERT_TRUE(slipRotate && receiptRotate && slipPage && slipTransaction);
    // typeid compares the exact dynamic type, so a base class or a further derived part fails here
    // even if it would print the same.
    EXPECT_EQ(typeOf(*slipRotate), typeid(CPtrY8k4Rotate));
    EXPECT_EQ(typeOf(*receiptRotate), typeid(printerkit::CPtrRotate));
    EXPECT_EQ(typeOf(*slipPage), typeid(CPtrY8k4PageMode));
    EXPECT_EQ(typeOf(*slipTransaction), typeid(CPtrY8k4Transaction));
}

TEST_F(SlipPartsTest, RegisteredBitmapsAndEscapeBarcodesOnTheSlipOnlyWhileAllowed)
{
    CPtrRegisteredBmpList bitmaps;
    CPtrY8kText y8k(&m_storePtr, &m_rcmdPtr, &bitmaps, nullptr);
    // The kit's text part over the same store, builder and bitmap list is the reference for
    // whatever the slip rule lets through.
    CPtrText common(&m_storePtr, &m_rcmdPtr, &bitmaps, nullptr);
    const CStringEx barcode = b("101h80w2a-13t0bLc\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x30\x31\x32");
    struct Row {
        int line;
        // The slip's StationSide value: 1 lets the output through, 0 and 2 refuse it. The last row
        // prints on the receipt with 0 set, so the rule must look at the station first.
        LONG station, allowed;
        bool refused;
    };
    const Row rows[] = {
        {__LINE__, kSlip, 0, true},
        {__LINE__, kSlip, 2, true},
        {__LINE__, kSlip, 1, false},
        {__LINE__, 0, 0, false},
    };
    // With bitmaps enabled on both stations, a refusal can come only from the slip rule.
    for (LONG s : {LONG{0}, kSlip}) value(8517, 1, s);   // bitmaps on both stations
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        value(stid::StationSide, row.allowed, kSlip);
        PTR_DATA_INFO info = job(row.station), commonInfo = info;
        CStringEx out, commonOut;
        LONG aux = 0, commonAux = 0;
        // No bitmap is registered, so an allowed call succeeds without printing. The result code
        // is what tells it from a refused one.
        const LONG r = y8k.PrintRegisteredBitmap(out, info, 1, aux);
        const LONG rc = common.PrintRegisteredBitmap(commonOut, commonInfo, 1, commonAux);
        EXPECT_EQ(r, row.refused ? OPOS_E_ILLEGAL : OPOS_SUCCESS);
        EXPECT_EQ(rc, OPOS_SUCCESS) << "the kit's part prints nothing registered under 1";
        if (row.refused) {
            EXPECT_TRUE(out.empty());
        }
        // Both records and outputs were handed to the bitmap calls, so they are set afresh before
        // the barcode; otherwise bytes or record changes could carry over.
        info = commonInfo = job(row.station);
        out.clear();
        commonOut.clear();
        const ByteSpan attached(barcode.data(), barcode.size());
        const LONG b2 = y8k.PrintEscapeBarcode(out, info, attached);
        const LONG bc = common.PrintEscapeBarcode(commonOut, commonInfo, attached);
        // An allowed barcode is held to the kit's own result and bytes, whatever they are, so this
        // test does not fix the barcode commands themselves.
        EXPECT_EQ(b2, row.refused ? OPOS_E_ILLEGAL : bc);
        EXPECT_EQ(show(out), row.refused ? "" : show(commonOut));
    }
}

TEST_F(SlipPartsTest, TheBitmapFactoryPrintsTheSlipLineByLine)
{
    printerkit::CPtrOptions options(u"POSPrinter\\Receipt1", &m_storePtr);
    CPtrY8k2BitmapCreator creator(&m_storePtr, &m_rcmdPtr, &options);
    struct Row {
        int line;
        // On the slip the flags make no difference, and even 0 gives the line object. On the
        // receipt they choose: 0x20 with 0x02 gives raster graphics, with 0x04 column graphics,
        // and alone no object.
        LONG station, flags, option12;
        const std::type_info* made;   // null: no object
    };
    const Row rows[] = {
        {__LINE__, kSlip, 0, 0, &typeid(printerkit::CPtrBmpLine)},
        {__LINE__, kSlip, 0x22, 0, &typeid(printerkit::CPtrBmpLine)},
        {__LINE__, 0, 0x22, 0, &typeid(printerkit::CPtrBmpRasterGraphics)},
        {__LINE__, 0, 0x24, 0, &typeid(printerkit::CPtrBmpColumnGraphics)},
        {__LINE__, 0, 0x20, 0, nullptr},
        {__LINE__, 0, 0x80, 1, &typeid(printerkit::CPtrBmpRasterNotPage)},
        {__LINE__, 0, 0x80, 0, &typeid(printerkit::CPtrBmpLine)},
        {__LINE__, 0, 0x02, 0, &typeid(printerkit::CPtrBmpRaster)},
        {__LINE__, 0, 0x04, 0, &typeid(printerkit::CPtrBmpVariable)},
        {__LINE__, 0, 0x01, 0, &typeid(printerkit::CPtrBmpLine)},
        {__LINE__, 0, 0, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        value(stid::Bitmap, row.flags, row.station);
        // Written for each row, because the options object is shared: the 1 that turns 0x80 into
        // the raster object would otherwise stay set for the next row, which expects the line
        // object.
        options.SetOption(12, row.option12, 0);
        std::unique_ptr<printerkit::CPtrBaseBmp> made(creator.CreatePrintBitmap(row.station));
        if (!row.made) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeOf(*made), *row.made);
    }
}

TEST_F(SlipPartsTest, TheFamilysFactoryGivesTheSlipItsParts)
{
    struct Row {
        int line;
        int generation;
        const std::type_info *slipRotate, *slipPage, *creator;
    };
    // The first generation has its own rotation but still uses the kit's page mode and bitmap
    // creator. The second brings its own for all three, and the third shares them.
    const Row rows[] = {
        {__LINE__, 1, &typeid(CPtrY8kRotate), &typeid(printerkit::CPtrPageMode), &typeid(printerkit::CPtrBitmapCreator)},
        {__LINE__, 2, &typeid(CPtrY8k2Rotate), &typeid(CPtrY8k2PageMode), &typeid(CPtrY8k2BitmapCreator)},
        {__LINE__, 3, &typeid(CPtrY8k2Rotate), &typeid(CPtrY8k2PageMode), &typeid(CPtrY8k2BitmapCreator)},
    };
    printerkit::CPtrOptions options(u"POSPrinter\\Receipt1", &m_storePtr);
    // CreateText takes the address of a pointer to the options, so the pointer needs a variable of
    // its own that outlives the text part.
    printerkit::CPtrOptions* optionsPtr = &options;
    CPtrRegisteredBmpList bitmaps;
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrY8kInstanceFactory f(Y8kParts{row.generation, false});
        std::unique_ptr<printerkit::CPtrRotate> slipRotate(f.CreateRotate(kSlip, &m_storePtr, &m_rcmdPtr, &m_textPtr));
        std::unique_ptr<printerkit::CPtrRotate> receiptRotate(f.CreateRotate(0, &m_storePtr, &m_rcmdPtr, &m_textPtr));
        std::unique_ptr<printerkit::CPtrPageMode> slipPage(f.CreatePageMode(kSlip, &m_storePtr, &m_rcmdPtr, &m_textPtr));
        std::unique_ptr<printerkit::CPtrPageMode> receiptPage(f.CreatePageMode(0, &m_storePtr, &m_rcmdPtr, &m_textPtr));
        std::unique_ptr<printerkit::CPtrTransaction> slipTransaction(f.CreateTransaction(kSlip, &m_storePtr, &m_rcmdPtr));
        std::unique_ptr<printerkit::CPtrTransaction> receiptTransaction(f.CreateTransaction(0, &m_storePtr, &m_rcmdPtr));
        std::unique_ptr<printerkit::CPtrText> text(f.CreateText(&m_storePtr, &m_rcmdPtr, &bitmaps, &optionsPtr));
        std::unique_ptr<printerkit::CPtrBitmapCreator> creator(f.CreateBitmapCreator(&m_storePtr, &m_rcmdPtr, &options));
        // Ends the test on a missing part, since the type checks below dereference each pointer.
        ASSERT_TRUE(slipRotate && receiptRotate && slipPage && receiptPage && slipTransaction && receiptTransaction &&
                    text && creator);
        EXPECT_EQ(typeOf(*slipRotate), *row.slipRotate);
        EXPECT_EQ(typeOf(*receiptRotate), typeid(printerkit::CPtrRotate));
        EXPECT_EQ(typeOf(*slipPage), *row.slipPage);
        EXPECT_EQ(typeOf(*receiptPage), typeid(printerkit::CPtrPageMode));
        // The same for all three generations, so it is not a column of the rows. The text part
        // below is likewise the same, and one object is made for both stations.
        EXPECT_EQ(typeOf(*slipTransaction), typeid(CPtrY8kTransaction));
        EXPECT_EQ(typeOf(*receiptTransaction), typeid(printerkit::CPtrTransaction));
        EXPECT_EQ(typeOf(*text), typeid(CPtrY8kText));
        EXPECT_EQ(typeOf(*creator), *row.creator);
        // Without the address of the text part's pointer the factory must return null and not
        // build a rotation that could not reach its text part.
        EXPECT_EQ(f.CreateRotate(kSlip, &m_storePtr, &m_rcmdPtr, nullptr), nullptr) << "a missing holder";
    }
}

}   // namespace
}   // namespace posprinter::testing
