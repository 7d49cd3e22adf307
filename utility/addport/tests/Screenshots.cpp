// The IP-address dialog in a picture: the picture program runs with the offscreen presentation
// and leaves a non-blank picture of the dialog filled from the simulated printer.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/gdi/Image.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

// Runs the picture program as a separate process, then looks for one picture per dialog by
// file-name prefix and samples its pixels.
TEST(AddPortPictures, TheIpAddressDialogAddPortOnItsNetworkPageAndTheSimpleAccessPoint)
{
    suitetest::TempFolder temp("addportshots");
    const std::string shots = temp.at("shots");
    plat::ProcessOptions options;
    // The program's root and runtime directory both point into the temporary folder, and the
    // offscreen platform lets it run without a display.
    options.extraEnvironment = {"POSSUITE_SCREENSHOT_DIR=" + shots, "POSSUITE_QUIT_AFTER_SHOT=1",
                                "QT_QPA_PLATFORM=offscreen", "POSSUITE_ROOT=" + temp.path(),
                                "XDG_RUNTIME_DIR=" + temp.path()};
    std::string output;
    auto code = plat::runProcess(std::string(POS_BIN_DIR) + "/addportshots", {}, 60000, &output, options);
    // The optional is checked before it is dereferenced: no exit code at all is a different
    // failure from a non-zero one.
    ASSERT_TRUE(code) << output;
    EXPECT_EQ(*code, 0u) << output;
    for (const char* prefix : {"Change_IP_Address-", "Add_Port-", "Simple_AP-"}) {
        SCOPED_TRACE(prefix);
        std::string found;
        for (const auto& e : std::filesystem::directory_iterator(shots))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found = e.path().string();
        ASSERT_FALSE(found.empty()) << output;
        auto image = plat::gdi::loadPng(found);
        ASSERT_TRUE(image) << found;
        EXPECT_GT(image->width, 300);
        std::set<COLORREF> colours;
        // Every second pixel in both directions is sampled, about a quarter of the picture. More
        // than two colours are required, so plain text on a plain background would also count as
        // blank.
        for (int y = 0; y < image->height; y += 2)
            for (int x = 0; x < image->width; x += 2) colours.insert(image->pixel(x, y));
        EXPECT_GT(colours.size(), 2u) << found << " is blank";
        std::printf("picture: %s\n", found.c_str());
    }
}

}   // namespace
