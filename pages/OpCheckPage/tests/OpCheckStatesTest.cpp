// The operation-check page against a host double: a print test first asks the host for the
// printer's state and goes on only when the printer is usable and online or near its paper end.
// Every other state is refused with its own warning before the port is touched. State 17 is no
// state the status pane derives from the printer's status, so its row is held here.
#include "pages/OpCheckPage/OperationCheckView.h"

#include "pagekit/tests/PageViewFixture.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace opcheck;

using ScriptView = pvtest::PortScriptView<COperationCheckView>;

class OpCheckStates : public pvtest::PageViewTest {
protected:
    void SetUp() override
    {
        PageViewTest::SetUp();
        const std::u16string lang = plat::toUtf16(plat::joinPath(POS_BIN_DIR, "LANG"));
        std::copy(lang.begin(), lang.end(), m_block.szLangFolder);
    }
};

const char16_t* const kFailed = u"The test could not be carried out. Check the printer.";
const char16_t* const kStopped = u"The printer has stopped. Check the paper and the cover.";
const char16_t* const kNotReady = u"The printer is not ready. Try again when it is ready.";
// What the logo test says before printing when no logo is registered: the page went on.
const char16_t* const kWentOn = u"No logos are registered. Register logos first.";

TEST_F(OpCheckStates, PrintTestGoesOnOnlyWhenUsableOnlineOrNearPaperEnd)
{
    ScriptView* view = makeView<ScriptView>([] { return new ScriptView; });
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->PrintTesters().size(), 2u);
    struct Row {
        int state;
        bool usable;
        const char16_t* box;
    } rows[] = {
        {0, true, kWentOn},   {18, true, kWentOn},   {16, false, kFailed}, {16, true, kFailed},
        {17, true, kStopped}, {17, false, kStopped}, {0, false, kNotReady}, {18, false, kNotReady},
        {6, true, kNotReady}, {19, true, kNotReady}, {-1, false, kNotReady},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "state " << row.state << (row.usable ? " usable" : " not usable"));
        m_host.state = row.state;
        m_host.readyAfter = row.usable ? 0 : 1000;   // asked once: not usable
        m_host.readyAsked = 0;
        m_host.box.calls.clear();
        view->calls.clear();
        view->OnPrintTest(IDC_PRINT_TEST_FIRST + 1);
        ASSERT_EQ(m_host.box.calls.size(), 1u);
        EXPECT_EQ(m_host.box.calls[0].text, row.box);
        EXPECT_EQ(m_host.readyAsked, 1);
        const bool wentOn = row.box == kWentOn;
        EXPECT_EQ(m_host.box.calls[0].kind, wentOn ? msgbox::kInformation : msgbox::kWarning);
        // A refused test leaves the port alone; one that goes on opens it anew first.
        if (wentOn) {
            ASSERT_GE(view->calls.size(), 2u);
            EXPECT_EQ(view->calls[0], "close");
            EXPECT_EQ(view->calls[1], "open 1");
        } else {
            EXPECT_TRUE(view->calls.empty()) << view->calls.size();
        }
        // Refused or not, the buttons stay usable.
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(view->m_hWnd, IDC_PRINT_TEST_FIRST)));
    }
}

}   // namespace
