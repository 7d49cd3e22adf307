// The server-fetch printing and status-notification pages in the real utility on the simulated
// printer, on the offscreen presentation: each chosen through the menu tree shows the printer's
// values and is pictured with the main frame. Server-fetch printing switched on asks first, naming
// the print web-service page, and writes nothing when the answer is No; the batch save sends its
// servers, the sealed ID and password and the print web service's switch, and the print page then
// names server-fetch printing among its users; without the print page nothing is asked. The status
// notification
// sends a new URL and interval; switched off, only its switch.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/common/ServiceSwitchView.h"

#include "pagekit/ServerAuthenticationForm.h"

namespace {

namespace user = plat::ui::user;
namespace find = plat::ui::find;

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("serverpagesshots", "pages_ServerPagesOnDevsim");

constexpr unsigned kServerPullNumber = 102;
constexpr int kSaveIfChanged = 50;

class ServerPagesOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        for (const char* f : {"ServerPullPage.so", "StatusNotifyPage.so", "VexaPrintPage.so"})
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
        EXPECT_GT(pagestest::darkPixels(picture, 205, 66, 900, 470), minimumText) << what << " " << picture;
        return view->m_hWnd;
    }
    static std::u16string text(HWND page, int id) { return plat::win::windowText(find::control(page, id)); }
    static bool checked(HWND page, int id) { return ::IsDlgButtonChecked(page, id) == BST_CHECKED; }
    // The form of server n of the server-fetch page, found by its check box's caption.
    static HWND serverForm(HWND page, int n)
    {
        HWND box = find::byText(page, u"Server " + plat::toUtf16(std::to_string(n)));
        return box ? ::GetParent(box) : nullptr;
    }
    std::optional<std::string> setting(const std::string& key) const { return m_printer->setting(key); }
};

TEST_F(ServerPagesOnDevsim, ServerFetchAsksForThePrintPageAndTheBatchSaveSendsIt)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    for (const char16_t* name : {u"Server-Fetch Printing", u"Status Notification"})
        EXPECT_NE(std::find(pages.begin(), pages.end(), name), pages.end()) << plat::toUtf8(name);
    // The print web-service page is loaded, so that the host routes codes 4 and 5 to it.
    ASSERT_NE(choose(u"VexaPrintPage.dll", "vexa-print", 150), nullptr);

    HWND page = choose(u"ServerPullPage.dll", "server-fetch", 100);   // off: most of it greyed
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(checked(page, 2001));
    HWND first = serverForm(page, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text(first, 3004), u"https://orders.example/pull");
    EXPECT_EQ(text(first, 3006), u"30");
    EXPECT_EQ(text(page, 2009), u"RC80T-counter1");
    EXPECT_FALSE(::IsWindowEnabled(find::control(first, 3004))) << "the service is off";

    user::click(::GetDlgItem(page, 2001));
    for (int n : {2, 3}) {
        HWND form = serverForm(page, n);
        ASSERT_NE(form, nullptr) << n;
        user::click(find::control(form, 3002));
        user::replaceText(find::control(form, 3004),
                          u"https://s" + plat::toUtf16(std::to_string(n)) + u".example/pull");
        user::replaceText(find::control(form, 3006), u"120");
    }
    user::chooseItemText(::GetDlgItem(page, 2015), u"Enable");
    user::replaceText(find::control(page, serverauth::IDC_SA_ID), u"fetch-id");
    user::replaceText(find::control(page, serverauth::IDC_SA_PASSWORD), u"fetch.pw9");
    g_presentation->latestFramePicture("server-fetch-on.png");

    // Stored as the host stores a page: No to the question writes nothing.
    std::vector<plat::ui::MessageBoxRecord> boxes;
    plat::ui::answerMessageBoxesBy([&](const plat::ui::MessageBoxRecord& box) {
        boxes.push_back(box);
        return (box.type & MB_TYPEMASK) == MB_YESNO ? IDNO : plat::ui::defaultAnswer(box.type);
    });
    EXPECT_EQ(m_frame->SendMessage(WM_PAGE_CALL, makePageCall(kServerPullNumber, kSaveIfChanged), 0),
              jsonview::NothingToWrite);
    plat::ui::answerMessageBoxesByDefault();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(u"\nVexa-Print\r\n\n"), std::u16string::npos) << plat::toUtf8(boxes[0].text);

    const auto asked = pressBatchSave();
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const plat::ui::MessageBoxRecord& b) {
        return b.text.find(u"Vexa-Print") != std::u16string::npos;
    }));
    ASSERT_TRUE(pumpUntil([&] { return setting("Setting/ServerPullPrint/Active") == "ON"; }));
    EXPECT_EQ(setting("Setting/ServerPullPrint/Url1"),
              std::optional<std::string>("https://orders.example/pull"));
    EXPECT_EQ(setting("Setting/ServerPullPrint/Url2"), std::optional<std::string>("https://s2.example/pull"));
    EXPECT_EQ(setting("Setting/ServerPullPrint/Url3"), std::optional<std::string>("https://s3.example/pull"));
    EXPECT_EQ(setting("Setting/ServerPullPrint/Interval3"), std::optional<std::string>("120"));
    EXPECT_EQ(setting("Setting/ServerPullPrint/UseServerAuthentication"), std::optional<std::string>("ON"));
    EXPECT_EQ(setting("Setting/ServerPullPrint/ID"), std::optional<std::string>("fetch-id"));
    EXPECT_EQ(setting("Setting/ServerPullPrint/Password"), std::optional<std::string>("fetch.pw9"));
    EXPECT_EQ(setting("Setting/Vexa-Print/Active"), std::optional<std::string>("ON"));
    for (const std::string& line : m_printer->commandLog())
        EXPECT_EQ(line.find("fetch.pw9"), std::string::npos) << line;

    // The print page, read again, names server-fetch printing among the services using it and
    // keeps its switch on.
    page = choose(u"VexaPrintPage.dll", "vexa-print-used", 150);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(text(page, switchpage::IDC_NOTICE).find(u"\r\nServer-Fetch Printing\r\n"), std::u16string::npos)
        << plat::toUtf8(text(page, switchpage::IDC_NOTICE));
    EXPECT_TRUE(checked(page, switchpage::IDC_SWITCH));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, switchpage::IDC_SWITCH)));
}

