// The self-signed certificate dialog in pictures: the picture program runs on the offscreen
// presentation and leaves a picture of the dialog unchecked and checked, neither blank.
#include "pagekit/tests/Pictures.h"

#include <gtest/gtest.h>

namespace {

TEST(SelfSignedCertPicture, BothStatesArePictured)
{
    const pvtest::PictureProgram run("selfsignedshots");
    ASSERT_TRUE(run.code) << run.output;
    EXPECT_EQ(*run.code, 0u) << run.output;
    const std::vector<std::string> found = run.pictures("Self-signed_Certificate-");
    ASSERT_GE(found.size(), 2u) << run.output;
    for (const std::string& picture : found) {
        pvtest::keepPicture(picture);
        auto image = plat::gdi::loadPng(picture);
        ASSERT_TRUE(image) << picture;
        EXPECT_GT(pvtest::sampledColours(*image), 2u) << picture << " is blank";
    }
}

}   // namespace
