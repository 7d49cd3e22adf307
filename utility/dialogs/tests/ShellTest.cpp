// The splash thread and its window, the document and the about box.
#include "utility/dialogs/Shell.h"

#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Lets the splash thread run after a change (a real moment, not a timed wait).
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// Advances the test clock in steps of 100 ms until the splash thread ended or maxSteps passed.
bool advanceUntilEnded(plat::ManualClock& clock, CSplash& splash, int maxSteps)
{
    // Polls before each step; the call after the loop catches an end caused by the last one.
    for (int i = 0; i < maxSteps; ++i) {
        if (splash.WaitForEnd(0)) return true;
        clock.advance(100);
        settle();
    }
    return splash.WaitForEnd(0);
}

// The predicate reports no main window throughout, so it is CloseSplash that ends the thread here.
TEST(Splash, WindowCoversTheScreenCentreAndClosesOnRequest)
{
    CSplash* app = nullptr;
    // The splash gets the address of the pointer that holds it and sets that pointer to null when
    // deleted, as the last check shows.
    app = new CSplash(&app, [] { return false; });
    HWND h = app->GetSplashWindow();
    ASSERT_NE(h, nullptr);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, 796);
    EXPECT_EQ(r.bottom - r.top, 523);
    // Centred horizontally: on a screen 1920 wide the left edge is at (1920 - 796) / 2 = 562.
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 796) / 2);
    EXPECT_TRUE(IsWindowVisible(h));
    app->CloseSplash();
    EXPECT_TRUE(app->WaitForEnd(5000));
    EXPECT_FALSE(IsWindow(h));
    delete app;
    EXPECT_EQ(app, nullptr);
}

// The display time is 10000 ms and the first wait covers 15000, so it has run out in both rows;
// only the flag lets the splash end while no main window exists.
TEST(Splash, DisplayTimeEndsItOnlyOnceTheMainWindowExists)
{
    struct Row {
        WORD flags;
        bool closesBeforeMainWindow;
    };
    const Row rows[] = {/* 0 */ {0, false}, /* 1 */ {kSplashIgnoreMainWnd, true}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        plat::ManualClock clock;
        plat::ScopedClock scoped(clock);
        // Atomic because the test sets it while the splash thread may be reading it through the
        // predicate.
        std::atomic<bool> mainUp{false};
        CSplash* app = nullptr;
        app = new CSplash(
            &app, [&] { return mainUp.load(); }, 10000, rows[i].flags);
        ASSERT_NE(app->GetSplashWindow(), nullptr) << "row " << i;
        // 15 seconds of start-up without a main window.
        const bool early = advanceUntilEnded(clock, *app, 150);
        EXPECT_EQ(early, rows[i].closesBeforeMainWindow) << "row " << i;
        mainUp = true;
        // Row 1 has already ended and returns at the first poll; row 0 ends now that the predicate
        // answers true.
        EXPECT_TRUE(advanceUntilEnded(clock, *app, 1000)) << "row " << i;
        delete app;
    }
}

TEST(Splash, InputClosesItOnlyWithItsFlag)
{
    for (WORD flags : {WORD{0}, kSplashCloseOnInput}) {
        plat::ManualClock clock;
        plat::ScopedClock scoped(clock);
        CSplash* app = nullptr;
        // The largest DWORD as display time, with a clock that is not advanced, leaves the click
        // as the one thing that could close it.
        app = new CSplash(
            &app, [] { return false; }, static_cast<DWORD>(-1), flags);
        HWND h = app->GetSplashWindow();
        ASSERT_NE(h, nullptr);
        PostMessageW(h, WM_LBUTTONDOWN, 0, 0);
        bool ended = false;
        // Without the flag all 200 rounds pass, which gives a wrong close time to show.
        for (int i = 0; i < 200 && !ended; ++i) {
            settle();
            ended = app->WaitForEnd(0);
        }
        EXPECT_EQ(ended, flags == kSplashCloseOnInput) << flags;
        delete app;   // closes it in any case
        EXPECT_FALSE(IsWindow(h));
    }
}

// Creates the document through its runtime class, as the framework does; the dynamic_cast proves
// the type made.
TEST(Shell, DocumentKeepsOnlyItsModifiedFlag)
{
    std::unique_ptr<CObject> object(RUNTIME_CLASS(CUtlDoc)->CreateObject());
    auto* doc = dynamic_cast<CUtlDoc*>(object.get());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->OnNewDocument());
    EXPECT_FALSE(doc->IsModified());
    doc->SetModifiedFlag(TRUE);
    EXPECT_TRUE(doc->IsModified());
    doc->SetModifiedFlag(FALSE);
    EXPECT_FALSE(doc->IsModified());
}

TEST(Shell, AboutBoxShowsTheProgramsLines)
{
    CAboutDlg about;
    // The version line is supplied by the caller before DoModal; the test sets neither the name
    // nor the caption.
    about.m_strVersion = u"Ver. 3.01";
    plat::ui::setModalHandler([](HWND h) {
        EXPECT_EQ(plat::win::windowText(h), u"Version Information");
        EXPECT_EQ(plat::win::windowText(GetDlgItem(h, utildlg::IDC_ABOUT_NAME)), u"PosUtility");
        EXPECT_EQ(plat::win::windowText(GetDlgItem(h, utildlg::IDC_ABOUT_VERSION)), u"Ver. 3.01");
        plat::ui::user::click(GetDlgItem(h, IDOK));
    });
    EXPECT_EQ(about.DoModal(), IDOK);
    plat::ui::setModalHandler(nullptr);
}

}   // namespace
