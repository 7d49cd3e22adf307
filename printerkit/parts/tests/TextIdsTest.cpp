// The text part with the second service's command and capability ids: a builder that names every
// command by its id and parameters shows which ids the composition asks for, in the cases the
// second service's printers are checked by.
#include "printerkit/parts/tests/TextFixture.h"

#include "platform/opos/OposConstants.h"
#include "platform/base/Strings.h"

namespace printerkit::testing {

namespace {

using namespace plat::opos;

// "[id p1 p2 ...]" for every command, trailing -1 parameters left out.
class NamingRcmd : public CPtrCommonRcmd {
public:
    using CPtrCommonRcmd::CPtrCommonRcmd;
    CStringEx GetCommand(LONG id, LONG station) override { return GetCommand(id, station, -1, -1, -1, -1, -1); }
    CStringEx GetCommand(LONG id, LONG, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5) override
    {
        if (id == kNoCommand) return {};
        LONG p[] = {p1, p2, p3, p4, p5};
        size_t n = 5;
        while (n > 0 && p[n - 1] == -1) --n;
        std::string s = "[" + std::to_string(id);
        for (size_t i = 0; i < n; ++i) s += " " + std::to_string(p[i]);
        s += "]";
        return CStringEx(s.data(), static_cast<int>(s.size()));
    }
};

class TextIdsTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        m_rcmd = std::make_unique<NamingRcmd>(&m_storePtr);
        m_rcmdPtr = m_rcmd.get();
        m_text = std::make_unique<CPtrText>(&m_storePtr, &m_rcmdPtr, nullptr, nullptr, kServiceBTextIds);
        // The first service's capability ids are on in the fixture; these are the receipt's.
        value(8518, 1);
        value(8519, 1);
        value(8520, 1);
        font = m_storePtr->GetPropertyNumber(0x80000, 0, 1);
    }
    std::string out(const std::string& data, LONG justifyMode = -2)
    {
        PTR_DATA_INFO info = job(0, justifyMode);
        const CStringEx bytes = m_text->MakePrintData(b(data), info);
        return std::string(bytes.begin(), bytes.end());
    }
    std::string f(const char* format) const { return plat::format(format, static_cast<int>(font)); }
    LONG font = 0;
};

TEST_F(TextIdsTest, EdgeCasesOfThePrintData)
{
    // The closing reset: the font (36) and the left margin (26) the layout asks for.
    const std::string end = f("[36 %d][26 0]");
    struct Row {
        const char* what;
        std::string data;
        LONG justifyMode;
        std::string bytes;
        LONG validation;
    };
    const Row rows[] = {
        {"empty data", "", -2, end, 0},
        // The plain path sends a stray ESC as it stands and reports it.
        {"ten digits are text", "\x1b|1234567890P", -2, "\x1b|1234567890P" + end, OPOS_E_ILLEGAL},
        {"one is no scaling", "\x1b|1Cx", -2, f("[38 %d 0 0 1 1]x") + end, 0},
        {"justification only from the control's callers", "\x1b|cAx", 0, "x" + end, 0},
        {"centred", "\x1b|cAx", -2, f("[30][25 -2]x[36 %d][25][26 0]"), 0},
        {"normal after bold and underline", "\x1b|bC\x1b|2uCx\x1b|N", -2,
         f("[35 %1$d 1 0 1 1][37 %1$d 1 2 1 1]x[36 %1$d][35 %1$d 0 2 1 1][37 %1$d 0 0 1 1][26 0]") + end, 0},
        {"cut", "\x1b|100P", -2, "[76 100]" + end, 0},
        {"line feed", "a\n", -2, "a[29]" + end, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(out(row.data, row.justifyMode), row.bytes);
        EXPECT_EQ(m_text->ValidatePrintData(0, b(row.data), 0), row.validation);
    }
    // Without double height and width only the single size passes.
    value(8519, 0);
    value(8520, 0);
    EXPECT_EQ(out("\x1b|2Cx"), "x" + end);
    // The handler's 106 is the dispatch's 111.
    EXPECT_EQ(m_text->ValidatePrintData(0, b("\x1b|2Cx"), 0), OPOS_E_FAILURE);
    EXPECT_EQ(m_text->ValidatePrintData(0, b("\x1b|1Cx"), 0), OPOS_SUCCESS);
}

}   // namespace

}   // namespace printerkit::testing
