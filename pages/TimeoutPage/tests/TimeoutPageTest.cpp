// The timeout page against a host double: what each printer's data shows, what each build step
// writes, the ranges and their clamping, the custom port by the model's capability, and the
// timeouts the printer did not report.
#include "pages/TimeoutPage/TimeoutView.h"

#include "pages/common/testing/PageHost.h"

using namespace timeoutpage;

namespace {

namespace user = plat::ui::user;

const std::map<std::string, std::string> kPrinter = {
    {kLprKey, "90"},        {"Setting/LprCfg/Timeout_IntSpec", "0,3600,1"},
    {kPort9100Key, "0"},    {"Setting/Port9100Cfg/Timeout_IntSpec", "0,3600,1"},
    {kCustomRawKey, "300"}, {"Setting/CustomRawPortCfg/Timeout_IntSpec", "0,3600,1"},
};

class TimeoutPage : public pagehost::PageTest<CTimeoutViewCtrl, CTimeoutView> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        held() = kPrinter;
    }
    std::u16string editText(int id) { return text(id); }
    void typeInto(int id, std::u16string_view value)
    {
        user::replaceText(item(id), value);
        ::SetFocus(item(IDC_LPR));   // the edit loses the focus
    }
};

TEST_F(TimeoutPage, ShowsTheTimeoutsAndWritesThemBack)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(checked(IDC_LPR));
    EXPECT_EQ(editText(IDC_LPR_EDIT), u"90");
    EXPECT_FALSE(checked(IDC_RAW));
    EXPECT_FALSE(enabled(IDC_RAW_EDIT));
    EXPECT_TRUE(visible(IDC_CUSTOM));
    EXPECT_EQ(editText(IDC_CUSTOM_EDIT), u"300");
    EXPECT_EQ(text(IDC_LPR), u"LPR");   // the caption of the language file

    user::click(item(IDC_LPR));   // LPR off
    EXPECT_FALSE(enabled(IDC_LPR_EDIT));
    EXPECT_TRUE(enabled(IDC_LPR_SPIN));   // the up-down control is not switched
    ASSERT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r[kLprKey], "0");
    EXPECT_EQ(r[kPort9100Key], "0");
    EXPECT_EQ(r[kCustomRawKey], "300");
    EXPECT_EQ(r.size(), 3u);
}

TEST_F(TimeoutPage, TypedValuesAreForcedIntoTheRangeOnFocusLoss)
{
    held()["Setting/LprCfg/Timeout_IntSpec"] = "0,600";   // for LPR only
    ASSERT_NO_FATAL_FAILURE(start());
    user::click(item(IDC_RAW));
    const struct {
        int edit;
        const char16_t* typed;
        const char16_t* shown;
    } rows[] = {
        /* 0: the default range */ {IDC_RAW_EDIT, u"5000", u"3600"},
        /* 1 */ {IDC_RAW_EDIT, u"0", u"1"},
        /* 2: the printer's LPR range (three digits at most) */ {IDC_LPR_EDIT, u"700", u"600"},
        /* 3 */ {IDC_LPR_EDIT, u"0", u"1"},
        /* 4 */ {IDC_RAW_EDIT, u"601", u"601"},
        /* 5 */ {IDC_LPR_EDIT, u"600", u"600"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ::SetFocus(item(rows[i].edit));
        user::replaceText(item(rows[i].edit), rows[i].typed);
        ::SetFocus(item(IDC_CUSTOM));
        EXPECT_EQ(editText(rows[i].edit), rows[i].shown) << "row " << i;
    }
    ASSERT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r[kLprKey], "600");
    EXPECT_EQ(r[kPort9100Key], "601");
}

TEST_F(TimeoutPage, WithoutTheCapabilityTheCustomPortIsHiddenUnreadAndUnwritten)
{
    m_host.models.fw12 = false;
    held()[kCustomRawKey] = "not read";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_FALSE(m_view->HasCustomPort());
    for (int id : {IDC_CUSTOM_FRAME, IDC_CUSTOM, IDC_CUSTOM_EDIT, IDC_CUSTOM_SPIN})
        EXPECT_FALSE(visible(id)) << id;
    EXPECT_EQ(m_view->Current().customRaw, -1);
    auto r = built();
    EXPECT_EQ(r.count(kCustomRawKey), 0u);
    EXPECT_EQ(r.size(), 2u);
    // The port 9100 write's failure is the result; an LPR failure is reported the same way.
    m_host.engines.info.request.refused = {kPort9100Key};
    EXPECT_EQ(built(-5000).count(kLprKey), 1u);
    m_host.engines.info.request.refused = {kLprKey};
    EXPECT_EQ(built(-5000).count(kPort9100Key), 1u);
}

TEST_F(TimeoutPage, UnreportedTimeoutsStayUnknownUntilTheUserSetsThem)
{
    held().erase(kLprKey);
    held()[kPort9100Key] = "ninety";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::NotListed);   // no LPR key
    EXPECT_FALSE(checked(IDC_LPR));
    EXPECT_EQ(editText(IDC_LPR_EDIT), u"");
    EXPECT_FALSE(checked(IDC_RAW));
    ASSERT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r.count(kLprKey), 0u);
    EXPECT_EQ(r.count(kPort9100Key), 0u);
    EXPECT_EQ(r[kCustomRawKey], "300");

    // Set by the user: the box alone, or box and number.
    user::click(item(IDC_RAW));
    user::click(item(IDC_RAW));   // and off again: "0" is what the user chose
    user::click(item(IDC_LPR));
    ::SetFocus(item(IDC_LPR_EDIT));
    user::replaceText(item(IDC_LPR_EDIT), u"45");
    ::SetFocus(item(IDC_RAW));
    ASSERT_EQ(store(), 1);
    r = built();
    EXPECT_EQ(r[kLprKey], "45");
    EXPECT_EQ(r[kPort9100Key], "0");
}

TEST_F(TimeoutPage, ChangesCountOnlyWhenAValueDiffers)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::Done);
    m_view->CollectSettings();
    EXPECT_EQ(m_view->IsModified(), 0);
    user::click(item(IDC_CUSTOM));
    user::click(item(IDC_CUSTOM));   // off and on again: 300 as before
    m_view->CollectSettings();
    EXPECT_EQ(m_view->IsModified(), 0);
    user::click(item(IDC_CUSTOM));
    m_view->CollectSettings();
    EXPECT_EQ(m_view->IsModified(), 1);
    EXPECT_EQ(m_ctrl->CallFunction(77, 0), pageresult::NoFunction);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::TakesPartInBatch, 0), 1);
}

}   // namespace
