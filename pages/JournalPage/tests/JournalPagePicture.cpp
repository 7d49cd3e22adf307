// The electronic-journal page in a picture: the picture program runs on the offscreen presentation
// and leaves a picture of the page's window, not blank.
#include "pagekit/tests/Pictures.h"

#include <gtest/gtest.h>

namespace {

TEST(JournalPagePicture, ThePageIsPictured)
{
    const pvtest::PictureProgram run("journalshots");
    ASSERT_TRUE(run.code) << run.output;
    EXPECT_EQ(*run.code, 0u) << run.output;
    const std::vector<std::string> found = run.pictures("Electronic_journal_page-");
    ASSERT_FALSE(found.empty()) << run.output;
    const std::string& picture = found.back();
    pvtest::keepPicture(picture);
    auto image = plat::gdi::loadPng(picture);
    ASSERT_TRUE(image) << picture;
    EXPECT_GT(pvtest::sampledColours(*image), 2u) << picture << " is blank";
}

}   // namespace
