// The main frame with real page plug-ins: binding, listing, registration, showing, leaving,
// the page calls, and closing.
#include "utility/frame/tests/FrameFixture.h"

#include "utility/include/HostMessages.h"

#include <gtest/gtest.h>

using namespace frametest;

namespace {

class HostFrameTest : public FrameFixture {};

HTREEITEM GetTreeCtrlSelection(CUtilExpandMenuView* t) { return t->GetTreeCtrl().GetSelectedItem(); }

TEST_F(HostFrameTest, BindsListsAndRegistersThePages)
{
    writeMenu("MENUITEM.DAT", kMenu);
    CMainFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    CUtilExpandMenuView* t = tree();
    ASSERT_NE(t, nullptr);

    // The broken and the missing library lose their entries; the hidden page stays bound but unlisted.
    EXPECT_EQ(ids(t->ShownItems()), (std::vector<int>{1, 2, 6}));
    ASSERT_EQ(ids(t->HiddenItems()), (std::vector<int>{3}));
    EXPECT_TRUE(t->HiddenItems()[0]->IsBound());
    EXPECT_FALSE(moduleLoaded("BrokenPage.so"));

    CMenuItem& batch = *t->ShownItems()[1];
    SamplePageProbe* probe = probeOf(batch);
    ASSERT_NE(probe, nullptr);
    // The order of the calls over the build: initialise, function 6, the block and its defaults,
    // the depending blocks (count, then records) and their defaults, the printer's settings read,
    // the batch band's question (35, then 49 to the first bound page), the printer's settings read,
    // then shown as the first page.
    EXPECT_STREQ(probe->log, "Init;CF6;SDD:10004;GDP:null;GDP:buf;SDD:10010;CF35;CF49;Read;Shown;");
    EXPECT_STREQ(probeOf(*t->HiddenItems()[0])->log, "Init;CF6;");
    // The plain page reports the batch page's id: only the first registers and gets its defaults;
    // the block it depends on is known by then too.
    EXPECT_STREQ(probeOf(*t->ShownItems()[2])->log, "Init;CF6;GDP:null;GDP:buf;Read;");

    EXPECT_NE(m_store.Find(0x10004), -1);
    EXPECT_NE(m_store.Find(0x10010), -1);
    EXPECT_EQ(m_store.Find(0x10006), -1);   // the hidden page's block: only listed entries are walked
    EXPECT_NE(m_store.Find(kPrinterInfoBlockId), -1);   // the status pane's printer information
    EXPECT_EQ(m_store.GetCount(), 3);

    // Progress per section, (k*100)/n + 1 then (k*100)/n, and 101, 100 at the end.
    std::vector<int> progress;
    for (int k = 0; k < 6; ++k) {
        progress.push_back(k * 100 / 6 + 1);
        progress.push_back(k * 100 / 6);
    }
    progress.push_back(101);
    progress.push_back(100);
    EXPECT_EQ(t->ProgressTrail(), progress);

    EXPECT_EQ(t->ShownItem(), &batch);
    EXPECT_EQ(batch.m_bShown, 1);
    // The first page's view is shown in the page pane.
    CWnd* view = batch.GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_EQ(view->GetParent(), frame->PagePane());
    // The tree passes the focus on to the shown page.
    t->SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), view);
    // The heading is bold and one point larger along the shown page's branch.
    EXPECT_TRUE(t->ShownItems()[0]->m_bBold);
    EXPECT_EQ(t->ShownItems()[0]->m_nFontSize, t->TreeFontPoints() + 1);
    EXPECT_EQ(t->ShownItems()[0]->m_strName, u"Printer Settings");
    EXPECT_EQ(t->ShownItems()[0]->m_nLevel, 0);
    EXPECT_EQ(batch.m_nLevel, 1);
    EXPECT_EQ(plat::win::windowText(frame->m_hWnd), u"Setup Utility Ver.1.00");
    EXPECT_TRUE(GetPropW(frame->m_hWnd, u"QV_UTILITY_RC-80T") != nullptr);
}

TEST_F(HostFrameTest, AFailedInitializeUnloadsThePage)
{
    writeMenu("MENUITEM.DAT", {{2, 1, 0, "SamplePageBatch.so", "MENU_6"}, {3, 1, 0, nullptr, "MENU_7"}});
    setenv("SAMPLE_PAGE_INIT_RESULT", "7", 1);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(ids(tree()->ShownItems()), (std::vector<int>{3}));
    EXPECT_FALSE(moduleLoaded("SamplePageBatch.so"));
}

