// The certificate fragment and its dialogs in pictures: the picture program runs on the offscreen
// presentation and leaves a picture of each window, named by its title, none of them blank.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/gdi/Image.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

TEST(CertDialogPictures, EachWindowIsPictured)
{
    plat::testing::TempFolder temp("certdlgshots");
    const std::string shots = temp.at("shots");
    plat::ProcessOptions options;
    options.extraEnvironment = {"POSSUITE_SCREENSHOT_DIR=" + shots, "POSSUITE_QUIT_AFTER_SHOT=1",
                                "QT_QPA_PLATFORM=offscreen", "POSSUITE_ROOT=" + temp.path(),
                                "XDG_RUNTIME_DIR=" + temp.path()};
    std::string output;
    auto code = plat::runProcess(std::string(POS_BIN_DIR) + "/certdlgshots", {}, 60000, &output, options);
    ASSERT_TRUE(code) << output;
    EXPECT_EQ(*code, 0u) << output;
    for (const char* prefix : {"Certificate_fragment_7000-", "Certificate_fragment_7001-", "Certificate-",
                               "Client_Certificate-"}) {
        std::string found;
        for (const auto& e : std::filesystem::directory_iterator(shots))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found = e.path().string();
        ASSERT_FALSE(found.empty()) << prefix << "\n" << output;
        if (const char* keep = std::getenv("POSSUITE_KEEP_SHOTS"))
            std::filesystem::copy(found,
                                  std::string(keep) + "/" + std::filesystem::path(found).filename().string(),
                                  std::filesystem::copy_options::overwrite_existing);
        auto image = plat::gdi::loadPng(found);
        ASSERT_TRUE(image) << found;
        std::set<COLORREF> colours;
        for (int y = 0; y < image->height; y += 2)
            for (int x = 0; x < image->width; x += 2) colours.insert(image->pixel(x, y));
        EXPECT_GT(colours.size(), 2u) << found << " is blank";
    }
}

}   // namespace
