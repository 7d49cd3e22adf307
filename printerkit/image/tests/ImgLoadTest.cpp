// Pictures to the working image: every depth and the run-length forms, JPEG both colour and grey,
// and files that must be refused rather than misread.
#include "printerkit/image/ImgLoad.h"

#include "printerkit/image/tests/BmpBuilder.h"

#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace printerkit {
namespace {

using namespace printerkit::testing;

// Pixel (x, y) of a working image, y counted from the bottom row, as 0xRRGGBB.
std::uint32_t at(const ImgBlock& img, int x, int y)
{
    const std::size_t stride = ImgRowBytes(static_cast<std::size_t>(ImgWidth(img)), 24);
    const BYTE* p =
        img.data() + kImgHeaderBytes + stride * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(x);
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

std::optional<ImgBlock> load(const Bytes& b) { return ImgLoadMemory(b.data(), b.size()); }

// Sixteen palette entries, entry n = 0x0n0n0n (as B, G, R).
std::vector<std::uint32_t> greys(unsigned n)
{
    std::vector<std::uint32_t> p;
    for (unsigned i = 0; i < n; ++i) p.push_back(i * 0x010101u);
    return p;
}

TEST(ImgLoad, DepthsToTheWorkingImage)
{
    struct Row {
        const char* what;
        Bytes file;
        std::vector<std::uint32_t> bottomRow;   // the first stored row's pixels, as 0xRRGGBB
    };
    const std::uint32_t red = 0x000000FF << 16, blue = 0xFF;
    // In row 0, 0xA0 is 1010 0000: set, clear, set. The 16-bit blue is 4080 / 31 = 131.6, cut to
    // 131. In the run-length rows a count comes before its value, a 0 before a count of 3 or more
    // starts literal pixels, and 0, 1 ends the picture. Literal data is filled up to an even
    // number of bytes, so the 0xEE in row 7 must be skipped, or the 1, 0x90 after it would be read
    // out of step. In row 8 a run of 5 is cut at the third pixel.
    const Row rows[] = {
        /* 0 */ {"1 bit: set bit is entry 1",
                 bmp(3, 1, 1, 0, {0x000000, 0xFFFFFF}, {0xA0, 0, 0, 0}),
                 {0xFFFFFF, 0x000000, 0xFFFFFF}},
        /* 1 */
        {"4 bits: high nibble left",
         bmp(3, 1, 4, 0, greys(16), {0x12, 0x30, 0, 0}),
         {0x010101, 0x020202, 0x030303}},
        /* 2 */ {"8 bits", bmp(2, 1, 8, 0, greys(16), {0x05, 0x0F, 0, 0}), {0x050505, 0x0F0F0F}},
        /* 3 */
        {"16 bits 5-5-5: 0x7FFF white, 0x0010 blue 16*255/31",
         bmp(2, 1, 16, 0, {}, {0xFF, 0x7F, 0x10, 0x00}),
         {0xFFFFFF, 131}},
        /* 4 */
        {"32 bits: low bytes blue, green, red",
         bmp(2, 1, 32, 0, {}, {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}),
         {blue, red}},
        /* 5 */
        {"RLE4 run (4, 0x12) alternates 1, 2",
         bmp(4, 1, 4, 2, greys(16), {4, 0x12, 0, 1}),
         {0x010101, 0x020202, 0x010101, 0x020202}},
        /* 6 */
        {"RLE4 absolute run of 3: two bytes, no fill",
         bmp(4, 1, 4, 2, greys(16), {0, 3, 0x45, 0x60, 1, 0x70, 0, 1}),
         {0x040404, 0x050505, 0x060606, 0x070707}},
        /* 7 */
        {"RLE4 absolute run of 5: three bytes and a fill byte",
         bmp(6, 1, 4, 2, greys(16), {0, 5, 0x12, 0x34, 0x50, 0xEE, 1, 0x90, 0, 1}),
         {0x010101, 0x020202, 0x030303, 0x040404, 0x050505, 0x090909}},
        /* 8 */
        {"RLE8 run, delta and end of line clipped at the row",
         bmp(3, 1, 8, 1, greys(16), {5, 0x02, 0, 0, 0, 1}),
         {0x020202, 0x020202, 0x020202}},
        /* 9 */
        {"RLE8 without end of picture ends the picture",
         bmp(3, 1, 8, 1, greys(16), {1, 0x03}),
         {0x030303, 0, 0}},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].what);
        auto img = load(rows[i].file);
        ASSERT_TRUE(img);
        // Checked first, with ASSERT, because the loop below reads that many pixels of the row.
        ASSERT_EQ(ImgWidth(*img), static_cast<LONG>(rows[i].bottomRow.size()));
        EXPECT_EQ((*img)[28], 24);
        EXPECT_EQ((*img)[10], 54);
        for (std::size_t x = 0; x < rows[i].bottomRow.size(); ++x)
            EXPECT_EQ(at(*img, static_cast<int>(x), 0), rows[i].bottomRow[x]) << "pixel " << x;
    }
}

