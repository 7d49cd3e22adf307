// The README's picture (docs/pictures/logo.bmp) printed by the legacy module as a person prints it:
// the module registered with regsvr, the logical device imported with reg, devsim's model served
// on loopback and oposctl (a process of its own) calling PrintBitmap. The printed page must hold
// the picture itself, each pixel the same block of dots, on the models whose bands are fed in
// half dots (QV-C943M, QV-Y4111II): no band left apart from the next by a gap. The files it refuses
// answer as the printer services' do.
#include "posprinterlegacy/tests/SlipProcessTesting.h"
#include "testing/DevsimProgram.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

using suitetest::blackBox;

using posprinterlegacy::tests::kBin;

// The picture's printing pixels (the darker palette entry's), top row first.
std::optional<devsim::Bitmap> oneBitPicture(const std::string& path)
{
    const std::optional<std::string> file = plat::readFile(path);
    if (!file || file->size() < 62) return std::nullopt;
    const auto u32 = [&](size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>((*file)[at])) |
            static_cast<std::uint32_t>(static_cast<unsigned char>((*file)[at + 1])) << 8 |
            static_cast<std::uint32_t>(static_cast<unsigned char>((*file)[at + 2])) << 16 |
            static_cast<std::uint32_t>(static_cast<unsigned char>((*file)[at + 3])) << 24;
    };
    const auto byte = [&](size_t at) { return static_cast<unsigned char>((*file)[at]); };
    if (byte(28) != 1) return std::nullopt;
    const std::uint32_t offset = u32(10);
    devsim::Bitmap b;
    b.width = static_cast<int>(u32(18));
    b.height = static_cast<int>(u32(22));
    const size_t rowBytes = (static_cast<size_t>(b.width) + 31) / 32 * 4;
    if (offset + rowBytes * static_cast<size_t>(b.height) > file->size()) return std::nullopt;
    const auto weight = [&](size_t entry) { return 3 * byte(entry + 2) + 6 * byte(entry + 1) + byte(entry); };
    const unsigned printing = weight(54) >= weight(58) ? 1 : 0;
    b.dots.assign(static_cast<size_t>(b.width) * b.height, 0);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const size_t at = offset + static_cast<size_t>(b.height - 1 - y) * rowBytes + static_cast<size_t>(x / 8);
            const unsigned bit = (byte(at) >> (7 - x % 8)) & 1;
            b.dots[static_cast<size_t>(y) * b.width + x] = bit == printing;
        }
    return b;
}

class LegacyPicture : public posprinterlegacy::tests::SlipProcess, public ::testing::WithParamInterface<const char*> {};

TEST_P(LegacyPicture, ThePagePrintsTheReadmePicture)
{
    const std::string model = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start("Logo", model));
    const std::string logo = std::string(POS_SOURCE_DIR) + "/docs/pictures/logo.bmp";
    const std::optional<devsim::Bitmap> picture = oneBitPicture(logo);
    ASSERT_TRUE(picture) << logo;

    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "Logo", "claim", "1000", "enable", "call", "PrintBitmap", "2", logo, "-11", "-1", "call",
         "CutPaper", "90", "release", "close"},
        120000);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text() << Log();
    const std::optional<devsim::Bitmap> page = devsim::readPng(out + "/page-0001.png");
    ASSERT_TRUE(page) << Log();
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(*page, plat::format("%s/legacy-logo-%s.png", dir, model.c_str()));

    const auto drawn = blackBox(*picture), printed = blackBox(*page);
    ASSERT_TRUE(drawn && printed) << Log();
    const int pictureWidth = (*drawn)[2] - (*drawn)[0] + 1, pictureHeight = (*drawn)[3] - (*drawn)[1] + 1;
    const int pageWidth = (*printed)[2] - (*printed)[0] + 1, pageHeight = (*printed)[3] - (*printed)[1] + 1;
    // Each pixel one block of dots of the same size everywhere.
    ASSERT_EQ(pageWidth % pictureWidth, 0) << pageWidth << " dots for " << pictureWidth << " pixels\n" << Log();
    ASSERT_EQ(pageHeight % pictureHeight, 0) << pageHeight << " dots for " << pictureHeight << " pixels\n" << Log();
    const int sx = pageWidth / pictureWidth, sy = pageHeight / pictureHeight;
    EXPECT_EQ(sy, sx) << "a pixel " << sx << " dots wide and " << sy << " high\n" << Log();
    long wrong = 0;
    for (int y = 0; y < pageHeight; ++y)
        for (int x = 0; x < pageWidth; ++x)
            wrong += (page->at((*printed)[0] + x, (*printed)[1] + y) != 0) !=
                (picture->at((*drawn)[0] + x / sx, (*drawn)[1] + y / sy) != 0);
    EXPECT_EQ(wrong, 0) << Log();
}

// The files PrintBitmap refuses, as oposctl shows the legacy module's answers: a missing file 109,
// a whole picture taller than the converter takes 114 with "too big".
TEST_F(LegacyPicture, PrintBitmapAnswersAMissingFileAndAPictureTooBig)
{
    ASSERT_NO_FATAL_FAILURE(Start("Logo", "QV-C943M"));
    const std::string tall = at("tall.bmp");
    std::string picture = plat::readFile(std::string(POS_SOURCE_DIR) + "/docs/pictures/logo.bmp").value_or("");
    ASSERT_GE(picture.size(), 62u);
    // The logo's header and palette over 32 x 40000 pixels, one 4-byte row each.
    const auto put32 = [&](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) picture[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    picture.resize(62);
    put32(18, 32);
    put32(22, 40000);
    put32(34, 4 * 40000);
    picture.append(4 * 40000, '\x0F');
    put32(2, static_cast<std::uint32_t>(picture.size()));
    ASSERT_TRUE(plat::writeFileAtomic(tall, picture));
    struct Row {
        std::string file;
        const char* answer;
    } rows[] = {
        {at("missing.bmp"), "call PrintBitmap rc=109 (OPOS_E_NOEXIST) ext=0"},
        {tall, "call PrintBitmap rc=114 (OPOS_E_EXTENDED) ext=206"},
    };
    for (const Row& r : rows) {
        const plat::testing::OposctlRun run = plat::testing::runOposctl(
            kBin, {"POSPrinter", "Logo", "claim", "1000", "enable", "call", "PrintBitmap", "2", r.file, "-11", "-1",
                   "release", "close"},
            120000);
        EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::StepFailed)) << run.text();
        EXPECT_NE(Line(run, "call PrintBitmap").find(r.answer), std::string::npos) << run.text();
    }
}

INSTANTIATE_TEST_SUITE_P(HalfDotFeeds, LegacyPicture, ::testing::Values("QV-C943M", "QV-Y4111II"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}   // namespace
