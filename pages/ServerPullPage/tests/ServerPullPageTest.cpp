// The server-fetch printing page against a host double: the servers, the shared settings and the
// sealed credentials as the printer's data gives them, what each build writes (and, with the
// service off, what it leaves out), the question before the print web service is needed, and the
// cut reserve time-out of the models for Japan.
#include "pages/ServerPullPage/ServerPullPrintView.h"

#include "pages/common/ServiceSwitchView.h"
#include "pages/common/testing/PageHost.h"

#include "pagekit/FrameworkUtil.h"
#include "utility/include/HostMessages.h"

#include "platform/testing/PlatformTesting.h"

#include <filesystem>

using namespace serverpullpage;

namespace {

namespace user = plat::ui::user;

constexpr char kNoPassword[] = "Setting/NwDevInfo/PasswordAuth";

std::string key(const char* name) { return std::string("Setting/ServerPullPrint/") + name; }
std::string open(const std::string& sealed)
{
    pagekit::Bytes envelope;
    std::string out;
    if (pagekit::Base64Decode(sealed, envelope)) pagekit::DecryptToText(envelope, out);
    return out;
}

class ServerPullPage : public pagehost::PageTest<CServerPullPrintViewCtrl, CServerPullPrintView> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        held() = {
            {kNoPassword, "Disable"},
            {key("Active"), "ON"},
            {key("Url1"), "https://a.example/pull"},
            {key("Interval1"), "30"},
            {key("Url2"), "http://b.example"},   // no interval: 5
            {key("Url3"), ""},
            {key("Interval3"), "9"},
            {key("Name"), "shop-1"},
            {key("UseServerAuthentication"), "ON"},
            {key("ID"), EncryptPasswordText("user1")},
            {key("Password"), EncryptPasswordText("pw.1")},
        };
    }
    HWND serverItem(int server, int id) const { return ::GetDlgItem(m_view->Server(server)->m_hWnd, id); }
    HWND formItem(int id) const { return ::GetDlgItem(m_view->m_form.m_hWnd, id); }
    // The print web-service page answers code 4 with its name while printOn.
    void printPageOn(bool printOn)
    {
        m_host.pageCall = [printOn](WPARAM w, LPARAM l) -> LRESULT {
            if (w == makePageCall(switchpage::kPrintPageNumber, switchpage::kServiceOnCode) && printOn)
                switchpage::AppendWithin(reinterpret_cast<char16_t*>(l), switchpage::kNameBufferSize,
                                         u"Vexa-Print\r\n");
            return 1;
        };
    }
};

TEST_F(ServerPullPage, ShowsThePrinterAndWritesEveryKeyWithTheCredentialsSealed)
{
    printPageOn(true);
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::Done);
    EXPECT_TRUE(checked(IDC_ENABLE));
    EXPECT_EQ(plat::win::windowText(serverItem(0, serversetting::IDC_USED)), u"Server 1");
    EXPECT_EQ(plat::win::windowText(serverItem(0, serversetting::IDC_URL)), u"https://a.example/pull");
    EXPECT_EQ(plat::win::windowText(serverItem(0, serversetting::IDC_INTERVAL)), u"30");
    EXPECT_EQ(plat::win::windowText(serverItem(1, serversetting::IDC_INTERVAL)), u"5")
        << "URL without interval";
    EXPECT_EQ(::IsDlgButtonChecked(m_view->Server(2)->m_hWnd, serversetting::IDC_USED), BST_UNCHECKED);
    EXPECT_FALSE(::IsWindowEnabled(serverItem(2, serversetting::IDC_URL)));
    EXPECT_EQ(text(IDC_NAME), u"shop-1");
    EXPECT_EQ(m_view->m_cmbUrlEncode.GetComboSelectedItemData(), 1u) << "no key: on";
    EXPECT_EQ(plat::win::windowText(formItem(serverauth::IDC_SA_ID)), u"user1");
    EXPECT_FALSE(visible(IDC_TIMEOUT)) << "not a model for Japan";
    EXPECT_EQ(m_view->IsModified(), 0);

    m_host.pageCalls.clear();
    auto r = built();
    EXPECT_EQ(m_host.pageCalls, std::vector<int>{0x6C05}) << "the print web service switched on";
    EXPECT_EQ(r[key("Active")], "ON");
    EXPECT_EQ(r[key("Url1")], "https://a.example/pull");
    EXPECT_EQ(r[key("Interval1")], "30");
    EXPECT_EQ(r[key("Interval2")], "5");
    EXPECT_EQ(r[key("Url3")], "");
    EXPECT_EQ(r.count(key("Interval3")), 0u) << "an unused server has no interval";
    EXPECT_EQ(r[key("UseUrlEncode")], "ON");
    EXPECT_EQ(r[key("Name")], "shop-1");
    EXPECT_EQ(r[key("UseServerAuthentication")], "ON");
    EXPECT_EQ(r.count(key("CutReserveTimeout")), 0u);
    EXPECT_EQ(r[key("ID")].find("user1"), std::string::npos);
    EXPECT_EQ(open(r[key("ID")]), "user1");
    EXPECT_EQ(open(r[key("Password")]), "pw.1");
}