TEST(ImgLoad, TwentyFourBitsComeBackUnchanged)
{
    // Two pixels take six bytes, and two zero bytes fill each row up to eight. The input already
    // has the working form, so the whole file must come back, header included.
    const Bytes file = bmp(2, 2, 24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    auto img = load(file);
    ASSERT_TRUE(img);
    EXPECT_EQ(*img, file);
    // Stored top-down: the working image is bottom-up.
    Bytes topDown = file;
    // A negative height at offset 22 marks a BMP stored top row first. The loader has to reverse
    // the rows and make the height positive: the stored bytes 7, 8, 9 then begin the bottom row
    // and read 0x090807.
    put32(topDown, 22, static_cast<std::uint32_t>(-2));
    img = load(topDown);
    ASSERT_TRUE(img);
    EXPECT_EQ(ImgHeight(*img), 2);
    EXPECT_EQ(at(*img, 0, 0), 0x09'08'07u);
    EXPECT_EQ(at(*img, 0, 1), 0x03'02'01u);
}

TEST(ImgLoad, RefusesWhatIsNoPicture)
{
    Bytes noTable = bmp(2, 1, 8, 0, {}, {1, 2, 0, 0});
    Bytes huge = bmp(40000, 1, 24, 0, {}, {});
    Bytes hugeTall = bmp(1, -40000, 24, 0, {}, {});
    Bytes truncated = bmp(100, 100, 24, 0, {}, Bytes(100, 0));
    Bytes zeroBits = bmp(1, 1, 0, 0, {}, {0, 0, 0, 0});
    Bytes twoBits = bmp(1, 1, 2, 0, greys(4), {0, 0, 0, 0});
    // The file is 54 + 16 + 4 = 74 bytes long, while the offset field at byte 10 is made to claim
    // 5000.
    Bytes tableBeyond = bmp(1, 1, 8, 0, greys(4), {0, 0, 0, 0});
    put32(tableBeyond, 10, 5000);
    Bytes coreHeader = bmp(1, 1, 24, 0, {}, {0, 0, 0, 0});
    put32(coreHeader, 14, 12);
    // Compression 1 is the 8-bit run-length form, which fits neither 16 bits here nor the negative
    // height in the next case, although the run data there is well formed.
    Bytes badCompression = bmp(1, 1, 16, 1, {}, {0, 0, 0, 0});
    Bytes rleTopDown = bmp(2, -1, 8, 1, greys(4), {2, 1, 0, 1});
    const std::pair<const char*, Bytes> rows[] = {
        {"8 bits without a colour table", noTable},
        {"wider than 32768 pixels", huge},
        {"taller than 32768 pixels", hugeTall},
        {"rows beyond the file", truncated},
        {"bit count 0", zeroBits},
        {"2 bits", twoBits},
        {"colour table beyond the file", tableBeyond},
        {"a 12-byte core header", coreHeader},
        {"16 bits with run-length compression", badCompression},
        {"run-length stored top-down", rleTopDown},
        {"shorter than a header", Bytes{'B', 'M', 0}},
    };
    for (const auto& [what, file] : rows) EXPECT_FALSE(load(file)) << what;
}

// A JPEG of `w` x `h` made by libjpeg: left half red, right half blue (or grey levels).
Bytes jpeg(int w, int h, bool grey)
{
    jpeg_compress_struct c{};
    // The standard handler ends the process on an encoding error, so a failure here stops the
    // whole test program. `err` must live as long as `c`, which points at it.
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // With a null buffer and size 0, jpeg_mem_dest allocates the memory itself with malloc.
    // jpeg_destroy_compress does not release it, hence the std::free at the end.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // Needs in_color_space to be set already, because the defaults depend on it. The quality is
    // set afterwards because the defaults would replace it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<BYTE> line(static_cast<std::size_t>(w * c.input_components));
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; ++x) {
            if (grey) {
                line[static_cast<std::size_t>(x)] = x < w / 2 ? 40 : 200;
            } else {
                BYTE* p = &line[static_cast<std::size_t>(3 * x)];
                p[0] = x < w / 2 ? 255 : 0;
                p[1] = 0;
                p[2] = x < w / 2 ? 0 : 255;
            }
        }
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    Bytes b(out, out + size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return b;
}

bool near(std::uint32_t got, std::uint32_t want)
{
    // JPEG is lossy, so each channel may be off by up to 24. The bytes go into ints, so the
    // differences can be negative without wrapping.
    for (int shift : {0, 8, 16}) {
        const int a = (got >> shift) & 0xFF, b = (want >> shift) & 0xFF;
        if (a - b > 24 || b - a > 24) return false;
    }
    return true;
}

TEST(ImgLoad, JpegFromFilesByExtension)
{
    plat::testing::TempFolder folder("imgload");
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // loader opens it.
    auto write = [&](const std::string& name, const Bytes& b) {
        std::ofstream(folder.path() + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return folder.path() + "/" + name;
    };
    const Bytes colour = jpeg(32, 16, false);
    // ImgLoadFile changes the string it is given, so the path goes in as a variable. Afterwards
    // `name` ends in LOGO.jpg while the file on disk is LOGO.JPG, so it may no longer open where
    // case matters.
    std::string name = write("LOGO.JPG", colour);
    auto img = ImgLoadFile(name);
    ASSERT_TRUE(img);
    EXPECT_EQ(name.substr(name.size() - 4), ".jpg") << "the extension is lower-cased in place";
    EXPECT_EQ(ImgWidth(*img), 32);
    EXPECT_EQ(ImgHeight(*img), 16);
    EXPECT_TRUE(near(at(*img, 2, 0), 0xFF0000)) << std::hex << at(*img, 2, 0);
    EXPECT_TRUE(near(at(*img, 29, 15), 0x0000FF)) << std::hex << at(*img, 29, 15);

    std::string greyName = write("grey.jpg", jpeg(16, 8, true));
    img = ImgLoadFile(greyName);
    ASSERT_TRUE(img);
    EXPECT_TRUE(near(at(*img, 1, 3), 0x282828)) << std::hex << at(*img, 1, 3);
    EXPECT_TRUE(near(at(*img, 14, 3), 0xC8C8C8)) << std::hex << at(*img, 14, 3);

    // These files hold the valid JPEG from above, so it is the name alone that gets them refused.
    for (const char* other : {"logo.jpeg", "logo.png", "logo"}) {
        std::string n = write(other, colour);
        EXPECT_FALSE(ImgLoadFile(n)) << other;
    }
    std::string bmpName = write("pic.BMP", bmp(1, 1, 24, 0, {}, {1, 2, 3, 0}));
    EXPECT_TRUE(ImgLoadFile(bmpName));
    std::string missing = folder.path() + "/none.bmp";
    EXPECT_FALSE(ImgLoadFile(missing));
    std::string empty;
    EXPECT_FALSE(ImgReadFile(empty));
    // A third of the file is kept, and its third byte, the 0xFF that begins the marker after the
    // start of image, is turned into 0. The decoder has to report this by an empty result.
    Bytes broken(colour.begin(), colour.begin() + static_cast<std::ptrdiff_t>(colour.size() / 3));
    broken[2] ^= 0xFF;
    EXPECT_FALSE(ImgDecodeJpeg(broken.data(), broken.size()));
}

TEST(ImgLoad, MappedFilesAndPlainWorkingImages)
{
    plat::testing::TempFolder folder("imgmap");
    const Bytes picture = bmp(3, 2, 24, 0, {}, Bytes(24, 7));
    const std::string name = folder.path() + "/pic.bmp";
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    {
        auto mapped = ImgMappedFile::map(name);
        ASSERT_TRUE(mapped);
        ASSERT_EQ(mapped->size(), picture.size());
        EXPECT_TRUE(std::equal(picture.begin(), picture.end(), mapped->data()));
        const ImgMappedFile moved(std::move(*mapped));
        EXPECT_EQ(moved.size(), picture.size());
        EXPECT_EQ(mapped->data(), nullptr) << "the moved-from mapping gives its pages up";
    }
    const std::string emptyName = folder.path() + "/empty.bmp";
    // Opening for writing creates the file, and nothing is written. mmap refuses a length of 0, so
    // an empty file needs handling of its own.
    std::ofstream(emptyName, std::ios::binary).flush();
    auto empty = ImgMappedFile::map(emptyName);
    ASSERT_TRUE(empty) << "an empty file maps to no bytes";
    EXPECT_EQ(empty->size(), 0u);
    EXPECT_FALSE(ImgMappedFile::map(folder.path() + "/none.bmp"));
    EXPECT_FALSE(ImgMappedFile::map(folder.path())) << "a folder";
    const std::string pipe = folder.path() + "/pipe.bmp";
    // Opening a pipe for reading normally blocks until a writer comes, which would hang the test.
    // The ASSERT matters because, without the pipe, the check below would pass just because the
    // name is missing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(ImgMappedFile::map(pipe)) << "a named pipe is refused, not waited on";
    EXPECT_FALSE(ImgMappedFile::map(""));

    // Plain: what the loading would hand back unchanged.
    EXPECT_TRUE(ImgIsPlainWorking(picture.data(), picture.size()));
    Bytes withTail = picture;
    withTail.push_back(0);
    EXPECT_TRUE(ImgIsPlainWorking(withTail.data(), withTail.size())) << "bytes after the rows";
    // The 32-bit and 8-bit rows hold all their pixel bytes, 2 * 12 and 2 * 4, so the depth alone
    // gets them refused. The first case lacks only one byte of 78.
    const std::pair<const char*, Bytes> notPlain[] = {
        {"a row short", Bytes(picture.begin(), picture.end() - 1)},
        {"top-down", bmp(3, -2, 24, 0, {}, Bytes(24, 7))},
        {"32 bits", bmp(3, 2, 32, 0, {}, Bytes(24, 7))},
        {"8 bits", bmp(3, 2, 8, 0, std::vector<std::uint32_t>(256, 0), Bytes(8, 0))},
        {"header only", Bytes(picture.begin(), picture.begin() + 54)},
    };
    for (const auto& [what, bytes] : notPlain)
        EXPECT_FALSE(ImgIsPlainWorking(bytes.data(), bytes.size())) << what;
    EXPECT_FALSE(ImgIsPlainWorking(nullptr, 0));
}

}   // namespace
}   // namespace printerkit
