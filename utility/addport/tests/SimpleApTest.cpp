// The simple access-point dialog, headless, on the scripted WLAN backend: the list and its filter,
// joining a network, eleven failed checks and the pass-phrase prompt, a machine without the
// service, and the instruction's two layouts.
#include "utility/addport/SimpleApDlg.h"

#include "utility/include/IAppInfo.h"
#include "utility/include/IHostParts.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/IRequestApp.h"
#include "utility/services/LocalizeManager.h"

#include "pagekit/LangFile.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/ControlState.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

namespace user = plat::ui::user;

namespace {

using plat::wlan::ScriptedBackend;

// Ties the scripted networks to the scripted adapter: both carry this id.
constexpr const char* kGuid = "{6B1C2A10-0000-4000-8000-00000000A001}";

struct Box {
    unsigned kind;
    std::u16string text;
};

// Stands in for both the broker and the message box. It hands out only the language service,
// answers -1 to other requests, and records each box so that tests can check kind, text and order.
class Host final : public IRequestApp, public IMessageBox {
public:
    Host() { m_localize.SetFolder(plat::toUtf16(std::string(POS_SOURCE_DIR) + "/utility/data/LANG")); }
    int GetInterface(unsigned type, void** out) override
    {
        if (type != reqif::Localize) return -1;
        *out = static_cast<ILocalizeManager*>(&m_localize);
        return 0;
    }
    int Show(HWND, unsigned kind, const std::u16string& text, const std::u16string*) override
    {
        boxes.push_back({kind, text});
        // Answering yes to the question is what leads the dialog on to the pass-phrase prompt.
        return kind == msgbox::kQuestionYesNo ? IDYES : IDOK;
    }
    std::vector<Box> boxes;

private:
    CLocalizeManager m_localize;
};

// Counts the prompts and returns false, which plays a user who cancels, so no pass phrase is ever
// supplied.
class TestSimpleAp : public CSimpleAp {
public:
    int prompts = 0;
    bool AskPassPhrase(std::u16string&) override
    {
        ++prompts;
        return false;
    }
};

class SimpleAp : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        plat::testing::MachineRootTest::SetUp();
        // Makes each test read the language file afresh, with no texts left from an earlier one.
        CLangFile::clearCache();
        m_backend.interfaceList = {{kGuid, u"Adapter"}};
        m_backend.networkList = {{kGuid, {"Home", 90, true, false, u"Home"}},
                                 {kGuid, {"DIRECT-QV-AB12", 60, true, false, u""}}};
    }
    void TearDown() override
    {
        // The handlers capture locals of the test body by reference, so none may stay installed
        // after it.
        plat::ui::setModalHandler(nullptr);
        plat::testing::MachineRootTest::TearDown();
    }
    // The dialog keeps pointers into the fixture. Its outcome is read from m_wlan afterwards, not
    // from the dialog.
    void prepare(CSimpleAp& dlg)
    {
        dlg.m_pBroker = &m_host;
        dlg.m_pMessageBox = &m_host;
        dlg.m_pWlan = &m_wlan;
        dlg.m_caption = u"Simple AP";
    }
    // Member order matters here: the clock and the backend come before the scopes that install
    // them, so on destruction each scope ends first.
    plat::ScaledClock m_fast{100.0};
    plat::ScopedClock m_scope{m_fast};
    ScriptedBackend m_backend;
    plat::wlan::ScopedBackend m_installed{m_backend};
    Host m_host;
    WlanRecord m_wlan;
};

