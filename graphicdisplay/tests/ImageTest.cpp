// The display's pictures: files cut to the display's size and encoded again, the refusals, the
// picture list by number, and the picture commands byte for byte.
#include "graphicdisplay/CImageData.h"

#include "platform/base/Path.h"
#include "platform/gdi/Picture.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

namespace {

using graphicdisplay::CDispImage;
using graphicdisplay::CImageData;
using graphicdisplay::CStringEx;
using plat::gdi::Dib;

// Gives each pixel a colour made from its position, so that a shifted or scaled picture no longer
// matches. Pixel (300, 10) has red 310 & 0xFF = 54, green 10 and blue 300 & 0xFF = 44.
Dib numbered(int w, int h)
{
    Dib d = *plat::gdi::makeDib(w, h, 24, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) d.setPixel(x, y, RGB((x + y) & 0xFF, y & 0xFF, x & 0xFF));
    return d;
}

using Bytes = std::vector<BYTE>;
Bytes v(std::initializer_list<int> b)
{
    Bytes out;
    for (int x : b) out.push_back(static_cast<BYTE>(x));
    return out;
}
// Gives both sides of an EXPECT_EQ the type Bytes. The result is a reference and must not be used
// after s is gone.
const Bytes& v(const CStringEx& s) { return s; }

std::string text(const std::vector<BYTE>& b) { return std::string(b.begin(), b.end()); }

class Pictures : public ::testing::Test {
protected:
    // Writes into the test's own folder and returns the path. A name used again replaces the
    // earlier file, so the path from one png() call shows the picture of the latest one. The check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    std::string file(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_dir.at(name);
        EXPECT_TRUE(plat::writeFileAtomic(path, bytes));
        return path;
    }
    std::string png(int w, int h) { return file("p.png", text(plat::gdi::encodePng(numbered(w, h)))); }
    std::string jpeg(int w, int h) { return file("p.jpg", text(plat::gdi::encodeJpeg(numbered(w, h)))); }
    plat::testing::TempFolder m_dir{"gd-pictures"};
};

// The kept picture decoded back from the bytes the display gets.
std::optional<Dib> decoded(const CImageData& image)
{
    const auto format =
        image.Format() == CImageData::FormatPng ? plat::gdi::PictureFormat::Png : plat::gdi::PictureFormat::Jpeg;
    return plat::gdi::decodePicture(std::span<const BYTE>(image.Bytes().data(), image.Bytes().size()), format,
                                    32768, 32768);
}

TEST_F(Pictures, CutToTheDisplayNeverScaled)
{
    // Landscape layouts keep at most 800 x 480 and portrait ones 480 x 800. A JPEG's width is also
    // brought down to an even number: 479 becomes 478 and 33 becomes 32, while a PNG may stay one
    // column wide.
    struct Case {
        const char* what;
        bool isPng;
        int w, h;
        LONG layout;
        int keptW, keptH;
    } cases[] = {
        {"PNG landscape", true, 1000, 300, 20, 800, 300},
        {"PNG portrait", true, 1000, 300, 21, 480, 300},
        {"PNG taller than portrait", true, 100, 900, 26, 100, 800},
        {"PNG of one column", true, 1, 5, 20, 1, 5},
        {"JPEG 801 in landscape", false, 801, 100, 22, 800, 100},
        {"JPEG 479 in portrait", false, 479, 100, 31, 478, 100},
        {"JPEG below the limits, odd", false, 33, 20, 3, 32, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.isPng ? png(c.w, c.h) : jpeg(c.w, c.h);
        CImageData image;
        // The orientation decides the limits that the load cuts to, so it has to be set first.
        image.SetOrientation(c.layout);
        ASSERT_EQ(image.LoadFromFile(path), CImageData::Loaded);
        EXPECT_EQ(image.Format(), c.isPng ? CImageData::FormatPng : CImageData::FormatJpeg);
        auto back = decoded(image);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, c.keptW);
        EXPECT_EQ(back->height, c.keptH);
        // PNG gives back exact colours, JPEG does not, so the pixels are compared for PNG alone.
        // Equal colours at equal coordinates show that the top left part is kept and nothing is
        // scaled; every seventh row and column is enough for that.
        if (c.isPng) {
            const Dib source = numbered(c.w, c.h);
            for (int y = 0; y < c.keptH; y += 7)
                for (int x = 0; x < c.keptW; x += 7) ASSERT_EQ(back->pixel(x, y), source.pixel(x, y));
        }
    }
}

