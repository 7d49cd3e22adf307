/*
 * Builds a main window through an application object and checks the result from layout to
 * shutdown. The frame creates one splitter inside another while its client area is being made, and
 * its layout override fixes the pane sizes. The test starts the application without its message
 * loop, compares pane rectangles, exercises the tree, system menu and a button, then closes the
 * frame and expects Run to return at once.
 */
#include "platform/ui/Afx.h"
#include "platform/ui/tests/TestWindows.h"

#include <gtest/gtest.h>

using namespace plat::ui;

namespace {

using testwin::IDC_BATCH;
using testwin::MenuTree;
using testwin::PaneView;

// Three rows; the middle one is a second splitter of two columns.
class MainFrame : public CFrameWnd {
    // Lets the framework create the frame from its runtime class, which is all the test hands to
    // the application. It needs the matching IMPLEMENT_DYNCREATE below.
    DECLARE_DYNCREATE(MainFrame)
public:
    // Size and style have to be settled here, before the window exists. Dropping the thick frame
    // and the maximize box gives the window a fixed size.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.cx = 925;
        cs.cy = 640;
        cs.style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
        return TRUE;
    }
    // Order matters: `outer` must exist before it can be the parent of `inner`. `ctx` is passed on
    // to each view so that it can be tied to the document. Returning FALSE makes the frame's
    // creation fail.
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* ctx) override
    {
        // The layout arithmetic counts on 1-pixel gaps and no borders; other values would shift
        // the panes.
        outer.m_cxSplitterGap = outer.m_cySplitterGap = 1;
        outer.m_cxBorder = outer.m_cyBorder = 0;
        inner.m_cxSplitterGap = inner.m_cySplitterGap = 1;
        inner.m_cxBorder = inner.m_cyBorder = 0;
        if (!outer.CreateStatic(this, 3, 1)) return FALSE;
        outer.CreateView(0, 0, RUNTIME_CLASS(PaneView), SIZE{925, 65}, ctx);
        // `inner` takes the id of cell (1, 0), which is how `outer` finds it as that pane and
        // sizes it like a view.
        if (!inner.CreateStatic(&outer, 1, 2, WS_CHILD | WS_VISIBLE,
                                static_cast<UINT>(outer.IdFromRowCol(1, 0))))
            return FALSE;
        inner.CreateView(0, 0, RUNTIME_CLASS(MenuTree), SIZE{200, 400}, ctx);
        inner.CreateView(0, 1, RUNTIME_CLASS(PaneView), SIZE{700, 400}, ctx);
        outer.CreateView(2, 0, RUNTIME_CLASS(PaneView), SIZE{925, 65}, ctx);
        return TRUE;
    }
    void RecalcLayout(BOOL) override
    {
        // A layout can be asked for before the splitter has a window, and then there is nothing to
        // arrange.
        if (!outer.m_hWnd) return;
        RECT c;
        GetClientRect(&c);
        outer.MoveWindow(&c);
        outer.SetRowInfo(0, 65, 0);
        // The middle row gets what the two 65-pixel rows and the two gaps leave: 640 - 65 - 65 - 2
        // = 508, so it runs from 66 to 574.
        outer.SetRowInfo(1, c.bottom - 65 - 65 - 2, 0);
        outer.RecalcLayout();
        inner.SetColumnInfo(0, 200, 0);
        // Comes after the outer layout, which has just given `inner` its final size; the second
        // column then takes 925 - 200 - 1 = 724 pixels.
        inner.RecalcLayout();
    }
    CSplitterWnd outer, inner;
};
IMPLEMENT_DYNCREATE(MainFrame, CFrameWnd)

