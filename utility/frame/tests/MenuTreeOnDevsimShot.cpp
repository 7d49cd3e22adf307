// The main frame on a simulated RC-80T on the offscreen presentation, its menu tree drawn as a
// person sees it: the pane's background, the shown page's bar and the indents of three levels;
// then the pointer over another entry, which is drawn on the hot bar. Once with the pictures the
// menu files name (bin/), once with the program's own. The pictures are kept in
// POSSUITE_SCREENSHOT_DIR when that is set.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include "platform/ui-qt/UiQt.h"

#include "utility/frame/tests/UtilityOnDevsim.h"

#include "platform/gdi/Image.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The head of the menu files in bin/, and the same without pictures.
constexpr const char* kPictureHead =
    "[SETTINGS]\r\nLEVEL1_INDENT=6\r\nLEVEL2_INDENT=12\r\nLEVEL3_INDENT=24\r\nITEM_BITMAP_BK_TRANSPARENT=1\r\n"
    "BACKGROUND_BITMAP=MenuBack.png\r\nITEM_SELECTED_BITMAP=MenuSelected.png\r\n"
    "ITEM_SELECTING_BITMAP=MenuPressed.png\r\n";
constexpr const char* kPlainHead = "[SETTINGS]\r\nLEVEL1_INDENT=6\r\nLEVEL2_INDENT=12\r\nLEVEL3_INDENT=24\r\n";
// A heading over a page (row 1) and a sub-heading (row 2) with a page of its own (row 3, level 2).
constexpr const char* kEntries =
    "[MENUITEM_0]\r\nITEMID=10\r\nSELECTING=0\r\nPARENTITEMID=0\r\nSTRING=MENU_ITEM_2\r\n"
    "[MENUITEM_1]\r\nITEMID=11\r\nSELECTING=1\r\nPARENTITEMID=10\r\nUSE_DLL_NAME=SettingsPageA.dll\r\n"
    "STRING=MENU_ITEM_21\r\n"
    "[MENUITEM_2]\r\nITEMID=12\r\nSELECTING=0\r\nPARENTITEMID=10\r\nSTRING=MENU_ITEM_24\r\n"
    "[MENUITEM_3]\r\nITEMID=13\r\nSELECTING=1\r\nPARENTITEMID=12\r\nUSE_DLL_NAME=SettingsPageB.dll\r\n"
    "STRING=MENU_ITEM_27\r\n";

