// devsim's barcodes and symbols: what GS k (both forms) and GS ( k draw at the commanded module
// width, height, alignment and HRI position, compared with the encoder's own picture, and what is
// logged for data that does not encode.
#include "outside/devsim/Printer.h"

#include "outside/BarcodeImageLib/SymbolEncoder.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class Barcodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        printer = devsim::Printer::create("RC80T", o);
        ASSERT_TRUE(printer);
    }
    devsim::Bitmap print(const Bytes& bytes)
    {
        printer->receive(bytes.data(), bytes.size());
        printer->flushPage();
        const auto pages = printer->pages();
        return pages.empty() ? devsim::Bitmap{} : pages.back().picture;
    }
    // Whether the picture stands in the page's top rows at column x.
    static bool at(const devsim::Bitmap& page, const bil::Picture& p, int x, int y)
    {
        if (x + p.width > page.width || y + p.height > page.height) return false;
        for (int j = 0; j < p.height; ++j)
            for (int i = 0; i < p.width; ++i)
                if ((page.at(x + i, y + j) != 0) != (p.at(i, j) != 0)) return false;
        return true;
    }
    bool logged(const std::string& head) const
    {
        const auto log = printer->commandLog();
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.starts_with(head); });
    }
    std::unique_ptr<devsim::Printer> printer;
};

TEST_F(Barcodes, LinearFormsAtTheCommandedModuleHeightAndAlignment)
{
    bil::Request r;
    r.symbology = BARCODE_EANX;
    r.data = "4901234567894";
    r.moduleDots = 3;
    r.barHeightDots = 60;
    bil::Picture ean;
    ASSERT_TRUE(bil::draw(r, ean));
    // Form A, NUL-terminated, left; form B, counted, centred.
    Bytes a = {0x1D, 0x77, 3, 0x1D, 0x68, 60, 0x1D, 0x6B, 2};
    a.insert(a.end(), r.data.begin(), r.data.end());
    a.push_back(0);
    const devsim::Bitmap left = print(a);
    EXPECT_TRUE(at(left, ean, 0, 0));
    Bytes b = {0x1B, 0x61, 1, 0x1D, 0x77, 3, 0x1D, 0x68, 60, 0x1D, 0x6B, 67, 13};
    b.insert(b.end(), r.data.begin(), r.data.end());
    const devsim::Bitmap centred = print(b);
    // The band is centred in whole bytes, as raster images are.
    const int band = (ean.width + 7) / 8 * 8;
    EXPECT_TRUE(at(centred, ean, (centred.width - band) / 2, 0));
    // HRI below: the bars on top, the text under them.
    Bytes c = {0x1B, 0x61, 0, 0x1D, 0x48, 2, 0x1D, 0x6B, 67, 13};
    c.insert(c.end(), r.data.begin(), r.data.end());
    const devsim::Bitmap withText = print(c);
    EXPECT_TRUE(at(withText, ean, 0, 0));
    EXPECT_GE(withText.height, ean.height + 24);
    bool text = false;
    for (int y = ean.height; y < withText.height && !text; ++y)
        for (int x = 0; x < ean.width && !text; ++x) text = withText.at(x, y) != 0;
    EXPECT_TRUE(text);
}

TEST_F(Barcodes, SymbolsPrintWhatWasStoredAtTheirModuleSize)
{
    const std::string data = "HELLO 123";
    Bytes q = {0x1D,
               0x28,
               0x6B,
               4,
               0,
               0x31,
               0x41,
               0x32,
               0,
               0x1D,
               0x28,
               0x6B,
               3,
               0,
               0x31,
               0x43,
               5,
               0x1D,
               0x28,
               0x6B,
               3,
               0,
               0x31,
               0x45,
               0x30,
               0x1D,
               0x28,
               0x6B,
               static_cast<std::uint8_t>(data.size() + 3),
               0,
               0x31,
               0x50,
               0x30};
    q.insert(q.end(), data.begin(), data.end());
    for (std::uint8_t v : {0x1D, 0x28, 0x6B, 3, 0, 0x31, 0x51, 0x30}) q.push_back(v);
    const devsim::Bitmap page = print(q);
    bil::Request r;
    r.symbology = BARCODE_QRCODE;
    r.option1 = 1;
    r.data = data;
    r.moduleDots = 5;
    bil::Picture expected;
    ASSERT_TRUE(bil::draw(r, expected));
    EXPECT_EQ(expected.width, 21 * 5);
    EXPECT_TRUE(at(page, expected, 0, 0));

    // A print with nothing stored, and data a symbology cannot carry, print nothing and are logged.
    const unsigned before = printer->unknownCommands();
    print({0x1D, 0x28, 0x6B, 3, 0, 0x35, 0x51, 0x30});
    EXPECT_TRUE(logged("-- GS ( k: print without stored data"));
    print({0x1D, 0x6B, 67, 3, 'A', 'B', 'C'});
    EXPECT_TRUE(logged("-- GS k: data cannot encode"));
    EXPECT_GT(printer->unknownCommands(), before);
}

}   // namespace

// In page mode a symbol is drawn into the page, turned with its direction: ESC T 1 (bottom to top)
// gives the bars turned a quarter to the left.
TEST(BarcodesInPageMode, DrawnTurnedWithThePagesDirection)
{
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    auto printer = devsim::Printer::create("RC80T", o);
    ASSERT_TRUE(printer);
    bil::Request r;
    r.symbology = BARCODE_EANX;
    r.data = "4901234567894";
    r.moduleDots = 2;
    r.barHeightDots = 80;
    bil::Picture ean;
    ASSERT_TRUE(bil::draw(r, ean));
    // The baseline moved on by the bars' height first: the picture's bottom row stands on it.
    Bytes bytes = {0x1B, 0x4C, 0x1B, 0x54, 1, 0x1B, 0x4A, 80, 0x1D, 0x77, 2, 0x1D, 0x68, 80, 0x1D, 0x6B, 67, 13};
    bytes.insert(bytes.end(), r.data.begin(), r.data.end());
    bytes.push_back(0x0C);
    printer->receive(bytes.data(), bytes.size());
    printer->flushPage();
    const auto pages = printer->pages();
    ASSERT_FALSE(pages.empty());
    const devsim::Bitmap& page = pages.back().picture;
    // The ink's box, then the picture turned left inside it: its column i runs up from the box's
    // bottom, its row j across from the box's left.
    int left = page.width, top = page.height, right = -1, bottom = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "nothing drawn";
    int firstInk = -1, lastInk = -1;   // the picture's inked columns (no quiet zone is drawn)
    for (int i = 0; i < ean.width; ++i)
        for (int j = 0; j < ean.height; ++j)
            if (ean.at(i, j)) {
                if (firstInk < 0) firstInk = i;
                lastInk = i;
            }
    EXPECT_EQ(bottom - top, lastInk - firstInk);
    EXPECT_EQ(right - left, ean.height - 1);
    int mismatches = 0;
    for (int i = firstInk; i <= lastInk; ++i)
        for (int j = 0; j < ean.height; ++j)
            if ((page.at(left + j, top + (lastInk - i)) != 0) != (ean.at(i, j) != 0)) ++mismatches;
    EXPECT_EQ(mismatches, 0);
}
