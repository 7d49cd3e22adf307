// Pictures of windows: file names, the choice of presentation, uidemo run as a program on the
// offscreen platform, and a second picture after a change.
#include "platform/ui-qt/Screenshots.h"
#include "platform/ui-qt/UiQt.h"

#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/gdi/Image.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/demo/DemoDialog.h"

#include "platform/base/Thread.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using plat::uiqt::chooseMode;
using plat::uiqt::Environment;
using plat::uiqt::Mode;

namespace {

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ScreenshotNames, CaptionsBecomeSafeNamesInsideTheFolder)
{
    struct Row {
        std::u16string caption;
        int counter;
        const char* name;
    };
    const Row rows[] = {
        /* 0 */ {u"Control Demo", 1, "Control_Demo-001.png"},
        /* 1 */ {u"../../etc/passwd", 2, "_._.._etc_passwd-002.png"},
        /* 2 */ {u"..", 1, "window-001.png"},
        /* 3 */ {u"", 12, "window-012.png"},
        /* 4 */ {u"Einstellungen f\u00fcr Drucker", 1, "Einstellungen_f_r_Drucker-001.png"},
        /* 5 */ {u"a/b\\c:d", 1000, "a_b_c_d-1000.png"},
        /* 6 */ {std::u16string(100, u'x'), 1, nullptr},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::string n = plat::uiqt::shotFileName(rows[i].caption, rows[i].counter);
        if (rows[i].name) {
            EXPECT_EQ(n, rows[i].name) << "row " << i;
        }
        EXPECT_TRUE(plat::isSafeName(n)) << "row " << i << ": " << n;
        EXPECT_LE(n.size(), 64u + 9u) << "row " << i;
    }
}