class MenuTreeOnDevsimShot : public frametest::UtilityInProcess {
public:
    static void SetUpTestSuite()
    {
        ::setenv("POSSUITE_UI", "offscreen", 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("POSSUITE_QUIT_AFTER_SHOT", "0", 1);
        static int argc = 1;
        static char name[] = "frame_MenuTreeOnDevsimShot";
        static char* argv[] = {name, nullptr};
        ASSERT_EQ(plat::uiqt::attach(argc, argv), plat::uiqt::Mode::Offscreen);
    }
    static void TearDownTestSuite() { plat::uiqt::detach(); }

protected:
    void SetUp() override
    {
        m_install.emplace("menutreeshot");
        for (const char* f : {"AppInfo.ini", "SETTING.INI", "LANG/0409.DAT", "ModelInfo_RC-80.json",
                              "ModelInfo_RC-80T.json", "ModelInfo_RC-Series.json", "MenuBack.png", "MenuSelected.png",
                              "MenuPressed.png"})
            ASSERT_TRUE(m_install->copyFromBin(f));
        for (const char* f : {"PortCommLib.so", "DeviceSpecEngine.so", "TuningValueEngine.so", "PrinterInfoLib.so"})
            ASSERT_TRUE(m_install->copyFromBin(f, 0755));
        for (const char* f : {"SettingsPageA.so", "SettingsPageB.so"})
            ASSERT_TRUE(suitetest::copyFile(plat::joinPath(POS_BIN_DIR, std::string("tests/framepages/") + f),
                                            plat::joinPath(m_install->program(), f), 0755));
        m_printer = devsim::Printer::create("RC80T");
        ASSERT_TRUE(m_printer);
        std::string error;
        m_server = devsim::TcpServer::start(*m_printer, "127.0.0.1", 0, &error);
        ASSERT_TRUE(m_server) << error;
        ASSERT_TRUE(suitetest::writePortList("[WVNPRT1]\nKind=NET\nTarget=tcp://127.0.0.1:" +
                                             std::to_string(m_server->port()) + "\n"));
        InitCommonControls();
        plat::ui::answerMessageBoxesByDefault();
        const char* keep = std::getenv("POSSUITE_SCREENSHOT_DIR");
        m_shots = keep ? std::string(keep) : m_install->base() + "/shots";
        std::filesystem::create_directories(m_shots);
    }
    void TearDown() override
    {
        endUtility();
        m_server.reset();
        m_printer.reset();
        m_install.reset();
    }

    // The utility with the menu of `head`, shown and the printer read; the tree's rows.
    void start(const char* head)
    {
        ASSERT_TRUE(m_install->write("MENUITEM.DAT", std::string(head) + kEntries));
        ASSERT_NO_FATAL_FAILURE(startUtility(m_install->program()));
        ASSERT_TRUE(waitForState(0));
        m_tree = m_frame->MenuTree();
        ASSERT_NE(m_tree, nullptr);
        // The person opens the sub-heading: its page shows as row 3.
        ASSERT_TRUE(plat::ui::user::expandTreeItem(m_tree->m_hWnd, m_tree->TreeItemOf(2), true));
    }
    // The main frame's picture as the presentation shows it, kept as NAME.png.
    QImage shot(const std::string& name)
    {
        plat::win::pumpUntilIdle();
        plat::uiqt::processPending();
        QWidget* w = plat::uiqt::widgetOf(m_frame->m_hWnd);
        if (!w) return {};
        QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        img.save(QString::fromStdString(m_shots + "/" + name + ".png"));
        return img;
    }
    // Where a point of the tree is in the frame's picture.
    QPoint inFrame(int x, int y) const
    {
        RECT tree, frame;
        m_tree->GetWindowRect(&tree);
        m_frame->GetWindowRect(&frame);
        return QPoint(tree.left - frame.left + x, tree.top - frame.top + y);
    }
    static COLORREF colourAt(const QImage& img, QPoint at)
    {
        const QRgb c = img.pixel(at);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    }
    // The pointer of a person moved over the tree's row.
    void pointTo(int row)
    {
        QWidget* tree = plat::uiqt::widgetOf(m_tree->m_hWnd);
        ASSERT_NE(tree, nullptr);
        // The tree's picture lies over the whole tree widget and takes the pointer.
        QWidget* drawn = tree->childAt(150, 10);
        ASSERT_NE(drawn, nullptr);
        const int h = m_tree->GetTreeCtrl().GetItemHeight();
        const QPointF at(150, row * h + h / 2);
        QMouseEvent move(QEvent::MouseMove, at, drawn->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(drawn, &move);
        // The presentation hands the move on as the person's; the tree takes it as a message.
        ASSERT_TRUE(pumpUntil([&] {
            plat::uiqt::processPending();
            return m_tree->HotIndex() != -1;
        }));
    }
    static bool near(COLORREF a, COLORREF b)
    {
        auto d = [](int x, int y) { return std::abs(x - y) <= 3; };
        return d(GetRValue(a), GetRValue(b)) && d(GetGValue(a), GetGValue(b)) && d(GetBValue(a), GetBValue(b));
    }
    // Checks the picture: the pane's background, the shown page's bar (row 1), the indents, and
    // the hot bar of the row under the pointer.
    void expectTree(const QImage& img, int hotRow)
    {
        const MenuPictures& p = m_tree->Pictures();
        const MenuSettings& s = m_tree->Settings();
        const int h = m_tree->GetTreeCtrl().GetItemHeight();
        RECT client;
        m_tree->GetClientRect(&client);
        // Below the rows: the background, stretched over the pane.
        const int y = client.bottom - 20;
        EXPECT_TRUE(near(colourAt(img, inFrame(100, y)),
                         p.background.Dib().pixel(100, y * p.background.Height() / client.bottom)));
        // The selected bar at the page's indent (level 1); a transparent bar's margin shows the
        // background as left of the bar.
        const int x1 = menudraw::IndentOf(s, 1);
        EXPECT_EQ(colourAt(img, inFrame(x1 + 150, h + h / 2)), p.selected.Dib().pixel(150, h / 2));
        const bool margin = colourAt(img, inFrame(x1 + 1, h + h / 2)) == colourAt(img, inFrame(x1 - 3, h + h / 2));
        EXPECT_EQ(margin, s.transparent);
        // The level-2 page's (black) text begins further right than the level-1 page's, by the indents.
        auto firstText = [&](int row) {
            for (int x = 0; x < 190; ++x)
                for (int ty = row * h + 4; ty < row * h + h - 4; ++ty)
                    if (const QRgb c = img.pixel(inFrame(x, ty)); qRed(c) < 0x40 && qGreen(c) < 0x40 && qBlue(c) < 0x40)
                        return x;
            return -1;
        };
        EXPECT_NEAR(firstText(3) - firstText(1), menudraw::IndentOf(s, 2) - x1, 2);
        if (hotRow >= 0) {
            const int x = menudraw::IndentOf(s, 1);
            // Its edge: a transparent draw leaves out the colour of the bar's pixel (1, 1).
            EXPECT_EQ(colourAt(img, inFrame(x + 150, hotRow * h)), p.hot.Dib().pixel(150, 0));
        }
    }

    std::optional<suitetest::Installation> m_install;
    std::unique_ptr<devsim::Printer> m_printer;
    std::unique_ptr<devsim::TcpServer> m_server;
    std::string m_shots;
    CUtilExpandMenuView* m_tree = nullptr;
};

TEST_F(MenuTreeOnDevsimShot, WithTheMenuFilesPictures)
{
    ASSERT_NO_FATAL_FAILURE(start(kPictureHead));
    EXPECT_TRUE(m_tree->Pictures().selected.FromFile());
    EXPECT_TRUE(m_tree->Pictures().background.FromFile());
    expectTree(shot("menu-tree-file-pictures"), -1);
    // The sub-heading (row 2, level 1) under the pointer.
    ASSERT_NO_FATAL_FAILURE(pointTo(2));
    expectTree(shot("menu-tree-file-pictures-hot"), 2);
}

TEST_F(MenuTreeOnDevsimShot, WithTheProgramsOwnPictures)
{
    ASSERT_NO_FATAL_FAILURE(start(kPlainHead));
    EXPECT_FALSE(m_tree->Pictures().selected.FromFile());
    expectTree(shot("menu-tree-own-pictures"), -1);
    ASSERT_NO_FATAL_FAILURE(pointTo(2));
    expectTree(shot("menu-tree-own-pictures-hot"), 2);
}

}   // namespace
