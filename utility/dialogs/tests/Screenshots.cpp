// The dialogs in pictures: the picture program runs with the offscreen presentation and must leave
// a non-blank picture of each dialog, named by its caption from the language file.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/gdi/Image.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

TEST(DialogPictures, LanguageAndCommunicationDialogsShowTheirCaptions)
{
    suitetest::TempFolder temp("dialogshots");
    const std::string root = temp.path();
    const std::string* folder = &root;
    const std::string shots = plat::joinPath(root, "shots");
    plat::ProcessOptions options;
    options.extraEnvironment = {"POSSUITE_SCREENSHOT_DIR=" + shots, "POSSUITE_QUIT_AFTER_SHOT=1",
                                "QT_QPA_PLATFORM=offscreen", "POSSUITE_ROOT=" + *folder,
                                "XDG_RUNTIME_DIR=" + *folder};
    std::string output;
    auto code = plat::runProcess(std::string(POS_BIN_DIR) + "/dialogshots", {}, 60000, &output, options);
    ASSERT_TRUE(code) << output;
    EXPECT_EQ(*code, 0u) << output;

    // Captions from 0409.DAT: SELECT_LANG_DLG STR 0 and MAIN_WINDOW STR 0.
    for (const std::string prefix : {"Select_Language-", "Communicating_with_the_printer-"}) {
        std::string found;
        for (const auto& e : std::filesystem::directory_iterator(shots))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found = e.path().string();
        ASSERT_FALSE(found.empty()) << prefix << "\n" << output;
        auto image = plat::gdi::loadPng(found);
        ASSERT_TRUE(image) << found;
        EXPECT_GT(image->width, 100) << found;
        std::set<COLORREF> colours;
        for (int y = 0; y < image->height; y += 3)
            for (int x = 0; x < image->width; x += 3) colours.insert(image->pixel(x, y));
        EXPECT_GT(colours.size(), 2u) << found << " is blank";
    }
    // The splash runs on a thread of its own; its window has no caption.
    std::string splash;
    for (const auto& e : std::filesystem::directory_iterator(shots))
        if (e.path().filename().string().rfind("window-", 0) == 0) splash = e.path().string();
    ASSERT_FALSE(splash.empty()) << output;
    auto image = plat::gdi::loadPng(splash);
    ASSERT_TRUE(image) << splash;
    // CSplashWnd's size.
    EXPECT_EQ(image->width, 796) << splash;
    EXPECT_EQ(image->height, 523) << splash;
}

}   // namespace