TEST_F(SimpleAp, TheChosenNetworkIsJoinedAndTheRecordSaysSo)
{
    TestSimpleAp dlg;
    prepare(dlg);
    // The handler runs inside DoModal and plays the user, so its checks see the live dialog, and
    // the final click on OK lets DoModal return.
    plat::ui::setModalHandler([&](HWND d) {
        EXPECT_EQ(dlg.m_list.GetItemCount(), 2);
        ASSERT_EQ(ImageList_GetImageCount(dlg.m_images.GetSafeHandle()), addport::kSignalPictures);
        EXPECT_EQ(plat::ui::listViewState(dlg.m_list.m_hWnd)->smallImages, dlg.m_images.GetSafeHandle());
        // Each row's signal picture: quality / 25, 4 counted as 3 (90 gives 3, 60 gives 2).
        for (int row : {0, 1}) {
            LVITEMW item{};
            item.mask = LVIF_IMAGE;
            item.iItem = row;
            ASSERT_TRUE(dlg.m_list.GetItem(&item));
            EXPECT_EQ(item.iImage, row == 0 ? 3 : 2) << "row " << row;
        }
        // OK stays disabled until a row is selected; it is checked again after the click on the
        // list.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDOK)));
        user::tick(plat::ui::find::control(d, addport::IDC_AP_PRINTERS_ONLY), true);
        // The new count is checked after a fresh search with the filter ticked. It drops "Home",
        // so the printer's network moves from row 1 to row 0.
        user::click(plat::ui::find::control(d, addport::IDC_AP_SEARCH));
        ASSERT_EQ(dlg.m_list.GetItemCount(), 1);
        EXPECT_EQ(std::u16string(dlg.m_list.GetItemText(0, 0)), u"DIRECT-QV-AB12");
        user::clickListItem(plat::ui::find::control(d, addport::IDC_AP_LIST), 0);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDOK)));
        user::click(plat::ui::find::control(d, IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(m_wlan.bConnectionChanged, 1);
    EXPECT_EQ(dlg.prompts, 0);
    ASSERT_EQ(m_backend.profilesWritten().size(), 1u);
    // No prompt was needed because the key comes from the network's name: for "DIRECT-QV-AB12", 14
    // characters long, it equals the last ten, "CT-QV-AB12".
    EXPECT_NE(m_backend.profilesWritten()[0].find("<keyMaterial>CT-QV-AB12</keyMaterial>"),
              std::string::npos);
}

TEST_F(SimpleAp, ElevenFailedChecksAskForThePassPhraseAndCancelGivesMessageFour)
{
    // Connecting never leads to the connected state, so the dialog's checks run out.
    m_backend.connectSetsConnected = false;
    TestSimpleAp dlg;
    prepare(dlg);
    plat::ui::setModalHandler([&](HWND d) {
        // Without the filter both networks are listed, so the printer's is row 1.
        user::clickListItem(plat::ui::find::control(d, addport::IDC_AP_LIST), 1);
        user::click(plat::ui::find::control(d, IDOK));
    });
    const std::uint64_t start = m_fast.nowMs();
    // The dialog returns IDOK even though nothing was joined. A caller has to look at
    // bConnectionChanged to learn the outcome.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Eleven checks have ten waits between them, hence the factor 10. The time is taken from the
    // scaled clock, the one the dialog's waits run on.
    EXPECT_GE(m_fast.nowMs() - start, 10u * addport::kConnectCheckMs);
    EXPECT_EQ(dlg.prompts, 1);
    EXPECT_EQ(m_wlan.bConnectionChanged, 0);
    // The order is fixed: first the question, answered yes, then after the cancelled prompt the
    // warning.
    ASSERT_EQ(m_host.boxes.size(), 2u);
    EXPECT_EQ(m_host.boxes[0].kind, msgbox::kQuestionYesNo);
    EXPECT_EQ(m_host.boxes[1].kind, msgbox::kWarning);
    EXPECT_EQ(m_host.boxes[1].text, u"Could not connect to the printer.");
}

TEST_F(SimpleAp, WithoutTheServiceItShowsMessageFiveAndCloses)
{
    m_backend.serviceAvailable = false;
    TestSimpleAp dlg;
    prepare(dlg);
    // No modal handler is set, so nobody clicks anything: the dialog has to close by itself after
    // the warning.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0].kind, msgbox::kWarning);
    EXPECT_NE(m_host.boxes[0].text.find(u"could not be listed"), std::u16string::npos);
}

TEST(SimpleApInstruction, TheTwoLayouts)
{
    // One letter per step makes the grouping visible: the text splits the twelve steps into groups
    // of five, four and three, with two empty lines between groups.
    const std::u16string steps[12] = {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j", u"k", u"l"};
    // In this layout the first step of each group starts at the margin and the others are indented
    // by one blank.
    EXPECT_EQ(addport::InstructionText(u"I", steps, true),
              u"I\n\na\n b\n c\n d\n e\n\n\nf\n g\n h\n i\n\n\nj\n k\n l\n");
    // An empty introduction takes its line breaks with it, so the text starts directly with the
    // first step.
    EXPECT_EQ(addport::InstructionText(u"", steps, true).substr(0, 5), u"a\n b\n");
    // Here nothing is indented, but the fourth and ninth steps, d and i, are marked with an arrow
    // as results.
    EXPECT_EQ(addport::InstructionText(u"I", steps, false),
              u"I\n\na\nb\nc\n => d\n\n\ne\nf\ng\nh\n => i\n\n\nj\nk\nl\n");
}

}   // namespace