TEST_F(HostFrameTest, PageCallsByItemAndCode)
{
    writeMenu("MENUITEM.DAT", kMenu);
    CMainFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    char16_t name[256];
    struct Row {
        unsigned item;
        unsigned code;
        LPARAM argument;
        LRESULT result;
    };
    const Row rows[] = {
        /* 0 */ {2, 1, reinterpret_cast<LPARAM>(name), 1},   // the item's name
        /* 1 */ {2, 1, 0, -5000},                            // no buffer
        /* 2 */ {2, 35, 0, 1},                               // the batch page takes part
        /* 3 */ {6, 35, 0, -9995},                           // the plain page does not know the code
        /* 4 */ {1, 35, 0, -5002},                           // a heading has no plug-in
        /* 5 */ {9, 35, 0, -9995},                           // no such item
        /* 6 */ {3, 35, 0, -9995},                           // hidden entries are not searched
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(
            frame->SendMessage(WM_PAGE_CALL, makePageCall(rows[i].item, rows[i].code), rows[i].argument),
            rows[i].result)
            << "row " << i;
    EXPECT_EQ(std::u16string(name), u"Batch Page");
    EXPECT_NE(std::string(probeOf(*tree()->ShownItems()[1])->log).find("CF35;"), std::string::npos);

    // The shown page gets 49 and 50 through the frame; the menu list is handed out.
    frame->SendMessage(WM_ACTIVE_PAGE_ACTIVATE);
    EXPECT_EQ(frame->SendMessage(WM_ACTIVE_PAGE_SAVE), -9995);
    const MenuItemList* items = nullptr;
    frame->SendMessage(WM_GET_MENU_ITEMS, 0, reinterpret_cast<LPARAM>(&items));
    EXPECT_EQ(items, &tree()->ShownItems());
    const std::string log = probeOf(*tree()->ShownItems()[1])->log;
    EXPECT_NE(log.find("CF49;CF50;"), std::string::npos);
}

TEST_F(HostFrameTest, EitherPageMayRefuseAChangeOfPage)
{
    writeMenu("MENUITEM.DAT", kMenu);
    ASSERT_NE(open(), nullptr);
    CUtilExpandMenuView* t = tree();
    CMenuItem& batch = *t->ShownItems()[1];
    CMenuItem& plain = *t->ShownItems()[2];
    SamplePageProbe* bp = probeOf(batch);
    SamplePageProbe* pp = probeOf(plain);

    struct Row {
        const char* what;
        int batchLeaves;   // the batch view's CanLeavePage
        int answer;        // the user's answer to the leave question
        int plainCheck;    // the plain page's CheckMenuState
        bool changed;
    };
    const Row rows[] = {
        /* 0 */ {"old refuses, the user says no", 0, IDNO, 0, false},
        /* 1 */ {"new refuses", 1, IDYES, -5, false},
        /* 2 */ {"both agree", 1, IDYES, 0, true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        bp->leaveAllowed = r.batchLeaves;
        pp->checkMenuState = r.plainCheck;
        m_broker.messageBox.answers = {r.answer};
        bp->log[0] = 0;
        EXPECT_TRUE(plat::ui::user::selectTreeItem(t->m_hWnd, t->TreeItemOf(2))) << "row " << i;
        EXPECT_EQ(t->ShownItem(), r.changed ? &plain : &batch) << "row " << i << ": " << r.what;
        EXPECT_EQ(batch.m_bShown, r.changed ? 0 : 1) << "row " << i;
        EXPECT_EQ(plain.m_bShown, r.changed ? 1 : 0) << "row " << i;
        EXPECT_EQ(batch.GetActiveView()->IsWindowVisible() != FALSE, !r.changed) << "row " << i;
        EXPECT_EQ(plain.GetActiveView()->IsWindowVisible() != FALSE, r.changed) << "row " << i;
        EXPECT_EQ(GetTreeCtrlSelection(t), t->TreeItemOf(r.changed ? 2 : 1)) << "row " << i;
    }
    // The refusal by the view asked the multi-line message once, as a yes/no question.
    ASSERT_EQ(m_broker.messageBox.asked.size(), 1u);
    EXPECT_EQ(m_broker.messageBox.asked[0], u"Input is not finished.\r\nLeave the page?\r\n");
    EXPECT_EQ(m_broker.messageBox.kinds[0], msgbox::kQuestionYesNo);
    // The heading's branch stays highlighted once: it is the parent of both pages.
    EXPECT_TRUE(t->ShownItems()[0]->m_bBold);
    EXPECT_EQ(t->ShownItems()[0]->m_nFontSize, t->TreeFontPoints() + 1);
    // While a request runs the tree ignores selections.
    t->SetBusy(true);
    plat::ui::user::selectTreeItem(t->m_hWnd, t->TreeItemOf(1));
    EXPECT_EQ(t->ShownItem(), &plain);
}

TEST_F(HostFrameTest, LeavingStoresChangesOnce)
{
    writeMenu("MENUITEM.DAT", kMenu);
    ASSERT_NE(open(), nullptr);
    CMenuItem& batch = *tree()->ShownItems()[1];
    SamplePageProbe* bp = probeOf(batch);
    bp->hasChanges = 1;
    EXPECT_EQ(batch.ChangeMenuState(pagestate::Leave), 0);
    EXPECT_EQ(bp->stores, 1);
    EXPECT_FALSE(batch.GetActiveView()->IsWindowVisible());
    bp->hasChanges = 0;
    EXPECT_EQ(batch.ChangeMenuState(pagestate::Show), 1);
    EXPECT_EQ(batch.ChangeMenuState(pagestate::Leave), 0);
    EXPECT_EQ(bp->stores, 1);
}

TEST_F(HostFrameTest, ClosingAsksAboutUnsavedChanges)
{
    writeMenu("MENUITEM.DAT", kMenu);
    CMainFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    const HWND hwnd = frame->m_hWnd;
    CMenuItem& batch = *tree()->ShownItems()[1];

    // A page that refuses to be left keeps the program open, no question asked.
    probeOf(batch)->leaveAllowed = 0;
    m_broker.messageBox.answers = {IDNO};
    plat::ui::user::closeWindow(hwnd);
    ASSERT_TRUE(IsWindow(hwnd));
    probeOf(batch)->leaveAllowed = 1;

    // Changes, and the answer no: the same page is shown again.
    frame->SendMessage(WM_BATCH_SET_MODIFIED, 0, 1);
    m_broker.messageBox.asked.clear();
    m_broker.messageBox.answers = {IDNO};
    plat::ui::user::closeWindow(hwnd);
    ASSERT_TRUE(IsWindow(hwnd));
    ASSERT_EQ(m_broker.messageBox.asked.size(), 1u);
    EXPECT_EQ(m_broker.messageBox.asked[0], u"Settings of Setup Utility were changed. Close anyway?");
    EXPECT_EQ(tree()->ShownItem(), &batch);
    EXPECT_TRUE(batch.GetActiveView()->IsWindowVisible());

    // Yes closes: the pages are finalised and unloaded with the frame.
    m_broker.messageBox.answers = {IDYES};
    plat::ui::user::closeWindow(hwnd);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(moduleLoaded("SamplePageBatch.so"));
    EXPECT_FALSE(moduleLoaded("SamplePageHidden.so"));
    EXPECT_FALSE(moduleLoaded("SamplePagePlain.so"));
}

TEST_F(HostFrameTest, ClosingInTheFileModeHidesThenOffersTheSave)
{
    writeMenu("MENUITEM_SAVEFILE_CERT.DAT", kMenu);
    CMainFrame* frame = open(7);
    ASSERT_NE(frame, nullptr);
    const HWND hwnd = frame->m_hWnd;
    // Run mode 7 gives every bound page function 49 once the tree is built.
    EXPECT_NE(std::string(probeOf(*tree()->ShownItems()[1])->log).find("Shown;CF49;"), std::string::npos);
    m_broker.messageBox.answers = {IDYES};
    plat::ui::user::closeWindow(hwnd);
    ASSERT_EQ(m_broker.messageBox.ownerVisible.size(), 1u);
    EXPECT_FALSE(m_broker.messageBox.ownerVisible[0]);   // hidden before the question
    EXPECT_EQ(m_saves, 1);
    EXPECT_EQ(m_savedWhileFlag, 1);
    EXPECT_EQ(m_block.bSavingFile, 0);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(HostFrameTest, SizeScaleAndSizing)
{
    writeMenu("MENUITEM.DAT", kMenu);
    CMainFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    RECT r{100, 100, 500, 300};
    frame->SendMessage(WM_SIZING, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.right, 100 + 925);
    EXPECT_EQ(r.bottom, 100 + 640);
    EXPECT_EQ(frame->GetStyle() & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
    const auto commands = plat::win::systemMenuCommands(frame->m_hWnd);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), SC_SIZE), 0);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), SC_MAXIMIZE), 0);

    // Status pane on top, the batch-save view at the bottom, 65 pixels each; the menu tree is as
    // wide as the selected-item bitmap.
    RECT client, status, batch, menu;
    frame->GetClientRect(&client);
    frame->StatusPane()->GetWindowRect(&status);
    frame->BatchSaveView()->GetWindowRect(&batch);
    tree()->GetWindowRect(&menu);
    EXPECT_EQ(status.bottom - status.top, 65);
    EXPECT_EQ(batch.bottom - batch.top, 65);
    EXPECT_EQ(menu.right - menu.left, CUtilExpandMenuView::kSelectedBitmapWidth);
    frame->DestroyWindow();
    m_host.reset();

    // At 144 pixels per inch: 1387 x 960 and 97-pixel bands.
    FrameContext ctx;
    ctx.logPixels = 144;
    ctx.programFolder = m_folder;
    m_host = std::make_unique<CMainFrameHost>(ctx);
    m_host->Attach(&m_broker, &m_block, [] { return 0u; });
    ASSERT_TRUE(m_host->ProcessShellCommand());
    frame = m_host->Frame();
    RECT w;
    frame->GetWindowRect(&w);
    EXPECT_EQ(w.right - w.left, 1387);
    EXPECT_EQ(w.bottom - w.top, 960);
    frame->StatusPane()->GetWindowRect(&status);
    EXPECT_EQ(status.bottom - status.top, 97);
}

}   // namespace
