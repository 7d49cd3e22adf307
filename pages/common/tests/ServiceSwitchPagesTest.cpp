// The service switch pages against a host double: what loads as on, what each page writes, the
// print page's notice of the services that use it, and the calls between the device and the
// print page through the host (codes 4 and 5, the question before the device page depends on the
// print page).
#include "pages/CloudPage/CloudView.h"
#include "pages/VexaDevicePage/VexaDeviceView.h"
#include "pages/VexaPrintPage/VexaPrintView.h"

#include "pages/common/testing/PageHost.h"
#include "utility/include/HostMessages.h"

using namespace switchpage;

namespace {

namespace user = plat::ui::user;

constexpr char kPrintKey[] = "Setting/Vexa-Print/Active";
constexpr char kDeviceKey[] = "Setting/Vexa-Device/Active";
// Held as "Disable" where a page must store without a password. "Enable", with an unknown
// authentication state, makes the device page's store stop at the password.
constexpr char kNoPassword[] = "Setting/NwDevInfo/PasswordAuth";

using VexaPrintPage = pagehost::PageTest<CVexaPrintViewCtrl, CVexaPrintView>;
using VexaDevicePage = pagehost::PageTest<CVexaDeviceViewCtrl, CVexaDeviceView>;
using CloudPage = pagehost::PageTest<CCloudViewCtrl, CCloudView>;

TEST_F(CloudPage, OnlyOnLoadsAsOnAndTheSwitchWritesOnOrOff)
{
    const struct {
        const char* text;   // null: no key
        bool on;
        int listed;
    } rows[] = {
        /* 0 */ {"ON", true, pageresult::Done},
        /* 1 */ {"on", false, pageresult::Done},
        /* 2 */ {"ON ", false, pageresult::Done},
        /* 3 */ {"", false, pageresult::Done},
        /* 4 */ {"Enable", false, pageresult::Done},
        /* 5 */ {nullptr, false, pageresult::NotListed},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The whole map is replaced, so no key of the row before remains and row 5 really has no
        // Active key.
        held() = {{kNoPassword, "Disable"}};
        if (rows[i].text) held()["Setting/Cloud/Active"] = rows[i].text;
        // A failed ASSERT inside start() only leaves start(); this wrapper also ends the test,
        // which would otherwise go on with a page that is not ready.
        ASSERT_NO_FATAL_FAILURE(start());
        // The list check asks whether the key is there, not what it holds: the empty text gives
        // Done, the missing key NotListed.
        EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), rows[i].listed) << "row " << i;
        EXPECT_EQ(checked(IDC_SWITCH), rows[i].on) << "row " << i;
        EXPECT_EQ(m_ctrl->CallFunction(kServiceOnCode, 0), pageresult::NoFunction) << "row " << i;
        user::click(item(IDC_SWITCH));
        ASSERT_EQ(store(), 1);
        // The click inverts what was loaded: row 0 goes from on to "OFF", while "on" in row 1
        // loaded as off and becomes "ON". Row 5 writes the key although the printer did not hold
        // it.
        EXPECT_EQ(built()["Setting/Cloud/Active"], rows[i].on ? "OFF" : "ON") << "row " << i;
        m_ctrl.reset();
    }
}

