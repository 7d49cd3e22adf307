// The administrator password of the network pages against the simulated printer: the view reads
// the printer's data through the real device-information engine (DeviceSpecEngine.so over the
// port library), asks through its dialog driven as a person would, and the printer checks the
// password of every apply itself.
#include "pagekit/AuthenticationDlg.h"
#include "pagekit/FrameworkUtil.h"
#include "pagekit/QVNetworkAuthFormView.h"
#include "pagekit/tests/PageViewFixture.h"

#include "outside/devsim/SettingsExchange.h"
#include "pagekit/hosttests/EngineHost.h"

#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

using namespace pvtest;

namespace {

const char kSecret[] = "secret";
const char kBuzzerKey[] = "Setting/Buzzer/Time";

// The administrator id is compared as text, so the lower-case hex that toHex gives matters; a test
// below shows the upper-case form refused.
std::string sha256Hex(const std::string& s) { return plat::crypto::toHex(*plat::crypto::sha256(s)); }

// A network page: its request carries the password and one setting of its own.
class NetworkPage : public PortScriptView<CQVNetworkAuthFormView> {
public:
    explicit NetworkPage(IDeviceInfoManager* info, ICustomizeValueManager* values)
        : PortScriptView<CQVNetworkAuthFormView>(viewTemplate(), u"NETWORK_TEST_PAGE"), m_info(info),
          m_values(values)
    {}
    // Lends the page the fixture's two managers. The page never owns them: the fixture takes them
    // and gives them back in TearDown.
    int AcquireEngineManagers() override
    {
        m_pDeviceInfo = m_info;
        m_pCustomizeValue = m_values;
        return 1;
    }
    // Only kind 1 writes into the request; any other kind answers 1 and leaves it as it was.
    int BuildRequest(int kind) override
    {
        if (kind == 1) {
            PutPasswordIntoRequest();
            // Index 1 is the request, index 0 the loaded data. The value 9 differs from the 1 that
            // SetUp gives the printer, so an accepted apply can be told from a refused one.
            pagekit::SetDeviceJsonText(m_pDeviceInfo, 1, kBuzzerKey, "9");
        }
        return 1;
    }

private:
    IDeviceInfoManager* m_info;
    ICustomizeValueManager* m_values;
};

// What the dialog meets: nothing (it must not open), a text and OK, OK untouched, or Cancel.
struct DialogScript {
    // NotExpected is the starting value, so a dialog that opens in a test without a script counts
    // as a failure.
    enum Kind { NotExpected, Enter, OkEmpty, Cancel } kind = NotExpected;
    std::u16string text;
};

// Global because the trace sink is a plain function and cannot reach the fixture; SetUp empties it
// for each test.
std::string g_traced;
void captureTrace(std::string_view line, void*) { g_traced.append(line).append("\n"); }

class NetworkAuth : public PageViewTest, protected hosttest::EngineHost {
protected:
    void SetUp() override
    {
        PageViewTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startEngines());
        void* face = nullptr;
        ASSERT_EQ(engines.GetManager(enginetype::CustomizeValue, &face), 0);
        values = static_cast<ICustomizeValueManager*>(face);
        // The state numbers in the messages below are 3 unknown, 2 not asked, 1 asked and 0
        // verified. Starting from unknown forces the first check to find out whether a password is
        // wanted.
        m_block.nAuthState = netauth::kUnknown;
        sim.printer().setSetting(netauth::kPasswordAuthKey, "Enable");
        sim.printer().setSetting(netauth::kAdminIdKey, sha256Hex(kSecret));
        sim.printer().setSetting(kBuzzerKey, "1");
        // A modal dialog blocks the call that opens it, so the answer has to come from this
        // handler while the dialog is up.
        plat::ui::setModalHandler([this](HWND dlg) { driveDialog(dlg); });
        g_traced.clear();
        plat::setTraceEnabled(true);
        plat::setTraceSink(&captureTrace, nullptr);
    }
    // The trace sink and the dialog handler go first, then the page fixture, and the managers
    // last, because the pages hold plain pointers to them. The trace is searched at the end, when
    // nothing more can be added to it.
    void TearDown() override
    {
        plat::setTraceSink(nullptr, nullptr);
        plat::setTraceEnabled(false);
        plat::ui::setModalHandler(nullptr);
        PageViewTest::TearDown();
        engines.ReleaseManager(enginetype::DeviceInfo);
        engines.ReleaseManager(enginetype::CustomizeValue);
        // Nothing secret reached the trace.
        EXPECT_EQ(g_traced.find(kSecret), std::string::npos);
        EXPECT_EQ(g_traced.find("U2FsdGVkX1"), std::string::npos) << "an envelope in base64";
    }
    // Sets the answer for the coming dialogs and restarts the count, so shown counts from the
    // latest call of this method.
    void expectDialog(DialogScript::Kind kind, std::u16string text = {})
    {
        dialog = {kind, std::move(text)};
        shown = 0;
    }
    void driveDialog(HWND dlg)
    {
        ++shown;
        HWND ok = plat::ui::find::control(dlg, IDOK);
        // Read before anything is typed, since typing could change the button.
        okEnabledAtStart = IsWindowEnabled(ok);
        switch (dialog.kind) {
        case DialogScript::NotExpected:
            ADD_FAILURE() << "the dialog opened";
            // Cancelling ends the modal loop, so an unexpected dialog fails the test and does not
            // hang it.
            plat::ui::user::click(plat::ui::find::control(dlg, IDCANCEL));
            break;
        case DialogScript::Enter:
            plat::ui::user::typeText(plat::ui::find::control(dlg, authdlg::IDC_AUTH_PASSWORD), dialog.text);
            plat::ui::user::click(ok);
            break;
        case DialogScript::OkEmpty: plat::ui::user::click(ok); break;
        case DialogScript::Cancel: plat::ui::user::click(plat::ui::find::control(dlg, IDCANCEL)); break;
        }
    }
    // Builds a page and loads the printer's data, so settings meant for the page must be made
    // before this call. Message boxes recorded up to here are dropped, and a test counts just
    // those that its own steps bring up.
    NetworkPage* page()
    {
        NetworkPage* v = makeView<NetworkPage>([this] { return new NetworkPage(info, values); });
        EXPECT_EQ(info->Load(), 1);
        m_host.box.calls.clear();
        return v;
    }
    std::string keptPassword() const { return m_block.szAdminPassword; }
    // Undoes the two layers of the kept text, base64 outside and the encrypted envelope inside. If
    // either step fails the answer is not the password, and the comparison in the test fails.
    std::string openKept() const
    {
        pagekit::Bytes env;
        std::string text;
        if (pagekit::Base64Decode(keptPassword(), env)) pagekit::DecryptToText(env, text);
        return text;
    }
    // Looks in the data loaded by the engine, not in the printer's own tree; a missing key gives
    // an empty text.
    std::string dataKey(const std::string& key)
    {
        std::string v;
        pagekit::GetDeviceJsonText(info, key, v);
        return v;
    }
    // Looks in the request being built. A missing request, a missing key and an empty value all
    // give an empty text, so an empty answer means only that no password is there.
    std::string requestKey(const std::string& key)
    {
        IDeviceJsonParser* request = nullptr;
        std::string v;
        if (info->GetJOSNParser(1, &request) == 1) pagekit::ParserGetText(request, key, v);
        return v;
    }

