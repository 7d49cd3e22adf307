// Menu files without windows: names by run mode, reading entries, pruning, levels, and binding.
#include "utility/frame/tests/FrameFixture.h"

#include <gtest/gtest.h>

using namespace frametest;

namespace {

TEST(MenuFile, NameByRunMode)
{
    struct Row {
        int mode;
        const char16_t* file;
    };
    const Row rows[] = {
        /* 0 */ {0, u"MENUITEM.DAT"},
        /* 1 */ {1, u"MENUITEM_LOGO.DAT"},
        /* 2 */ {2, u"MENUITEM_PRNCTRL.DAT"},
        /* 3 */ {3, u"MENUITEM_REMOTE.DAT"},
        /* 4 */ {4, u"MENUITEM_SAVEFILE.DAT"},
        /* 5 */ {5, u"MENUITEM_COUPON.DAT"},
        /* 6 */ {6, u"MENUITEM_SAVEFILE.DAT"},
        /* 7 */ {7, u"MENUITEM_SAVEFILE_CERT.DAT"},
        /* 8 */ {100, u"MENUITEM_ZRW_5.DAT"},
        /* 9 */ {110, u"MENUITEM_ZRW_5_LOGO.DAT"},
        /* 10 */ {42, u"MENUITEM.DAT"},   // a mode not in the table
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(GetMenuFileName(rows[i].mode), rows[i].file) << "row " << i;
}

// Entries of a list for the pruning and level tables.
struct Spec {
    int id;
    bool selecting;
    int parent;
};
MenuItemList makeList(const std::vector<Spec>& specs)
{
    MenuItemList list;
    for (const Spec& s : specs) {
        auto item = std::make_unique<CMenuItem>();
        item->m_nId = s.id;
        item->m_bSelecting = s.selecting;
        item->m_nParentId = s.parent;
        list.push_back(std::move(item));
    }
    return list;
}
std::vector<int> idsOf(const MenuItemList& list)
{
    std::vector<int> out;
    for (const auto& p : list) out.push_back(p->m_nId);
    return out;
}

TEST(MenuFile, PruneEmptyGroupsLooksAtEveryChild)
{
    struct Row {
        const char* what;
        std::vector<Spec> list;
        std::vector<int> kept;
    };
    const Row rows[] = {
        /* 0 */ {"heading without children", {{1, false, 0}, {2, true, 0}}, {2}},
        /* 1 */
        {"heading whose only child is an empty heading: both go",
         {{1, false, 0}, {2, false, 1}, {3, true, 0}},
         {3}},
        /* 2 */
        {"first child an empty heading, second selectable: kept (every child counts)",
         {{1, false, 0}, {2, false, 1}, {3, true, 1}},
         {1, 3}},
        /* 3 */ {"page two headings down", {{1, false, 0}, {2, false, 1}, {3, true, 2}}, {1, 2, 3}},
        /* 4 */ {"child before its parent is not a child", {{3, true, 1}, {1, false, 0}}, {3}},
        /* 5 */ {"a cycle of ids ends", {{1, false, 2}, {2, false, 1}}, {}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        MenuItemList list = makeList(rows[i].list);
        PruneEmptyGroups(list);
        EXPECT_EQ(idsOf(list), rows[i].kept) << "row " << i << ": " << rows[i].what;
    }
}

TEST(MenuFile, LevelsFollowTheParents)
{
    MenuItemList list =
        makeList({{1, false, 0}, {2, true, 1}, {3, false, 1}, {4, true, 3}, {5, true, 9}, {6, true, 0}});
    ComputeItemLevels(list);
    std::vector<int> levels;
    for (const auto& p : list) levels.push_back(p->m_nLevel);
    // An unknown parent leaves level 0.
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 1, 2, 0, 0}));
}

class MenuFileTest : public FrameFixture {};