TEST_F(Pictures, Refused)
{
    const std::string gif = file("g.gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;");
    const std::string bmp = file("b.bmp", "BM" + std::string(60, '\0'));
    const std::string bmAfterByte = file("x.bin", std::string("\x89") + "BM" + std::string(20, '\0'));
    const std::string empty = file("e.png", "");
    // The signature is right, so the file is taken for a PNG and the refusal has to come from
    // decoding it. The length 8 is the signature's own.
    const std::string broken = file("z.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'x'));
    struct Case {
        const char* what;
        std::string path;
        LONG result;
    } cases[] = {
        {"missing", m_dir.at("none.png"), CImageData::CannotOpen},
        {"BMP", bmp, CImageData::Refused},
        {"BM in the first four bytes", bmAfterByte, CImageData::Refused},
        {"GIF", gif, CImageData::Refused},
        {"empty", empty, CImageData::Refused},
        {"a PNG signature on damaged data", broken, CImageData::Refused},
        {"JPEG one column wide", jpeg(1, 40), CImageData::Refused},
    };
    // The one-column JPEG fails because bringing its width down to an even number leaves 0
    // columns.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CImageData image;
        image.SetOrientation(20);
        // A bare four-byte start of a PNG is refused first, so the file is loaded into an object
        // that has already failed once and must still hold no bytes.
        ASSERT_EQ(image.LoadFromBytes(CStringEx("\x89PNG", 4)), CImageData::Refused);
        EXPECT_EQ(image.LoadFromFile(c.path), c.result);
        EXPECT_TRUE(image.Bytes().empty());
    }
    // A failed reload keeps what was there.
    CImageData image;
    image.SetOrientation(20);
    ASSERT_EQ(image.LoadFromFile(png(4, 4)), 0);
    const CStringEx before = image.Bytes();
    EXPECT_EQ(image.LoadFromFile(gif), CImageData::Refused);
    EXPECT_EQ(image.Bytes(), before);
}

TEST_F(Pictures, ListByNumber)
{
    const std::string path = png(10, 10);
    CDispImage list;
    list.SetLayout(21);
    // A number may replace a picture or append the next one. On an empty list 2 would leave a gap
    // and gives 1, as does 3 further down with one picture present.
    EXPECT_EQ(list.SetPicture(2, path), 1);
    EXPECT_EQ(list.SetPicture(1, m_dir.at("none.png")), CImageData::CannotOpen);
    EXPECT_EQ(list.Count(), 0);   // a failed append is taken out again
    ASSERT_EQ(list.SetPicture(1, path), 0);
    EXPECT_EQ(list.SetPicture(3, path), 1);
    ASSERT_EQ(list.SetPicture(2, path), 0);
    EXPECT_EQ(list.Picture(2)->KeyCode(), "01");
    EXPECT_EQ(list.Picture(2)->Orientation(), CImageData::Portrait);
    // The new layout counts for pictures added from now on. Picture 1 was added under portrait
    // layout 21 and keeps that orientation when its file is replaced.
    list.SetLayout(20);
    ASSERT_EQ(list.SetPicture(1, path), 0);   // replaced: key and orientation stay
    EXPECT_EQ(list.Picture(1)->KeyCode(), "00");
    EXPECT_EQ(list.Picture(1)->Orientation(), CImageData::Portrait);
    EXPECT_EQ(list.Count(), 2);
    // A number beyond the end is ignored.
    list.RemovePicture(5);
    list.RemovePicture(1);
    EXPECT_EQ(list.Count(), 1);
    // The second picture has moved up to number 1 but keeps key "01". After a removal the key can
    // no longer be worked out from the number and must be asked of the picture.
    EXPECT_EQ(list.Picture(1)->KeyCode(), "01");

    struct Key {
        LONG number;
        const char* key;
    } keys[] = {{1, "00"}, {16, "0f"}, {255, "fe"}};
    // The key is the number less one, as two lower-case hexadecimal digits: 16 gives 15, "0f".
    for (const Key& k : keys) {
        CImageData image;
        image.SetKeyCode(k.number);
        EXPECT_EQ(image.KeyCode(), k.key) << k.number;
    }
    struct Orientation {
        LONG layout, orientation;
    } orientations[] = {{1, 2}, {15, 2}, {20, 2}, {22, 2}, {25, 2}, {21, 1}, {26, 1}, {31, 1}, {16, 0}, {32, 0}};
    // Here 2 is landscape, 1 is portrait and 0 is the answer for 16 and 32, which belong to no
    // layout range.
    for (const Orientation& o : orientations) {
        CImageData image;
        image.SetOrientation(o.layout);
        EXPECT_EQ(image.Orientation(), o.orientation) << o.layout;
    }
}

