// The administrator-password dialog in a picture: the picture program runs on the offscreen
// presentation and leaves a picture named by the dialog's title from the language file.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/gdi/Image.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

TEST(AuthDialogPicture, ShowsTheDialogWithItsTitle)
{
    plat::testing::TempFolder temp("authdlgshots");
    const std::string shots = temp.at("shots");
    plat::ProcessOptions options;
    options.extraEnvironment = {"POSSUITE_SCREENSHOT_DIR=" + shots, "POSSUITE_QUIT_AFTER_SHOT=1",
                                "QT_QPA_PLATFORM=offscreen", "POSSUITE_ROOT=" + temp.path(),
                                "XDG_RUNTIME_DIR=" + temp.path()};
    std::string output;
    auto code = plat::runProcess(std::string(POS_BIN_DIR) + "/authdlgshots", {}, 60000, &output, options);
    ASSERT_TRUE(code) << output;
    EXPECT_EQ(*code, 0u) << output;
    std::string found;
    for (const auto& e : std::filesystem::directory_iterator(shots))
        if (e.path().filename().string().rfind("Administrator_Password-", 0) == 0) found = e.path().string();
    ASSERT_FALSE(found.empty()) << output;
    auto image = plat::gdi::loadPng(found);
    ASSERT_TRUE(image) << found;
    // 225 x 96 dialog units at 6 x 13 pixels per 4 x 8 units, and the frame.
    EXPECT_GE(image->width, 337);
    EXPECT_GE(image->height, 156);
    std::set<COLORREF> colours;
    for (int y = 0; y < image->height; y += 2)
        for (int x = 0; x < image->width; x += 2) colours.insert(image->pixel(x, y));
    EXPECT_GT(colours.size(), 2u) << found << " is blank";
}

}   // namespace