TEST_F(VexaPrintPage, TheNoticeListsTheServicesInUseAndLocksTheSwitch)
{
    // Each service has its own text for being in use: forwarding counts with "ON w/cut" or "ON w/o
    // cut", so the plain "ON" of row 2 does not count, nor do "Enable" and "on" for the other two.
    const struct {
        const char* pull;
        const char* forwarding;
        const char* device;
        const char16_t* lines;   // empty: no notice, the switch free
    } rows[] = {
        /* 0 */ {"ON", "ON w/o cut", "OFF", u"Server-Fetch Printing\r\nPrint Forwarding\r\n"},
        /* 1 */ {"OFF", "ON w/cut", "ON", u"Print Forwarding\r\nVexa-Device\r\n"},
        /* 2 */ {"Enable", "ON", "on", u""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        held() = {{kPrintKey, "ON"},
                  {"Setting/ServerPullPrint/Active", rows[i].pull},
                  {"Setting/PrintForwarding/PrintForwarding", rows[i].forwarding},
                  {kDeviceKey, rows[i].device}};
        ASSERT_NO_FATAL_FAILURE(start());
        const std::u16string lines = rows[i].lines;
        EXPECT_EQ(text(IDC_NOTICE), lines.empty() ? u""
                                                   : u"Vexa-Print cannot be switched off while these "
                                                     u"functions use it:\r\n\r\n" + lines)
            << "row " << i;
        EXPECT_EQ(enabled(IDC_SWITCH), lines.empty()) << "row " << i;
        EXPECT_FALSE(visible(IDC_SECOND)) << "row " << i;
        m_ctrl.reset();
    }
}

TEST_F(VexaPrintPage, CodeFourAppendsItsNameWithinTheBufferAndCodeFiveSwitchesOn)
{
    held() = {{kPrintKey, "ON"}};
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_ctrl->CallFunction(kServiceOnCode, 0), pageresult::InvalidInput);

    const struct {
        // The name with its line break has 12 characters. After 250 used, 9 fit before the
        // terminator at index 259; after 259 used, none does.
        size_t used;              // characters already in the buffer
        const char16_t* added;    // what follows them
    } rows[] = {
        /* 0 */ {0, u"Vexa-Print\r\n"},
        /* 1 */ {250, u"Vexa-Prin"},   // 259 characters and the terminator
        /* 2 */ {259, u""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::u16string buffer(kNameBufferSize + 1, u'#');   // one guard character past the end
        std::fill_n(buffer.begin(), rows[i].used, u'x');
        buffer[rows[i].used] = 0;
        EXPECT_EQ(m_ctrl->CallFunction(kServiceOnCode, reinterpret_cast<INT_PTR>(buffer.data())), 1) << "row " << i;
        EXPECT_EQ(std::u16string(buffer.c_str()), std::u16string(rows[i].used, u'x') + rows[i].added) << "row " << i;
        EXPECT_EQ(buffer[kNameBufferSize], u'#') << "row " << i;
    }
    std::u16string full(kNameBufferSize, u'x');   // no terminator: not touched
    m_ctrl->CallFunction(kServiceOnCode, reinterpret_cast<INT_PTR>(full.data()));
    EXPECT_EQ(full, std::u16string(kNameBufferSize, u'x'));

    // Changed under the open page: code 4 must answer from the held data as it is now, not from
    // what was loaded as on.
    held()[kPrintKey] = "OFF";
    char16_t empty[kNameBufferSize] = {};
    m_ctrl->CallFunction(kServiceOnCode, reinterpret_cast<INT_PTR>(empty));
    EXPECT_EQ(empty[0], 0) << "off: nothing appended";
    m_ctrl->CallFunction(pagefn::Activate, 0);
    EXPECT_EQ(m_ctrl->CallFunction(kSwitchOnCode, 0), 1);
    EXPECT_EQ(held()[kPrintKey], "ON") << "stored as held, nothing sent";
    EXPECT_EQ(m_view->IsModified(), 1);
}

TEST_F(VexaDevicePage, DeviceDataNotificationKeepsItOnAndSwitchesThePrintPageOn)
{
    held() = {{kNoPassword, "Disable"}, {kDeviceKey, "OFF"}, {"Setting/DeviceDataNotification/Active", "ON"}};
    m_host.models.fw12 = false;
    // Without this function the double would answer NotBound, as if the print page were not
    // loaded.
    m_host.pageCall = [](WPARAM, LPARAM) -> LRESULT { return 1; };
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(checked(IDC_SWITCH));
    EXPECT_FALSE(enabled(IDC_SWITCH));
    EXPECT_EQ(text(IDC_SECOND), u"Vexa-Device stays on while these functions use it:\r\n\r\nDevice Data Notification\r\n");
    EXPECT_FALSE(visible(IDC_RSA_NOTE)) << "the model lacks Support/FW12";
    // No click was made: the page shows on while the held key says "OFF", and that difference
    // counts as a change.
    EXPECT_EQ(m_view->IsModified(), 1) << "the printer has it off";
    // Drops any calls made while the page loaded, so the check below sees the build's alone.
    m_host.pageCalls.clear();
    EXPECT_EQ(built()[kDeviceKey], "ON");
    EXPECT_EQ(m_host.pageCalls, std::vector<int>{0x6C05});
}

// The device page's store: the administrator first, then the question while the print web service
// would be needed; No stores nothing.
TEST_F(VexaDevicePage, TheQuestionBeforeItDependsOnThePrintPage)
{
    // Row 3 shows that switching off asks nothing even while the print page gives its name; row 4
    // that the password comes before the question, so its IDYES is never used.
    const struct {
        bool switchOn;
        bool printOn;            // the print page appends its name to code 4's buffer
        bool passwordRefused;
        int answer;
        int stored;
        bool asked;
    } rows[] = {
        /* 0 */ {true, true, false, IDNO, jsonview::NothingToWrite, true},
        /* 1 */ {true, true, false, IDYES, 1, true},
        /* 2 */ {true, false, false, IDNO, 1, false},
        /* 3 */ {false, true, false, IDNO, 1, false},
        /* 4 */ {true, true, true, IDYES, pageresult::InvalidInput, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The held key starts opposite to the wanted state, since the click below toggles it.
        held() = {{kDeviceKey, rows[i].switchOn ? "OFF" : "ON"}};
        held()[kNoPassword] = rows[i].passwordRefused ? "Enable" : "Disable";
        m_block.nAuthState = rows[i].passwordRefused ? netauth::kUnknown : netauth::kNotAsked;
        // Stands in for the print page: only code 4 to that page can fill the buffer, and every
        // call is answered 1.
        m_host.pageCall = [&](WPARAM w, LPARAM l) -> LRESULT {
            if (w == makePageCall(kPrintPageNumber, kServiceOnCode) && rows[i].printOn)
                AppendWithin(reinterpret_cast<char16_t*>(l), kNameBufferSize, u"Vexa-Print\r\n");
            return 1;
        };
        // The host outlives the rows, so the calls of the row before must go.
        m_host.box.calls.clear();
        m_host.box.questionAnswer = rows[i].answer;
        ASSERT_NO_FATAL_FAILURE(start());
        user::click(item(IDC_SWITCH));
        // A modal dialog would wait for a user; this cancels it, which in row 4 leaves the
        // password ungiven and the store refused.
        plat::ui::setModalHandler([](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_EQ(store(), rows[i].stored) << "row " << i;
        plat::ui::setModalHandler(nullptr);
        // The held key changes only if the store returned 1; in rows 0 and 4 it keeps its starting
        // "OFF".
        EXPECT_EQ(held()[kDeviceKey], rows[i].stored == 1 ? (rows[i].switchOn ? "ON" : "OFF")
                                                          : (rows[i].switchOn ? "OFF" : "ON"))
            << "row " << i;
        // An ASSERT, because calls[0] is read next and an empty list must end the test first.
        ASSERT_EQ(m_host.box.calls.size(), rows[i].asked ? 1u : 0u) << "row " << i;
        if (rows[i].asked) {
            EXPECT_EQ(m_host.box.calls[0].text,
                      u"This setting also switches on:\nVexa-Print\r\n\nDo you want to continue?\n")
                << "row " << i;
        }
        m_ctrl.reset();
    }
}

}   // namespace
