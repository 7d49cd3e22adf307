// The certificate renewal page against a host double: the boxes and the time from the printer's
// data, the enable rules, what the build step writes, the page check, and code 38 (1 only for a
// save that switches the update on against what the printer last reported).
#include "pages/CertRenewPage/AutoCertUpdateView.h"

#include "pages/common/testing/PageHost.h"

using namespace certrenewpage;

namespace {

namespace user = plat::ui::user;
using Keys = std::map<std::string, std::string>;

Keys printer(const char* on, const char* timeSelect, const char* time)
{
    Keys keys = {{"Setting/NwDevInfo/PasswordAuth", "Disable"}};
    if (on) keys[kValidityKey] = on;
    if (timeSelect) keys[kTimeSelectKey] = timeSelect;
    if (time) keys[kTimeKey] = time;
    return keys;
}

class CertRenewPage : public pagehost::PageTest<CAutoCertUpdateViewCtrl, CAutoCertUpdateView> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        held() = printer("Enable", "Enable", "23:59");
    }
    int spin(int id) const { return int(::SendMessageW(item(id), UDM_GETPOS32, 0, 0)); }
    void setTime(int hour, int minute)
    {
        ::SendMessageW(item(IDC_HOUR_SPIN), UDM_SETPOS32, 0, hour);
        ::SendMessageW(item(IDC_MINUTE_SPIN), UDM_SETPOS32, 0, minute);
    }
    int renew() { return m_ctrl->CallFunction(pagefn::CertRenew, 0); }
};

TEST_F(CertRenewPage, ShowsThePrinterAndWritesWhatIsSet)
{
    start();
    EXPECT_TRUE(checked(IDC_AUTO_UPDATE));
    EXPECT_TRUE(checked(IDC_TIME_SELECT));
    EXPECT_EQ(spin(IDC_HOUR_SPIN), 23);
    EXPECT_EQ(spin(IDC_MINUTE_SPIN), 59);
    EXPECT_EQ(text(IDC_HOUR), u"23");
    EXPECT_EQ(text(IDC_MINUTE), u"59");
    EXPECT_EQ(text(IDC_AUTO_UPDATE), u"Automatic Update of CA-signed certificates");
    for (int id : {IDC_TIME_SELECT, IDC_HOUR, IDC_HOUR_SPIN, IDC_MINUTE, IDC_MINUTE_SPIN, IDC_ABOUT_RELATED})
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_EQ(built(), (Keys{{kValidityKey, "Enable"}, {kTimeSelectKey, "Enable"}, {kTimeKey, "23:59"}}));

    setTime(7, 5);
    EXPECT_EQ(store(), 1);
    EXPECT_EQ(held()[kTimeKey], "07:05") << "hour 7, minute 5";
    user::tick(item(IDC_TIME_SELECT), false);
    for (int id : {IDC_HOUR, IDC_HOUR_SPIN, IDC_MINUTE, IDC_MINUTE_SPIN, IDC_TIME_LABEL, IDC_COLON})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(IDC_TIME_SELECT));
    EXPECT_EQ(store(), 1) << "the shown page stores before the build step";
    EXPECT_EQ(built(), (Keys{{kValidityKey, "Enable"}, {kTimeSelectKey, "Disable"}, {kTimeKey, "07:05"}}))
        << "the time unchecked: \"Disable\" and the last time";

    user::tick(item(IDC_AUTO_UPDATE), false);
    EXPECT_FALSE(enabled(IDC_TIME_SELECT));
    EXPECT_FALSE(enabled(IDC_HOUR));
    EXPECT_EQ(store(), 1);
    EXPECT_EQ(built(), (Keys{{kValidityKey, "Disable"}})) << "off writes only the switch";
}

