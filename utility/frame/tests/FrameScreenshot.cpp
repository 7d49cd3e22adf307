// PosUtility in run mode 7 on the offscreen presentation: the main frame is shown and its picture
// saved, and the program then closes through the close box.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/gdi/Image.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(FrameScreenshot, RunModeSevenShowsTheMainFrame)
{
    suitetest::TempFolder temp("frameshot");
    const std::string base = temp.path();
    const std::string shots = base + "/shots";
    std::filesystem::create_directories(shots);
    std::filesystem::create_directories(base + "/root");
    // Where people look for the pictures of the presentation (kept when the folder is given).
    const char* keep = std::getenv("POSSUITE_SCREENSHOT_DIR");

    plat::ProcessOptions opts;
    opts.extraEnvironment = {
        "POSSUITE_ROOT=" + base + "/root", "QT_QPA_PLATFORM=offscreen", "POSSUITE_UI=offscreen",
        "POSSUITE_SCREENSHOT_DIR=" + (keep ? std::string(keep) : shots), "POSSUITE_QUIT_AFTER_SHOT=1"};
    std::string out;
    auto code = plat::runProcess(std::string(POS_BIN_DIR) + "/PosUtility",
                                 {"/mFCERTsample.cert", "/nMRC-80T"}, 60000, &out, opts);
    ASSERT_TRUE(code) << "PosUtility did not end\n" << out;

    std::string picture;
    for (const auto& e : std::filesystem::directory_iterator(keep ? std::string(keep) : shots))
        if (e.path().filename().string().rfind("RC-80T_Utility_Ver.1.00-", 0) == 0)
            picture = e.path().string();
    ASSERT_FALSE(picture.empty()) << "no picture of the main frame\n" << out;
    auto pic = plat::gdi::loadPng(picture);
    ASSERT_TRUE(pic);
    ASSERT_GE(pic->width, 925);
    ASSERT_GE(pic->height, 600);
    // Status pane on top, the page pane right of the menu tree, the batch-save view at the bottom.
    const COLORREF band = RGB(255, 255, 255), page = RGB(255, 255, 255);
    // The status pane: the window colour, and a 3-pixel line of 0x8B2110 along its bottom.
    const COLORREF line = 0x8B2110;
    EXPECT_EQ(pic->pixel(600, 30), page);
    int lineTop = -1, lineRows = 0;
    for (int y = 0; y < 120; ++y)
        if (pic->pixel(600, y) == line) {
            if (lineTop < 0) lineTop = y;
            ++lineRows;
        }
    EXPECT_GT(lineTop, 30);
    EXPECT_EQ(lineRows, 3);
    EXPECT_EQ(pic->pixel(5, lineTop + 1), line);
    EXPECT_EQ(pic->pixel(600, 300), page);
    EXPECT_EQ(pic->pixel(600, pic->height - 30), band);
    // The batch-save band: the window colour below a 3-pixel line of red 16, green 32, blue 139.
    const COLORREF bandLine = RGB(16, 32, 139);
    int bandLineRows = 0;
    for (int y = pic->height - 120; y < pic->height; ++y)
        if (pic->pixel(600, y) == bandLine) ++bandLineRows;
    EXPECT_EQ(bandLineRows, 3);
    EXPECT_NE(pic->pixel(0, 300), page);   // the tree's border at the left
}

}   // namespace