TEST(ScreenshotWriter, CountsOnPastPicturesAlreadyInTheFolder)
{
    plat::testing::TempFolder folder("uiqt");
    const std::string dir = folder.path();
    ASSERT_FALSE(dir.empty());
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(qRgb(10, 20, 30));
    {
        plat::uiqt::ScreenshotWriter w(dir);
        EXPECT_EQ(w.save(img, u"Main"), dir + "/Main-001.png");
        EXPECT_EQ(w.save(img, u"Main"), dir + "/Main-002.png");
    }
    plat::uiqt::ScreenshotWriter again(dir);
    EXPECT_EQ(again.save(img, u"Main"), dir + "/Main-003.png");
    auto back = plat::gdi::loadPng(dir + "/Main-003.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 4);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->pixel(3, 2), RGB(10, 20, 30));
}

TEST(PresentationChoice, FollowsTheEnvironment)
{
    struct Row {
        Environment env;   // display, wayland, qpa, ui, screenshots
        Mode mode;
    };
    const Row rows[] = {
        /*  0 */ {{"", "", "", "", ""}, Mode::Headless},
        /*  1 */ {{":0", "", "", "", ""}, Mode::Screen},
        /*  2 */ {{"", "wayland-0", "", "", ""}, Mode::Screen},
        /*  3 */ {{"", "", "", "", "/tmp/shots"}, Mode::Offscreen},
        /*  4 */ {{":0", "", "offscreen", "", ""}, Mode::Offscreen},
        /*  5 */ {{"", "", "minimal", "", ""}, Mode::Offscreen},
        /*  6 */ {{"", "", "xcb", "", ""}, Mode::Offscreen},   // no display: xcb could not start
        /*  7 */ {{":0", "", "xcb", "", ""}, Mode::Screen},
        /*  8 */ {{":0", "", "", "headless", "/tmp/shots"}, Mode::Headless},
        /*  9 */ {{"", "", "", "screen", ""}, Mode::Offscreen},
        /* 10 */ {{":0", "", "", "offscreen", ""}, Mode::Offscreen},
        /* 11 */ {{":0", "", "", "", "/tmp/shots"}, Mode::Screen},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(chooseMode(rows[i].env), rows[i].mode)
            << "row " << i << " gave " << plat::uiqt::modeName(chooseMode(rows[i].env));
}

// Pixels of the rectangle that are dark (text) and light (a field's background).
struct Ink {
    int dark = 0;
    int light = 0;
};
Ink inkIn(const plat::gdi::Dib& pic, int x0, int y0, int x1, int y1)
{
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            COLORREF c = pic.pixel(x, y);
            int sum = static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
            if (sum < 3 * 100) ++ink.dark;
            if (sum >= 3 * 245) ++ink.light;
        }
    return ink;
}

TEST(Uidemo, OffscreenRunSavesAPictureOfTheDialogAndEndsThroughItsCloseBox)
{
    plat::testing::TempFolder folder("uiqt");
    const std::string root = folder.path();
    ASSERT_FALSE(root.empty());
    std::string shots = root + "/shots";
    std::string runtime = root + "/run";
    ::mkdir(runtime.c_str(), 0700);
    plat::ProcessOptions opts;
    opts.extraEnvironment = {"QT_QPA_PLATFORM=offscreen",          "POSSUITE_UI=",
                             "POSSUITE_SCREENSHOT_DIR=" + shots,   "POSSUITE_QUIT_AFTER_SHOT=1",
                             "POSSUITE_ROOT=" + root + "/machine", "XDG_RUNTIME_DIR=" + runtime};
    std::string out;
    auto code = plat::runProcess(std::string(POS_BIN_DIR) + "/uidemo", {}, 60000, &out, opts);
    ASSERT_TRUE(code) << "uidemo did not end";
    EXPECT_EQ(*code, 0u) << out;
    EXPECT_NE(out.find("uidemo: Cancel (offscreen)"), std::string::npos) << out;
    ASSERT_EQ(filesIn(shots), std::vector<std::string>{"Control_Demo-001.png"});

    auto pic = plat::gdi::loadPng(shots + "/Control_Demo-001.png");
    ASSERT_TRUE(pic);
    // The dialog's size from its template: 440 x 250 dialog units at 6 x 13 base units, and the
    // menu bar's row above the controls.
    const int bar = plat::win::kMenuBarHeight;
    EXPECT_EQ(pic->width, 440 * 6 / 4);
    EXPECT_EQ(pic->height, 250 * 13 / 8 + bar);
    // The menu bar carries its captions.
    EXPECT_GT(inkIn(*pic, 2, 2, 80, bar - 2).dark, 10);
    // The name edit (50, 7, 100, 14): a white field with the name's letters in it.
    Ink edit = inkIn(*pic, 75 + 3, bar + 11 + 3, 75 + 150 - 3, bar + 11 + 22 - 3);
    EXPECT_GT(edit.light, 500);
    EXPECT_GT(edit.dark, 20);
    // The OK button (200, 214, 50, 14) carries its caption; the empty space beside it has none.
    const int okTop = bar + 214 * 13 / 8;
    EXPECT_GT(inkIn(*pic, 300 + 10, okTop + 4, 300 + 65, okTop + 18).dark, 10);
    EXPECT_EQ(inkIn(*pic, 100, okTop, 200, okTop + 22).dark, 0);
    // The status bar's first part along the bottom says "Ready".
    EXPECT_GT(inkIn(*pic, 4, pic->height - 18, 60, pic->height - 4).dark, 10);
    // The right column (x from 325 dialog units): the tool bar's green tick in its panel (7..25),
    // the scroll box's picture (30..100) in many colours, the dropped files' white list (116..150).
    const int column = 325 * 6 / 4;
    auto colourCount = [&](int x0, int y0, int x1, int y1, auto keep) {
        std::set<COLORREF> seen;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (keep(pic->pixel(x, y))) seen.insert(pic->pixel(x, y));
        return seen.size();
    };
    auto greenish = [](COLORREF c) { return GetGValue(c) > GetRValue(c) + 60 && GetGValue(c) > GetBValue(c) + 40; };
    EXPECT_GT(colourCount(column, bar + 11, column + 30, bar + 40, greenish), 0u) << "the tick of Apply";
    EXPECT_GT(colourCount(column + 4, bar + 30 * 13 / 8 + 4, column + 140, bar + 100 * 13 / 8 - 20,
                          [](COLORREF) { return true; }),
              50u)
        << "the scrolled picture";
    EXPECT_GT(inkIn(*pic, column + 4, bar + 116 * 13 / 8 + 4, column + 150, bar + 150 * 13 / 8 - 4).light, 2000);
    std::set<COLORREF> colours;
    for (int y = 0; y < pic->height; y += 3)
        for (int x = 0; x < pic->width; x += 3) colours.insert(pic->pixel(x, y));
    EXPECT_GT(colours.size(), 20u);
}

TEST(Uidemo, WithoutADisplayOrPicturesItSaysSoAndEndsWith2)
{
    struct Row {
        const char* qpa;   // QT_QPA_PLATFORM
        const char* says;
    };
    const Row rows[] = {
        /* 0 */ {"", "no display"},
        // offscreen, the dialog would wait for nobody
        /* 1 */ {"offscreen", "nobody sees the dialog; set POSSUITE_SCREENSHOT_DIR"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        plat::ProcessOptions opts;
        opts.extraEnvironment = {
            "DISPLAY=", "WAYLAND_DISPLAY=", std::string("QT_QPA_PLATFORM=") + rows[i].qpa,
            "POSSUITE_UI=", "POSSUITE_SCREENSHOT_DIR="};
        std::string out;
        auto code = plat::runProcess(std::string(POS_BIN_DIR) + "/uidemo", {}, 60000, &out, opts);
        ASSERT_TRUE(code) << "row " << i << ": still running";
        EXPECT_EQ(*code, 2u) << "row " << i;
        EXPECT_NE(out.find(rows[i].says), std::string::npos) << "row " << i << ": " << out;
    }
}

// The offscreen presentation attached in this process, pictures saved into dir and no window closed
// after its picture.
Mode attachWithPictures(const std::string& dir)
{
    ::setenv("POSSUITE_UI", "offscreen", 1);
    ::setenv("POSSUITE_SCREENSHOT_DIR", dir.c_str(), 1);
    ::unsetenv("POSSUITE_QUIT_AFTER_SHOT");
    static int argc = 1;
    static char name[] = "uiqt_ScreenshotTest";
    static char* argv[] = {name, nullptr};
    return plat::uiqt::attach(argc, argv);
}

// In-process: the picture at the first idle moment, then one more after a change, none while
// nothing changes.
TEST(IdlePictures, AChangeAfterThePictureGivesAnotherOne)
{
    plat::testing::TempFolder folder("uiqt");
    const std::string dir = folder.path();
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(attachWithPictures(dir), Mode::Offscreen);
    plat::ui::demo::DemoDialog d;
    int ticks = 0;
    int picturesWhenChanged = 0;
    d.on(WM_TIMER, [&](WPARAM, LPARAM) {
        ++ticks;
        int n = plat::uiqt::screenshotsSaved();
        if (n == 1 && !picturesWhenChanged) {
            picturesWhenChanged = n;
            d.SetDlgItemText(plat::ui::demo::IDC_NAME, u"Changed");
        }
        // Several idle moments after the second picture: no third one without a change.
        if ((n >= 2 && ticks > picturesWhenChanged + 20) || ticks > 4000) d.EndDialog(IDOK);
        return LRESULT{0};
    });
    plat::ui::setModalHandler([&](HWND h) { SetTimer(h, 1, 2, nullptr); });
    EXPECT_EQ(d.DoModal(), IDOK);
    plat::ui::setModalHandler(nullptr);
    plat::uiqt::detach();
    ::unsetenv("POSSUITE_SCREENSHOT_DIR");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"Control_Demo-001.png", "Control_Demo-002.png"}));
    auto first = plat::gdi::loadPng(dir + "/Control_Demo-001.png");
    auto second = plat::gdi::loadPng(dir + "/Control_Demo-002.png");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->bits, second->bits);
}

