// Pocket3's and the compact multi-font text and page-mode parts: the cut escape by the cutter's
// flags (a cut the printer does not offer builds and counts nothing), the escape in print data, and
// in a page, where it is counted but adds nothing and leaves the line whole.
#include "posprinter2/models/compact/common/tests/PocketOutputFixture.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/models/shared/CPtrMultiFontPageMode.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Text.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontPageMode.h"
#include "printerkit/station/StationIds.h"

namespace stid = printerkit::stid;

namespace posprinter2::testing {
namespace {

using namespace plat::opos;

// The rule itself is the kit's (printerkit/text/tests/CutEscapeTextTest.cpp); these rows are the
// cuts Pocket3's builder makes of it.
TEST_F(PocketOutputTest, TheCutsOfPocket3sCutter)
{
    struct Row {
        int line;
        LONG flags, percentage;
        LONG result;
        CStringEx cut;   // empty: nothing appended, nothing counted
    };
    const Row rows[] = {
        {__LINE__, kCutFlags, 100, OPOS_SUCCESS, kFullCut},
        {__LINE__, kCutFlags, 90, OPOS_SUCCESS, kPartialCut},
        {__LINE__, 0x44, 70, OPOS_SUCCESS, kPartialCut},
        {__LINE__, 0x12, 100, OPOS_SUCCESS, CStringEx("\x1D\x56\x61\x00", 4)},   // GS V 0x61 0
        // Refused: the 70 % flag is missing; the flag offers 100 % but names no command set.
        {__LINE__, kCutFlags, 70, OPOS_E_ILLEGAL, {}},
        {__LINE__, 0x10, 100, OPOS_E_ILLEGAL, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        value(stid::Cutter, row.flags);
        m_text->ResetStatistics();
        CStringEx out("x", 1);
        EXPECT_EQ(pocket3().PrintCutEscape(out, row.percentage, 0), row.result);
        EXPECT_EQ(show(out), show(CStringEx("x", 1) + row.cut));
        EXPECT_EQ(cuts(), row.cut.empty() ? 0 : 1) << "only a built cut counts";
    }
}

TEST_F(PocketOutputTest, TheCutEscapeInPrintData)
{
    for (bool multiFont : {false, true}) {
        SCOPED_TRACE(multiFont ? "compact multi-font" : "Pocket3");
        if (multiFont) UseMultiFontText();
        m_text->ResetStatistics();
        EXPECT_TRUE(contains(print("AB\n\x1B|100rP"), kFullCut)) << show(print("AB\n\x1B|100rP"));
        m_text->ResetStatistics();
        EXPECT_FALSE(contains(print("AB\n\x1B|50rP"), c(109, 0, 100))) << "a refused cut adds nothing";
        EXPECT_EQ(cuts(), 0);
        // Asked for a page (the last argument 1), a built cut is taken out again and answers 106.
        PTR_DATA_INFO info = job();
        PtrTextAttributes attr{};
        LONG aux = 0;
        CStringEx out;
        EXPECT_EQ(m_text->DispatchControl(CPtrPocket3Text::kCutEscape, 100, out, info, attr, aux, {}, 1),
                  OPOS_E_ILLEGAL);
        EXPECT_TRUE(out.empty()) << show(out);
    }
}

class PocketPageModeTest : public PocketOutputTest {
protected:
    void SetUp() override
    {
        PocketOutputTest::SetUp();
        value(stid::PrintAreaX, 0);
        value(stid::PrintAreaY, 0);
        value(stid::PrintAreaWidth, 400);
        value(stid::PrintAreaHeight, 400);
        value(stid::PageAreaX, 400);
        value(stid::PageAreaY, 800);
        value(8047, 0);
        value(8050, 0);
        value(8048, 1);
    }
    // Pocket3's page mode over its text part, or the compact multi-font ones.
    void MakePage(bool multiFont)
    {
        if (multiFont) {
            UseMultiFontText();
            m_page = std::make_unique<CPtrPocketMultiFontPageMode>(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
        } else {
            m_page = std::make_unique<CPtrPocket3PageMode>(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
        }
    }
    void TearDown() override
    {
        m_page.reset();
        PocketOutputTest::TearDown();
    }
    std::unique_ptr<printerkit::CPtrPageMode> m_page;
};

TEST_F(PocketPageModeTest, TheCutEscapeIsCountedButAddsNothingToThePage)
{
    struct Row {
        int line;
        LONG papercut, direction, counted;
    };
    const Row rows[] = {
        {__LINE__, 1, 1, 1},
        {__LINE__, 1, 4, 1},
        {__LINE__, 0, 1, 0},   // no cutter: the escape fails and counts nothing
        {__LINE__, 1, 0, 0},   // no print direction: the escape is not looked at
    };
    for (bool multiFont : {false, true}) {
        MakePage(multiFont);
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << "row at line " << row.line << (multiFont ? ", multi-font" : ""));
            value(8526, row.papercut);
            value(8048, row.direction);
            m_text->ResetStatistics();
            m_page->PageModePrint(3);
            m_page->PageModePrint(1);
            ASSERT_EQ(m_page->AddPrintData(b("ab\x1B|100rPcd\n")), OPOS_SUCCESS);
            const CStringEx& page = m_page->PageBuffer();
            EXPECT_FALSE(contains(page, kFullCut)) << show(page);
            EXPECT_EQ(cuts(), row.counted);
            if (row.direction != 0) {
                EXPECT_TRUE(contains(page, b("abcd"))) << "the line goes on: " << show(page);
            }
        }
    }
}

}   // namespace
}   // namespace posprinter2::testing
