// The rotated-print part over the text fixture's store and the real command builder: keeping and
// discarding the block, the layout of sideways lines and their pre-feeds, objects in the block,
// and the frames of the output. Expected bytes are built from command ids with the same builder.
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/text/tests/TextFixture.h"

#include <gtest/gtest.h>

namespace printerkit::testing {
namespace {

using namespace plat::opos;

constexpr LONG kRight = 257, kLeft = 258;
constexpr LONG kLength = 60;   // sideways length: five 12-dot characters
constexpr LONG kAscent = 20, kSpacing = 30;

// The 42-column output, reachable for the test.
class Rotate42 : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    LONG Flush(CStringEx& out) override { return Flush42Column(out); }
};

class RotateTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        for (LONG s = 0; s <= 1; ++s) {
            value(stid::PageMax, kLength, s);
            value(stid::BaseLine, kAscent, s);
            value(stid::FontCellHeight, 24, s);
            value(8010, kSpacing, s);
            value(8018, kSpacing, s);
            value(8540, 1, s);
        }
        m_textPtr = m_text.get();
        m_rotate = std::make_unique<CPtrRotate>(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
    }
    void TearDown() override
    {
        m_rotate.reset();
        TextTest::TearDown();
    }
    CStringEx feed(LONG dots, LONG station = 0) { return c(30, station, dots, 0); }
    // The block's bytes from the first character on (the settings and attribute commands of the
    // data before it are not looked at).
    std::string blockFrom(const std::string& first)
    {
        const std::string all = show(m_rotate->Block());
        const size_t at = all.find(first);
        return at == std::string::npos ? all : all.substr(at);
    }

    CPtrText* m_textPtr = nullptr;
    std::unique_ptr<CPtrRotate> m_rotate;
};

TEST_F(RotateTest, TheSameRotationKeepsTheBlockAnotherDiscardsIt)
{
    EXPECT_EQ(m_rotate->AddPrintData(b("AB")), OPOS_E_ILLEGAL) << "not sideways";
    m_rotate->SetRotation(kRight);
    EXPECT_EQ(m_rotate->AddPrintData(b("AB")), OPOS_SUCCESS);
    m_rotate->SetRotation(kRight | 0x2000);
    EXPECT_EQ(m_rotate->IsEmpty(), 0);
    EXPECT_EQ(m_rotate->IsBitmapRotation(), 1);
    m_rotate->SetRotation(kLeft);
    EXPECT_EQ(m_rotate->IsEmpty(), 1);
    EXPECT_EQ(m_rotate->LongestLine(), 0);
    EXPECT_EQ(m_rotate->IsBitmapRotation(), 0);
}

TEST_F(RotateTest, TextWrapsAtTheSidewaysLengthAndTheFrameIsTheLongestLine)
{
    m_rotate->SetRotation(kRight);
    m_rotate->AddPrintData(b("ABCDEFG"));
    EXPECT_EQ(m_rotate->LongestLine(), kLength);
    EXPECT_EQ(blockFrom("ABCDE").substr(0, show(b("ABCDE") + feed(kSpacing) + feed(0) + b("FG")).size()),
              show(b("ABCDE") + feed(kSpacing) + feed(0) + b("FG")));
    CStringEx out;
    EXPECT_EQ(m_rotate->Flush(out), OPOS_SUCCESS);
    EXPECT_EQ(show(out), show(c(41, 0, kRight, kLength) + m_rotate->Prefix() + m_rotate->Block() + c(42, 0)));
}

TEST_F(RotateTest, CentreAndRightHaveNoEffect)
{
    m_rotate->SetRotation(kRight);
    m_rotate->AddPrintData(b("AB\n"));
    const std::string plain = blockFrom("AB");
    m_rotate->SetRotation(kLeft);
    m_rotate->AddPrintData(b("\x1b|cAAB\n"));
    EXPECT_EQ(blockFrom("AB"), plain);
    m_rotate->SetRotation(kRight);
    m_rotate->AddPrintData(b("\x1b|rAAB\n"));
    EXPECT_EQ(blockFrom("AB"), plain);
}

