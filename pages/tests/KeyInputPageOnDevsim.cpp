// The key-input device page in the real utility on the simulated printer, on the offscreen
// presentation: chosen through the menu tree it shows devsim's two devices, pictured with the
// main frame; its device information dialog (pictured) offers the types the printer holds scripts
// for, defaults first, and refuses the IDs other devices use; the batch save packs the devices
// into the first slots, clears the rest and writes the keyboard layout.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/KeyInputPage/KeyInputDeviceView.h"

namespace {

using namespace keyinput;
namespace user = plat::ui::user;
namespace find = plat::ui::find;

// The namespace-scope initialiser registers the presentation during static initialisation, and the
// test takes its pictures through this pointer.
pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("keyinputshots", "pages_KeyInputPageOnDevsim");

// Slot numbers start at 1, unlike the list rows: slotKey(2, "DeviceID") gives
// "Setting/KeyInputDeviceList/KeyInputDevice2/DeviceID", which holds the device of row 1.
std::string slotKey(int n, const char* leaf)
{
    return "Setting/KeyInputDeviceList/KeyInputDevice" + std::to_string(n) + "/" + leaf;
}

class KeyInputPageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        // The page library has to be in the install folder before the test body calls start(); a
        // failed copy is fatal, so the body does not run.
        ASSERT_TRUE(m_install->copyFromBin("KeyInputPage.so", 0755));
    }
    static std::vector<std::u16string> comboItems(HWND combo)
    {
        std::vector<std::u16string> out;
        // On failure CB_GETCOUNT returns CB_ERR, which is -1, so the loop is skipped and the
        // result is empty.
        const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char16_t buffer[128] = {};
            ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer));
            out.emplace_back(buffer);
        }
        return out;
    }
};

TEST_F(KeyInputPageOnDevsim, TheDialogChecksTheIdAndTheBatchSavePacksTheDevices)
{
    // A fatal assertion inside start() only leaves start() itself; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    EXPECT_NE(std::find(pages.begin(), pages.end(), u"Key-Input Devices"), pages.end());

    CWnd* view = selectPage(u"KeyInputPage.dll");
    ASSERT_NE(view, nullptr);
    const HWND page = view->m_hWnd;
    const HWND list = ::GetDlgItem(page, IDC_KI_LIST);
    const std::string picture = g_presentation->latestFramePicture("key-input.png");
    EXPECT_FALSE(picture.empty());
    EXPECT_GT(pagestest::darkPixels(picture, 220, 90, 640, 260), 300) << picture;
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, IDC_KI_COUNT)), u"2/5");
    ASSERT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(pagestest::listText(list, 0, 1), u"keyboard1");
    EXPECT_EQ(pagestest::listText(list, 1, 1), u"scanner1");
    EXPECT_EQ(pagestest::listText(list, 1, 4), u"0x3C4D & 0x0A10");
    // Edit needs a selected row, so it stays disabled until the click on row 1 below.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, IDC_KI_EDIT)));

    user::clickListItem(list, 1);
    ASSERT_TRUE(::IsWindowEnabled(::GetDlgItem(page, IDC_KI_EDIT)));
    std::vector<std::u16string> types, scripts;
    std::vector<bool> okStates;
    std::string dialogPicture;
    // The handler is set before Edit is clicked because it has to work the dialog while that click
    // is still in progress. It only collects values into locals, which are compared after the
    // dialog has closed.
    plat::ui::setModalHandler([&](HWND dialog) {
        plat::ui::setModalHandler(nullptr);
        dialogPicture = g_presentation->latestPicture("");
        types = comboItems(find::control(dialog, IDC_KII_TYPE));
        scripts = comboItems(find::control(dialog, IDC_KII_SCRIPT));
        const HWND id = find::control(dialog, IDC_KII_ID);
        const HWND ok = find::control(dialog, IDOK);
        // The order matters: scanner1, the edited device's own ID, comes last, so OK is enabled
        // again for the click that closes the dialog.
        for (const char16_t* typed : {u"serial1", u"local_printer", u"local_display", u"network_printer1",
                                      u"keyboard1", u"scanner1"}) {
            user::replaceText(id, typed);
            okStates.push_back(::IsWindowEnabled(ok) != FALSE);
        }
        user::click(ok);
    });
    user::click(::GetDlgItem(page, IDC_KI_EDIT));
    // If no dialog opened, the handler is still installed and refers to this test's locals, so it
    // is removed here too.
    plat::ui::setModalHandler(nullptr);
    EXPECT_FALSE(dialogPicture.empty());
    if (!dialogPicture.empty()) pagestest::keepPicture(dialogPicture);
    EXPECT_EQ(types, (std::vector<std::u16string>{u"Keyboard", u"Barcode Scanner"}));
    EXPECT_EQ(scripts, (std::vector<std::u16string>{u"scan_standard.dcs", u"scan_shop.dcs"}));
    EXPECT_EQ(okStates, (std::vector<bool>{false, false, false, false, false, true}));

    user::chooseItem(::GetDlgItem(page, IDC_KI_LAYOUT), 2);
    pressBatchSave();
    // The slot checks below read once without waiting, so they rely on the slots having arrived by
    // the time the layout reads DE.
    ASSERT_TRUE(pumpUntil([&] { return m_printer->setting(kLayoutKey) == "DE"; }));
    EXPECT_EQ(m_printer->setting(slotKey(1, "DeviceID")), std::optional<std::string>("keyboard1"));
    EXPECT_EQ(m_printer->setting(slotKey(2, "DeviceID")), std::optional<std::string>("scanner1"));
    EXPECT_EQ(m_printer->setting(slotKey(2, "ControlScript")),
              std::optional<std::string>("scan_standard.dcs"));
    for (int n = 3; n <= 5; ++n) {
        // An optional holding "" differs from an empty optional, so a cleared slot must still have
        // the setting, with a blank value.
        EXPECT_EQ(m_printer->setting(slotKey(n, "DeviceID")), std::optional<std::string>("")) << n;
        EXPECT_EQ(m_printer->setting(slotKey(n, "InterfaceNumber")), std::optional<std::string>("0")) << n;
    }
}

}   // namespace
