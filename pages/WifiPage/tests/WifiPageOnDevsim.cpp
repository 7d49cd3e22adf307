// The Wi-Fi page's view and its security-mode forms over the simulated printer's settings tree: the
// view reads the tree through the real device-information engine (DeviceSpecEngine.so over the
// port library and devsim on loopback), is driven as a person drives it, and its request is
// checked in the engine's request document or sent to the printer.
#include "pages/WifiPage/SecurityModeForms.h"
#include "pages/common/testing/PageHost.h"
#include "pages/WifiPage/WiFi12View.h"
#include "pages/WifiPage/WifiValues.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/hosttests/EngineHost.h"
#include "pagekit/tests/PageViewFixture.h"
#include "utility/include/IModelInfo.h"

#include "platform/base/Strings.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace pvtest;
using namespace wifipage;
namespace user = plat::ui::user;
namespace enc = wifiform::enc;

namespace {

// The model database of run mode 4: keys that exist, with their texts.
class ModelKeys : public pagehost::ModelTable {
public:
    ModelKeys() { modelName = u"RC-80T"; }
};

// The page's view with the test's managers in place of the host's.
class WifiView : public CWiFi12View {
public:
    WifiView(IDeviceInfoManager* info, ICustomizeValueManager* values) : m_info(info), m_values(values) {}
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

std::vector<int> itemData(HWND combo)
{
    std::vector<int> out;
    const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) out.push_back(static_cast<int>(SendMessageW(combo, CB_GETITEMDATA, i, 0)));
    return out;
}
int selectedData(HWND combo)
{
    const LRESULT i = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return i < 0 ? -1 : static_cast<int>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
}
// Shown by its own style (the view itself stays hidden in these tests).
bool shown(const CWnd* w) { return (GetWindowLongW(w->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0; }
int indexOfData(HWND combo, int data)
{
    const std::vector<int> d = itemData(combo);
    for (size_t i = 0; i < d.size(); ++i)
        if (d[i] == data) return static_cast<int>(i);
    return -1;
}

class WifiPageOnDevsim : public PageViewTest, protected hosttest::EngineHost {
protected:
    void SetUp() override
    {
        PageViewTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startEngines());
        void* face = nullptr;
        ASSERT_EQ(engines.GetManager(enginetype::CustomizeValue, &face), 0);
        values = static_cast<ICustomizeValueManager*>(face);
        const std::u16string lang = plat::toUtf16(std::string(POS_BIN_DIR) + "/LANG");
        std::copy(lang.begin(), lang.end(), m_block.szLangFolder);
        m_host.on(WM_REQUEST_INTERFACE, [this](WPARAM type, LPARAM out) -> LRESULT {
            void** p = reinterpret_cast<void**>(out);
            if (type == reqif::MessageBox) *p = static_cast<IMessageBox*>(&m_host.box);
            if (type == reqif::CommandLine) *p = static_cast<ICommandLineInfo*>(&m_host.commandLine);
            if (type == reqif::ModelInfo || type == reqif::ModelInfoAlias)
                *p = static_cast<IModelInfoManager*>(&model);
            return 0;
        });
    }
    void TearDown() override
    {
        PageViewTest::TearDown();
        engines.ReleaseManager(enginetype::DeviceInfo);
        engines.ReleaseManager(enginetype::CustomizeValue);
    }
    // The printer's tree with these keys changed, read again, and a new page on it, shown.
    WifiView* open(const std::map<std::string, std::string>& keys = {}, int mode = 0)
    {
        for (const auto& [k, v] : keys) sim.printer().setSetting(k, v);
        info->Unload();
        EXPECT_EQ(info->Load(), 1);
        m_host.commandLine.mode = mode;
        WifiView* v = makeView<WifiView>([this] { return new WifiView(info, values); });
        if (v) v->OnActivatePage();
        return v;
    }
    HWND control(WifiView* v, int id) const { return plat::ui::find::control(v->m_hWnd, id); }
    // A key of the request document the page built (kind 1), or "(none)".
    std::string requested(const std::string& key) const
    {
        IDeviceJsonParser* parser = nullptr;
        info->GetJOSNParser(1, &parser);
        std::string text;
        return pagekit::ParserGetText(parser, key, text) == 1 ? text : "(none)";
    }
    CSecurityModeKeyForm* keyForm(WifiView* v, int index) const
    {
        return dynamic_cast<CSecurityModeKeyForm*>(v->Form(index));
    }
    ICustomizeValueManager* values = nullptr;
    ModelKeys model;
};

TEST_F(WifiPageOnDevsim, BandsAndSecurityTypesFromWhatThePrinterDeclares)
{
    struct Row {
        const char* what;
        std::map<std::string, std::string> keys;
        std::map<std::string, std::string> modelKeys;
        int mode;
        std::vector<int> bands;
        int band;
        std::vector<int> securities;
        int security;
    };
    const Row rows[] = {
        /* 0 */ {
            "the RC-80T as devsim has it: the module names band 1; WEP is never offered (6.102 step 3.2)",
            {},
            {},
            0,
            {0, 1},
            1,
            {enc::None, enc::WpaPskAes, enc::Wpa2Psk, enc::Wpa2Enterprise, enc::Wpa3Sae},
            enc::Wpa2Psk},
        /* 1 */
        {"unknown module, no InfraCommStd50_2_SelectSpec, 802.11b/g/n: band 1 (edge case of 6.102)",
         {{wifivalues::kModuleKey, "USB Wireless Stick"}},
         {},
         0,
         {0, 1},
         1,
         {enc::None, enc::WpaPskAes, enc::Wpa2Psk, enc::Wpa2Enterprise, enc::Wpa3Sae},
         enc::Wpa2Psk},
        /* 2 */
        {"a security list of None and WEP offers only None (edge case of 6.102)",
         {{wifivalues::kInfraEncSpecKey, "None,WEP(64bit),WEP(128bit)"}},
         {},
         0,
         {0, 1},
         1,
         {enc::None},
         enc::None},
        /* 3 */
        {"run mode 4: the bands of the model database, the held data shown (edge case of 6.102)",
         {},
         {{"Support/Wi-Fi/Dongle/YV-KV71", "1"}, {"Support/Wi-Fi/Dongle/Built-in", "1"}},
         runmode::Reserved4,
         {0, 3},
         0,
         {enc::None, enc::WpaPskAes, enc::Wpa2Psk, enc::Wpa2Enterprise, enc::Wpa3Sae},
         enc::Wpa2Psk},
        /* 4 */
        {"region MINIMUM with an 802.11ac module: only bands 0 and 3 (edge case of 6.102)",
         {{wifivalues::kRegionKey, "MINIMUM"},
          {wifivalues::kModuleKey, "802.11ac NIC"},
          {wifivalues::kInfraStd50_2Key, "Auto,802.11b/g/n,802.11a/n/ac"},
          {wifivalues::kBuiltInChipKey, "1"}},
         {},
         0,
         {0, 3},
         0,
         {enc::None, enc::WpaPskAes, enc::Wpa2Psk, enc::Wpa2Enterprise, enc::Wpa3Sae},
         enc::Wpa2Psk},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        model.keys = r.modelKeys;
        WifiView* v = open(r.keys, r.mode);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(itemData(control(v, IDC_BAND)), r.bands) << "row " << i << ": " << r.what;
        EXPECT_EQ(selectedData(control(v, IDC_BAND)), r.band) << "row " << i << ": " << r.what;
        EXPECT_EQ(itemData(control(v, IDC_SECURITY)), r.securities) << "row " << i << ": " << r.what;
        EXPECT_EQ(selectedData(control(v, IDC_SECURITY)), r.security) << "row " << i << ": " << r.what;
        EXPECT_EQ(plat::win::windowText(control(v, IDC_SSID)), u"ShopFloor") << "row " << i;
        EXPECT_EQ(selectedData(control(v, IDC_STANDARD)), standard::BGN) << "row " << i;
        EXPECT_EQ(v->ActiveForm() ? v->ActiveForm()->GetEncType() : enc::None, r.security) << "row " << i;
        // The rows change the tree: put the keys back as the model file has them (the last row
        // adds keys that stay).
        sim.printer().setSetting(wifivalues::kModuleKey, "BCMUSB 802.11 Wireless Adapter");
        sim.printer().setSetting(wifivalues::kRegionKey, "STANDARD");
        sim.printer().setSetting(
            wifivalues::kInfraEncSpecKey,
            "None,WEP(64bit),WEP(128bit),WPA-PSK(AES),WPA2-PSK,WPA2-Enterprise,WPA3-SAE(AES)");
    }
}

TEST_F(WifiPageOnDevsim, AdHocChannelIsWrittenOnlyWithAStandard)
{
    WifiView* v = open({{wifivalues::kModeKey, "Ad hoc"},
                        {wifivalues::kStandardKey, "802.11b/g"},
                        {wifivalues::kChannelKey, "6"},
                        {wifivalues::kEncryptionKey, "None"}});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(selectedData(control(v, IDC_MODE)), mode::AdHoc);
    EXPECT_EQ(selectedData(control(v, IDC_CHANNEL)), 6);
    EXPECT_TRUE(IsWindowEnabled(control(v, IDC_CHANNEL)));
    info->SetDeviceInfo(0);
    v->CollectSettings();
    EXPECT_EQ(v->BuildRequest(1), 1);
    EXPECT_EQ(requested(wifivalues::kChannelKey), "6");
    EXPECT_EQ(requested(wifivalues::kModeKey), "Ad hoc");

    ASSERT_TRUE(
        user::chooseItem(control(v, IDC_STANDARD), indexOfData(control(v, IDC_STANDARD), standard::Auto)));
    EXPECT_FALSE(IsWindowEnabled(control(v, IDC_CHANNEL))) << "Auto has no channels";
    info->SetDeviceInfo(0);
    v->CollectSettings();
    EXPECT_EQ(v->BuildRequest(1), 1);
    EXPECT_EQ(requested(wifivalues::kChannelKey), "(none)");
    EXPECT_EQ(requested(wifivalues::kStandardKey), "Auto");
}

TEST_F(WifiPageOnDevsim, SsidTypingAndLength)
{
    WifiView* v = open({{wifivalues::kSsidLenSpecKey, "4,8"}});
    ASSERT_NE(v, nullptr);
    HWND box = control(v, IDC_SSID), mirror = control(v, IDC_SSID_EDIT);
    struct Row {
        const char* what;
        std::u16string typed;
        std::u16string kept;
        bool valid;
    };
    const Row rows[] = {
        /* 0 */ {"characters outside 32 to 127 are dropped as they are typed (6.102 step 9)",
                 u"Caf\u00e9 \u20ac1", u"Caf 1", true},
        /* 1 */
        {"shorter than the minimum of Ssid_LenSpec: invalid (edge case of 6.102)", u"abc", u"abc", false},
        /* 2 */ {"the minimum", u"abcd", u"abcd", true},
        /* 3 */ {"longer than the maximum: invalid (edge case of 6.102)", u"abcdefghi", u"abcdefghi", false},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SetWindowTextW(box, u"");
        ASSERT_TRUE(user::typeText(box, r.typed));
        EXPECT_EQ(plat::win::windowText(box), r.kept) << "row " << i << ": " << r.what;
        EXPECT_EQ(plat::win::windowText(mirror), r.kept) << "row " << i << ": " << r.what;
        EXPECT_EQ(v->IsValid(), r.valid) << "row " << i << ": " << r.what;
    }
}

TEST_F(WifiPageOnDevsim, ChipModeAloneIsNoModification)
{
    WifiView* v = open({{wifivalues::kInfraStd50_2Key, "Auto,802.11b/g/n,802.11a/n/ac"},
                        {wifivalues::kBuiltInChipKey, "1"},
                        {wifivalues::kModuleKey, "USB Wireless Stick"}});
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(itemData(control(v, IDC_BAND)), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(IsWindowEnabled(control(v, IDC_BAND)));
    // Band 0 offers the same mode, standard and security type as the band shown.
    ASSERT_TRUE(user::chooseItem(control(v, IDC_BAND), 0));
    EXPECT_EQ(v->Current().chipMode, 0);
    EXPECT_EQ(selectedData(control(v, IDC_STANDARD)), standard::BGN);
    EXPECT_EQ(selectedData(control(v, IDC_SECURITY)), enc::Wpa2Psk);
    EXPECT_EQ(v->HasChanges(), 0) << "a change of the chip mode alone (edge case of 6.102)";
    ASSERT_TRUE(
        user::chooseItem(control(v, IDC_SECURITY), indexOfData(control(v, IDC_SECURITY), enc::WpaPskAes)));
    EXPECT_EQ(v->HasChanges(), 1);
}

TEST_F(WifiPageOnDevsim, KeyFormsLengthsFormsAndTheEnvelope)
{
    WifiView* v = open();
    ASSERT_NE(v, nullptr);
    // WPA2-PSK is WPA form variant 1 (the page's third form), WPA3-SAE(AES) variant 2 (its fifth).
    CSecurityModeKeyForm* wpa2 = keyForm(v, 2);
    CSecurityModeKeyForm* wpa3 = keyForm(v, 4);
    ASSERT_TRUE(wpa2 && wpa3);
    ASSERT_EQ(v->ActiveForm(), wpa2);
    EXPECT_TRUE(shown(wpa2));
    EXPECT_FALSE(shown(wpa3));
    EXPECT_EQ(wpa2->Key(), "till-4-shop-floor") << "opened from devsim's envelope";
    EXPECT_EQ(wpa3->Key(), "till-4-shop-floor") << "every form loads the one key";
    EXPECT_EQ(wpa2->MinLength(), 8);
    EXPECT_EQ(wpa2->MaxLength(), 63);

    HWND edit = wpa2->KeyEdit().m_hWnd;
    struct Row {
        const char* what;
        std::u16string typed;
        std::size_t length;
        bool valid;
    };
    const Row rows[] = {
        /* 0 */ {"7 characters are refused with \"8,63\" (edge case of 6.103)", std::u16string(7, u'k'), 7,
                 false},
        /* 1 */ {"63 are accepted (edge case of 6.103)", std::u16string(63, u'k'), 63, true},
        /* 2 */ {"a 64th cannot be typed (edge case of 6.103)", std::u16string(64, u'k'), 63, true},
        /* 3 */
        {"characters outside printable ASCII cannot be typed (edge case of 6.103)", u"key\u00e9\u00fc-2026",
         8, true},
        /* 4 */ {"an empty key of a WPA form is refused", u"", 0, false},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SetWindowTextW(edit, u"");
        ASSERT_TRUE(user::typeText(edit, r.typed));
        EXPECT_EQ(plat::win::windowText(edit).size(), r.length) << "row " << i << ": " << r.what;
        EXPECT_EQ(v->IsValid(), r.valid) << "row " << i << ": " << r.what;
    }

    // An empty key: the page's write reports the form's failure.
    v->CollectSettings();
    info->SetDeviceInfo(0);
    EXPECT_EQ(v->BuildRequest(1), wifiform::EmptyKey);
    EXPECT_EQ(requested(wifiform::kKeyPath), "(none)");

    // Two types of one form class keep their own key and baseline.
    ASSERT_TRUE(user::replaceText(edit, u"new-shop-key-2027"));
    v->CollectSettings();
    EXPECT_EQ(wpa2->Key(), "new-shop-key-2027");
    EXPECT_EQ(wpa3->Key(), "till-4-shop-floor");
    EXPECT_EQ(wpa2->IsModified(), 1);
    EXPECT_EQ(wpa3->IsModified(), 0);
    EXPECT_EQ(v->IsModified(), 1);

    // The key written is an envelope that the printer opens.
    info->SetDeviceInfo(0);
    ASSERT_EQ(v->BuildRequest(1), 1);
    const std::string sealed = requested(wifiform::kKeyPath);
    EXPECT_EQ(sealed.rfind("U2FsdGVkX1", 0), 0u) << sealed;
    EXPECT_EQ(sealed.find("new-shop-key"), std::string::npos);
    ASSERT_EQ(info->SetDeviceInfo(1), 1);
    EXPECT_EQ(sim.printer().setting(wifiform::kKeyPath), "new-shop-key-2027");
    EXPECT_EQ(sim.printer().setting(wifivalues::kEncryptionKey), "WPA2-PSK");
}

TEST_F(WifiPageOnDevsim, EnterpriseTypeWritesNoKey)
{
    WifiView* v = open();
    ASSERT_NE(v, nullptr);
    HWND security = control(v, IDC_SECURITY);
    ASSERT_TRUE(user::chooseItem(security, indexOfData(security, enc::Wpa2Enterprise)));
    ASSERT_NE(v->ActiveForm(), nullptr);
    EXPECT_EQ(v->ActiveForm()->GetEncType(), enc::Wpa2Enterprise);
    EXPECT_FALSE(shown(keyForm(v, 2))) << "one form shown at a time";
    EXPECT_TRUE(v->IsValid());
    v->CollectSettings();
    info->SetDeviceInfo(0);
    EXPECT_EQ(v->BuildRequest(1), 1);
    EXPECT_EQ(requested(wifivalues::kEncryptionKey), "WPA2-Enterprise");
    EXPECT_EQ(requested(wifiform::kKeyPath), "(none)") << "6.103: the enterprise form writes no key";
    // Choosing "None" leaves no form.
    ASSERT_TRUE(user::chooseItem(security, indexOfData(security, enc::None)));
    EXPECT_EQ(v->ActiveForm(), nullptr);
}

TEST_F(WifiPageOnDevsim, OverTheNetworkAStoreAsksAndALostPrinterClosesTheUtility)
{
    m_block.nInterfaceType = iftype::Net;
    WifiView* v = open();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(user::replaceText(control(v, IDC_SSID), u"BackOffice"));
    m_host.box.calls.clear();
    // The host's box answers OK, not Yes: nothing is stored.
    EXPECT_EQ(v->StoreSettings(), jsonview::NothingToWrite);
    ASSERT_EQ(m_host.box.calls.size(), 1u);
    EXPECT_EQ(m_host.box.calls[0].kind, msgbox::kQuestionYesNo);
    EXPECT_EQ(m_host.box.calls[0].text,
              u"Changing these settings can end the connection to the printer over the network.\n"
              u"Do you want to continue?\n");
    EXPECT_FALSE(m_host.modified);

    // A write after which the printer is not reached again: the model's name, then the end.
    m_host.box.calls.clear();
    EXPECT_EQ(v->ReportWriteError(pageview::NoAnswer), 1);
    ASSERT_EQ(m_host.box.calls.size(), 1u);
    EXPECT_EQ(m_host.box.calls[0].kind, msgbox::kWarning);
    EXPECT_EQ(m_host.box.calls[0].text.rfind(u"The printer (RC-80T) could not be reached again", 0), 0u)
        << plat::toUtf8(m_host.box.calls[0].text);
    plat::win::pumpUntilIdle();   // the close is posted to the host
    EXPECT_EQ(m_host.closes, 1);
}

}   // namespace
