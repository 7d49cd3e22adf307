// The page controller on its own: initialising, views, leaving, finalising, and its base answers.
#include "pagekit/FormViewCtrl.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/ui/Afx.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

plat::ui::DialogTemplate viewTemplate(UINT id)
{
    plat::ui::DialogTemplate t;
    t.id = id;
    t.cx = 80;
    t.cy = 40;
    t.style = WS_CHILD;
    return t;
}

class CountingView : public CPageView {
public:
    CountingView(UINT id, int read, int check) : CPageView(viewTemplate(id)), m_read(read), m_check(check) {}
    void OnInitialUpdate() override
    {
        CPageView::OnInitialUpdate();
        ++initialUpdates;
    }
    int ReadPrinterSettings() override { return m_read; }
    int CheckMenuState() override { return m_check; }
    int initialUpdates = 0;

private:
    int m_read, m_check;
};

class TwoViewCtrl : public CFormViewCtrl {
public:
    explicit TwoViewCtrl(int views) : CFormViewCtrl(0x10003), m_views(views) {}
    void CreateViews() override
    {
        if (m_views > 0) AddView(new CountingView(101, 5, -5));
        if (m_views > 1) AddView(new CountingView(102, -64, 7));
        ++creates;
    }
    int creates = 0;

private:
    int m_views;
};

class FormViewCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        std::memset(&m_block, 0, sizeof m_block);
        m_block.nLangId = 0x409;
        ASSERT_TRUE(m_pane.CreateEx(0, nullptr, u"pane", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 400, 300},
                                    nullptr, 0));
    }
    void TearDown() override { m_pane.DestroyWindow(); }
    CWnd m_pane;
    SharedAppInfo m_block;
};

TEST_F(FormViewCtrlTest, InitializeOnceThenFinalize)
{
    TwoViewCtrl ctrl(2);
    EXPECT_EQ(ctrl.Finalize(), pagectl::NotInitialized);
    EXPECT_EQ(ctrl.ActiveView(), nullptr);
    EXPECT_EQ(ctrl.Initialize(nullptr, nullptr, &m_block), pagectl::NoController);   // no pane for the views
    EXPECT_TRUE(ctrl.Views().empty());

    ASSERT_EQ(ctrl.Initialize(nullptr, &m_pane, &m_block), 0);
    ASSERT_EQ(ctrl.Views().size(), 2u);
    for (CPageView* v : ctrl.Views()) {
        ASSERT_NE(v->m_hWnd, nullptr);
        EXPECT_FALSE(v->IsWindowVisible());
        EXPECT_EQ(v->GetParent(), &m_pane);
        EXPECT_EQ(v->GetController(), &ctrl);
        EXPECT_EQ(static_cast<CountingView*>(v)->initialUpdates, 1);
        EXPECT_EQ(static_cast<UINT>(v->GetDlgCtrlID()), v->GetDialogId());
    }
    EXPECT_EQ(ctrl.ActiveIndex(), 0);

    // A second call: -3, no views, but the block given replaces the stored one.
    SharedAppInfo other{};
    EXPECT_EQ(ctrl.Initialize(nullptr, &m_pane, &other), pagectl::AlreadyInitialized);
    EXPECT_EQ(ctrl.Views().size(), 2u);
    EXPECT_EQ(ctrl.creates, 1);
    EXPECT_EQ(ctrl.GetSharedInfo(), &other);

    // The answers of the last view.
    EXPECT_EQ(ctrl.ReadPrinterSettings(), -64);
    EXPECT_EQ(ctrl.CheckMenuState(), 7);

    CPageView* first = ctrl.Views().front();
    EXPECT_EQ(ctrl.ShowPage(first), 1);
    EXPECT_TRUE(first->IsWindowVisible());
    RECT r;
    first->GetClientRect(&r);
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(ctrl.FocusPage(first), 1);
    EXPECT_EQ(ctrl.LeavePage(first), 0);
    EXPECT_FALSE(first->IsWindowVisible());
    EXPECT_FALSE(first->IsWindowEnabled());

    const HWND w = first->m_hWnd;
    EXPECT_EQ(ctrl.Finalize(), 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_TRUE(ctrl.Views().empty());
    EXPECT_EQ(ctrl.Finalize(), 0);
}

TEST_F(FormViewCtrlTest, BaseAnswers)
{
    TwoViewCtrl ctrl(0);
    ASSERT_EQ(ctrl.Initialize(nullptr, &m_pane, &m_block), 0);
    struct Row {
        const char* what;
        int got;
        int want;
    };
    int count = 9;
    const Row rows[] = {
        /* 0 */ {"ReadPrinterSettings without views", ctrl.ReadPrinterSettings(), 1},
        /* 1 */ {"CheckMenuState without views", ctrl.CheckMenuState(), 0},
        /* 2 */ {"CallFunction 6", ctrl.CallFunction(pagefn::ListCheck, 0), 1},
        /* 3 */ {"CallFunction 7", ctrl.CallFunction(7, 0), -9995},
        /* 4 */ {"SetDefaltDataToPluginDataMgr", ctrl.SetDefaltDataToPluginDataMgr(0x10003), 1},
        /* 5 */ {"GetDependPluginData", ctrl.GetDependPluginData(nullptr, &count), 1},
        /* 6 */ {"its count", count, 0},
        /* 7 */ {"ShowPage without a view", ctrl.ShowPage(nullptr), 0},
        /* 8 */ {"LeavePage without a view", ctrl.LeavePage(nullptr), 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rows[i].got, rows[i].want) << "row " << i << ": " << rows[i].what;

    PluginDataBlock head;
    std::memset(&head, 0xAB, sizeof head);
    ctrl.GetPluginDataHeader(&head);
    EXPECT_EQ(std::memcmp(&head, "PND\0", 4), 0);
    EXPECT_EQ(head.id0, 0x10003u);
    EXPECT_EQ(head.id1, 0x10000u);
    EXPECT_EQ(head.size, 0u);
    for (BYTE b : head.reserved) EXPECT_EQ(b, 0);
    ctrl.MakePluginDataHeader(&head, 1, 2, 3);
    EXPECT_EQ(head.size, 3u);
    ctrl.MakePluginDataHeader(nullptr, 1, 2, 3);   // nothing happens
}

}   // namespace
