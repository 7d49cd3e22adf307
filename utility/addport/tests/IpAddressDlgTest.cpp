// The IP-address dialog and the password prompt, headless, against the simulated printer's agent
// on loopback: reading at start, the DHCP box, a printer whose password is still its serial
// number, the prompt's modes and its Cancel, and a printer that cannot be read.
#include "utility/addport/IpAddressDlg.h"

#include "utility/include/IMessageBox.h"
#include "utility/include/IRequestApp.h"
#include "utility/netconfig/tests/NcfTestSupport.h"
#include "utility/services/LocalizeManager.h"

#include "pagekit/LangFile.h"
#include "platform/base/Strings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"

#include <mutex>

namespace user = plat::ui::user;

namespace {

using namespace ncftest;
using devsim::NetAgent;
using devsim::NetSettings;

struct Box {
    unsigned kind;
    std::u16string text;
};

class Host final : public IRequestApp, public IMessageBox {
public:
    Host() { m_localize.SetFolder(plat::toUtf16(std::string(POS_SOURCE_DIR) + "/utility/data/LANG")); }
    int GetInterface(unsigned type, void** out) override
    {
        if (type == reqif::Localize)
            *out = static_cast<ILocalizeManager*>(&m_localize);
        else if (type == reqif::MessageBox)
            *out = static_cast<IMessageBox*>(this);
        else
            return -1;
        return 0;
    }
    int Show(HWND, unsigned kind, const std::u16string& text, const std::u16string*) override
    {
        std::lock_guard<std::mutex> g(m_lock);
        boxes.push_back({kind, text});
        return kind == msgbox::kQuestionYesNo ? IDYES : IDOK;
    }
    std::vector<Box> boxes;

private:
    std::mutex m_lock;
    CLocalizeManager m_localize;
};

// The dialog with the prompt's answers scripted, and no broadcast search.
class TestIpDialog : public CIpAddressDlg {
public:
    std::vector<int> askedModes;
    std::vector<std::u16string> answers;   // an empty one cancels
    bool AskPassword(int mode, std::u16string& text) override
    {
        askedModes.push_back(mode);
        if (askedModes.size() > answers.size() || answers[askedModes.size() - 1].empty()) return false;
        text = answers[askedModes.size() - 1];
        return true;
    }
    bool ReadByMacFallback(IpChangeRequest&) override { return false; }
};

class IpAddressDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        CLangFile::clearCache();
    }
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        m_agent.reset();
    }
    NetSettings printer()
    {
        NetSettings s;
        s.mask = ipv4("255.0.0.0");
        s.gateway = ipv4("127.0.0.254");
        s.admin = "Ann";
        s.location = "Front desk";
        s.serialNumber = "SIM00042";
        s.hardware[0] = 0x10;
        return s;
    }
    void startPrinter(NetSettings s)
    {
        std::string error;
        for (int i = 0; i < 5 && !m_agent; ++i) {
            m_address = freshLoopback();
            s.address = ipv4(m_address);
            NetAgent::Options o;
            o.address = m_address;
            m_agent = NetAgent::start(s, o, &error);
        }
        ASSERT_TRUE(m_agent) << error;
    }
    void prepare(TestIpDialog& dlg)
    {
        dlg.m_pBroker = &m_host;
        dlg.m_pMessageBox = &m_host;
        dlg.m_caption = u"Change IP Address";
        dlg.m_address = m_address;
    }
    static std::u16string text(HWND dialog, int id)
    {
        char16_t b[256] = {};
        GetDlgItemTextW(dialog, id, b, 256);
        return b;
    }

    // The dialog's modal loop waits on the clock too: a fast clock rather than one moved whenever
    // something sleeps, so that the worker's reply waits keep their length. Only twice real time:
    // the quick look at start waits one second for the agent's answer, which must still come in
    // time on a loaded machine (fifty times faster left it 20 ms).
    FreshSessions m_sessions;
    plat::ScaledClock m_fast{2.0};
    plat::ScopedClock m_scope{m_fast};
    Host m_host;
    std::unique_ptr<NetAgent> m_agent;
    std::string m_address;
};

TEST_F(IpAddressDialog, ItOpensFilledFromThePrinterAndDhcpDisablesTheAddresses)
{
    startPrinter(printer());
    TestIpDialog dlg;
    prepare(dlg);
    plat::ui::setModalHandler([&](HWND d) {
        EXPECT_EQ(text(d, addport::IDC_LOCATION), u"Front desk");
        EXPECT_EQ(text(d, addport::IDC_ADMIN_NAME), u"Ann");
        EXPECT_EQ(text(d, addport::IDC_SERIAL_NUMBER), u"SIM00042");
        EXPECT_EQ(text(d, addport::IDC_LABEL_IP), u"IP Address:");
        DWORD mask = 0;
        SendDlgItemMessageW(d, addport::IDC_SUBNET_MASK, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&mask));
        EXPECT_EQ(mask, MAKEIPADDRESS(255, 0, 0, 0));
        const int addresses[] = {addport::IDC_IP_ADDRESS, addport::IDC_SUBNET_MASK,
                                 addport::IDC_GATEWAY,    addport::IDC_LABEL_IP,
                                 addport::IDC_LABEL_MASK, addport::IDC_LABEL_GATEWAY};
        user::click(plat::ui::find::control(d, addport::IDC_USE_DHCP));
        for (int id : addresses) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, id))) << id;
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, addport::IDC_LOCATION)));
        user::click(plat::ui::find::control(d, addport::IDC_USE_DHCP));
        for (int id : addresses) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, id))) << id;
        user::click(plat::ui::find::control(d, IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_host.boxes.empty());
}

