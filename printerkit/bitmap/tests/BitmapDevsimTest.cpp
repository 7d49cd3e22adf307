// Line bitmaps printed by the simulated printer: the bands and feeds a picture becomes give a page
// equal to the converted picture, dot for dot.
#include "outside/devsim/Printer.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/bitmap/CPtrBmpLine.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace printerkit;
using namespace plat::opos;
using printerkit::testing::bmp;
using Bytes = std::vector<BYTE>;

// A picture with structure in both directions: bands of grey levels across, a diagonal.
Bytes picture(unsigned bits, LONG width, LONG height)
{
    const unsigned colours = 1u << bits;
    std::vector<std::uint32_t> palette(colours);
    // Spreads the entries evenly from black to white and repeats each level in all three colour
    // bytes: of 16 entries, number 5 gives 255 * 5 / 15 = 85, so 0x555555.
    for (std::uint32_t i = 0; i < colours; ++i) palette[i] = (255 * i / (colours - 1)) * 0x010101;
    const std::size_t rowBytes = ImgRowBytes(width, bits);
    Bytes pixels(rowBytes * height, 0);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            // The level climbs with x and moves on by one every 5 rows, wrapping at the palette
            // size: at 16 colours and width 100, x = 50, y = 10 gives 8 + 2 = 10.
            unsigned v = (x * colours / width + y / 5) % colours;
            if (x == y) v = 0;
            BYTE* row = pixels.data() + static_cast<std::size_t>(y) * rowBytes;
            // At 4 bits two pixels share a byte, the even x in the high half: x = 7 goes into the
            // low half of row[3]. OR is enough because the buffer starts zeroed and each pixel is
            // written once.
            if (bits == 8)
                row[x] = static_cast<BYTE>(v);
            else
                row[x / 2] = static_cast<BYTE>(row[x / 2] | (v << (x % 2 ? 0 : 4)));
        }
    return bmp(width, height, bits, 0, palette, pixels);
}

class BitmapDevsimTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        values.set[{stid::Bitmap, 0}] = kBmpMethodLine;
        values.set[{8007, 0}] = 1;
        values.set[{8013, -1}] = 1;
        // The simulated printer feeds ESC J n by n dots: the vertical motion unit one dot.
        values.set[{stid::BasePitchY, 0}] = 203;
        m_rcmd = std::make_unique<CPtrCommonRcmd>(&m_propertyPtr);
        m_rcmdPtr = m_rcmd.get();
    }

    printerkit::testing::StationValues values;
    printerkit::testing::Options options;
    // The command table and the bitmap classes take the address of this pointer, so it is a member
    // that lives as long as they do.
    CPtrBaseProperty* m_propertyPtr = &values;
    std::unique_ptr<CPtrCommonRcmd> m_rcmd;
    CPtrCommonRcmd* m_rcmdPtr = nullptr;
};

// Each picture goes two ways from one conversion: as print data through the simulated printer, and
// as raster rows that serve as the expected page.
TEST_F(BitmapDevsimTest, PageEqualsTheConvertedPicture)
{
    struct Row {
        const char* from;
        unsigned bits;
        LONG width, height, halftone;
    } rows[] = {
        {"4-bit, ordered dither", 4, 100, 61, -1},
        {"8-bit, error diffusion", 8, 64, 40, 1},
        {"8-bit, grey levels", 8, 37, 17, 2},
    };
    for (const Row& r : rows) {
        // Drops the halftone of the row before; -1 leaves option 14 absent.
        options.values.clear();
        if (r.halftone != -1) options.values[14] = r.halftone;
        const std::string file = at("p.bmp");
        const Bytes image = picture(r.bits, r.width, r.height);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before PrintBitmap opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));

        CPtrBmpLine line(0, &m_propertyPtr, &m_rcmdPtr, &options);
        LONG ext = 0;
        ASSERT_EQ(line.PrintBitmap(file, kBmpLeft, kBmpAsIs, ext, 0), OPOS_SUCCESS) << r.from;
        // The comparison below reads one bit a pixel, so any other depth would make it
        // meaningless.
        ASSERT_EQ(line.Converter().GetBitCount(), 1) << r.from;
        CStringEx out;
        ASSERT_EQ(line.MakePrintData(out, kBmpLeft, kBmpRotateNormal, 0), OPOS_SUCCESS) << r.from;

        // The converted picture as raster rows, top first, 1 printing.
        CPtrTransBitmap converted = line.Converter();
        std::vector<CStringEx> raster;
        ASSERT_EQ(converted.TransToRaster(raster, 100000, -1), OPOS_SUCCESS) << r.from;
        // Only raster[0] is compared, so the picture must come as one block.
        ASSERT_EQ(raster.size(), 1u) << r.from;
        const std::size_t rowBytes = (static_cast<std::size_t>(r.width) + 7) / 8;
        ASSERT_EQ(raster[0].size(), rowBytes * r.height) << r.from;

        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        auto printer = devsim::Printer::create("RC80T", o);
        ASSERT_TRUE(printer);
        // ESC @ resets the printer before the bitmap data; the GS V after them cuts the paper.
        Bytes in{0x1B, '@'};
        in.insert(in.end(), out.begin(), out.end());
        in.insert(in.end(), {0x1D, 'V', 0x00});
        printer->receive(in.data(), in.size());
        EXPECT_EQ(printer->unknownCommands(), 0u) << r.from;
        auto pages = printer->pages();
        ASSERT_EQ(pages.size(), 1u) << r.from;
        const devsim::Bitmap& pic = pages[0].picture;
        // Whole 8-dot bands: the last one's rows below the picture stay white.
        ASSERT_EQ(pic.height, (r.height + 7) / 8 * 8) << r.from;
        long wrong = 0, black = 0;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                // Stays false outside the picture, so a stray dot to the right or below counts as
                // wrong. Inside, the leftmost pixel is the top bit: x = 10 is bit 5 of byte 1.
                bool want = false;
                if (y < r.height && x < r.width)
                    want = (raster[0][static_cast<std::size_t>(y) * rowBytes + x / 8] >> (7 - x % 8)) & 1;
                wrong += pic.at(x, y) != want;
                black += want;
            }
        EXPECT_EQ(wrong, 0) << r.from;
        // Without this, a blank page matching a blank conversion would pass.
        EXPECT_GT(black, 0) << r.from;
    }
}

}   // namespace
