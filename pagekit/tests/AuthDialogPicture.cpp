// The administrator-password dialog in a picture: the picture program runs on the offscreen
// presentation and leaves a picture named by the dialog's title from the language file.
#include "pagekit/tests/Pictures.h"

#include <gtest/gtest.h>

namespace {

TEST(AuthDialogPicture, ShowsTheDialogWithItsTitle)
{
    const pvtest::PictureProgram run("authdlgshots");
    ASSERT_TRUE(run.code) << run.output;
    EXPECT_EQ(*run.code, 0u) << run.output;
    const std::vector<std::string> found = run.pictures("Administrator_Password-");
    ASSERT_FALSE(found.empty()) << run.output;
    const std::string& picture = found.back();
    auto image = plat::gdi::loadPng(picture);
    ASSERT_TRUE(image) << picture;
    // 225 x 96 dialog units at 6 x 13 pixels per 4 x 8 units, and the frame.
    EXPECT_GE(image->width, 337);
    EXPECT_GE(image->height, 156);
    EXPECT_GT(pvtest::sampledColours(*image), 2u) << picture << " is blank";
}

}   // namespace