TEST_F(ServerPagesOnDevsim, WithoutThePrintPageNothingIsAsked)
{
    // An installation without the print web-service page: no page answers code 4.
    ASSERT_EQ(::unlink(plat::joinPath(m_install->program(), "VexaPrintPage.so").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(start());
    HWND page = choose(u"ServerPullPage.dll", "server-fetch-alone", 100);
    ASSERT_NE(page, nullptr);
    user::click(::GetDlgItem(page, 2001));
    const auto asked = pressBatchSave();
    EXPECT_FALSE(std::any_of(asked.begin(), asked.end(), [](const plat::ui::MessageBoxRecord& b) {
        return b.text.find(u"Vexa-Print") != std::u16string::npos;
    }));
    ASSERT_TRUE(pumpUntil([&] { return setting("Setting/ServerPullPrint/Active") == "ON"; }));
}

TEST_F(ServerPagesOnDevsim, StatusNotificationSendsItsServerAndOffOnlyItsSwitch)
{
    ASSERT_NO_FATAL_FAILURE(start());
    HWND page = choose(u"StatusNotifyPage.dll", "status-notification", 500);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(checked(page, 2002));
    EXPECT_EQ(text(page, 2005), u"https://status.example/report");
    EXPECT_EQ(text(page, 2007), u"60");
    EXPECT_EQ(text(page, serverauth::IDC_SA_ID), u"monitor");
    EXPECT_NE(text(page, serverauth::IDC_SA_PASSWORD), u"") << "the password is there, masked";

    user::replaceText(::GetDlgItem(page, 2005), u"https://x");
    user::replaceText(::GetDlgItem(page, 2007), u"86400");
    pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] { return setting("Setting/StatusNotification/Url") == "https://x"; }));
    EXPECT_EQ(setting("Setting/StatusNotification/Interval"), std::optional<std::string>("86400"));
    EXPECT_EQ(setting("Setting/StatusNotification/ID"), std::optional<std::string>("monitor"));

    // Off: the switch alone goes out, the URL typed meanwhile stays with the page.
    page = choose(u"StatusNotifyPage.dll", "status-notification-again", 500);
    ASSERT_NE(page, nullptr);
    user::click(::GetDlgItem(page, 2002));
    user::replaceText(::GetDlgItem(page, 2005), u"https://y");
    pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] { return setting("Setting/StatusNotification/Active") == "OFF"; }));
    EXPECT_EQ(setting("Setting/StatusNotification/Url"), std::optional<std::string>("https://x"));
}

}   // namespace