TEST_F(RotateTest, PreFeedsOfTallLines)
{
    struct Row {
        int n;
        LONG cellHeight, ascent;
        CStringEx expected;   // from the first line on
        const char* source;
    };
    const CStringEx size = [&] {
        CStringEx out;
        PTR_DATA_INFO info = job();
        PtrTextAttributes attr;
        m_text->SetCharacterScale(out, info, attr, 1, 2);
        return out;
    }();
    const Row rows[] = {
        {0, 24, kAscent, b("A") + feed(kSpacing) + feed(kAscent) + size + b("B"),
         "the placeholder after the line before becomes an ESC J of the ascent"},
        {1, 300, 280, b("A") + feed(kSpacing) + feed(280) + size + b("B"),
         "a pre-feed above 254 dots takes the placeholder's place as two ESC J"},
    };
    for (const Row& r : rows) {
        value(stid::FontCellHeight, r.cellHeight);
        value(stid::BaseLine, r.ascent);
        m_rotate->SetRotation(kLeft);
        m_rotate->SetRotation(kRight);
        m_rotate->AddPrintData(b("A\n\x1b|2vCB"));
        const std::string want = show(r.expected);
        EXPECT_EQ(blockFrom("A").substr(0, want.size()), want) << "row " << r.n << ": " << r.source;
    }
    EXPECT_EQ(feed(280).size(), 6u) << "two ESC J";
}

TEST_F(RotateTest, ObjectsAndFrames)
{
    // Only a bitmap of width 0: nothing to print.
    m_rotate->SetRotation(kRight);
    EXPECT_EQ(m_rotate->AddBitmap(b("img"), 0), OPOS_SUCCESS);
    CStringEx out = b("x");
    EXPECT_EQ(m_rotate->Flush(out), OPOS_SUCCESS);
    EXPECT_TRUE(out.empty());

    // The slip in the FS L variant: half the longest line, rounded up.
    value(stid::SlipRotateFont, 1, 1);
    value(stid::RotateFontIndex, 1, kDeviceLevel);
    CPtrRotate slip(1, &m_storePtr, &m_rcmdPtr, &m_textPtr);
    slip.SetRotation(kLeft);
    slip.AddBarcode(b("bar"), 5);
    slip.Flush(out);
    EXPECT_EQ(show(out.Left(static_cast<int>(c(41, 1, kLeft, 3, 1).size()))), show(c(41, 1, kLeft, 3, 1)));

    // The 42-column output starts one dot above the ascent, in motion units multiplied first.
    value(stid::BasePitchX, 360);
    value(stid::DpiX, 203);
    Rotate42 wide(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
    wide.SetRotation(kRight);
    wide.AddPrintData(b("AB"));
    wide.Flush(out);
    const LONG units = (kAscent - 1) * 360 / 203;
    const CStringEx start = b(std::string("\x1d\x24") + static_cast<char>(units) + '\0');
    EXPECT_EQ(show(out), show(c(41, 0, kRight, 24) + start + wide.Prefix() + wide.Block() + c(42, 0)));
}

// A sideways Thai block starts below the Thai ascent when that is taller than the ordinary one,
// in motion units multiplied before dividing (360 / 203 would truncate to 1).
TEST_F(RotateTest, AThaiBlockStartsBelowTheThaiAscent)
{
    value(8002, 874, kDeviceLevel);
    value(pid::OrdinaryThai, 0, kDeviceLevel);
    value(pid::OnePassThai, 0, kDeviceLevel);
    value(stid::BasePitchX, 360);
    value(stid::DpiX, 203);
    struct Row {
        int n;
        LONG thaiAscent;
        CStringEx start;
        const char* source;
    };
    const auto start = [](LONG units) {
        return b(std::string("\x1d\x24") + static_cast<char>(units & 0xFF) + static_cast<char>(units >> 8));
    };
    const Row rows[] = {
        {0, 28, start(28 * 360 / 203), "FlushThai: GS $ of 0x4041E x 0x40002 / 0x40000"},
        {1, kAscent, CStringEx(), "FlushThai: a Thai ascent no taller than 0x40029 moves nothing"},
    };
    for (const Row& r : rows) {
        value(stid::ThaiAscent, r.thaiAscent);
        CPtrRotate thai(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
        thai.SetRotation(kRight);
        ASSERT_EQ(thai.AddPrintData(b("\xA1\xE8\xA1")), OPOS_SUCCESS) << "row " << r.n;
        CStringEx out;
        ASSERT_EQ(thai.Flush(out), OPOS_SUCCESS) << "row " << r.n;
        // Two cells of 12 dots: the frame is 24 dots long.
        EXPECT_EQ(show(out), show(c(41, 0, kRight, 24) + r.start + thai.Prefix() + thai.Block() + c(42, 0)))
            << "row " << r.n << ": " << r.source;
    }
}

}   // namespace
}   // namespace printerkit::testing