TEST_F(Pictures, CommandsByteForByte)
{
    CImageData image;
    image.SetKeyCode(16);
    image.SetOrientation(20);
    ASSERT_EQ(image.LoadFromFile(png(3, 2)), 0);
    const CStringEx picture = image.Bytes();
    CStringEx out;
    EXPECT_EQ(image.BuildDownload(out), static_cast<LONG>(picture.size() + 11));
    // The length field counts what follows it: two command bytes, two key characters and the
    // picture. It is sent low byte first. For a picture of 300 bytes it would be 304, sent as 30
    // 01 00 00 in hexadecimal, and the whole command would be 311 bytes.
    const size_t length = picture.size() + 4;
    Bytes head = v({0x1F, 0x38, 0x4C, static_cast<int>(length & 0xFF), static_cast<int>((length >> 8) & 0xFF),
                    static_cast<int>((length >> 16) & 0xFF), static_cast<int>(length >> 24), 0x30, 0x5A, '0', 'f'});
    head.insert(head.end(), picture.begin(), picture.end());
    EXPECT_EQ(v(out), head);
    // Showing a downloaded picture needs its key and position but not its data, so the command
    // below must still build after the bytes are dropped.
    image.DropBytes();
    EXPECT_TRUE(image.Bytes().empty());

    // The same out is passed to each builder, which must replace its content and not append to it.
    EXPECT_EQ(image.BuildShowDownloaded(out, 0x123, 0x45, 800, 0), 18);
    // Positions and sizes are two bytes, low byte first: 0x123 gives 23 01 and 800, which is
    // 0x320, gives 20 03. The length 0x0D counts the 13 bytes after it, and with the 5 before them
    // makes the 18 returned.
    EXPECT_EQ(v(out), v({0x1F, 0x28, 0x4C, 0x0D, 0x00, 0x30, 0x5B, '0', 'f', 0x23, 0x01, 0x45, 0x00, 0x00, 0x20,
                              0x03, 0x00, 0x00}));
    EXPECT_EQ(CImageData::BuildShowStored(out, 'A', 'A', 10, 20, 160, 80), 18);
    EXPECT_EQ(v(out), v({0x1F, 0x28, 0x4C, 0x0D, 0x00, 0x30, 0x4B, 'A', 'A', 10, 0, 20, 0, 0x00, 160, 0, 80, 0}));
    // Built without any picture object, as the call is static: 5 leading bytes and the 6 that the
    // length field announces make 11.
    EXPECT_EQ(CImageData::BuildDeleteAll(out), 11);
    EXPECT_EQ(v(out), v({0x1F, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x7F, 0x40, 0x43, 0x4C, 0x52}));
}

}   // namespace
