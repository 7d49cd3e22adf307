// The network-printer page in the real utility on the simulated printer, on the offscreen
// presentation: chosen through the menu tree it shows the printer itself and devsim's two listed
// printers with the count of the printer's eight slots, pictured with the main frame; a row
// cleared goes out with the batch save, the rest renumbered and the further slots emptied.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/NetPrinterPage/NetworkPrinterView.h"

namespace {

using namespace netprinter;

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("netprintershots", "pages_NetPrinterPageOnDevsim");

class NetPrinterPageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        ASSERT_TRUE(m_install->copyFromBin("NetPrinterPage.so", 0755));
    }
    static std::u16string cell(HWND list, int row, int column)
    {
        char16_t buffer[128] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = 128;
        ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
};

TEST_F(NetPrinterPageOnDevsim, ThePageShowsThePrinterListAndTheBatchSaveWritesItsSlots)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    EXPECT_NE(std::find(pages.begin(), pages.end(), u"Network Printer"), pages.end());

    CWnd* view = selectPage(u"NetPrinterPage.dll");
    ASSERT_NE(view, nullptr);
    const HWND page = view->m_hWnd;
    const HWND list = ::GetDlgItem(page, IDC_NP_LIST);
    const std::string picture = g_presentation->latestFramePicture("network-printer.png");
    EXPECT_FALSE(picture.empty());
    EXPECT_GT(pagestest::darkPixels(picture, 220, 90, 640, 260), 300) << picture;
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, IDC_NP_COUNT)), u"3/8");
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page, IDC_NP_ADD)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, IDC_NP_ADD)));
    ASSERT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(cell(list, 0, 1), u"local_printer");
    EXPECT_EQ(cell(list, 1, 1), u"network_printer1");
    EXPECT_EQ(cell(list, 2, 2), u"RC-58M");
    EXPECT_EQ(cell(list, 2, 3), u"192.0.2.32");

    plat::ui::user::toggleListCheck(list, 1);
    pressBatchSave();
    ASSERT_TRUE(pumpUntil(
        [&] { return m_printer->setting("Setting/PrinterList/Printer2/DeviceID") == "network_printer2"; }));
    EXPECT_EQ(m_printer->setting("Setting/PrinterList/Printer1/DeviceID"),
              std::optional<std::string>("local_printer"));
    EXPECT_EQ(m_printer->setting("Setting/PrinterList/Printer2/IPAddress"),
              std::optional<std::string>("192.0.2.32"));
    for (int n = 3; n <= 8; ++n)
        EXPECT_EQ(m_printer->setting("Setting/PrinterList/Printer" + std::to_string(n) + "/DeviceID"),
                  std::optional<std::string>(""))
            << n;
}

}   // namespace
