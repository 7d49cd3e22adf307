// The Wi-Fi Direct page over the simulated printer's settings tree: the view reads the tree through
// the real device-information engine (DeviceSpecEngine.so over the port library and devsim on
// loopback), is driven as a person drives it, and its request is checked in the engine's request
// document or sent to the printer. The module itself answers the host's identity question.
#include "pages/WifiDirectPage/WiFiDirectView.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/PluginEntry.h"
#include "pagekit/hosttests/EngineHost.h"
#include "pagekit/tests/PageViewFixture.h"

#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace pvtest;
using namespace wifidirect;
namespace user = plat::ui::user;

namespace {

// Written out again because the view's own prefix is local to its source file; the two must stay
// equal.
const std::string kSetting = "Setting/WifiCfg/WiFiDirect/";

// The real view with only its source of managers replaced: it takes the ones the test passes in
// instead of asking the host. The pointers are borrowed, so the fixture must keep the managers
// until the view is finished.
class DirectView : public CWiFiDirectView {
public:
    DirectView(IDeviceInfoManager* info, ICustomizeValueManager* values) : m_info(info), m_values(values) {}
    int AcquireEngineManagers() override
    {
        m_pDeviceInfo = m_info;
        m_pCustomizeValue = m_values;
        return 1;
    }

private:
    IDeviceInfoManager* m_info;
    ICustomizeValueManager* m_values;
};

// Joins the page fixture, which supplies the host and the windows, with running engines and a
// simulated printer. A test opens the page, acts on its controls by window handle, and then looks
// into the request document or the printer's own settings.
class WifiDirectPageOnDevsim : public PageViewTest, protected hosttest::EngineHost {
protected:
    void SetUp() override
    {
        PageViewTest::SetUp();
        // A fatal failure inside a helper only leaves that helper, so it is wrapped here to stop
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(startEngines());
        void* face = nullptr;
        ASSERT_EQ(engines.GetManager(enginetype::CustomizeValue, &face), 0);
        values = static_cast<ICustomizeValueManager*>(face);
        // The view looks up its captions and row labels while it is being set up, so the language
        // folder has to be known before a test opens a page.
        const std::u16string lang = plat::toUtf16(std::string(POS_BIN_DIR) + "/LANG");
        std::copy(lang.begin(), lang.end(), m_block.szLangFolder);
    }
    void TearDown() override
    {
        // The views hold raw manager pointers, so the managers are released only after the page
        // fixture has been taken down.
        PageViewTest::TearDown();
        engines.ReleaseManager(enginetype::DeviceInfo);
        engines.ReleaseManager(enginetype::CustomizeValue);
    }
    DirectView* open(const std::map<std::string, std::string>& keys = {})
    {
        for (const auto& [k, v] : keys) sim.printer().setSetting(kSetting + k, v);
        // The settings go into the printer's tree first, and the engine is then unloaded and
        // loaded so that the new view reads the tree as it is now.
        info->Unload();
        EXPECT_EQ(info->Load(), 1);
        DirectView* v = makeView<DirectView>([this] { return new DirectView(info, values); });
        // Activation applies the enable rules and sets the baseline; without it, the checks on
        // greyed fields and on changes would have no defined start. A null view is passed on,
        // which is why the tests assert the result.
        if (v) v->OnActivatePage();
        return v;
    }
    HWND control(DirectView* v, int id) const { return plat::ui::find::control(v->m_hWnd, id); }
    std::string requested(const std::string& key) const
    {
        IDeviceJsonParser* parser = nullptr;
        // Kind 1 is the same document that the tests name in BuildRequest(1), so this reads what
        // the view has just written.
        info->GetJOSNParser(1, &parser);
        std::string text;
        // The stand-out text lets a test tell a key that was not written from one written with an
        // empty value.
        return pagekit::ParserGetText(parser, key, text) == 1 ? text : "(none)";
    }
    std::string build(DirectView* v)
    {
        info->SetDeviceInfo(0);
        // BuildRequest writes the record and never looks at the controls, so what was typed has to
        // be collected first.
        v->CollectSettings();
        EXPECT_EQ(v->BuildRequest(1), 1);
        return requested(kSetting + "Ssid");
    }
    ICustomizeValueManager* values = nullptr;
};

TEST_F(WifiDirectPageOnDevsim, ShowsThePrinterState)
{
    DirectView* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->CheckPage(), 1);
    EXPECT_EQ(SendMessageW(control(v, IDC_ENABLE), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(control(v, IDC_AUTOMATIC), BM_GETCHECK, 0, 0), BST_CHECKED);
    // The address is still displayed in Automatic, as the text check below shows; it just cannot
    // be edited.
    EXPECT_FALSE(IsWindowEnabled(control(v, IDC_ADDRESS))) << "an automatic address is not edited";
    EXPECT_TRUE(IsWindowEnabled(control(v, IDC_SSID)));
    EXPECT_EQ(plat::win::windowText(control(v, IDC_ADDRESS)), u"192.168.223.1");
    EXPECT_EQ(plat::win::windowText(control(v, IDC_PASSWORD)), u"direct-80t-pass")
        << "opened from devsim's envelope";
    // The permanent lookup finds only an object already attached to the window, so this is the
    // view's own list member and not a temporary wrapper.
    auto* list = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(control(v, IDC_STATUS_LIST)));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), kStatusRows);
    EXPECT_EQ(std::u16string(list->GetItemText(0, 0).GetString()), u"MAC Address");
    EXPECT_EQ(std::u16string(list->GetItemText(0, 1).GetString()), u"00:11:62:2A:3B:4C");
    // Row 7 is the last of the eight status names, SecurityLevel, so a shift in the order of names
    // would show up here.
    EXPECT_EQ(std::u16string(list->GetItemText(7, 1).GetString()), u"WPA2-PSK");
    EXPECT_FALSE(list->IsWindowEnabled());
}

