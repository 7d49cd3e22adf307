// PosUtility as a person starts it on a simulated printer (port WVNPRT1 of the port list), on the
// offscreen presentation: the main frame's picture shows the status pane with the printer read
// from the printer, and the printer received the settings read. (The pane's status request follows
// the read, while the printer restarts from its setting mode; the pane's tests watch it.)
#include "platform/base/Path.h"
#include "platform/gdi/Image.h"
#include "utility/frame/tests/UtilityOnDevsim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Pixels clearly darker than the pane's white in a band of the picture: text.
int darkPixels(const plat::gdi::Dib& pic, int top, int bottom, int right)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 8; x < right; ++x)
            if ((pic.pixel(x, y) & 0xFF) < 0x80) ++n;
    return n;
}

TEST(FrameOnDevsimShot, StatusPaneShowsThePrinter)
{
    frametest::UtilityOnDevsim run("frameondevsim");
    ASSERT_NO_FATAL_FAILURE(run.makePrinter());
    ASSERT_NO_FATAL_FAILURE(run.listen());
    std::string out;
    ASSERT_NO_FATAL_FAILURE(run.runUtility({"/pWVNPRT1"}, out));
    const std::string& shots = run.shots;

    std::string picture;
    for (const auto& e : std::filesystem::directory_iterator(shots))
        if (e.path().filename().string().rfind("RC-80T_Utility_Ver.1.00-", 0) == 0)
            picture = e.path().string();
    ASSERT_FALSE(picture.empty()) << "no picture of the main frame\n" << out;
    auto pic = plat::gdi::loadPng(picture);
    ASSERT_TRUE(pic);
    // The printer line at (12, 6) and the port line at (12, 30): text in both.
    EXPECT_GT(darkPixels(*pic, 4, 22, 300), 40);
    EXPECT_GT(darkPixels(*pic, 28, 44, 300), 40);
    // The state line below them ("Online"), and the pane's 3-pixel bottom line.
    EXPECT_GT(darkPixels(*pic, 44, 58, 300), 20);
    int lineRows = 0;
    for (int y = 0; y < 120; ++y)
        if (pic->pixel(600, y) == 0x8B2110) ++lineRows;
    EXPECT_EQ(lineRows, 3);

    // The splash of the start-up, on a thread of its own; its window has no caption. Every picture
    // of it shows the program's name and version in its middle.
    int splashes = 0;
    for (const auto& e : std::filesystem::directory_iterator(shots)) {
        if (e.path().filename().string().rfind("window-", 0) != 0) continue;
        ++splashes;
        auto splashPic = plat::gdi::loadPng(e.path().string());
        ASSERT_TRUE(splashPic);
        EXPECT_EQ(splashPic->width, 796);   // CSplashWnd's size
        EXPECT_EQ(splashPic->height, 523);
        EXPECT_GT(darkPixels(*splashPic, 240, 285, 790), 200) << e.path();
        EXPECT_EQ(darkPixels(*splashPic, 20, 200, 790), 0) << e.path();
    }
    EXPECT_GT(splashes, 0) << "no picture of the splash\n" << out;

    const auto log = run.printer->commandLog();
    auto has = [&](const std::string& prefix) {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has("GS ( y"));          // the printer's settings read
    EXPECT_TRUE(has("GS I 43"));         // its name
}

TEST(FrameOnDevsimShot, APrinterThatDoesNotAnswerIsToldAndTheProgramEndsWithItsCode)
{
    frametest::UtilityOnDevsim run("framedeadport");
    ASSERT_NO_FATAL_FAILURE(run.listDeadPort());
    std::string out;
    ASSERT_NO_FATAL_FAILURE(run.runUtility({"/pWVNPRT1"}, out));
    EXPECT_EQ(run.exitCode, DWORD(CQVUtilHost::kExitCannotCommunicate)) << out;
    EXPECT_NE(out.find("RC-80T Utility: Cannot communicate with the printer.\n"), std::string::npos) << out;
    // The box is pictured; no main frame opens, so nothing asks about unsaved settings.
    const std::vector<std::string> pictures = run.pictures();
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), "RC-80T_Utility-001.png"), pictures.end()) << out;
    for (const std::string& name : pictures)
        EXPECT_EQ(name.rfind("RC-80T_Utility_Ver.", 0), std::string::npos) << name;
    EXPECT_EQ(out.find("were changed but not saved"), std::string::npos) << out;
}

}   // namespace
