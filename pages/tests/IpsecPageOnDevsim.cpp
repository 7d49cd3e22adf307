// The IPsec page in the real utility on the simulated printer, on the offscreen presentation:
// chosen through the menu tree it shows the printer's values and its certificate fragment, its
// dialogs are pictured as they open from their buttons, and switching IPsec on goes out with the
// batch save into the printer's tree.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/IpsecPage/IpsecTemplates.h"
#include "pagekit/CertDialogs.h"
#include "pagekit/CertFragment.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace ipsecpage;
namespace user = plat::ui::user;
namespace find = plat::ui::find;

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("ipsecpageshots", "pages_IpsecPageOnDevsim");

std::u16string listText(HWND list, int row, int column)
{
    char16_t buffer[128] = {};
    LVITEMW it{};
    it.iSubItem = column;
    it.cchTextMax = 128;
    it.pszText = buffer;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&it));
    return buffer;
}

// The newest picture whose name begins with prefix, after the presentation had idle moments.
std::string pictureOf(const std::string& prefix)
{
    std::string newest;
    for (int i = 0; i < 100 && newest.empty(); ++i) {
        plat::uiqt::processPending();
        plat::win::pumpingSleep(GetCurrentThreadId(), 50, 0, 0);
        for (const auto& e : std::filesystem::directory_iterator(g_presentation->shots->path())) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && e.path().string() > newest) newest = e.path().string();
        }
    }
    if (const char* keep = std::getenv("POSSUITE_KEEP_SHOTS"); keep && !newest.empty())
        std::filesystem::copy(newest,
                              std::string(keep) + "/" + std::filesystem::path(newest).filename().string(),
                              std::filesystem::copy_options::overwrite_existing);
    return newest;
}

class IpsecPageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        ASSERT_TRUE(m_install->copyFromBin("IpsecPage.so", 0755));
    }
    // Runs the next modal dialog: pictured (its picture's name begins with prefix), then driven.
    void onNextDialog(std::string prefix, std::function<void(HWND)> drive)
    {
        plat::ui::setModalHandler([this, prefix, drive](HWND dialog) {
            plat::ui::setModalHandler(nullptr);
            const std::string picture = pictureOf(prefix);
            EXPECT_FALSE(picture.empty()) << prefix;
            if (!picture.empty()) {
                EXPECT_GT(pagestest::darkPixels(picture, 0, 0, 2000, 2000), 200) << picture;
                m_pictures.push_back(picture);
            }
            drive(dialog);
            if (::IsWindow(dialog)) user::click(find::control(dialog, IDCANCEL));
        });
    }
    std::vector<std::string> m_pictures;
};

TEST_F(IpsecPageOnDevsim, ShowsThePrinterItsDialogsAndSavesTheSwitch)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    ASSERT_NE(std::find(pages.begin(), pages.end(), u"IPsec/IP Filtering"), pages.end());
    CWnd* view = selectPage(u"IpsecPage.dll");
    ASSERT_NE(view, nullptr);
    HWND page = view->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(page));
    // devsim's RC-80T: IPsec off, the default policy permits, ten group policies, no certificates.
    EXPECT_EQ(::IsDlgButtonChecked(page, IDC_ENABLE), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(listText(::GetDlgItem(page, IDC_DEFAULT_LIST), 0, 0), u"Permit Access");
    HWND groups = ::GetDlgItem(page, IDC_GROUP_LIST);
    ASSERT_EQ(SendMessageW(groups, LVM_GETITEMCOUNT, 0, 0), 10);
    EXPECT_EQ(listText(groups, 9, 0), u"Group Policy 10");
    EXPECT_EQ(listText(groups, 0, 1), u"Disable");
    HWND fragmentList = find::control(page, certui::IDC_FRAGMENT_LIST);
    ASSERT_NE(fragmentList, nullptr);
    EXPECT_EQ(listText(fragmentList, 0, 0), u"Certificate");
    EXPECT_EQ(listText(fragmentList, 0, 1), u"No Certificate");
    const std::string frame = g_presentation->latestFramePicture();
    ASSERT_FALSE(frame.empty());
    if (const char* keep = std::getenv("POSSUITE_KEEP_SHOTS"))
        std::filesystem::copy(frame, std::string(keep) + "/ipsec-page.png",
                              std::filesystem::copy_options::overwrite_existing);
    EXPECT_GT(pagestest::darkPixels(frame, 220, 90, 900, 600), 600) << frame;

    // Each dialog from its button.
    user::click(::GetDlgItem(page, IDC_ENABLE));
    onNextDialog("Default_Policy", [](HWND) {});
    user::click(::GetDlgItem(page, IDC_DEFAULT_EDIT));
    user::clickListItem(groups, 0);
    onNextDialog("Group_Policy_1", [this](HWND dialog) {
        user::click(find::control(dialog, IDC_GP_ENABLE));
        user::chooseItemText(find::control(dialog, IDC_AC_COMBO), u"IPsec");
        onNextDialog("IPsec_Settings", [this](HWND ipsec) {
            user::chooseItemText(find::control(ipsec, IDC_IS_IKE_VERSION), u"IKEv2");
            onNextDialog("IKEv2", [](HWND) {});
            user::click(find::control(ipsec, IDC_IS_DETAILS));
        });
        user::click(find::control(dialog, IDC_AC_SETTINGS));
    });
    user::click(::GetDlgItem(page, IDC_GROUP_EDIT));
    onNextDialog("Client_Certificate",
                 [](HWND dialog) { EXPECT_NE(find::control(dialog, certui::IDC_IMPORT_KIND), nullptr); });
    user::click(find::control(page, certui::IDC_FRAGMENT_IMPORT));
    EXPECT_EQ(m_pictures.size(), 5u);

    // IPsec on, with the default policy permitting: the batch save writes the switch.
    ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);   // leaving stores the page
    const auto boxes = pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] {
        return m_printer->setting("Setting/IpsecCfg/Ipsec_Select") == std::optional<std::string>("Enable");
    }));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The settings were saved.");
}

}   // namespace