TEST_F(ServerPullPage, ServerFormsWriteTheirUrlAndIntervalWithinTheirRange)
{
    ASSERT_NO_FATAL_FAILURE(start());
    CServerSettingForm& first = *m_view->Server(0);
    // Cleared: an empty URL and no interval; read back, the server is not used.
    user::click(serverItem(0, serversetting::IDC_USED));
    EXPECT_FALSE(::IsWindowEnabled(serverItem(0, serversetting::IDC_URL)));
    ASSERT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r[key("Url1")], "");
    EXPECT_EQ(r.count(key("Interval1")), 0u);
    held()[key("Url1")] = "";
    first.LoadSettings();
    EXPECT_FALSE(first.Current().used);

    const struct {
        int typed;
        int written;
    } rows[] = {{0, 0}, {86400, 86400}, {86401, 86400}};
    user::click(serverItem(2, serversetting::IDC_USED));
    user::replaceText(serverItem(2, serversetting::IDC_URL), u"https://c.example");
    for (size_t i = 0; i < std::size(rows); ++i) {
        ::SendMessageW(serverItem(2, serversetting::IDC_INTERVAL_SPIN), UDM_SETPOS32, 0, rows[i].typed);
        ASSERT_EQ(store(), 1) << "row " << i;
        r = built();
        EXPECT_EQ(r[key("Url3")], "https://c.example") << "row " << i;
        EXPECT_EQ(r[key("Interval3")], std::to_string(rows[i].written)) << "row " << i;
    }
}

// With the service off only the switch is written, and nothing else counts as a change.
TEST_F(ServerPullPage, OffWritesOnlyTheSwitch)
{
    ASSERT_NO_FATAL_FAILURE(start());
    user::click(item(IDC_ENABLE));
    EXPECT_FALSE(::IsWindowEnabled(serverItem(0, serversetting::IDC_USED)));
    EXPECT_FALSE(::IsWindowEnabled(formItem(serverauth::IDC_SA_ID)));
    EXPECT_FALSE(enabled(IDC_NAME));
    ASSERT_EQ(store(), 1);
    m_host.pageCalls.clear();
    EXPECT_EQ(built(), (std::map<std::string, std::string>{{key("Active"), "OFF"}}));
    EXPECT_TRUE(m_host.pageCalls.empty());

    held()[key("Active")] = "OFF";
    m_ctrl->CallFunction(pagefn::Activate, 0);
    user::replaceText(item(IDC_NAME), u"other");
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::SaveIfChanged, 0), 1);
    EXPECT_EQ(held()[key("Name")], "shop-1");
}

