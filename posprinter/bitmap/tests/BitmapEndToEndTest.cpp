// A bitmap printed as an application prints it on the QV-C47II: the production module, oposctl
// calling PrintBitmap, devsim storing the raster planes in its print buffer and printing them.
// The page must hold what devsim prints for imgraster's output of the same picture at the speed
// resolution (the station's letter quality is off), centred.
#include "posprinter/image/tests/BmpBuilder.h"
#include "posprinter/tests/DevsimInstallation.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace {

using posprinter::testing::Bytes;
using posprinter::testing::kBin;
using posprinter::testing::kModule;

// A 4-bit picture with structure in both directions: bands of grey levels across, a diagonal.
Bytes picture(int width, int height)
{
    std::vector<std::uint32_t> palette(16);
    for (std::uint32_t i = 0; i < 16; ++i) palette[i] = (255 * i / 15) * 0x010101;
    const size_t rowBytes = (static_cast<size_t>(width) * 4 + 31) / 32 * 4;
    Bytes pixels(rowBytes * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned v = (x * 16 / width + y / 5) % 16;
            if (x == y % width) v = 0;
            BYTE* row = pixels.data() + static_cast<size_t>(y) * rowBytes;
            row[x / 2] = static_cast<BYTE>(row[x / 2] | (v << (x % 2 ? 0 : 4)));
        }
    return posprinter::testing::bmp(width, height, 4, 0, palette, pixels);
}

// The bounding box of a page's black dots: left, top, right, bottom (inclusive); nullopt when white.
std::optional<std::array<int, 4>> blackBox(const devsim::Bitmap& page)
{
    std::array<int, 4> box{page.width, page.height, -1, -1};
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y)) {
                box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
            }
    if (box[2] < 0) return std::nullopt;
    return box;
}

class QvC47IIBitmap : public posprinter::testing::DevsimInstallation {
public:
    QvC47IIBitmap() : DevsimInstallation("QV-C47II") {}
};

// 700 rows go as three raster-graphics blocks of at most 256 rows, each stored into the print
// buffer (GS 8 L 0x70) and printed (GS 8 L 0x02); centred, the page equals imgraster's picture.
TEST_F(QvC47IIBitmap, PrintBitmapPrintsTheRasterGraphicsCentred)
{
    Install(kModule, {{"C47II", "QV-C47II"}}, 1);
    const Bytes image = picture(250, 700);
    const std::string file = at("PIC.bmp");
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string(image.begin(), image.end())));

    const size_t mark = printer->commandLog().size();
    std::vector<std::string> lines;
    ASSERT_EQ(oposctl({"POSPrinter", "C47II", "claim", "1000", "enable", "call", "PrintBitmap", "2",
                       "s:" + file, "-11", "-2", "call", "CutPaper", "90", "release", "close"},
                      lines),
              0)
        << joined(lines);
    size_t calls = 0;
    for (const auto& l : lines)
        if (l.starts_with("call ")) {
            ++calls;
            EXPECT_NE(l.find("rc=0"), std::string::npos) << l;
        }
    EXPECT_EQ(calls, 2u) << joined(lines);
    const auto log = printer->commandLog();
    size_t stored = 0, printed = 0;
    bool inPicture = false;
    for (size_t i = mark; i < log.size(); ++i) {
        const std::string& l = log[i];
        // From the first plane to the cut, devsim knows every command.
        inPicture = (inPicture || l.starts_with("GS 8 L")) && !l.starts_with("GS V");
        if (inPicture) {
            EXPECT_FALSE(l.starts_with("--")) << l;
        }
        if (!l.starts_with("GS 8 L")) continue;
        stored += l.find(" 30 70 30 ") != std::string::npos;
        printed += l.ends_with(" 30 02");
    }
    EXPECT_EQ(stored, 3u) << joined(log);
    EXPECT_EQ(printed, 3u) << joined(log);
    const auto pages = printer->pages();
    ASSERT_EQ(pages.size(), 1u) << joined(log);

    // imgraster's commands for the same picture, printed by a fresh QV-C47II at the left margin.
    const std::string raster = at("PIC.raster");
    std::string out;
    ASSERT_EQ(plat::runProcess(kBin + "/imgraster", {"--fast", file, raster}, 20000, &out),
              std::optional<DWORD>(0))
        << out;
    const std::optional<std::string> commands = plat::readFile(raster);
    ASSERT_TRUE(commands);
    auto reference = devsim::Printer::create("QV-C47II");
    ASSERT_TRUE(reference);
    Bytes in{0x1B, '@'};
    in.insert(in.end(), commands->begin(), commands->end());
    in.insert(in.end(), {0x1D, 'V', 0x00});
    reference->receive(in.data(), in.size());
    EXPECT_EQ(reference->unknownCommands(), 0u);
    const auto wanted = reference->pages();
    ASSERT_EQ(wanted.size(), 1u);

    const devsim::Bitmap& page = pages[0].picture;
    const devsim::Bitmap& want = wanted[0].picture;
    const auto got = blackBox(page), expected = blackBox(want);
    ASSERT_TRUE(got && expected);
    const int width = (*got)[2] - (*got)[0] + 1, height = (*got)[3] - (*got)[1] + 1;
    ASSERT_EQ(width, (*expected)[2] - (*expected)[0] + 1);
    ASSERT_EQ(height, (*expected)[3] - (*expected)[1] + 1);
    // Centred: at the speed resolution each of the picture's dots is two printer dots, and devsim
    // centres a plane's whole bytes, 32 bytes a row of 250 dots.
    const int left = (*got)[0] - (*expected)[0];
    EXPECT_EQ(width, 500);
    EXPECT_EQ(left, (page.width - 2 * 32 * 8) / 2)
        << "printed from " << (*got)[0] << " to " << (*got)[2] << " on " << page.width;
    long wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wrong += (page.at((*got)[0] + x, (*got)[1] + y) != 0) !=
                (want.at((*expected)[0] + x, (*expected)[1] + y) != 0);
    EXPECT_EQ(wrong, 0);
}

}   // namespace
