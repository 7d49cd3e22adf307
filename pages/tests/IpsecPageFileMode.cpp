// PosUtility as a person starts it to make a certificate settings file (run mode 7, no printer),
// on the offscreen presentation: the menu tree lists the IPsec page first with the other
// certificate pages, and the page shows only its certificate fragment, where the IPsec frame is,
// as the picture of the main frame shows.
#include "pagekit/tests/Pictures.h"
#include "utility/frame/tests/UtilityOnDevsim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pvtest::darkPixels;

TEST(IpsecPageFileMode, ShowsOnlyTheCertificateFragment)
{
    frametest::UtilityOnDevsim run("ipsecpagefilemode");
    std::string out;
    ASSERT_NO_FATAL_FAILURE(run.runUtility({"/mFCERT" + run.base + "/cert.dat", "/nMRC-80T"}, out));

    const std::string picture = pvtest::newestPictureIn(run.shots, "RC-80T_Utility");
    ASSERT_FALSE(picture.empty()) << "no picture of the main frame\n" << out;
    pvtest::keepPicture(picture, "ipsec-page-file-mode.png");
    auto pic = plat::gdi::loadPng(picture);
    ASSERT_TRUE(pic);
    // The menu tree (rows of 28 pixels from y 66): the heading and the page's line below it on the
    // selected bar (another colour than the plain row below); the lines of the other certificate
    // pages follow it (at most three), and nothing further.
    EXPECT_GT(darkPixels(*pic, 20, 70, 198, 90), 300) << picture;
    EXPECT_GT(darkPixels(*pic, 20, 98, 198, 118), 300) << picture;
    EXPECT_NE(pic->pixel(150, 108), pic->pixel(150, 136)) << picture;
    EXPECT_EQ(darkPixels(*pic, 10, 206, 190, 560), 0) << picture;
    // The fragment at the top left of the page pane: its caption, the three rows, its buttons.
    EXPECT_GT(darkPixels(*pic, 205, 68, 300, 82), 100) << picture;
    EXPECT_GT(darkPixels(*pic, 215, 104, 430, 140), 600) << picture;
    EXPECT_GT(darkPixels(*pic, 590, 178, 680, 200), 40) << picture;
    // Nothing else of the page: no switch, no policy lists below or beside it.
    EXPECT_EQ(darkPixels(*pic, 210, 210, 920, 570), 0) << picture;
    EXPECT_EQ(darkPixels(*pic, 780, 66, 920, 570), 0) << picture;
}

}   // namespace
