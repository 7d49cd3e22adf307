// The cut escape by percentage on the kit's text part: which percentages the cut flags offer, that
// a refused cut builds and counts nothing, and the page's answer. The builder names its commands,
// so the rows show the cut command and its percentage.
#include "printerkit/text/CutEscapeText.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/tests/TextFixture.h"

#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

namespace printerkit::testing {
namespace {

using namespace plat::opos;

constexpr LONG kCut = 500;   // the builder id the rows' text part cuts with
using CutText = CutEscapeText<CPtrText, kCut>;

TEST(CutEscapeRule, ThePercentagesTheFlagsOffer)
{
    struct Row {
        int line;
        LONG hasCutter, flags, percentage, result;
    };
    const Row rows[] = {
        {__LINE__, 1, 0x40, 70, OPOS_SUCCESS},   {__LINE__, 1, 0x20, 90, OPOS_SUCCESS},
        {__LINE__, 1, 0x10, 100, OPOS_SUCCESS},  {__LINE__, 1, 0x60, 100, OPOS_E_ILLEGAL},
        {__LINE__, 1, 0x70, 50, OPOS_E_ILLEGAL}, {__LINE__, 1, 0x70, 150, OPOS_E_ILLEGAL},
        {__LINE__, 1, 0x70, -1, OPOS_E_ILLEGAL}, {__LINE__, 1, 0x70, -5, OPOS_E_ILLEGAL},
        {__LINE__, 1, 0x00, 0, OPOS_SUCCESS},    {__LINE__, 0, 0x70, 100, OPOS_E_FAILURE},
        {__LINE__, 0, 0x70, 0, OPOS_E_FAILURE},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CheckCutEscape(r.hasCutter, r.flags, r.percentage), r.result) << "row at line " << r.line;
}

class CutEscapeTextTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        m_text.reset();
        m_rcmd = std::make_unique<NamingRcmd>(&m_storePtr);
        m_rcmdPtr = m_rcmd.get();
        m_text = std::make_unique<CutText>(&m_storePtr, &m_rcmdPtr, nullptr, nullptr);
        value(stid::Cutter, 0x10);
    }
    // What the escape of the percentage gives in print (pageMode 0) or in a page (1): result, bytes, cuts.
    std::tuple<LONG, std::string, LONG> escape(LONG percentage, LONG pageMode = 0)
    {
        m_text->ResetStatistics();
        PTR_DATA_INFO info = job();
        PtrTextAttributes attr{};
        LONG aux = 0;
        CStringEx out;
        const LONG r = m_text->DispatchControl(CutText::kCutEscape, percentage, out, info, attr, aux, {}, pageMode);
        return {r, show(out), m_text->GetStatistics().Cuts};
    }
};

TEST_F(CutEscapeTextTest, OnlyABuiltCutIsSentAndCounted)
{
    EXPECT_EQ(escape(100), std::make_tuple(OPOS_SUCCESS, std::string("[500 100]"), 1));
    EXPECT_EQ(escape(90), std::make_tuple(OPOS_E_ILLEGAL, std::string(), 0)) << "a flag the printer lacks";
    EXPECT_EQ(escape(-1), std::make_tuple(OPOS_E_ILLEGAL, std::string(), 0)) << "no number is no cut";
    EXPECT_EQ(escape(0), std::make_tuple(OPOS_SUCCESS, std::string(), 0));
    // In a page the cut is built and counted, then taken out again.
    EXPECT_EQ(escape(100, 1), std::make_tuple(OPOS_E_ILLEGAL, std::string(), 1));
    value(8526, 0);
    EXPECT_EQ(escape(100), std::make_tuple(OPOS_E_FAILURE, std::string(), 0));
}

}   // namespace
}   // namespace printerkit::testing