namespace printerkit::testing {
namespace {

// A tab finds the first stop beyond the line; beyond the sideways length it ends the line. With
// no stop beyond the line (or no stops) it moves nothing, unless the builder's table has such a
// tab end the line, as the second service's does.
// The text part's statistics after a sideways block's print data: the characters the block laid
// out are counted where the service's ids ask for it (the second service's rotated layout hands
// each run to the line composer), wrapped lines and all; the first service's counts none.
TEST_F(RotateTest, SidewaysCharactersInTheTextPartsStatistics)
{
    struct Row {
        const char* what;
        const RotateIds& ids;
        const char* data;
        LONG characters;
    };
    const Row rows[] = {
        /* 0 */ {"second service: one line", kServiceBRotateIds, "ABC", 3},
        /* 1 */ {"second service: wrapped and fed", kServiceBRotateIds, "ABCDEFG\nHI", 9},
        /* 2 */ {"first service: not counted", kServiceARotateIds, "ABCDEFG\nHI", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CPtrRotate rotate(0, &m_storePtr, &m_rcmdPtr, &m_textPtr, r.ids);
        rotate.SetRotation(kLeft);
        ASSERT_EQ(rotate.AddPrintData(b(r.data)), OPOS_SUCCESS);
        EXPECT_EQ(m_text->GetStatistics().Characters, r.characters);
    }
}

TEST_F(RotateTest, ATabWithoutAStopMovesNothingOrEndsTheLine)
{
    RotateIds ending = kServiceARotateIds;
    ending.tabWithoutStopEndsLine = true;
    struct Row {
        const char* what;
        const std::u16string stops;
        bool ends;
        CStringEx after;   // the end of the block, before the closing normal attributes
    };
    const Row rows[] = {
        {"a stop inside the line", u"36,48", false, b("C")},
        {"a stop beyond the sideways length", u"70", false, feed(kSpacing) + feed(0) + b("C")},
        {"no stop beyond the line", u"12", false, b("C")},
        {"no stops", u"", false, b("C")},
        {"no stop beyond the line, ending", u"12", true, feed(kSpacing) + feed(0) + b("C")},
        {"no stops, ending", u"", true, feed(kSpacing) + feed(0) + b("C")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        text(stid::LengthStepList, r.stops);
        CPtrRotate rotate(0, &m_storePtr, &m_rcmdPtr, &m_textPtr, r.ends ? ending : kServiceARotateIds);
        rotate.SetRotation(kRight);
        ASSERT_EQ(rotate.AddPrintData(b("AB\tC")), OPOS_SUCCESS);
        const std::string all = show(rotate.Block());
        const size_t at = all.find(show(b("AB")));
        ASSERT_NE(at, std::string::npos);
        const std::string tail = show(r.after) + "<1B>!<00>";   // and the closing normal attributes
        ASSERT_GE(all.size(), tail.size());
        EXPECT_EQ(all.substr(all.size() - tail.size()), tail);
        EXPECT_EQ(rotate.LongestLine(), r.ends || r.stops == u"70" ? 24 : (r.stops == u"36,48" ? 48 : 36));
    }
}

}   // namespace
}   // namespace printerkit::testing
