// The automatic-connection page against a host double: the one setting as the printer's data
// gives it, what each build step writes, and when a change counts.
#include "pages/AutoConnectPage/AutoConnectionView.h"

#include "pages/common/testing/PageHost.h"

using namespace autoconnpage;

namespace {

namespace user = plat::ui::user;

using AutoConnectPage = pagehost::PageTest<CAutoConnectionViewCtrl, CAutoConnectionView>;

TEST_F(AutoConnectPage, ShowsAndWritesTheSettingWithoutThePassword)
{
    held() = {{kAutoKey, "Enable"}, {"Setting/NwDevInfo/PasswordAuth", "Disable"}};
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(checked(IDC_ENABLE));
    EXPECT_EQ(text(IDC_FRAME), u"Auto Connection");
    user::click(item(IDC_DISABLE));
    ASSERT_EQ(store(), 1);
    request().clear();
    ASSERT_EQ(m_ctrl->CallFunction(pagefn::BatchBuild, 1), 1);
    EXPECT_EQ(request().size(), 1u);   // no password key
    EXPECT_EQ(request()[kAutoKey], "Disable");
}

TEST_F(AutoConnectPage, EnableDisableAndEnableAgainIsNoChange)
{
    held() = {{kAutoKey, "Enable"}};
    ASSERT_NO_FATAL_FAILURE(start());
    for (int id : {IDC_DISABLE, IDC_ENABLE}) user::click(item(id));
    m_view->CollectSettings();
    EXPECT_EQ(m_view->IsModified(), 0);
    user::click(item(IDC_DISABLE));
    m_view->CollectSettings();
    EXPECT_EQ(m_view->IsModified(), 1);
}

TEST_F(AutoConnectPage, AnUnknownTextIsNotWrittenUntilChosen)
{
    const struct {
        const char* text;   // null: no key
        int listed;
    } rows[] = {
        /* 0 */ {"Sometimes", pageresult::Done},
        /* 1 */ {"enable", pageresult::Done},
        /* 2 */ {nullptr, pageresult::NotListed},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        held().clear();
        if (rows[i].text) held()[kAutoKey] = rows[i].text;
        ASSERT_NO_FATAL_FAILURE(start());
        EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), rows[i].listed) << "row " << i;
        EXPECT_FALSE(checked(IDC_ENABLE)) << "row " << i;
        EXPECT_FALSE(checked(IDC_DISABLE)) << "row " << i;
        ASSERT_EQ(store(), 1);
        EXPECT_TRUE(built().empty()) << "row " << i;
        m_ctrl.reset();
    }
}

}   // namespace