TEST_F(CertRenewPage, UnknownTextsAndAMissingTimeAreNotWritten)
{
    held() = printer("enable", "Sometimes", nullptr);
    start();
    EXPECT_TRUE(checked(IDC_AUTO_UPDATE)) << "\"enable\" reads as on";
    EXPECT_FALSE(checked(IDC_TIME_SELECT));
    EXPECT_EQ(spin(IDC_HOUR_SPIN), 0);
    EXPECT_EQ(spin(IDC_MINUTE_SPIN), 0);
    EXPECT_EQ(built(), (Keys{{kValidityKey, "Enable"}}))
        << "the unknown choice of time stays as the printer has it, and no 00:00 is sent";
    user::tick(item(IDC_TIME_SELECT), true);
    EXPECT_EQ(store(), 1);
    EXPECT_EQ(built(), (Keys{{kValidityKey, "Enable"}, {kTimeSelectKey, "Enable"}, {kTimeKey, "00:00"}}))
        << "a time the user set is sent";
    m_ctrl.reset();

    held() = printer("Enable", "Enable", nullptr);
    start();
    EXPECT_TRUE(checked(IDC_TIME_SELECT));
    EXPECT_EQ(store(), 1);
    EXPECT_EQ(built(), (Keys{{kValidityKey, "Enable"}, {kTimeSelectKey, "Enable"}}))
        << "the time shown for a missing one is not sent until it is changed";
    setTime(6, 45);
    EXPECT_EQ(store(), 1);
    EXPECT_EQ(built()[kTimeKey], "06:45");
}

TEST_F(CertRenewPage, PageCheck)
{
    struct Row {
        int mode;
        Keys held;
        int expected;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {runmode::Normal, {}, pageresult::NotListed, "no \"Validity_Select\""},
        /* 1 */ {runmode::Reserved4, {}, 1, "run mode 4 reads nothing"},
        /* 2 */ {runmode::FileCert, {}, pageresult::NotListed, "checked in run mode 4 only"},
        /* 3 */ {runmode::Normal, printer("Disable", nullptr, nullptr), 1, "the key is there"},
    };
    for (const Row& r : rows) {
        held() = r.held;
        m_host.commandLine.mode = r.mode;
        start();
        EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), r.expected)
            << "row " << int(&r - rows) << ": " << r.source;
        m_ctrl.reset();
    }
    held() = printer("Disable", "Disable", "03:30");
    start();
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::TakesPartInBatch, 0), 1);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::TakeCertCommands, 0), pageresult::NoFunction);
    EXPECT_EQ(m_ctrl->CallFunction(99, 0), pageresult::NoFunction);
}

TEST_F(CertRenewPage, Code38AnswersOnlyForSwitchingTheUpdateOn)
{
    struct Row {
        const char* printerValue;
        bool tickOn;   // the user's choice of the switch
        int finish;    // the argument of 48 after the store, 0 for none
        int expected;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {"Disable", true, 0, 1, "off to on"},
        /* 1 */ {"Enable", true, 0, 0, "it was on"},
        /* 2 */ {"Enable", false, 0, 0, "on to off"},
        /* 3 */ {"Disable", false, 0, 0, "off stays off"},
        /* 4 */ {"Disable", true, 1, 0, "after 48 with 1 the printer has it on"},
        /* 5 */ {"Disable", true, -64, 1, "a failed save leaves the printer off"},
    };
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        held() = printer(r.printerValue, "Disable", "03:30");
        start();
        user::tick(item(IDC_AUTO_UPDATE), r.tickOn);
        EXPECT_EQ(store(), 1) << "row " << n;
        // Shown again, the page reads its own stored change: still not the printer's.
        m_ctrl->CallFunction(pagefn::Activate, 0);
        EXPECT_EQ(checked(IDC_AUTO_UPDATE), r.tickOn) << "row " << n;
        if (r.finish) {
            EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchRefresh, r.finish), 1) << "row " << n;
        }
        EXPECT_EQ(renew(), r.expected) << "row " << n << ": " << r.source;
        m_ctrl.reset();
    }
}

}   // namespace
