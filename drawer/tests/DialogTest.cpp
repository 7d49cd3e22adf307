// The drawer's dialogs without a screen: the settings dialog behind DirectIO -88127 and the
// interactive check health, driven as a person would through the modal handler.
#include "drawer/DrawerDialogs.h"
#include "drawer/tests/DrawerFixture.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"

#include <functional>

namespace {

using namespace drawertest;
namespace user = plat::ui::user;

class Dialogs : public DrawerTest {
protected:
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        DrawerTest::TearDown();
    }
    // Opens D1 with the values and runs the settings dialog, driven by drive.
    LONG settings(const Values& values, const std::u16string& port, const std::function<void(HWND)>& drive)
    {
        printer(port);
        EXPECT_EQ(open(values, port), OPOS_SUCCESS);
        plat::ui::setModalHandler([&](HWND dialog) {
            m_caption = plat::win::windowText(dialog);
            drive(dialog);
        });
        LONG data = 1;
        return so->DirectIO(-88127, &data, nullptr);
    }
    static HWND item(HWND dialog, int id) { return plat::ui::find::control(dialog, id); }
    static std::u16string text(HWND dialog, int id) { return plat::win::windowText(item(dialog, id)); }
    static bool enabled(HWND dialog, int id) { return IsWindowEnabled(item(dialog, id)) != 0; }
    static bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    // Types into the pulse field and leaves it, as a person tabbing away.
    static std::u16string typePulse(HWND dialog, std::u16string_view typed)
    {
        user::replaceText(item(dialog, drawer::IDC_PULSE_TIME), typed);
        SetFocus(item(dialog, IDOK));
        return text(dialog, drawer::IDC_PULSE_TIME);
    }

    std::u16string m_caption;
};

// The pulse field shows what the record keeps of the typed time.
struct PulseRow {
    const char* what;
    Values values;
    std::u16string typed, shown;
};
const PulseRow kPulses[] = {
    /* 0*/ {"unit 2, no real-time kick: at most 255 units", {}, u"999", u"510"},
    /* 1*/ {"the real-time kick: at most 8 units of 100", {{u"CapRealtimeKick", DWORD{1}}}, u"999", u"800"},
    /* 2*/ {"whole units", {}, u"35", u"34"},
};

TEST_F(Dialogs, PulseFieldShowsTheStoredTime)
{
    for (size_t i = 0; i < std::size(kPulses); ++i) {
        const PulseRow& row = kPulses[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.what);
        TearDown();
        SetUp();
        std::u16string shown;
        LONG r = settings(row.values, u"COM1", [&](HWND d) {
            EXPECT_EQ(text(d, drawer::IDC_PULSE_TIME), u"200");
            shown = typePulse(d, row.typed);
            user::click(item(d, IDCANCEL));
        });
        EXPECT_EQ(r, OPOS_SUCCESS);
        EXPECT_EQ(m_caption, u"Cash Drawer Settings");
        EXPECT_EQ(shown, row.shown);
    }
}

// The controls as the settings allow them.
struct ControlRow {
    const char* what;
    Values values;
    std::u16string port;
    bool uniqueEnabled, pinsEnabled, pin2, phaseEnabled;
};
const ControlRow kControls[] = {
    /* 0*/ {"COM1: the unique status cannot change",
            {{u"DualDevice", DWORD{1}}},
            u"COM1",
            false,
            false,
            true,
            true},
    /* 1*/ {"COM3 with two drawers: it can", {{u"DualDevice", DWORD{1}}}, u"COM3", true, false, true, true},
    /* 2*/
    {"two drawers: both pins off, 2 shown even for pin 5",
     {{u"DualDevice", DWORD{1}}, {u"ConnectorPinNo", DWORD{5}}},
     u"COM3",
     true,
     false,
     true,
     true},
    /* 3*/ {"one drawer on pin 5", {{u"ConnectorPinNo", DWORD{5}}}, u"COM3", false, true, false, true},
    /* 4*/ {"no status bit: no open level", {{u"CapASB", DWORD{0}}}, u"COM3", false, true, true, false},
};

