// The port panes in pictures: the picture program runs on the offscreen presentation and leaves a
// picture of each pane's window, named by its title, none of them blank.
#include "pagekit/tests/Pictures.h"

#include <gtest/gtest.h>

namespace {

TEST(PanePictures, EachPaneIsPictured)
{
    const pvtest::PictureProgram run("paneshots");
    ASSERT_TRUE(run.code) << run.output;
    EXPECT_EQ(*run.code, 0u) << run.output;
    for (const char* prefix : {"Serial_pane-", "Parallel_pane-", "USB_pane-", "Network_pane-"}) {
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
