// Print-buffer graphics (GS 8 L 0x70 / 0x71 planes, 0x02 print) and the variable bit image
// (GS Q 0) on the simulated receipt printer: what lands on the page, scaled and joined.
#include "outside/devsim/Printer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

devsim::Options options()
{
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    return o;
}

// GS 8 L: store one plane of colour c ('1' or '2'), function fn 0x70 raster or 0x71 column.
Bytes store(std::uint8_t fn, std::uint8_t c, int w, int h, const Bytes& data, std::uint8_t scale = 1)
{
    const size_t p = 10 + data.size();
    Bytes b{0x1D,
            0x38,
            0x4C,
            static_cast<std::uint8_t>(p),
            static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p >> 16),
            static_cast<std::uint8_t>(p >> 24),
            0x30,
            fn,
            0x30,
            scale,
            scale,
            c,
            static_cast<std::uint8_t>(w),
            static_cast<std::uint8_t>(w >> 8),
            static_cast<std::uint8_t>(h),
            static_cast<std::uint8_t>(h >> 8)};
    b.insert(b.end(), data.begin(), data.end());
    return b;
}
const Bytes kPrint{0x1D, 0x38, 0x4C, 0x02, 0x00, 0x00, 0x00, 0x30, 0x02};

devsim::Bitmap printed(const Bytes& bytes)
{
    auto p = devsim::Printer::create("RC80T", options());
    EXPECT_TRUE(p);
    p->receive(bytes.data(), bytes.size());
    p->flushPage();
    auto pages = p->pages();
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_EQ(p->unknownCommands(), 0u);
    return pages.empty() ? devsim::Bitmap{} : pages[0].picture;
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
    return out;
}

TEST(DevsimBufferedGraphics, PlanesJoinAndPrintOnceAtTheirScale)
{
    // 16 x 2 raster: plane 1 the left half of row 0, plane 2 the right half of row 1.
    const Bytes one{0xFF, 0x00, 0x00, 0x00}, two{0x00, 0x00, 0x00, 0xFF};
    const devsim::Bitmap pic =
        printed(join({store(0x70, '1', 16, 2, one), store(0x70, '2', 16, 2, two), kPrint, kPrint}));
    ASSERT_EQ(pic.height, 2) << "the second print finds the buffer empty";
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(pic.at(x, 0), x < 8) << x;
        EXPECT_EQ(pic.at(x, 1), x >= 8) << x;
    }

    const devsim::Bitmap doubled = printed(join({store(0x70, '1', 16, 2, one, 2), kPrint}));
    ASSERT_EQ(doubled.height, 4);
    EXPECT_TRUE(doubled.at(15, 1));
    EXPECT_FALSE(doubled.at(16, 0));
    EXPECT_FALSE(doubled.at(0, 2));
}

TEST(DevsimBufferedGraphics, ColumnPlanesAndVariableBitImagesDrawAsTheRaster)
{
    // 3 columns of 10 dots: column x has dot y where (x + y) % 3 == 0.
    Bytes columns(3 * 2, 0), rows(10, 0);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 10; ++y)
            if ((x + y) % 3 == 0) {
                columns[x * 2 + y / 8] |= static_cast<std::uint8_t>(0x80 >> (y % 8));
                rows[y] |= static_cast<std::uint8_t>(0x80 >> x);
            }
    const Bytes gsv{0x1D, 0x76, 0x30, 0x00, 0x01, 0x00, 0x0A, 0x00};
    const devsim::Bitmap expected = printed(join({gsv, rows}));
    const devsim::Bitmap fromColumns = printed(join({store(0x71, '1', 3, 10, columns), kPrint}));
    EXPECT_EQ(fromColumns.height, expected.height);
    EXPECT_EQ(fromColumns.dots, expected.dots);

    // GS Q 0 takes whole bytes a column: 16 dots high, the lower six blank.
    const Bytes gsq{0x1D, 0x51, 0x30, 0x00, 0x03, 0x00, 0x02, 0x00};
    const devsim::Bitmap variable = printed(join({gsq, columns}));
    ASSERT_EQ(variable.height, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(variable.at(x, y), x < 3 && y < 10 && (x + y) % 3 == 0) << x << "," << y;
}

// In page mode the buffer's picture and the variable bit image are drawn where GS v 0 draws the
// same raster: at the position, turned with the page's direction.
TEST(DevsimBufferedGraphics, PageModeDrawsThePictureInThePagesDirection)
{
    // 16 x 12: an L of the left column and the bottom row, and a dot at the top right.
    Bytes rows(2 * 12, 0), columns(16 * 2, 0);
    auto dot = [&](int x, int y) {
        rows[static_cast<size_t>(y) * 2 + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        columns[static_cast<size_t>(x) * 2 + y / 8] |= static_cast<std::uint8_t>(0x80 >> (y % 8));
    };
    for (int y = 0; y < 12; ++y) dot(0, y);
    for (int x = 0; x < 16; ++x) dot(x, 11);
    dot(15, 0);
    const Bytes gsv{0x1D, 0x76, 0x30, 0x00, 0x02, 0x00, 0x0C, 0x00};
    // GS Q 0 takes whole bytes a column: it draws the same picture 16 rows high, four of them blank.
    const Bytes gsq{0x1D, 0x51, 0x30, 0x00, 0x10, 0x00, 0x02, 0x00};
    Bytes rows16 = rows;
    rows16.resize(2 * 16, 0);
    const Bytes gsv16{0x1D, 0x76, 0x30, 0x00, 0x02, 0x00, 0x10, 0x00};
    for (std::uint8_t direction = 0; direction < 4; ++direction) {
        // ESC L, ESC W 0 0 200 100, ESC T n, ESC J 40 (the baseline lower), ESC $ 30, the picture, FF.
        const Bytes start{0x1B, 0x4C, 0x1B, 0x57,      0,    0,    0,  0,    200,  0,  100,
                          0,    0x1B, 0x54, direction, 0x1B, 0x4A, 40, 0x1B, 0x24, 30, 0};
        const devsim::Bitmap expected = printed(join({start, gsv, rows, {0x0C}}));
        const devsim::Bitmap buffered =
            printed(join({start, store(0x70, '1', 16, 12, rows), kPrint, {0x0C}}));
        const devsim::Bitmap fromColumns =
            printed(join({start, store(0x71, '1', 16, 12, columns), kPrint, {0x0C}}));
        EXPECT_EQ(buffered.dots, expected.dots) << "direction " << int{direction};
        EXPECT_EQ(fromColumns.dots, expected.dots) << "direction " << int{direction};
        const devsim::Bitmap expected16 = printed(join({start, gsv16, rows16, {0x0C}}));
        const devsim::Bitmap variable = printed(join({start, gsq, columns, {0x0C}}));
        EXPECT_EQ(variable.dots, expected16.dots) << "direction " << int{direction};
        long black = 0;
        for (std::uint8_t d : expected.dots) black += d;
        EXPECT_EQ(black, 12 + 15 + 1) << "direction " << int{direction};
    }
}

}   // namespace