TEST_F(Dialogs, ControlsFollowTheSettings)
{
    for (size_t i = 0; i < std::size(kControls); ++i) {
        const ControlRow& row = kControls[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.what);
        TearDown();
        SetUp();
        settings(row.values, row.port, [&](HWND d) {
            EXPECT_EQ(enabled(d, drawer::IDC_UNIQUE_STATUS), row.uniqueEnabled);
            EXPECT_EQ(enabled(d, drawer::IDC_PIN_2), row.pinsEnabled);
            EXPECT_EQ(enabled(d, drawer::IDC_PIN_5), row.pinsEnabled);
            EXPECT_EQ(checked(d, drawer::IDC_PIN_2), row.pin2);
            EXPECT_EQ(checked(d, drawer::IDC_PIN_5), !row.pin2);
            EXPECT_EQ(enabled(d, drawer::IDC_PHASE_HIGH), row.phaseEnabled);
            if (row.phaseEnabled) {
                EXPECT_TRUE(checked(d, drawer::IDC_PHASE_HIGH));
            }
            user::click(item(d, IDCANCEL));
        });
    }
}

// Looking at the dialog changes nothing: its probe of the unique status leaves the drawer input.
TEST_F(Dialogs, CancelLeavesTheRecordAsItWas)
{
    settings({{u"DualDevice", DWORD{1}}, {u"ConnectorPinNo", DWORD{5}}}, u"COM3",
             [&](HWND d) { user::click(item(d, IDCANCEL)); });
    EXPECT_EQ(so->m_settings.m_drawerB, 0);
    EXPECT_EQ(so->m_settings.m_uniqueStatus, 0);
}

TEST_F(Dialogs, OkWritesTheSettingsAndAFailedSaveIsReported)
{
    LONG r = settings({}, u"COM1", [&](HWND d) {
        typePulse(d, u"40");
        user::click(item(d, drawer::IDC_PHASE_LOW));
        user::click(item(d, drawer::IDC_PIN_5));
        user::click(item(d, IDOK));
    });
    EXPECT_EQ(r, OPOS_SUCCESS);
    drawer::CDrawerSettingValues back;
    ASSERT_EQ(back.Load("CashDrawer\\D1"), 1);
    EXPECT_EQ(back.m_pulseOnTime, 40);
    EXPECT_EQ(back.m_openPhase, 0);
    EXPECT_EQ(back.m_connectorPin, 5);
    // The reloaded record is the service's.
    EXPECT_EQ(so->m_settings.m_pulseOnTime, 40);

    plat::ui::setModalHandler([&](HWND d) {
        plat::setRegistryIdentity({"somebody-else", {}, false});
        user::click(item(d, IDOK));
    });
    LONG data = 1;
    EXPECT_EQ(so->DirectIO(-88127, &data, nullptr), OPOS_E_FAILURE);
    plat::resetRegistryIdentity();
    EXPECT_EQ(codes(), std::make_pair(OPOS_E_FAILURE, OPOS_EX_WRONG_PRINTER));
}

TEST_F(Dialogs, InteractiveCheckHealth)
{
    auto p = printer();
    ASSERT_EQ(open(), OPOS_SUCCESS);
    ASSERT_EQ(so->Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(enable(), OPOS_SUCCESS) << ext();
    auto healthText = [&] {
        BSTR b = so->GetPropertyString(PIDX_CheckHealthText);
        std::u16string t(plat::com::bstrView(b));
        SysFreeString(b);
        return t;
    };

    // Closed without Start.
    plat::ui::setModalHandler([&](HWND d) {
        m_caption = plat::win::windowText(d);
        user::click(item(d, IDCANCEL));
    });
    EXPECT_EQ(so->CheckHealth(3), OPOS_SUCCESS);
    EXPECT_EQ(m_caption, u"Cash Drawer   Check Health Interactive");
    EXPECT_EQ(healthText(), u"Interactive HCheck:Canceled");

    // Start with a drawer that does not open: the kick's 106 becomes 111.
    plat::ui::setModalHandler([&](HWND d) {
        user::click(item(d, IDOK));
        user::click(item(d, IDCANCEL));
    });
    EXPECT_EQ(so->CheckHealth(3), OPOS_E_FAILURE);
    EXPECT_EQ(ext(), OPOS_EX_OUTPUT_INCOMPLETE);
    EXPECT_EQ(healthText(), u"Interactive HCheck:Complete");

    // Start with a drawer that opens.
    p->script(bytes({0x1B, 0x70}), status(true));
    plat::ui::setModalHandler([&](HWND d) {
        user::click(item(d, IDOK));
        user::click(item(d, IDCANCEL));
    });
    EXPECT_EQ(so->CheckHealth(3), OPOS_SUCCESS);

    // The internal check asks the printer for its status.
    EXPECT_EQ(so->CheckHealth(1), OPOS_SUCCESS);
    EXPECT_EQ(healthText(), u"Internal HCheck:Complete");
}

}   // namespace
