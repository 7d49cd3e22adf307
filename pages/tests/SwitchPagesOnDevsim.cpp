// The service switch pages in the real utility on the simulated printer, on the offscreen
// presentation: each chosen through the menu tree shows the printer's switch and is pictured with
// the main frame; the print page names the device web service that uses it and answers code 4
// through the host by its menu item; switches cleared go out with the batch save as "OFF". With
// device-data notification on, the device page's switch stays on and locked, and the batch save
// switches both web services on.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/common/ServiceSwitchView.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace switchpage;

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("switchpagesshots", "pages_SwitchPagesOnDevsim");

class SwitchPagesOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        for (const char* f : {"VexaPrintPage.so", "VexaDevicePage.so", "CloudPage.so"})
            ASSERT_TRUE(m_install->copyFromBin(f, 0755));
    }
    // The page chosen, pictured with its texts in the page pane; its window.
    HWND choose(const std::u16string& dll, const std::string& what, int minimumText)
    {
        CWnd* view = selectPage(dll);
        EXPECT_NE(view, nullptr) << what;
        if (!view) return nullptr;
        EXPECT_TRUE(::IsWindowVisible(view->m_hWnd)) << what;
        const std::string picture = g_presentation->latestFramePicture(what + ".png");
        EXPECT_FALSE(picture.empty()) << what;
        EXPECT_GT(pagestest::darkPixels(picture, 220, 90, 640, 260), minimumText) << what << " " << picture;
        return view->m_hWnd;
    }
    static std::u16string text(HWND page, int id) { return plat::win::windowText(::GetDlgItem(page, id)); }
    static bool checked(HWND page, int id) { return ::IsDlgButtonChecked(page, id) == BST_CHECKED; }
};

TEST_F(SwitchPagesOnDevsim, EachSwitchShowsThePrinterAndTheBatchSaveSendsItsChanges)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    for (const char16_t* name : {u"Vexa-Print", u"Vexa-Device", u"Cloud"})
        EXPECT_NE(std::find(pages.begin(), pages.end(), name), pages.end()) << plat::toUtf8(name);

    HWND page = choose(u"VexaPrintPage.dll", "vexa-print", 150);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(checked(page, IDC_SWITCH));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, IDC_SWITCH))) << "the device web service uses it";
    // Print forwarding (on in devsim) and the device web service use it.
    EXPECT_NE(text(page, IDC_NOTICE).find(u"\r\n\r\nPrint Forwarding\r\nVexa-Device\r\n"),
              std::u16string::npos)
        << plat::toUtf8(text(page, IDC_NOTICE));
    char16_t names[kNameBufferSize] = {};
    EXPECT_EQ(m_frame->SendMessage(WM_PAGE_CALL, makePageCall(kPrintPageNumber, kServiceOnCode),
                                   reinterpret_cast<LPARAM>(names)),
              1);
    EXPECT_EQ(std::u16string(names), u"Vexa-Print\r\n");

    page = choose(u"VexaDevicePage.dll", "vexa-device", 200);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(checked(page, IDC_SWITCH));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, IDC_SWITCH))) << "device-data notification is off";
    EXPECT_EQ(text(page, IDC_SECOND), u"");
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page, IDC_RSA_NOTE)));
    plat::ui::user::click(::GetDlgItem(page, IDC_SWITCH));

    page = choose(u"CloudPage.dll", "cloud", 100);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(checked(page, IDC_SWITCH));
    plat::ui::user::click(::GetDlgItem(page, IDC_SWITCH));

    ASSERT_NE(choose(u"VexaPrintPage.dll", "vexa-print-after", 150), nullptr);
    pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] { return m_printer->setting("Setting/Cloud/Active") == "OFF"; }));
    EXPECT_EQ(m_printer->setting("Setting/Vexa-Device/Active"), std::optional<std::string>("OFF"));
    EXPECT_EQ(m_printer->setting("Setting/Vexa-Print/Active"), std::optional<std::string>("ON"));
}

TEST_F(SwitchPagesOnDevsim, DeviceDataNotificationKeepsTheDeviceServiceOnAndTheSaveSwitchesBothOn)
{
    m_printer->setSetting("Setting/DeviceDataNotification/Active", "ON");
    m_printer->setSetting("Setting/Vexa-Device/Active", "OFF");
    m_printer->setSetting("Setting/Vexa-Print/Active", "OFF");
    ASSERT_NO_FATAL_FAILURE(start());
    // The print page loaded, so that the device page's code 5 reaches it.
    HWND page = choose(u"VexaPrintPage.dll", "vexa-print-off", 100);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(checked(page, IDC_SWITCH));

    page = choose(u"VexaDevicePage.dll", "vexa-device-notification", 200);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(checked(page, IDC_SWITCH)) << "device-data notification needs it";
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, IDC_SWITCH)));

    pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] { return m_printer->setting("Setting/Vexa-Device/Active") == "ON"; }));
    ASSERT_TRUE(pumpUntil([&] { return m_printer->setting("Setting/Vexa-Print/Active") == "ON"; }));
}

}   // namespace