TEST_F(MenuFileTest, ReadsEntriesNamesColoursAndProgress)
{
    writeMenu("MENUITEM.DAT",
              {{1, 0, 0, nullptr, "MENU_5"},
               {2, 1, 1, nullptr, "NOUNDERSCORE"},
               {3, 1, 1, nullptr, "MENU_6"},
               {0, 1, 0, nullptr, "MENU_6"}},   // id and parent 0 without a library: dropped
              "[APP_SETTING]\nTITLE=Own Title\n[SETTINGS]\nMENU_ITEM_WIDTH=180\nLEVEL2_INDENT=14\n"
              "SELECT_FONT_COLOR_R=1\nSELECT_FONT_COLOR_G=2\nSELECT_FONT_COLOR_B=3\n");
    {
        std::ofstream out(m_folder + "/MENUITEM.DAT", std::ios::app);
        out << "[MENUITEM_9]\nITEMID=9\nSELECTING=1\nPARENTITEMID=1\nSTRING=X_7\nFONT_COLOR_R=16\nFONT_COLOR_"
               "G=32\n"
               "FONT_COLOR_B=64\nFONT_BOLD=1\nFONT_SIZE=11\n[OTHER]\nKEY=1\n";
    }
    const std::u16string path = plat::toUtf16(m_folder + "/MENUITEM.DAT");
    const MenuSettings s = ReadMenuSettings(path);
    EXPECT_EQ(s.title, u"Own Title");
    EXPECT_EQ(s.itemWidth, 180);
    EXPECT_EQ(s.indents[0], 6);
    EXPECT_EQ(s.indents[1], 14);
    EXPECT_EQ(s.selectedColor, static_cast<COLORREF>(1 + 2 * 256 + 3 * 65536));

    MenuBuildHooks hooks;
    std::vector<int> progress;
    hooks.menuText = [](int id) {
        return id == 5 ? std::u16string(u"five") : u"id" + plat::toUtf16(std::to_string(id));
    };
    hooks.progress = [&](int p) { progress.push_back(p); };
    MenuItemList shown, hidden;
    ASSERT_TRUE(BuildMenuItems(path, hooks, shown, hidden));
    ASSERT_EQ(idsOf(shown), (std::vector<int>{1, 2, 3, 9}));
    EXPECT_TRUE(hidden.empty());
    EXPECT_EQ(shown[0]->m_strName, u"five");
    EXPECT_EQ(shown[1]->m_strName, u"");   // no underscore: no name
    EXPECT_EQ(shown[3]->m_strName, u"id7");
    EXPECT_EQ(shown[3]->m_color, static_cast<COLORREF>(16 + 32 * 256 + 64 * 65536));
    EXPECT_TRUE(shown[3]->m_bBold);
    EXPECT_EQ(shown[3]->m_nFontSize, 11);
    EXPECT_EQ(shown[1]->m_color, 0u);   // the default colour: black
    EXPECT_EQ(shown[1]->m_selectedColor, s.selectedColor);

    // Eight sections: APP_SETTING, SETTINGS, four entries, MENUITEM_9, OTHER; (k*100)/n + 1, then (k*100)/n.
    std::vector<int> want;
    for (int k = 0; k < 8; ++k) {
        want.push_back(k * 100 / 8 + 1);
        want.push_back(k * 100 / 8);
    }
    EXPECT_EQ(progress, want);
}

TEST_F(MenuFileTest, BindingNeedsEveryMandatoryEntryPoint)
{
    struct Row {
        const char16_t* file;
        int result;
    };
    const Row rows[] = {
        /* 0 */ {u"SamplePageBatch.so", 0},
        /* 1 */ {u"SamplePageBatch.dll", 0},   // the configured name of the system
        /* 2 */ {u"BrokenPage.so", -1},        // lacks six mandatory entry points
        /* 3 */ {u"NoSuchPage.so", -1},
        /* 4 */ {u"../Program/SamplePageBatch.so", -1},   // a separator is refused
        /* 5 */ {u"/tmp/SamplePageBatch.so", -1},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CMenuDLLProc proc;
        EXPECT_EQ(proc.BindLibrary(m_folder, rows[i].file), rows[i].result) << "row " << i;
        EXPECT_EQ(proc.IsBound(), rows[i].result == 0) << "row " << i;
        EXPECT_EQ(proc.Module() != nullptr, rows[i].result == 0) << "row " << i;
        if (rows[i].result != 0) {
            EXPECT_EQ(proc.m_pInitialize, nullptr) << "row " << i;
        }
    }
    EXPECT_FALSE(moduleLoaded("BrokenPage.so"));
    EXPECT_FALSE(moduleLoaded("SamplePageBatch.so"));

    CMenuDLLProc proc;
    ASSERT_EQ(proc.BindLibrary(m_folder, u"SamplePageBatch.so"), 0);
    EXPECT_NE(proc.m_pCallFunction, nullptr);
    EXPECT_NE(proc.m_pCheckMenuState, nullptr);
    EXPECT_EQ(proc.m_pGetMenuName, nullptr);   // exported by no page
    int needed = 0;
    EXPECT_EQ(proc.GetMenuName(u"K", 1, nullptr, 0, &needed), -7);
    CMenuDLLProc unbound;
    EXPECT_EQ(unbound.GetMenuName(u"K", 1, nullptr, 0, &needed), -1);

    // Optional entry points exported only in another form are absent; the page still binds.
    CMenuItem decorated;
    decorated.m_strDllName = u"SamplePageDecorated.so";
    ASSERT_EQ(decorated.m_proc.BindLibrary(m_folder, decorated.m_strDllName), 0);
    EXPECT_EQ(decorated.m_proc.m_pCallFunction, nullptr);
    EXPECT_EQ(decorated.m_proc.m_pCheckMenuState, nullptr);
    EXPECT_EQ(decorated.CallFunction(pagefn::ListCheck, 0), -9995);
    EXPECT_EQ(decorated.CheckMenuState(), 0);
}

TEST_F(MenuFileTest, MenuNamesFromThePlugin)
{
    struct Row {
        const char16_t* key;
        const char16_t* name;
    };
    const Row rows[] = {
        /* 0 */ {u"PLAIN", u"Plain From Page"},   // asked for the size, then filled
        /* 1 */ {u"SHORT", u""},                  // -8, then the second call fails
        /* 2 */ {u"OTHER", u""},                  // not -8 at first
    };
    CMenuItem item;
    item.m_strDllName = u"SamplePagePlain.so";
    ASSERT_EQ(item.m_proc.BindLibrary(m_folder, item.m_strDllName), 0);
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(item.GetMenuText(rows[i].key), rows[i].name) << "row " << i;
    CMenuItem unbound;
    EXPECT_EQ(unbound.GetMenuText(u"PLAIN"), u"");
}

}   // namespace
