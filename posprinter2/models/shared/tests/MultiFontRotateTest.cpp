// The multi-font rotated layout on the layout fixture: where sideways lines break, the feeds
// between them, the pre-feed a taller character writes in front of its line (growing the block
// when its feed is longer than the placeholder), and the font command copied but not measured.
#include "posprinter2/models/shared/CPtrMultiFontRotate.h"
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/shared/tests/LayoutFixture.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontRotate.h"
#include "printerkit/station/StationIds.h"

#include <memory>

namespace stid = printerkit::stid;

namespace posprinter2::testing {
namespace {

const std::string kLineEnd = "[31 30 0][31 0 0]";   // the line spacing, then the next line's placeholder

class MultiFontRotateTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        value(stid::PageMax, 200);
        make();
    }
    void TearDown() override
    {
        m_rotate.reset();
        LayoutTest::TearDown();
    }
    void make()
    {
        m_rotate = std::make_unique<CPtrF172MultiFontRotate>(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
        m_rotate->SetRotation(257);
    }
    // Lays one run out with the vertical magnification.
    void lay(const std::string& run, LONG height = 1)
    {
        PtrTextAttributes attr;
        attr.Height = height;
        const CStringEx bytes = b(run);
        m_rotate->LayoutText(ByteSpan(bytes.data(), bytes.size()), attr);
    }
    std::string block() const { return show(m_rotate->Block()); }

    std::unique_ptr<CPtrMultiFontRotate> m_rotate;
};

TEST_F(MultiFontRotateTest, LinesBreakAtTheSidewaysLength)
{
    lay("");
    EXPECT_EQ(block(), "") << "empty data changes nothing";

    lay(std::string(20, 'A'));
    EXPECT_EQ(block(), show(b(std::string(16, 'A') + kLineEnd + "AAAA")));
    EXPECT_EQ(m_rotate->LongestLine(), 192);

    make();
    value(stid::PageMax, 60);
    lay("\xE3\x81\x82\xE3\x81\x82" "ABC");   // 24 + 24 + 12 fill 60
    EXPECT_EQ(block(), show(b("\xE3\x81\x82\xE3\x81\x82" "A" + kLineEnd + "BC")));
}

TEST_F(MultiFontRotateTest, ATallerCharacterRewritesTheFeedInFrontOfItsLine)
{
    lay("A", 2);
    EXPECT_EQ(block(), show(b("[31 20 0]A"))) << "the first line rises by min(24, 20)";
    lay("B", 3);
    EXPECT_EQ(block(), show(b("[31 40 0]AB"))) << "triple height rewrites it in place";
    lay("C", 2);
    EXPECT_EQ(block(), show(b("[31 40 0]ABC"))) << "a lower one changes nothing";

    struct Row {
        LONG cellHeight;
        const char* preFeed;
    };
    // On a line that began with a break: (h - descent) x (magnification - 1).
    const Row rows[] = {{24, "[31 20 0]"}, {12, "[31 11 0]"}};
    for (const Row& r : rows) {
        value(stid::FontCellHeight, r.cellHeight);
        value(stid::PageMax, 24);
        make();
        lay("AB");
        lay("C", 2);
        EXPECT_EQ(block(), show(b("AB[31 30 0]" + std::string(r.preFeed) + "C"))) << r.cellHeight;
    }
    value(stid::FontCellHeight, 12);
    make();
    lay("A", 2);
    EXPECT_EQ(block(), show(b("[31 12 0]A"))) << "the first line of the rotation: min(12, 20)";
}

TEST_F(MultiFontRotateTest, HalfHeightCountsHalfTheCell)
{
    value(stid::HalfLineHeight, 1);
    make();
    lay("A", 2);
    EXPECT_EQ(block(), show(b("[31 12 0]A")));
}

TEST_F(MultiFontRotateTest, TheFontCommandGoesAlongUnmeasured)
{
    lay("[36 0]");
    EXPECT_EQ(block(), "[36 0]") << "only the font command: copied whole, nothing measured";
    EXPECT_EQ(m_rotate->LongestLine(), 0);

    make();
    value(stid::PageMax, 24);
    lay("[120 4 0][36 0]ABC");
    EXPECT_EQ(block(), show(b("[120 4 0][36 0]AB" + kLineEnd + "C")));

    value(stid::PageMax, 200);
    make();
    lay("[36 9]A");
    EXPECT_EQ(m_rotate->LongestLine(), 7 * kHalfWidth) << "another font's command is measured as text";
}

// A pre-feed above one ESC J takes more bytes than the placeholder: the block grows and the text
// behind it stays whole.
TEST_F(MultiFontRotateTest, ALongPreFeedReplacesItsPlaceholder)
{
    m_rcmd = std::make_unique<CPtrF172MultiFontRcmd>(&m_storePtr);
    m_rcmdPtr = m_rcmd.get();
    value(stid::FontCellHeight, 48);
    value(stid::BaseLine, 40);
    value(stid::PageMax, 24);
    make();
    lay("AB");
    lay("CD", 8);   // (48 - 8) x 7 = 280 dots
    const CStringEx longFeed = c(31, 0, 280, 0);
    ASSERT_GT(longFeed.size(), c(31, 0, 0, 0).size());
    EXPECT_EQ(block(), show(b("AB") + c(31, 0, kSpacing, 0) + longFeed + b("CD")));
}

}   // namespace
}   // namespace posprinter2::testing
