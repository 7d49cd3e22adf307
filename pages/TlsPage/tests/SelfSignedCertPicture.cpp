// The self-signed certificate dialog in pictures: the picture program runs on the offscreen
// presentation and leaves a picture of the dialog unchecked and checked, neither blank.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/gdi/Image.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

TEST(SelfSignedCertPicture, BothStatesArePictured)
{
    plat::testing::TempFolder temp("selfsignedshots");
    const std::string shots = temp.at("shots");
    plat::ProcessOptions options;
    options.extraEnvironment = {"POSSUITE_SCREENSHOT_DIR=" + shots, "POSSUITE_QUIT_AFTER_SHOT=1",
                                "QT_QPA_PLATFORM=offscreen", "POSSUITE_ROOT=" + temp.path(),
                                "XDG_RUNTIME_DIR=" + temp.path()};
    std::string output;
    auto code = plat::runProcess(std::string(POS_BIN_DIR) + "/selfsignedshots", {}, 60000, &output, options);
    ASSERT_TRUE(code) << output;
    EXPECT_EQ(*code, 0u) << output;
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(shots))
        if (e.path().filename().string().rfind("Self-signed_Certificate-", 0) == 0)
            found.push_back(e.path().string());
    std::sort(found.begin(), found.end());
    ASSERT_GE(found.size(), 2u) << output;
    for (const std::string& picture : found) {
        if (const char* keep = std::getenv("POSSUITE_KEEP_SHOTS"))
            std::filesystem::copy(
                picture, std::string(keep) + "/" + std::filesystem::path(picture).filename().string(),
                std::filesystem::copy_options::overwrite_existing);
        auto image = plat::gdi::loadPng(picture);
        ASSERT_TRUE(image) << picture;
        std::set<COLORREF> colours;
        for (int y = 0; y < image->height; y += 2)
            for (int x = 0; x < image->width; x += 2) colours.insert(image->pixel(x, y));
        EXPECT_GT(colours.size(), 2u) << picture << " is blank";
    }
}

}   // namespace
