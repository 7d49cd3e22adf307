// The multi-font page mode on the layout fixture: lines wrap by the half-width and full-width
// cells, the font-priority commands follow the state commands of every print call, a run is laid
// out behind the whole font command, and the label layout's alternative page mode.
#include "posprinter2/models/shared/CPtrMultiFontPageMode.h"
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/shared/tests/LayoutFixture.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontPageMode.h"
#include "posprinter2/models/mobile/v362/CPtrV362PageMode.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"

#include <memory>

namespace stid = printerkit::stid;

namespace posprinter2::testing {
namespace {

using namespace plat::opos;

const std::string kHiragana = "\xE3\x81\x82";   // U+3042, full-width
const std::string kFeed = "[31 30 1]";          // the line spacing across the area

class MultiFontPageModeTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        area(576, 400);
        value(stid::PageAreaX, 576);
        value(stid::PageAreaY, 800);
        value(8048, 1);
        value(8047, 0);
        value(8050, 0);
        value(stid::PageAreaIndex, 0);
        make(PageLayoutVariant::Plain);
    }
    void TearDown() override
    {
        m_page.reset();
        LayoutTest::TearDown();
    }
    void make(PageLayoutVariant variant)
    {
        if (variant == PageLayoutVariant::Plain)
            m_page = std::make_unique<CPtrF172MultiFontPageMode>(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
        else
            m_page = std::make_unique<CPtrV362PageMode>(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
    }
    void area(LONG w, LONG h)
    {
        value(stid::PrintAreaX, 0);
        value(stid::PrintAreaY, 0);
        value(stid::PrintAreaWidth, w);
        value(stid::PrintAreaHeight, h);
    }
    // The page bytes one print call adds.
    std::string added(const std::string& data)
    {
        if (!m_page->IsPageMode()) m_page->PageModePrint(1);
        const size_t start = m_page->PageBuffer().size();
        EXPECT_EQ(m_page->AddPrintData(b(data)), OPOS_SUCCESS);
        return s(m_page->PageBuffer()).substr(start);
    }
    // What the call laid out behind its state and font-priority commands, its closing reset taken off.
    std::string laidOut(const std::string& data)
    {
        std::string out = added(data);
        const std::string fonts = s(m_page->BuildFontPriorityCommands());
        const size_t at = out.find(fonts);
        if (at == std::string::npos) {
            ADD_FAILURE() << "no font-priority commands in " << out;
            return out;
        }
        out.erase(0, at + fonts.size());
        CStringEx end;
        PTR_DATA_INFO info = job();
        PtrTextAttributes attr;
        m_text->SetNormalPage(end, info, attr);
        if (out.ends_with(s(end))) out.erase(out.size() - end.size());
        return out;
    }

    std::unique_ptr<CPtrMultiFontPageMode> m_page;
};

TEST_F(MultiFontPageModeTest, LinesWrapByTheCellsOfEachCharacter)
{
    struct Row {
        const char* what;
        LONG width, start;
        std::string data, expected;
    };
    const Row rows[] = {
        /* 0*/ {"48 half-width characters of 12 in 576", 576, 0, std::string(49, 'A'),
                "[46 0]" + std::string(48, 'A') + kFeed + "A" + kFeed},
        /* 1*/ {"24 full-width characters of 24", 576, 0, repeat(kHiragana, 25),
                "[46 0]" + repeat(kHiragana, 24) + kFeed + kHiragana + kFeed},
        /* 2*/ {"mixed: 2 full-width take 4 half-width places", 60, 0, kHiragana + kHiragana + "ABC",
                "[46 0]" + kHiragana + kHiragana + "A" + kFeed + "BC" + kFeed},
        /* 3*/ {"the first line starts at the start position, the next at 0", 240, 24, std::string(20, 'A'),
                "[46 24]" + std::string(18, 'A') + kFeed + "AA" + kFeed},
        /* 4*/ {"a centred line does not take the start position", 240, 24, "\x1b|cA" + std::string(20, 'A'),
                "[46 0]" + std::string(20, 'A') + kFeed},
        /* 5*/ {"a byte that does not decode is one half-width place", 36, 0, "\x80\x80\x80\x80",
                "[46 0]\x80\x80\x80" + kFeed + "\x80" + kFeed},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        area(r.width, 400);
        value(8047, r.start);
        make(PageLayoutVariant::Plain);
        EXPECT_EQ(show(b(laidOut(r.data))), show(b(r.expected))) << "row " << i << ": " << r.what;
    }
}

TEST_F(MultiFontPageModeTest, DoubleHeightRaisesTheLineAndHalfHeightCountsHalf)
{
    struct Row {
        LONG halfHeight;
        std::string preFeed, closing;
    };
    const Row rows[] = {
        /* 0*/ {0, "[31 20 1]", "[31 34 1]"},   // ascent min(24, 20); descent 4 once more
        /* 1*/ {1, "[31 12 1]", "[31 31 1]"},   // the cell counts 12: descent 1
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        value(stid::HalfLineHeight, rows[i].halfHeight);
        make(PageLayoutVariant::Plain);
        const std::string out = laidOut("\x1b|3CA");
        EXPECT_TRUE(out.starts_with(rows[i].preFeed)) << "row " << i << ": " << show(b(out));
        EXPECT_NE(out.find(rows[i].closing), std::string::npos) << "row " << i << ": " << show(b(out));
    }
}

TEST_F(MultiFontPageModeTest, ARunIsLaidOutBehindTheWholeFontCommand)
{
    struct Row {
        const char* what;
        std::string data, expected;
    };
    const Row rows[] = {
        /* 0*/ {"the run begins with the font command", "[36 0]AB", "[46 0]AB" + kFeed},
        /* 1*/ {"only the font command adds nothing", "[36 0]", ""},
        /* 2*/ {"what stands before it is not copied", "x[36 0]y", "[46 0]y" + kFeed},
        /* 3*/ {"another font's command is text", "[36 9]AB", "[46 0][36 9]AB" + kFeed},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(show(b(laidOut(rows[i].data))), show(b(rows[i].expected))) << "row " << i << ": " << rows[i].what;
}

// The printer's font command holds zero bytes (ESC M 0, FS ( A ...): only the whole command
// counts, so a run holding another ESC M keeps every byte.
TEST_F(MultiFontPageModeTest, OnlyTheWholeFontCommandIsSkipped)
{
    m_rcmd = std::make_unique<CPtrF172MultiFontRcmd>(&m_storePtr);
    m_rcmdPtr = m_rcmd.get();
    make(PageLayoutVariant::Plain);
    const std::string font = s(c(36, 0, 0));
    ASSERT_EQ(font.substr(0, 3), std::string("\x1bM\0", 3));
    const std::string other = "\x1bM\x01" "AB";
    EXPECT_NE(added(other).find(other), std::string::npos);
    const std::string out = added(font + "CD");
    EXPECT_EQ(out.find(font + "CD"), std::string::npos) << "the font command is not laid out";
    EXPECT_NE(out.find("CD"), std::string::npos);
}

TEST_F(MultiFontPageModeTest, EveryPrintCallCarriesTheFontPriorityCommands)
{
    const std::string first = added("A");
    value(stid::FontIndex, 1);
    const std::string second = added("B");
    const std::string third = added("C");
    EXPECT_NE(first.find("[120 4 0][36 0]"), std::string::npos) << show(b(first));
    // The changed font comes with the state commands and again with the fonts; an unchanged one
    // only with the fonts.
    const size_t fonts = second.find("[120 4 0][36 1]");
    ASSERT_NE(fonts, std::string::npos) << show(b(second));
    EXPECT_NE(second.substr(0, fonts).find("[36 1]"), std::string::npos) << show(b(second));
    const size_t again = third.find("[120 4 0][36 1]");
    ASSERT_NE(again, std::string::npos) << show(b(third));
    EXPECT_EQ(third.substr(0, again).find("[36 1]"), std::string::npos) << show(b(third));
}

TEST_F(MultiFontPageModeTest, LinesBeyondTheAreaAreDroppedAndTheLayoutGoesOn)
{
    area(24, 60);   // two half-width characters a line; baselines 20, 50, then 80 beyond
    make(PageLayoutVariant::Plain);
    EXPECT_EQ(show(b(laidOut("AABBCCDD"))), show(b("[46 0]AA" + kFeed + "BB" + kFeed)));
}

TEST_F(MultiFontPageModeTest, OutsidePageModeOrWithoutAnAreaNothingIsAdded)
{
    EXPECT_EQ(m_page->AddPrintData(b("A")), OPOS_E_ILLEGAL);
    EXPECT_TRUE(m_page->PageBuffer().empty());
    area(0, 400);
    m_page->PageModePrint(1);
    const CStringEx before = m_page->PageBuffer();
    EXPECT_EQ(m_page->AddPrintData(b("A")), OPOS_SUCCESS);
    EXPECT_EQ(show(m_page->PageBuffer()), show(before));
}

TEST_F(MultiFontPageModeTest, TheLabelLayoutsAlternativePage)
{
    struct Row {
        const char* what;
        PageLayoutVariant variant;
        LONG alternative, cellType, start;
        std::string data, expected;
    };
    const Row rows[] = {
        /* 0*/ {"doubled limit 1152, doubled half cell, start 10 counts 20", PageLayoutVariant::Label, 1, 1, 10,
                std::string(50, 'A'), "[46 10]" + std::string(47, 'A') + kFeed + "AAA" + kFeed},
        /* 1*/ {"full-width cells stay 24 in the doubled limit", PageLayoutVariant::Label, 1, 1, 0,
                repeat(kHiragana, 30), "[46 0]" + repeat(kHiragana, 30) + kFeed},
        /* 2*/ {"the plain layout keeps 576", PageLayoutVariant::Plain, 1, 1, 0, repeat(kHiragana, 30),
                "[46 0]" + repeat(kHiragana, 24) + kFeed + repeat(kHiragana, 6) + kFeed},
        /* 3*/ {"a two-cell font measures on the one-character font", PageLayoutVariant::Label, 0, 2, 0,
                std::string(20, 'A'), "[46 0]" + std::string(19, 'A') + kFeed + "A" + kFeed},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        value(stid::PageAreaIndex, r.alternative);
        value(stid::FontCharType, r.cellType);
        value(8047, r.start);
        make(r.variant);
        store().lineCharsWrites = 0;
        EXPECT_EQ(show(b(laidOut(r.data))), show(b(r.expected))) << "row " << i << ": " << r.what;
        EXPECT_EQ(m_storePtr->GetPropertyNumber(8016, 0, 1), 42) << "row " << i << ": RecLineChars restored";
        EXPECT_EQ(store().lineCharsWrites, r.cellType == 2 ? 2 : 0) << "row " << i;
    }
}

}   // namespace
}   // namespace posprinter2::testing