TEST_F(IpAddressDialog, PasswordsAreTriedAsTheRefusalsSay)
{
    struct Row {
        std::uint8_t authKind;                 // 1: refusals -8, 2: refusals -12
        const char* password;                  // the printer's
        std::vector<std::u16string> answers;   // at the prompt; empty: Cancel
        std::vector<int> modes;                // the prompt's modes, in order
        int message;                           // the closing message
        const char* location;                  // the printer's afterwards
    };
    const Row rows[] = {
        /* 0 still the serial number: no prompt */ {1, "SIM00042", {}, {}, 10, "Back office"},
        /* 1 a password of its own: mode 1, then accepted */
        {1, "secret", {u"wrong", u"secret"}, {1, 1}, 10, "Back office"},
        /* 2 second error mode: mode 2 at once, Cancel */ {2, "secret", {u""}, {2}, 11, "Front desk"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        m_agent.reset();
        m_sessions.next();
        m_host.boxes.clear();
        NetSettings s = printer();
        s.authKind = rows[i].authKind;
        s.password = rows[i].password;
        startPrinter(s);
        TestIpDialog dlg;
        prepare(dlg);
        dlg.answers = rows[i].answers;
        plat::ui::setModalHandler([&](HWND d) {
            user::replaceText(plat::ui::find::control(d, addport::IDC_LOCATION), u"Back office");
            user::click(plat::ui::find::control(d, IDOK));
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.askedModes, rows[i].modes) << dlg.m_lastResult;
        ASSERT_EQ(m_host.boxes.size(), 2u);
        EXPECT_EQ(m_host.boxes[0].kind, msgbox::kQuestionYesNo);
        const int closing = rows[i].message;
        EXPECT_EQ(m_host.boxes[1].kind, closing == 10 ? msgbox::kInformation : msgbox::kWarning);
        EXPECT_EQ(m_host.boxes[1].text,
                  closing == 10 ? u"The printer's network settings were changed."
                                : u"The printer's network settings could not be changed.");
        EXPECT_EQ(m_agent->settings().location, rows[i].location);
    }
}

TEST_F(IpAddressDialog, APrinterThatCannotBeReadGivesMessageFour)
{
    startPrinter(printer());
    m_agent->setSilent(true);
    TestIpDialog dlg;
    prepare(dlg);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0].kind, msgbox::kWarning);
    EXPECT_EQ(m_host.boxes[0].text, u"Could not connect to the printer.");
    // One quick try of one second.
    EXPECT_EQ(m_agent->receivedCount(), 1u);
}

TEST_F(IpAddressDialog, ThePromptShowsTheControlsOfItsMode)
{
    struct Row {
        int mode;
        std::vector<int> shown;
        const char16_t* caption;   // the field label's text
    };
    const Row rows[] = {
        /* 0 simple access point */ {
            0, {addport::IDC_AP_PROMPT, addport::IDC_AP_LABEL, addport::IDC_AP_NOTE}, u"Pass Phrase"},
        /* 1 refused */ {1, {addport::IDC_PW_PROMPT, addport::IDC_PW_LABEL}, u"Password"},
        /* 2 refused, second mode */
        {2, {addport::IDC_PW_PROMPT, addport::IDC_PW_LABEL, addport::IDC_PW_NOTE}, u"Password"},
    };
    const int all[] = {addport::IDC_AP_PROMPT, addport::IDC_AP_LABEL, addport::IDC_AP_NOTE,
                       addport::IDC_PW_PROMPT, addport::IDC_PW_LABEL, addport::IDC_PW_NOTE};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        CInputPasswordDlg prompt;
        prompt.m_pBroker = &m_host;
        prompt.m_mode = rows[i].mode;
        prompt.m_text = u"before";
        plat::ui::setModalHandler([&](HWND d) {
            for (int id : all) {
                const bool want =
                    std::find(rows[i].shown.begin(), rows[i].shown.end(), id) != rows[i].shown.end();
                EXPECT_EQ(IsWindowVisible(GetDlgItem(d, id)) != FALSE, want) << id;
            }
            char16_t caption[64] = {};
            GetWindowTextW(d, caption, 64);
            EXPECT_EQ(std::u16string(caption), rows[i].caption);
            EXPECT_EQ(text(d, addport::IDC_PASSWORD_EDIT), u"before");
            user::replaceText(plat::ui::find::control(d, addport::IDC_PASSWORD_EDIT), u"typed");
            user::click(plat::ui::find::control(d, i == 2 ? IDCANCEL : IDOK));
        });
        EXPECT_EQ(prompt.DoModal(), i == 2 ? IDCANCEL : IDOK);
        EXPECT_EQ(prompt.m_text, i == 2 ? u"before" : u"typed");
    }
}

}   // namespace
