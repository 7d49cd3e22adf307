// The certificate fragment and its dialogs in pictures: the picture program runs on the offscreen
// presentation and leaves a picture of each window, named by its title, none of them blank.
#include "pagekit/tests/Pictures.h"

#include <gtest/gtest.h>

namespace {

TEST(CertDialogPictures, EachWindowIsPictured)
{
    const pvtest::PictureProgram run("certdlgshots");
    ASSERT_TRUE(run.code) << run.output;
    EXPECT_EQ(*run.code, 0u) << run.output;
    for (const char* prefix : {"Certificate_fragment_7000-", "Certificate_fragment_7001-", "Certificate-",
                               "Client_Certificate-"}) {
        const std::vector<std::string> found = run.pictures(prefix);
        ASSERT_FALSE(found.empty()) << prefix << "\n" << run.output;
        const std::string& picture = found.back();
        pvtest::keepPicture(picture);
        auto image = plat::gdi::loadPng(picture);
        ASSERT_TRUE(image) << picture;
        EXPECT_GT(pvtest::sampledColours(*image), 2u) << picture << " is blank";
    }
}

}   // namespace