TEST_F(WifiDirectPageOnDevsim, SsidPartAfterThePrefix)
{
    struct Row {
        const char* what;
        std::string printerSsid;
        std::u16string shown;
        std::u16string typed;   // appended to what is shown
        std::u16string kept;
        std::string written;
    };
    // In row 1 the four characters shown and 26 typed make 30, but the limit is 32 - 10 = 22, so
    // typing stops after the 18th letter, r; with the prefix the written SSID is exactly 32 long.
    // In row 2 the SSID has ten characters, as many as the prefix, so a cut by length alone would
    // show an empty field.
    const Row rows[] = {
        /* 0 */ {
            "the prefix and four characters show the four, written back with the prefix (edge case of 6.105)",
            "DIRECT-QV-2A3B", u"2A3B", u"X", u"2A3BX", "DIRECT-QV-2A3BX"},
        /* 1 */
        {"an SSID maximum of 32 allows 22 after the prefix (edge case of 6.105)", "DIRECT-QV-2A3B", u"2A3B",
         u"abcdefghijklmnopqrstuvwxyz", u"2A3Babcdefghijklmnopqr", "DIRECT-QV-2A3Babcdefghijklmnopqr"},
        /* 2 */
        {"a printer SSID without the prefix is shown whole (mended: the cut was of any ten characters)",
         "ShopDirect", u"ShopDirect", u"", u"ShopDirect", "DIRECT-QV-ShopDirect"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // Each row opens a fresh page, so text typed for one row cannot reach the next.
        DirectView* v = open({{"Ssid", r.printerSsid}});
        ASSERT_NE(v, nullptr);
        HWND ssid = control(v, IDC_SSID);
        EXPECT_EQ(plat::win::windowText(ssid), r.shown) << "row " << i << ": " << r.what;
        ASSERT_TRUE(user::typeText(ssid, r.typed));
        EXPECT_EQ(plat::win::windowText(ssid), r.kept) << "row " << i << ": " << r.what;
        EXPECT_EQ(build(v), r.written) << "row " << i << ": " << r.what;
    }
    // The loop leaves ShopDirect in the printer's tree; this puts the SSID of the first row back.
    sim.printer().setSetting(kSetting + "Ssid", "DIRECT-QV-2A3B");
}

TEST_F(WifiDirectPageOnDevsim, ManualAddressRule)
{
    DirectView* v = open();
    ASSERT_NE(v, nullptr);
    // A click is used because the handler that enables the address field runs on the click
    // notification.
    ASSERT_TRUE(user::click(control(v, IDC_MANUAL)));
    EXPECT_TRUE(IsWindowEnabled(control(v, IDC_ADDRESS)));
    struct Row {
        const char16_t* address;
        bool valid;
        const char* from;
    };
    // Each refused row breaks one part of the rule only. Row 1 lies in an accepted range but ends
    // in 2, while rows 2, 3 and 5 end in 1 and fail on the range alone.
    const Row rows[] = {
        /* 0 */ {u"192.168.223.1", true, "edge case of 6.105"},
        /* 1 */ {u"192.168.223.2", false, "edge case of 6.105: the last number is 1"},
        /* 2 */ {u"127.0.0.1", false, "edge case of 6.105: loopback"},
        /* 3 */ {u"224.0.0.1", false, "edge case of 6.105: multicast"},
        /* 4 */ {u"10.20.30.1", true, "the first range, 1.0.0.1 to 126.255.255.1"},
        /* 5 */ {u"0.0.0.1", false, "below the first range"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // IsValid reads the control itself, so setting the window text is enough and nothing has
        // to be collected.
        SetWindowTextW(control(v, IDC_ADDRESS), rows[i].address);
        EXPECT_EQ(v->IsValid(), rows[i].valid) << "row " << i << ": " << rows[i].from;
    }
    // With Automatic the address does not count.
    ASSERT_TRUE(user::click(control(v, IDC_AUTOMATIC)));
    EXPECT_TRUE(v->IsValid());
    EXPECT_FALSE(IsWindowEnabled(control(v, IDC_ADDRESS)));
}

TEST_F(WifiDirectPageOnDevsim, OffAndOnAgainAndWhatIsWritten)
{
    DirectView* v = open();
    ASSERT_NE(v, nullptr);
    HWND enable = control(v, IDC_ENABLE);
    ASSERT_TRUE(user::click(enable));
    EXPECT_FALSE(IsWindowEnabled(control(v, IDC_SSID)));
    EXPECT_FALSE(IsWindowEnabled(control(v, IDC_PASSWORD)));
    EXPECT_EQ(v->HasChanges(), 1);
    EXPECT_TRUE(v->IsValid()) << "nothing counts while off";
    // Off: only the switch is written.
    info->SetDeviceInfo(0);
    // There is no CollectSettings call before this build; the Disable expected below relies on
    // HasChanges having brought the cleared check box into the record.
    EXPECT_EQ(v->BuildRequest(1), 1);
    EXPECT_EQ(requested(kSetting + "WiFiDirect_Select"), "Disable");
    EXPECT_EQ(requested(kSetting + "Ssid"), "(none)");
    EXPECT_EQ(requested(kSetting + "Password"), "(none)");

    // The Disable above went into the request document and was not sent, so the page opened here
    // finds the feature on again.
    DirectView* again = open();
    ASSERT_TRUE(user::click(control(again, IDC_ENABLE)));
    // The second click restores the check box, and the fields kept their texts while they were
    // greyed, so the collected record equals the baseline.
    ASSERT_TRUE(user::click(control(again, IDC_ENABLE)));
    EXPECT_EQ(again->HasChanges(), 0) << "off and on again is no modification (edge case of 6.105)";

    // A pass phrase shorter than its "_LenSpec" minimum makes the page invalid.
    ASSERT_TRUE(user::replaceText(control(again, IDC_PASSWORD), u"short"));
    EXPECT_FALSE(again->IsValid());
    ASSERT_TRUE(user::replaceText(control(again, IDC_PASSWORD), u"a-new-direct-pass"));
    EXPECT_TRUE(again->IsValid());
    // The request carries the administrator password kept by the host, and a sealed pass phrase
    // that the printer opens.
    const std::string admin = EncryptPasswordText("admin-secret");
    // The password has to be in the host's block before the build, because BuildRequest copies it
    // into the request. The request is compared with the encrypted form, as the host holds it.
    std::copy(admin.begin(), admin.end(), m_block.szAdminPassword);
    info->SetDeviceInfo(0);
    again->CollectSettings();
    ASSERT_EQ(again->BuildRequest(1), 1);
    EXPECT_EQ(requested("Setting/NwCSAuth/Password"), admin);
    EXPECT_EQ(requested(kSetting + "IpAddress"), "(none)") << "Automatic: no address";
    const std::string sealed = requested(kSetting + "Password");
    EXPECT_EQ(sealed.rfind("U2FsdGVkX1", 0), 0u) << sealed;
    // This sends the request. The printer's setting then reads as the typed pass phrase, which
    // shows that the sealed text could be opened at the other end.
    ASSERT_EQ(info->SetDeviceInfo(1), 1);
    EXPECT_EQ(sim.printer().setting(kSetting + "Password"), "a-new-direct-pass");
    EXPECT_EQ(sim.printer().setting(kSetting + "WiFiDirect_Select"), "Enable");
}

TEST(WifiDirectPageModule, PluginInfo)
{
    // Loads the built module and finds its entry point by name, as opposed to using the view class
    // linked into the test.
    HMODULE module = LoadLibraryW(plat::toUtf16(std::string(POS_BIN_DIR) + "/WifiDirectPage.so").c_str());
    ASSERT_NE(module, nullptr);
    auto getInfo = reinterpret_cast<plugin::GetPluginInfoFn>(GetProcAddress(module, plugin::kGetPluginInfo));
    ASSERT_NE(getInfo, nullptr);
    PluginInfo info{};
    EXPECT_EQ(getInfo(&info), 0);
    EXPECT_EQ(info.id0, 0x100D4u) << "3.201: the same id as the security pages";
    EXPECT_EQ(info.id1, 0x10000u);
    // A null result pointer is answered with an error code instead of being written to.
    EXPECT_EQ(getInfo(nullptr), -6);
    // The function pointer leads into the module, so the module is freed only after the last call
    // through it.
    FreeLibrary(module);
}

// A printer without Wi-Fi Direct: the device-information double gives no parser.
using WifiDirectWithoutData = PageViewTest;

TEST_F(WifiDirectWithoutData, ThePageIsNotOfferedOutsideRunModesFourAndSeven)
{
    const std::u16string lang = plat::toUtf16(std::string(POS_BIN_DIR) + "/LANG");
    std::copy(lang.begin(), lang.end(), m_block.szLangFolder);
    struct Row {
        int mode;
        int check;
    };
    const Row rows[] = {
        /* 0 */ {runmode::Normal, pageresult::NotListed},   // 6.105: unsupported gives -8000
        /* 1 */ {runmode::Reserved4, 1},                    // 6.105: run modes 4 and 7 pass
        /* 2 */ {runmode::FileCert, 1},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // The mode is set before the view is made, so the view works under it from its first
        // update on.
        m_host.commandLine.mode = rows[i].mode;
        CWiFiDirectView* v = makeView<CWiFiDirectView>([] { return new CWiFiDirectView; });
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->CheckPage(), rows[i].check) << "row " << i;
        // In rows 1 and 2 the page passes although nothing is supported, so the 1 comes from the
        // run mode alone.
        EXPECT_FALSE(v->Current().supported) << "row " << i;
        EXPECT_EQ(v->BuildRequest(1), kEngineNone) << "row " << i << ": the parser's answer, nothing written";
    }
}

}   // namespace