    ICustomizeValueManager* values = nullptr;
    DialogScript dialog;
    int shown = 0;
    bool okEnabledAtStart = false;
};

TEST_F(NetworkAuth, PrinterThatDoesNotAskClearsThePasswordText)
{
    sim.printer().setSetting(netauth::kPasswordAuthKey, "Disable");
    NetworkPage* v = page();
    // The leftover text shows which call clears it: the first check only moves the state, the
    // second finds the state already at not asked and empties the text.
    std::strcpy(m_block.szAdminPassword, "left over");
    EXPECT_EQ(v->CheckMenuState(), 0);
    EXPECT_EQ(m_block.nAuthState, netauth::kNotAsked);
    EXPECT_EQ(keptPassword(), "left over") << "3 to 2 leaves the text";
    EXPECT_EQ(v->CheckMenuState(), 0);
    EXPECT_EQ(keptPassword(), "") << "2 clears it";
    EXPECT_EQ(shown, 0);
}

TEST_F(NetworkAuth, DialogAnswers)
{
    struct Row {
        DialogScript::Kind kind;
        std::u16string text;
        int result;
        int state;
        bool warned;
        const char* source;
    };
    // One byte more than fits. 175 bytes pad to 176, make an envelope of 192 and 256 base64
    // characters; 176 bytes pad to 192, make an envelope of 208 and 280 characters.
    const std::u16string longRight(176, u'a');
    const Row rows[] = {
        /* 0 */ {DialogScript::Enter, u"secret", 0, netauth::kVerified, false, "right: 1 to 0"},
        /* 1 */ {DialogScript::Enter, u"Secret", -5, netauth::kAsked, true, "wrong: message 3, stays 1"},
        /* 2 */ {DialogScript::Cancel, u"", -5, netauth::kAsked, false, "cancelled: no message"},
        /* 3 */ {DialogScript::OkEmpty, u"", -5, netauth::kAsked, true, "OK on an empty entry"},
        /* 4 */ {DialogScript::Enter, longRight, -5, netauth::kAsked, true, "176 bytes cannot be kept"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // Makes the long entry the right password, so that its length alone is the reason for the
        // refusal.
        if (i == 4) sim.printer().setSetting(netauth::kAdminIdKey, sha256Hex(std::string(176, 'a')));
        // Row 0 ends verified with a kept password. Without this reset the later rows would start
        // from that state and the dialog would not open.
        m_block.nAuthState = netauth::kUnknown;
        std::memset(m_block.szAdminPassword, 0, sizeof m_block.szAdminPassword);
        NetworkPage* v = page();
        expectDialog(r.kind, r.text);
        EXPECT_EQ(v->CheckMenuState(), r.result) << "row " << i << ": " << r.source;
        EXPECT_EQ(shown, 1) << "row " << i;
        EXPECT_TRUE(okEnabledAtStart) << "row " << i;
        EXPECT_EQ(m_block.nAuthState, r.state) << "row " << i;
        // Stops the test on a wrong count, because the lines below read the first recorded box.
        ASSERT_EQ(m_host.box.calls.size(), r.warned ? 1u : 0u) << "row " << i;
        if (r.warned) {
            EXPECT_EQ(m_host.box.calls[0].text, u"Failed to change settings.") << "row " << i;
            EXPECT_EQ(m_host.box.calls[0].kind, 0x20000u) << "row " << i;
        }
        if (r.result == 0) {
            EXPECT_EQ(openKept(), kSecret) << "row " << i;
            // The same encrypted text goes into the shared block and into both password keys of
            // the loaded data.
            EXPECT_EQ(dataKey(netauth::kOldPasswordKey), keptPassword()) << "row " << i;
            EXPECT_EQ(dataKey(netauth::kNewPasswordKey), keptPassword()) << "row " << i;
        } else {
            EXPECT_EQ(keptPassword(), "") << "row " << i;
        }
    }
}

TEST_F(NetworkAuth, CandidatesWithoutTheDialog)
{
    // The serial number is the factory password.
    const std::string serial = *sim.printer().setting(netauth::kSerialNoKey);
    // With the serial number's digest as administrator id, the check succeeds by trying the serial
    // number before it would ask anyone.
    sim.printer().setSetting(netauth::kAdminIdKey, sha256Hex(serial));
    NetworkPage* v = page();
    ASSERT_EQ(v->DeviceInfo(), info);
    EXPECT_EQ(dataKey(netauth::kAdminIdKey), sha256Hex(serial));
    EXPECT_TRUE(v->VerifyAdminPassword(serial));
    EXPECT_EQ(v->CheckMenuState(), 0);
    EXPECT_EQ(m_block.nAuthState, netauth::kVerified);
    EXPECT_EQ(openKept(), serial);
    EXPECT_EQ(shown, 0);

    // A password the printer's data keeps from an earlier run.
    sim.printer().setSetting(netauth::kAdminIdKey, sha256Hex(kSecret));
    sim.printer().setSetting(netauth::kOldPasswordKey, EncryptPasswordText(kSecret));
    m_block.nAuthState = netauth::kUnknown;
    // Drops the data loaded for the first page, so the next load takes in the new id and the
    // stored password.
    info->Unload();
    v = page();
    EXPECT_EQ(v->CheckMenuState(), 0);
    EXPECT_EQ(openKept(), kSecret);
    EXPECT_EQ(shown, 0);
    EXPECT_NE(keptPassword(), EncryptPasswordText(kSecret)) << "a fresh salt every time";
}

TEST_F(NetworkAuth, UpperCaseDigestNeverMatches)
{
    sim.printer().setSetting(netauth::kAdminIdKey, plat::toUpper(sha256Hex(kSecret)));
    NetworkPage* v = page();
    expectDialog(DialogScript::Enter, u"secret");
    // The typed password is right, yet the comparison respects case and the check ends like a
    // wrong entry.
    EXPECT_EQ(v->CheckMenuState(), -5);
    EXPECT_EQ(m_host.box.calls.size(), 1u);
    EXPECT_EQ(v->CheckAccess(), -5000) << "Prepare";
    EXPECT_EQ(v->BuildBatchRequest(), 100) << "nothing built";
}

TEST_F(NetworkAuth, FileModeAsksNothing)
{
    NetworkPage* v = page();
    m_host.commandLine.mode = runmode::FileCert;
    // Here 0 means that the page may go on, not that a password was verified, as the unchanged
    // state shows.
    EXPECT_EQ(v->CheckMenuState(), 0);
    EXPECT_EQ(m_block.nAuthState, netauth::kUnknown) << "untouched";
    EXPECT_EQ(v->BuildBatchRequest(), 1);
    EXPECT_EQ(requestKey(netauth::kRequestPasswordKey), "") << "no password known";
}

TEST_F(NetworkAuth, RequestsCarryTheVerifiedPasswordAndThePrinterChecksIt)
{
    NetworkPage* v = page();
    // Unverified: the printer refuses the apply and keeps its tree.
    m_host.commandLine.mode = runmode::FileCert;
    // File mode lets the request be built without a dialog, which gives an apply that lacks the
    // password.
    ASSERT_EQ(v->BuildBatchRequest(), 1);
    EXPECT_EQ(info->SetDeviceInfo(1), -5000);
    EXPECT_EQ(sim.printer().setting(kBuzzerKey), "1");

    m_host.commandLine.mode = runmode::Normal;
    expectDialog(DialogScript::Enter, u"secret");
    // Building the batch request runs the password check itself, so the dialog opens inside this
    // call.
    ASSERT_EQ(v->BuildBatchRequest(), 1);
    EXPECT_EQ(requestKey(netauth::kRequestPasswordKey), keptPassword());
    EXPECT_EQ(info->SetDeviceInfo(1), 1);
    EXPECT_EQ(sim.printer().setting(kBuzzerKey), "9");
    EXPECT_FALSE(sim.printer().setting(netauth::kRequestPasswordKey)) << "never stored";

    // A second network plug-in of the run: no dialog, the same password text.
    expectDialog(DialogScript::NotExpected);
    // The verified state and the encrypted text live in the block shared by the pages, so the new
    // page takes them from there.
    NetworkPage* other = page();
    ASSERT_EQ(other->BuildBatchRequest(), 1);
    EXPECT_EQ(requestKey(netauth::kRequestPasswordKey), keptPassword());
    info->SetDeviceInfo(0);

    // While the host saves a file, no password goes into requests.
    m_block.bSavingFile = 1;
    ASSERT_EQ(other->BuildBatchRequest(), 1);
    EXPECT_EQ(requestKey(netauth::kRequestPasswordKey), "");
    EXPECT_EQ(info->SetDeviceInfo(1), -5000);
}

}   // namespace
