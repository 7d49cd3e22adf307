// PosUtility as a person starts it on a simulated printer (port WVNPRT1), on the offscreen
// presentation: the menu tree of the normal run mode lists the network pages, as the picture of
// the main frame shows.
#include "platform/gdi/Image.h"
#include "utility/frame/tests/UtilityOnDevsim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Pixels clearly darker than the background in a rectangle of the picture: text.
int darkPixels(const plat::gdi::Dib& pic, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom && y < pic.height; ++y)
        for (int x = left; x < right && x < pic.width; ++x)
            if ((pic.pixel(x, y) & 0xFF) < 0x80) ++n;
    return n;
}

TEST(UtilityListsPages, TheMenuTreeNamesTheNetworkPages)
{
    frametest::UtilityOnDevsim run("utilitylistspages");
    ASSERT_NO_FATAL_FAILURE(run.makePrinter());
    ASSERT_NO_FATAL_FAILURE(run.listen());
    std::string out;
    ASSERT_NO_FATAL_FAILURE(run.runUtility({"/pWVNPRT1"}, out));

    std::string picture;
    for (const auto& e : std::filesystem::directory_iterator(run.shots)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("RC-80T_Utility_Ver.1.00-", 0) == 0 && e.path().string() > picture)
            picture = e.path().string();
    }
    ASSERT_FALSE(picture.empty()) << "no picture of the main frame\n" << out;
    if (const char* keep = std::getenv("POSSUITE_KEEP_SHOTS"))
        std::filesystem::copy(picture, std::string(keep) + "/utility-lists-pages.png",
                              std::filesystem::copy_options::overwrite_existing);
    auto pic = plat::gdi::loadPng(picture);
    ASSERT_TRUE(pic);
    // The menu tree (left, below the status pane): the heading's text, and the first page's line
    // below it, selected (a tree without pages is white).
    EXPECT_GT(darkPixels(*pic, 20, 67, 120, 78), 30) << picture;
    EXPECT_GT(darkPixels(*pic, 2, 79, 198, 91), 1500) << picture;
}

}   // namespace