// A window of another thread that paints only when the test lets it: all black, as the splash of a
// start-up paints on its own thread.
class HeldPaintWnd : public CWnd {
public:
    int OnCreate(LPCREATESTRUCT) override
    {
        created.store(m_hWnd);
        return 0;
    }
    void OnPaint() override
    {
        {
            std::unique_lock lk(m);
            // Bounded, so that a test gone wrong ends instead of hanging.
            cv.wait_for(lk, std::chrono::seconds(60), [&] { return open; });
        }
        CPaintDC dc(this);
        RECT rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(0, 0, 0));
    }
    void let()
    {
        std::lock_guard lk(m);
        open = true;
        cv.notify_all();
    }
    std::atomic<HWND> created{nullptr};

private:
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
};

// Another thread's window is pictured once its thread painted it, never blank before: an idle
// moment between its creation and its first paint leaves it due.
TEST(IdlePictures, AnotherThreadsWindowIsPicturedOnlyOncePainted)
{
    plat::testing::TempFolder folder("uiqtforeign");
    const std::string dir = folder.path();
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(attachWithPictures(dir), Mode::Offscreen);

    HeldPaintWnd held;
    std::atomic<DWORD> heldThread{0};
    std::thread worker;
    plat::ui::demo::DemoDialog d;
    int step = 0;
    int picturesBefore = 0;
    int ticks = 0;
    d.on(WM_TIMER, [&](WPARAM, LPARAM) {
        const int n = plat::uiqt::screenshotsSaved();
        HWND h = held.created.load();
        if (step == 0 && n >= 1) {
            // The dialog is pictured: the other thread's window comes.
            worker = plat::spawnThread([&] {
                heldThread.store(GetCurrentThreadId());
                if (held.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 120, 80}, nullptr, 0))
                    plat::win::runMessageLoop();
                if (held.m_hWnd) held.DestroyWindow();
            });
            step = 1;
        } else if (step == 1 && h && plat::uiqt::widgetOf(h)) {
            // This thread shows it now, unpainted; a change to the dialog brings an idle picture
            // round that weighs both windows.
            picturesBefore = n;
            d.SetDlgItemText(plat::ui::demo::IDC_NAME, u"Changed");
            step = 2;
        } else if (step == 2 && n > picturesBefore) {
            held.let();
            step = 3;
        } else if (step == 3 && n > picturesBefore + 1) {
            d.EndDialog(IDOK);
        }
        if (++ticks > 30000) d.EndDialog(IDCANCEL);
        return LRESULT{0};
    });
    plat::ui::setModalHandler([&](HWND h) { SetTimer(h, 1, 2, nullptr); });
    EXPECT_EQ(d.DoModal(), IDOK) << "stopped at step " << step;
    plat::ui::setModalHandler(nullptr);
    held.let();
    if (worker.joinable()) {
        while (!heldThread.load()) std::this_thread::yield();
        PostThreadMessageW(heldThread.load(), WM_QUIT, 0, 0);
        worker.join();
    }
    plat::uiqt::detach();
    ::unsetenv("POSSUITE_SCREENSHOT_DIR");

    int windowPictures = 0;
    for (const std::string& f : filesIn(dir)) {
        if (f.rfind("window-", 0) != 0) continue;
        ++windowPictures;
        auto pic = plat::gdi::loadPng(dir + "/" + f);
        ASSERT_TRUE(pic) << f;
        EXPECT_EQ(pic->pixel(60, 40) & 0xFFFFFF, 0u) << f << " is not the painted window";
    }
    EXPECT_EQ(windowPictures, 1);
}

}   // namespace
