// The Bonjour page against a host double: what the printer's data shows, what each build step
// writes, the printer-name rules and the values outside the vocabulary.
#include "pages/BonjourPage/Bonjour12View.h"

#include "pages/common/testing/PageHost.h"

using namespace bonjourpage;

namespace {

namespace user = plat::ui::user;

const std::map<std::string, std::string> kPrinter = {
    {"Setting/BonjourCfg/Validity_Select", "Enable"},  {"Setting/BonjourCfg/Name", "RC80T-1.local"},
    {"Setting/BonjourCfg/PrinterName", "Front Desk"},  {"Setting/BonjourCfg/Location", "Counter 1"},
    {"Setting/BonjourCfg/WideArea_Select", "Disable"}, {"Setting/BonjourCfg/PrinterName_LenSpec", "1,41"},
    {"Setting/NwDevInfo/PasswordAuth", "Disable"},
};

class BonjourPage : public pagehost::PageTest<CBonjour12ViewCtrl, CBonjour12View> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        held() = kPrinter;
    }
};

TEST_F(BonjourPage, ShowsTheSettingsAndWritesThemWithoutThePassword)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(checked(IDC_ENABLE));
    EXPECT_EQ(text(IDC_NAME), u"RC80T-1.local");
    EXPECT_EQ(text(IDC_PRINTER_NAME), u"Front Desk");
    EXPECT_EQ(text(IDC_LOCATION), u"Counter 1");
    EXPECT_EQ(text(IDC_WIDE_AREA), u"Disable");
    user::chooseItemText(item(IDC_WIDE_AREA), u"Enable");
    ASSERT_EQ(store(), 1);
    request().clear();
    ASSERT_EQ(m_ctrl->CallFunction(pagefn::BatchBuild, 1), 1);
    EXPECT_EQ(request().count(netauth::kRequestPasswordKey), 0u);
    EXPECT_EQ(request()["Setting/BonjourCfg/WideArea_Select"], "Enable");
    EXPECT_EQ(request()["Setting/BonjourCfg/PrinterName"], "Front Desk");
    EXPECT_EQ(request().size(), 3u);   // name and location are never written
}

TEST_F(BonjourPage, DisabledWritesOnlyTheSwitchWhateverTheName)
{
    ASSERT_NO_FATAL_FAILURE(start());
    user::click(item(IDC_ENABLE));
    EXPECT_FALSE(enabled(IDC_PRINTER_NAME));
    user::replaceText(item(IDC_PRINTER_NAME), u"");   // invalid, but not in use
    EXPECT_TRUE(m_view->IsValid());
    ASSERT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r.size(), 1u);
    EXPECT_EQ(r["Setting/BonjourCfg/Validity_Select"], "Disable");
}

TEST_F(BonjourPage, PrinterNameRules)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const HWND edit = item(IDC_PRINTER_NAME);
    user::replaceText(edit, u"");
    ::SetFocus(edit);
    user::typeText(edit, u"a_b.c (d)-e9");
    EXPECT_EQ(plat::win::windowText(edit), u"abc (d)-e9");   // "_" and "." cannot be typed
    const std::u16string longest(41, u'x');
    const struct {
        std::u16string name;
        bool valid;
    } rows[] = {
        /* 0: begins with a digit */ {u"9 Desk", false},
        /* 1: the same after "(" */ {u"(9 Desk", true},
        /* 2 */ {u"Desk", true},
        /* 3 */ {u"", false},
        /* 4: the length specification "1,41" */ {longest, true},
        /* 5 */ {u"-Desk", true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ::SetWindowTextW(edit, rows[i].name.c_str());
        EXPECT_EQ(m_view->m_edtPrinterName.IsInputValid() != FALSE, rows[i].valid) << "row " << i;
        EXPECT_EQ(m_view->IsValid(), rows[i].valid) << "row " << i;
    }
    EXPECT_EQ(m_view->m_edtPrinterName.m_nMaxLength, 41);
    EXPECT_EQ(::SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 41);
}

TEST_F(BonjourPage, UnknownValuesStayOutOfTheRequest)
{
    held()["Setting/BonjourCfg/Validity_Select"] = "On";
    held()["Setting/BonjourCfg/WideArea_Select"] = "maybe";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::Done);   // the key is there
    EXPECT_FALSE(checked(IDC_ENABLE));
    EXPECT_EQ(::SendMessageW(item(IDC_WIDE_AREA), CB_GETCURSEL, 0, 0), -1);
    ASSERT_EQ(store(), 1);
    EXPECT_TRUE(built().empty());
    user::click(item(IDC_ENABLE));   // the user sets it
    ASSERT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r["Setting/BonjourCfg/Validity_Select"], "Enable");
    EXPECT_EQ(r.count("Setting/BonjourCfg/WideArea_Select"), 0u);
}

TEST_F(BonjourPage, WithoutTheSwitchThePageIsNotListedAndWritesNothing)
{
    held().erase("Setting/BonjourCfg/Validity_Select");
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::NotListed);
    EXPECT_TRUE(built().empty());
}

}   // namespace
