// The plug-in entry points as a real module exports them, before and after FORMVIEWDLL_Initialize.
#include "utility/frame/tests/FrameFixture.h"

#include <gtest/gtest.h>

using namespace frametest;

namespace {

// Binds one page library by hand and checks the return codes of its entry points through its life:
// bound, initialized, shown, left, finalized.
class EntryPointTest : public FrameFixture {};

TEST_F(EntryPointTest, ResultsBeforeAndAfterInitialize)
{
    // The single entry names no library, so the page under test comes in only through the
    // BindLibrary call below.
    writeMenu("MENUITEM.DAT", {{1, 1, 0, nullptr, "MENU_5"}});
    CMainFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    CMenuDLLProc page;
    ASSERT_EQ(page.BindLibrary(m_folder, u"SamplePageHidden.so"), 0);
    // The lookup needs the module handle, so it has to follow a successful bind.
    auto initEngine = plat::symbol<plugin::InitializeEngineFn>(page.Module(), plugin::kInitializeEngine);
    ASSERT_NE(initEngine, nullptr);

    PluginInfo info{};
    struct Row {
        const char* what;
        int got;
        int want;
    };
    // A braced list is evaluated from left to right, so the rows are a call sequence and their
    // order matters. The results are taken here; the loop below only compares them.
    const Row before[] = {
        /* 0 */ {"GetPluginInfo(null)", page.m_pGetPluginInfo(nullptr), -6},
        /* 1 */ {"GetPluginInfo", page.m_pGetPluginInfo(&info), 0},
        /* 2 */ {"ChangeMenuState(2), no view yet", page.m_pChangeMenuState(pagestate::Show), -1},
        /* 3 */ {"ChangeMenuState(4)", page.m_pChangeMenuState(4), -1},
        /* 4 */ {"Finalize before Initialize", page.m_pFinalize(), -2},
        /* 5 */ {"ReadPrinterSettings without views", page.m_pReadPrinterSettings(), 1},
        /* 6 */ {"CheckMenuState without views", page.m_pCheckMenuState(), 0},
        /* 7 */ {"InitializeEngine", initEngine(&m_block), 0},
        /* 8 */ {"CallFunction(6) of the hidden page", page.m_pCallFunction(pagefn::ListCheck, 0), -8000},
    };
    for (size_t i = 0; i < std::size(before); ++i)
        EXPECT_EQ(before[i].got, before[i].want) << "row " << i << ": " << before[i].what;
    // Filled in by row 1; the null call of row 0 returned -6.
    EXPECT_EQ(info.id0, 0x10006u);
    EXPECT_EQ(info.id1, 0x10000u);
    EXPECT_EQ(info.size, 64u);
    EXPECT_EQ(page.m_pGetActiveView(), nullptr);

    ASSERT_EQ(page.m_pInitialize(frame->m_hWnd, frame->PagePane()->m_hWnd, &m_block), 0);
    // Row 0 repeats the successful call above and gets -3. Rows 2 to 4 then depend on order: focus
    // before the first show, show, leave.
    const Row after[] = {
        /* 0 */ {"a second Initialize",
                 page.m_pInitialize(frame->m_hWnd, frame->PagePane()->m_hWnd, &m_block), -3},
        /* 1 */ {"ChangeMenuState(4)", page.m_pChangeMenuState(4), -1},
        /* 2 */ {"ChangeMenuState(3) before it was shown", page.m_pChangeMenuState(pagestate::Focus), 1},
        /* 3 */ {"ChangeMenuState(2)", page.m_pChangeMenuState(pagestate::Show), 1},
        /* 4 */ {"ChangeMenuState(1)", page.m_pChangeMenuState(pagestate::Leave), 0},
        /* 5 */ {"ReadPrinterSettings of the view", page.m_pReadPrinterSettings(), 1},
    };
    for (size_t i = 0; i < std::size(after); ++i)
        EXPECT_EQ(after[i].got, after[i].want) << "row " << i << ": " << after[i].what;
    CWnd* view = page.m_pGetActiveView();
    ASSERT_NE(view, nullptr);
    // The handle is copied while the view exists, because after Finalize the view pointer must not
    // be followed.
    const HWND w = view->m_hWnd;
    // Once the page has been initialized Finalize gives 0 even when repeated, unlike the -2 of row
    // 4 before Initialize.
    EXPECT_EQ(page.m_pFinalize(), 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(page.m_pFinalize(), 0);   // the second finds no views
    EXPECT_EQ(page.m_pChangeMenuState(pagestate::Show), -1);
}

}   // namespace
