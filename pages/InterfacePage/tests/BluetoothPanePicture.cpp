// The Bluetooth pane and its input dialog in pictures: the picture program runs on the offscreen
// presentation and leaves a picture of each, neither blank.
#include "pagekit/tests/Pictures.h"

#include <gtest/gtest.h>

namespace {

TEST(BluetoothPanePicture, PaneAndDialogArePictured)
{
    const pvtest::PictureProgram run("btpaneshots");
    ASSERT_TRUE(run.code) << run.output;
    EXPECT_EQ(*run.code, 0u) << run.output;
    for (const char* prefix : {"Bluetooth_pane_500", "Device_name"}) {
        const std::vector<std::string> found = run.pictures(prefix);
        ASSERT_EQ(found.size(), 1u) << prefix << "\n" << run.output;
        pvtest::keepPicture(found[0]);
        auto image = plat::gdi::loadPng(found[0]);
        ASSERT_TRUE(image) << found[0];
        EXPECT_GT(pvtest::sampledColours(*image), 2u) << found[0] << " is blank";
    }
}

}   // namespace
