// The symbol-image library as the service loads it: sizes at two dots a module, the QR picture as
// a BMP of two characters a byte, and refusals of data a symbology cannot carry.
#include "outside/BarcodeImageLib/BarcodeImageLib.h"

#include "platform/base/Module.h"
#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// SetUp runs before each test, so every test looks the library and its export up by name, and a
// failed lookup stops that test before make is called.
class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = plat::loadModuleFromFolder(POS_BIN_DIR, "BarcodeImageLib.dll");
        ASSERT_TRUE(module) << plat::lastModuleError();
        make = plat::symbol<MakeBarcodeFn>(module, "MakeBarcode");
        ASSERT_TRUE(make);
    }
    // The options come by value, so a test can reuse its block after a call. w and h go in and out
    // as in the library itself.
    int32_t call(int32_t code, const std::string& data, int32_t& w, int32_t& h, MakeBarcodeOptions o,
                 BSTR* image = nullptr)
    {
        // A start value other than 0 shows that the library really sets this.
        int32_t further = 7;
        const int32_t rc =
            make(code, &w, &h, 0, 0, &o, static_cast<int32_t>(data.size()), data.c_str(), image, &further);
        EXPECT_EQ(further, 0);
        return rc;
    }
    HMODULE module = nullptr;
    MakeBarcodeFn make = nullptr;
};

TEST_F(Library, SizesAtTwoDotsAModule)
{
    struct Row {
        int line;   // where the expectation comes from
        int32_t code;
        std::string data;
        int32_t width, height;   // -1: not checked
    };
    // The widths are the modules in the row's remark times two dots: 95 modules give 190. The QR
    // symbol is square, so its height can be checked as well.
    const Row rows[] = {
        {__LINE__, kBilUpcA, "01234567890", 190, -1},        // 95 modules
        {__LINE__, kBilEan13, "490123456789", 190, -1},      // 95 modules
        {__LINE__, kBilEan8, "1234567", 134, -1},            // 67 modules
        {__LINE__, kBilUpcE, "0123456", 102, -1},            // 51 modules
        {__LINE__, kBilDataBar, "0123456789012", 192, -1},   // 96 modules
        {__LINE__, kBilDataBarLimited, "0123456789012", -1, -1},
        {__LINE__, kBilQrCode, "HELLO 123", 42, 42},   // version 1: 21 modules
    };
    for (const Row& r : rows) {
        MakeBarcodeOptions o{};
        o.word[3] = 2;
        // Only the QR row reads this word; the other symbologies ignore it.
        o.word[8] = 2;
        int32_t w = 1, h = 1;
        ASSERT_EQ(call(r.code, r.data, w, h, o), kBilOk) << "row at line " << r.line;
        if (r.width >= 0) {
            EXPECT_EQ(w, r.width) << "row at line " << r.line;
        }
        if (r.height >= 0) {
            EXPECT_EQ(h, r.height) << "row at line " << r.line;
        }
        EXPECT_GT(h, 0) << "row at line " << r.line;
    }
}

TEST_F(Library, QrPictureIsABmpOfTwoCharactersAByte)
{
    MakeBarcodeOptions o{};
    o.word[3] = 2;
    o.word[8] = 2;
    int32_t w = 1, h = 1;
    BSTR image = nullptr;
    ASSERT_EQ(call(kBilQrCode, "HELLO 123", w, h, o, &image), kBilOk);
    ASSERT_TRUE(image);
    // The length is taken from the string's own count, not by searching for an end.
    const UINT n = SysStringLen(image);
    std::vector<uint8_t> bmp;
    // Undoes the two-character form: "4" and "2" keep their low halves and give 0x42, the letter
    // B.
    for (UINT i = 0; i + 1 < n; i += 2)
        bmp.push_back(static_cast<uint8_t>(((image[i] & 0x0F) << 4) | (image[i + 1] & 0x0F)));
    SysFreeString(image);
    ASSERT_GE(bmp.size(), 62u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    uint32_t size = 0;
    // Copying avoids a misaligned read at offset 2, and the comparison expects a little-endian
    // host, as the file's numbers are.
    std::memcpy(&size, bmp.data() + 2, 4);
    EXPECT_EQ(size, bmp.size());
    int32_t bw = 0, bh = 0;
    std::memcpy(&bw, bmp.data() + 18, 4);
    std::memcpy(&bh, bmp.data() + 22, 4);
    // The picture and the reported size must come from the same drawing, so the width at offset 18
    // and the height at 22 match them exactly.
    EXPECT_EQ(bw, w);
    EXPECT_EQ(bh, h);
}

TEST_F(Library, RefusesWhatASymbologyCannotCarry)
{
    MakeBarcodeOptions o{};
    o.word[3] = 2;
    int32_t w = 1, h = 1;
    // Letters fail in zint, and the unknown code below is refused before zint is reached.
    EXPECT_LT(call(kBilUpcA, "ABC", w, h, o), 0);
    EXPECT_LT(call(12345, "1", w, h, o), 0);
    // Calls the export directly to pass null for both optional results; the empty data alone
    // causes the refusal.
    EXPECT_LT(make(kBilUpcA, &w, &h, 0, 0, &o, 0, "", nullptr, nullptr), 0);
}

TEST_F(Library, Pdf417TakesTheMostColumnsWithinTheWidth)
{
    MakeBarcodeOptions o{};
    o.word[1] = 1;
    o.word[2] = 1;
    o.word[3] = 3;
    o.word[4] = 3;
    const std::string data(60, 'A');
    // The widths go in as limits and come back as results. At 3 dots a module, 300 dots leave room
    // for 100 modules, which is one data column of 86, while 570 leave room for 190.
    int32_t narrow = 300, h1 = 1, wide = 570, h2 = 1;
    ASSERT_EQ(call(kBilPdf417, data, narrow, h1, o), kBilOk);
    ASSERT_EQ(call(kBilPdf417, data, wide, h2, o), kBilOk);
    EXPECT_LE(narrow, 300);
    EXPECT_LE(wide, 570);
    EXPECT_GT(wide, narrow);
    EXPECT_GT(h1, h2) << "fewer columns, more rows";
    // Every width is a whole number of modules, so it must divide by the module size of 3.
    EXPECT_EQ(narrow % 3, 0);
}

}   // namespace