TEST(Frame, DocumentTemplateBuildsTheFrameItsSplittersAndViews)
{
    testwin::registerPaneResources();
    testwin::FrameApp app(RUNTIME_CLASS(MainFrame));
    // InitInstance only: Run would wait for the person.
    InitCommonControls();
    installMessageFilter();
    ASSERT_TRUE(app.InitInstance());
    auto* frame = static_cast<MainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(AfxGetMainWnd(), frame);
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    EXPECT_EQ(plat::win::windowText(frame->m_hWnd), u"PosUtility");
    EXPECT_TRUE(IsWindowVisible(frame->m_hWnd));
    RECT c;
    frame->GetClientRect(&c);
    EXPECT_EQ(c.right, 925);
    EXPECT_EQ(c.bottom, 640);

    // Rows 65, the rest, 65 (1-pixel gaps); columns 200 and the rest.
    struct Row {
        CWnd* pane;
        RECT want;   // in the frame's client coordinates
    };
    CWnd* middle = frame->outer.GetPane(1, 0);
    const Row rows[] = {
        /* 0 */ {frame->outer.GetPane(0, 0), {0, 0, 925, 65}},
        /* 1 */ {middle, {0, 66, 925, 574}},
        /* 2 */ {frame->inner.GetPane(0, 0), {0, 66, 200, 574}},
        /* 3 */ {frame->inner.GetPane(0, 1), {201, 66, 925, 574}},
        /* 4 */ {frame->outer.GetPane(2, 0), {0, 575, 925, 640}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ASSERT_NE(rows[i].pane, nullptr) << "row " << i;
        RECT r;
        rows[i].pane->GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates, while the wanted rectangles are relative to
        // the frame.
        frame->ScreenToClient(&r);
        EXPECT_EQ(r.left, rows[i].want.left) << "row " << i;
        EXPECT_EQ(r.top, rows[i].want.top) << "row " << i;
        EXPECT_EQ(r.right, rows[i].want.right) << "row " << i;
        EXPECT_EQ(r.bottom, rows[i].want.bottom) << "row " << i;
    }
    EXPECT_EQ(middle, &frame->inner);

    // Every view got its initial update once and belongs to the document.
    auto* tree = static_cast<MenuTree*>(frame->inner.GetPane(0, 0));
    ASSERT_TRUE(tree->IsKindOf(RUNTIME_CLASS(CTreeView)));
    EXPECT_TRUE(user::selectTreeItem(tree->m_hWnd, tree->second));
    // Exactly one, so no selection was counted while the tree was being built.
    EXPECT_EQ(tree->selections, 1);
    // The colours are filled in during drawing, so the tree must be painted after the selection
    // and before its nodes are read.
    paintNow(tree->m_hWnd);
    const auto* nodes = treeViewState(tree->m_hWnd);
    EXPECT_EQ(nodes->node(tree->second)->textColor, MenuTree::kSelectedText);   // custom drawing was asked
    EXPECT_EQ(nodes->node(tree->first)->textColor, CLR_DEFAULT);

    frame->GetSystemMenu(FALSE)->DeleteMenu(SC_SIZE, MF_BYCOMMAND);
    frame->GetSystemMenu(FALSE)->DeleteMenu(SC_MAXIMIZE, MF_BYCOMMAND);
    EXPECT_EQ(plat::win::systemMenuCommands(frame->m_hWnd),
              (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_MINIMIZE, SC_CLOSE}));

    auto* top = static_cast<PaneView*>(frame->outer.GetPane(0, 0));
    EXPECT_EQ(top->initialUpdates, 1);
    ASSERT_NE(top->GetDocument(), nullptr);
    // Three PaneViews and the MenuTree; the nested splitter fills a pane but is no view.
    EXPECT_EQ(top->GetDocument()->views().size(), 4u);
    EXPECT_TRUE(user::click(GetDlgItem(top->m_hWnd, IDC_BATCH)));
    EXPECT_EQ(top->clicks, 1);

    // Closing the main window ends the message loop.
    user::closeWindow(frame->m_hWnd);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // Run is called after the close, so it finds the quit request waiting and returns its exit
    // code, 0. `frame` must not be used any more by now.
    EXPECT_EQ(app.Run(), 0);
}

}   // namespace
