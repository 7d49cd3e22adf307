// The C13KP's text part over the store and its command builder: the cut escape's bytes, results
// and count by the receipt's cut flags, the escape in print data and in a page, and ESC|#eoU
// without a data block; the rotation and page parts add nothing for the cut escape, and rotated
// lines merge no strike-through line.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/c13/CPtrC13KPText.h"
#include "posprinter/models/wide/c13/CPtrC13Parts.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/tests/TextFixture.h"

#include <gtest/gtest.h>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

const CStringEx kFullCut = CStringEx("\x1D\x56\x61\x00", 4);

bool contains(const CStringEx& s, const CStringEx& part)
{
    return std::search(s.begin(), s.end(), part.begin(), part.end()) != s.end();
}

class C13KPTextTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        m_text.reset();
        m_rcmd = std::make_unique<CPtrC13KPRcmd>(&m_storePtr);
        m_rcmdPtr = m_rcmd.get();
        m_text = std::make_unique<CPtrC13KPText>(&m_storePtr, &m_rcmdPtr, nullptr, nullptr);
    }
    CPtrC13KPText& kp() { return static_cast<CPtrC13KPText&>(*m_text); }
};

TEST_F(C13KPTextTest, TheCutEscapeByTheCutFlags)
{
    struct Row {
        int line;
        LONG papercut, flags, percentage;
        LONG result;
        bool cut;
    };
    const Row rows[] = {
        {__LINE__, 1, 0x12, 100, OPOS_SUCCESS, true},   {__LINE__, 1, 0x22, 90, OPOS_SUCCESS, true},
        {__LINE__, 1, 0x42, 70, OPOS_SUCCESS, true},    {__LINE__, 1, 0x02, 100, OPOS_E_ILLEGAL, false},
        {__LINE__, 1, 0x12, 0, OPOS_SUCCESS, false},    {__LINE__, 1, 0x12, -5, OPOS_E_ILLEGAL, false},
        {__LINE__, 1, 0x12, 150, OPOS_E_ILLEGAL, false}, {__LINE__, 1, 0x12, -1, OPOS_E_ILLEGAL, false},
        {__LINE__, 1, 0x12, 50, OPOS_E_ILLEGAL, false}, {__LINE__, 1, 0x10, 100, OPOS_E_ILLEGAL, false},
        {__LINE__, 0, 0x12, 100, OPOS_E_FAILURE, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        value(8526, row.papercut);
        value(stid::Cutter, row.flags);
        m_text->ResetStatistics();
        CStringEx out("x", 1);
        EXPECT_EQ(kp().PrintCutEscape(out, row.percentage, 0), row.result);
        EXPECT_EQ(out, row.cut ? CStringEx("x", 1) + kFullCut : CStringEx("x", 1)) << show(out);
        EXPECT_EQ(m_text->GetStatistics().Cuts, row.cut ? 1 : 0) << "only a built cut counts";
    }
}

TEST_F(C13KPTextTest, TheEscapesInPrintDataAndInAPage)
{
    value(stid::Cutter, 0x32);
    EXPECT_TRUE(contains(print("AB\n\x1B|100rP"), kFullCut)) << show(print("AB\n\x1B|100rP"));
    EXPECT_FALSE(contains(print("AB\n\x1B|50rP"), kFullCut)) << "a percentage the printer lacks cuts nothing";
    // In a page the cut escape is refused and adds nothing.
    PTR_DATA_INFO info = job();
    PtrTextAttributes attr{};
    LONG aux = 0;
    CStringEx out;
    EXPECT_EQ(m_text->DispatchControl(CPtrC13KPText::kCutEscape, 100, out, info, attr, aux, {}, 1), OPOS_E_ILLEGAL);
    EXPECT_TRUE(out.empty());
    // ESC|3eoU takes no data block: the three bytes after it are text.
    const CStringEx data = b("\x1B|3eoUxyz");
    LONG code = 0, number = 0, length = 0;
    EXPECT_EQ(kp().ParseEscape(ByteSpan(data.data(), data.size()), 0, code, number, length, 0), OPOS_SUCCESS);
    EXPECT_EQ(code, 0x7001);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(length, 6);
}

// A struck word in a rotated line: the common part overprints it with the line glyphs when the
// line ends, the C13KP's keeps the glyph line out of the rotated output.
TEST_F(C13KPTextTest, RotatedLinesMergeNoRuledLine)
{
    value(stid::PageMax, 60);   // sideways length
    value(stid::BaseLine, 20);
    value(stid::FontCellHeight, 24);
    value(8010, 30);
    value(8018, 30);
    value(8540, 1);
    CPtrText* textPtr = m_text.get();
    const CStringEx data = b("a\x1b|2stCbc\x1b|!stCd\n");
    const CStringEx glyphs = b(" \xc4\xc4 ");
    CPtrRotate common(0, &m_storePtr, &m_rcmdPtr, &textPtr);
    CPtrC13KPRotate kpRotate(0, &m_storePtr, &m_rcmdPtr, &textPtr);
    const struct {
        CPtrRotate* rotate;
        bool merged;
    } rows[] = {{&common, true}, {&kpRotate, false}};
    for (const auto& row : rows) {
        row.rotate->SetRotation(257);
        ASSERT_EQ(row.rotate->AddPrintData(data), OPOS_SUCCESS);
        EXPECT_TRUE(contains(row.rotate->Block(), b("abcd"))) << show(row.rotate->Block());
        EXPECT_EQ(contains(row.rotate->Block(), glyphs), row.merged) << show(row.rotate->Block());
    }
    // The cut escape adds nothing to a rotated line.
    kpRotate.SetRotation(258);
    ASSERT_EQ(kpRotate.AddPrintData(b("x\x1b|100rPy")), OPOS_SUCCESS);
    EXPECT_FALSE(contains(kpRotate.Block(), kFullCut)) << show(kpRotate.Block());
}

}   // namespace
}   // namespace posprinter::testing