// What makes the page invalid while the service is on; nothing is stored then.
TEST_F(ServerPullPage, ValidityOfTheServersAndTheCredentials)
{
    const struct {
        const char16_t* url2;
        const char16_t* id;
        const char16_t* password;
        bool valid;
    } rows[] = {
        /* 0 */ {u"http://b.example", u"user1", u"pw.1", true},
        /* 1: the scheme alone */ {u"http://", u"user1", u"pw.1", false},
        /* 2: another scheme */ {u"ftp://b.example", u"user1", u"pw.1", false},
        /* 3: a password without an ID */ {u"http://b.example", u"", u"pw.1", false},
        /* 4: an ID without a password */ {u"http://b.example", u"user1", u"", true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ASSERT_NO_FATAL_FAILURE(start());
        ::SetWindowTextW(serverItem(1, serversetting::IDC_URL), rows[i].url2);
        ::SetWindowTextW(formItem(serverauth::IDC_SA_ID), rows[i].id);
        ::SetWindowTextW(formItem(serverauth::IDC_SA_PASSWORD), rows[i].password);
        EXPECT_EQ(m_view->IsValid(), rows[i].valid) << "row " << i;
        if (!rows[i].valid) {
            EXPECT_EQ(store(), jsonview::NotValid) << "row " << i;
            EXPECT_EQ(held()[key("Url2")], "http://b.example") << "row " << i;
        }
        m_ctrl.reset();
    }
}

// The administrator's password first, then the question while the print web service is needed
// ("QV_COMMON_STRING" 1000, the print page's names, 1001 and, in Japanese, the page's 1002).
TEST_F(ServerPullPage, TheQuestionBeforeThePrintWebServiceIsNeeded)
{
    const struct {
        bool printOn;
        bool passwordRefused;
        int langId;
        int answer;
        int stored;
        const char16_t* asked;   // null: no question
    } rows[] = {
        /* 0 */ {true, false, 0x409, IDNO, jsonview::NothingToWrite,
                 u"This setting also switches on:\nVexa-Print\r\n\nDo you want to continue?\n"},
        /* 1 */
        {true, false, 0x409, IDYES, 1,
         u"This setting also switches on:\nVexa-Print\r\n\nDo you want to continue?\n"},
        /* 2 */
        {true, false, 0x411, IDYES, 1,
         u"This setting also switches on:\nVexa-Print\r\n\nDo you want to continue?\n"
         u"Printing may stop for a while when the settings are changed."},
        /* 3 */ {false, false, 0x409, IDNO, 1, nullptr},
        /* 4 */ {true, true, 0x409, IDYES, pageresult::InvalidInput, nullptr},
    };
    // A Japanese language file (the English texts under its name), so that the page keeps the
    // language.
    plat::testing::TempFolder lang("serverpulllang");
    std::filesystem::copy_file(plat::joinPath(POS_BIN_DIR, "LANG/0409.DAT"),
                               plat::joinPath(lang.path(), "0411.DAT"));
    std::filesystem::copy_file(plat::joinPath(POS_BIN_DIR, "LANG/0409.DAT"),
                               plat::joinPath(lang.path(), "0409.DAT"));
    const std::u16string langFolder = plat::toUtf16(lang.path());
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::fill(std::begin(m_block.szLangFolder), std::end(m_block.szLangFolder), u'\0');
        std::copy(langFolder.begin(), langFolder.end(), m_block.szLangFolder);
        held()[key("Name")] = "shop-1";
        held()[kNoPassword] = rows[i].passwordRefused ? "Enable" : "Disable";
        m_block.nAuthState = rows[i].passwordRefused ? netauth::kUnknown : netauth::kNotAsked;
        m_block.nLangId = rows[i].langId;
        printPageOn(rows[i].printOn);
        m_host.box.calls.clear();
        m_host.box.questionAnswer = rows[i].answer;
        ASSERT_NO_FATAL_FAILURE(start());
        user::replaceText(item(IDC_NAME), u"shop-2");
        plat::ui::setModalHandler([](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_EQ(store(), rows[i].stored) << "row " << i;
        plat::ui::setModalHandler(nullptr);
        EXPECT_EQ(held()[key("Name")], rows[i].stored == 1 ? "shop-2" : "shop-1") << "row " << i;
        // Questions only: a language without a file of its own is also told so.
        std::vector<std::u16string> questions;
        for (const auto& c : m_host.box.calls)
            if ((c.kind & 0xF0000) == msgbox::kQuestionYesNo) questions.push_back(c.text);
        ASSERT_EQ(questions.size(), rows[i].asked ? 1u : 0u) << "row " << i;
        if (rows[i].asked) {
            EXPECT_EQ(questions[0], rows[i].asked) << "row " << i;
        }
        m_ctrl.reset();
    }
}

// The cut reserve time-out: shown only for Japan on a model for Japan alone, written on every such
// model (2 when the printer has none).
TEST_F(ServerPullPage, CutReserveTimeoutOfModelsForJapan)
{
    const struct {
        bool japanOnly;
        const char* destination;   // null: no key
        const char* timeout;       // null: no key
        bool shown;
        const char* written;   // null: not written
    } rows[] = {
        /* 0 */ {true, "JPN", "10", true, "10"},
        /* 1 */ {true, "USA", "10", false, "10"},
        /* 2 */ {true, "USA", nullptr, false, "2"},
        /* 3 */ {true, nullptr, nullptr, false, "2"},
        /* 4 */ {false, "JPN", "10", false, nullptr},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        held().erase(kDestinationKey);
        held().erase(key("CutReserveTimeout"));
        if (rows[i].destination) held()[kDestinationKey] = rows[i].destination;
        if (rows[i].timeout) held()[key("CutReserveTimeout")] = rows[i].timeout;
        m_host.models.keys.clear();
        if (rows[i].japanOnly) m_host.models.keys.insert(kJapanOnlyKey);
        ASSERT_NO_FATAL_FAILURE(start());
        EXPECT_EQ(visible(IDC_TIMEOUT), rows[i].shown) << "row " << i;
        EXPECT_EQ(visible(IDC_TIMEOUT_SPIN), rows[i].shown) << "row " << i;
        auto r = built();
        EXPECT_EQ(r.count(key("CutReserveTimeout")) ? r[key("CutReserveTimeout")] : "none",
                  rows[i].written ? rows[i].written : "none")
            << "row " << i;
        m_ctrl.reset();
    }
}

// A failing write ends the build with its result: the first server's URL stops the rest.
TEST_F(ServerPullPage, TheFirstFailingWriteIsTheResult)
{
    ASSERT_NO_FATAL_FAILURE(start());
    m_host.engines.info.request.refused.insert(key("Url2"));
    request().clear();
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchBuild, 0), -5000);
    EXPECT_EQ(request().count(key("Url3")), 0u);
    EXPECT_EQ(request().count(key("Name")), 0u);
}

}   // namespace
