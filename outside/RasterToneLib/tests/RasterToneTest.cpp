// The viewer's export through dlopen: the two-call protocol, the command bytes, and what the
// simulated printer makes of them: graphics defined, listed, read back, printed and deleted by
// key, and the store-and-print form. The services' export has ToneRasterTest.cpp.
#include "outside/RasterToneLib/RasterToneLib.h"
#include "outside/devsim/Printer.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Image.h"

#include <gtest/gtest.h>

namespace {

using outtest::Bytes;

using BmpFileToRaster_t = decltype(&BmpFileToRaster);

// Width 20 is not a multiple of 8: a plane row takes 3 bytes with 4 unused bits, and columns 16 to
// 19 start again at levels 0 to 3.
constexpr int kW = 20, kH = 6;

// Column x has grey level x % 16 (0 white to 15 black) drawn as the RGB the library reads back.
std::uint8_t levelAt(int x, int) { return static_cast<std::uint8_t>(x % 16); }
COLORREF colourOf(std::uint8_t level)
{
    // One level is 17 grey steps (255 / 15), so level 0 gives 255, level 8 gives 119 and level 15
    // gives 0.
    const int v = 255 - (level * 255 + 7) / 15;
    return RGB(static_cast<BYTE>(v), static_cast<BYTE>(v), static_cast<BYTE>(v));
}

// Gives each test the loaded library, a BMP file of the level columns, and a simulated printer to
// feed. A failed ASSERT in SetUp keeps the test body from running, but TearDown still runs and has
// to cope with members left null.
class RasterToneTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        m_module = plat::loadModule(POS_BIN_DIR "/RasterToneLib.so");
        ASSERT_NE(m_module, nullptr);
        m_fromFile = plat::symbol<BmpFileToRaster_t>(m_module, "BmpFileToRaster");
        ASSERT_TRUE(m_fromFile);
        auto dib = plat::gdi::makeDib(kW, kH, 24);
        ASSERT_TRUE(dib);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) dib->setPixel(x, y, colourOf(levelAt(x, y)));
        m_path = plat::joinPath(plat::machineRoot(), "logo.bmp");
        ASSERT_TRUE(plat::gdi::saveBmp(*dib, m_path));
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        m_printer = devsim::Printer::create("RC80T", o);
        ASSERT_TRUE(m_printer);
    }
    void TearDown() override
    {
        m_printer.reset();
        // Null when the load itself failed, as TearDown runs after a failed SetUp too.
        if (m_module) FreeLibrary(m_module);
    }
    // Both calls; empty when either fails.
    Bytes fromFile(std::int32_t tones, const std::int32_t* params)
    {
        // count carries the size out of the first call and the room into the second, which stores
        // there the bytes written.
        std::int32_t count = 0;
        const std::u16string path = plat::toUtf16(m_path);
        if (m_fromFile(path.c_str(), tones, nullptr, &count, params, 2) != RTL_OK) return {};
        Bytes out(static_cast<size_t>(count));
        if (m_fromFile(path.c_str(), tones, out.data(), &count, params, 2) != RTL_OK) return {};
        out.resize(static_cast<size_t>(count));
        return out;
    }
    std::string exchange(const Bytes& request)
    {
        m_printer->receive(request.data(), request.size());
        std::string reply(1 << 16, '\0');
        // The reply is cut to the number of bytes transmit returns, so zero bytes inside it
        // survive and can be compared.
        reply.resize(m_printer->transmit(reinterpret_cast<std::uint8_t*>(reply.data()), reply.size(), 0));
        return reply;
    }
    void send(const Bytes& b) { m_printer->receive(b.data(), b.size()); }
    devsim::Bitmap printedPage()
    {
        // GS V 0 cuts the paper; the page looked at afterwards is the last in the list, so earlier
        // prints of the same test do not matter.
        send({0x1D, 'V', 0x00});
        auto pages = m_printer->pages();
        return pages.empty() ? devsim::Bitmap{} : pages.back().picture;
    }
    // Dots of the picture at the page's top left: black exactly where the level is 8 or more.
    void expectLevelDots(const devsim::Bitmap& page, const char* what)
    {
        // ASSERT leaves this helper but not the calling test; it keeps the reads below within the
        // page's rows.
        ASSERT_GE(page.height, kH) << what;
        int wrong = 0;
        // Columns run over the full page width, so a stray dot to the right of the picture counts
        // as wrong. Rows below the picture are not looked at.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < page.width; ++x) wrong += page.at(x, y) != (x < kW && levelAt(x, y) >= 8);
        EXPECT_EQ(wrong, 0) << what;
    }

    HMODULE m_module = nullptr;
    BmpFileToRaster_t m_fromFile = nullptr;
    std::string m_path;
    std::unique_ptr<devsim::Printer> m_printer;
};

TEST_F(RasterToneTest, TwoCallsGiveTheSizeThenTheBytes)
{
    const std::int32_t byKey[5] = {RTL_FORM_DEFINE_BY_KEY, '1', 'A', 0, 0};
    const std::int32_t badKey[5] = {RTL_FORM_DEFINE_BY_KEY, 0x10, 'A', 0, 0};
    const std::int32_t store[4] = {RTL_FORM_STORE_AND_PRINT, 1, 1, 0};
    const std::int32_t unknownForm[5] = {5, 1, 1, 0, 0};
    // 9 + 4 + 4 + 1 + 18 = 36 bytes, with 3 bytes for each of the 6 rows.
    const std::int32_t need2 = 9 + 4 + 4 + 1 + 3 * kH;   // header, key, size, c, plane
    // The colour byte and plane come four times after one shared head: 17 + 4 * 19 = 93.
    const std::int32_t need16 = 9 + 4 + 4 + 4 * (1 + 3 * kH);
    // One call and what it must return. count is the value left behind, so for a refused call it
    // equals what went in: 0 for a size call, need16 - 1 for the short buffer. The store row adds
    // 7 bytes for the closing GS ( L command.
    struct Row {
        std::int32_t tones;
        const std::int32_t* params;
        std::int32_t room;   // -1: ask for the size
        std::int32_t result, count;
        const char* source;
    } rows[] = {
        /* 0 */ {2, byKey, -1, RTL_OK, need2, "null output: the size"},
        /* 1 */ {16, byKey, -1, RTL_OK, need16, "16 tones: four planes"},
        /* 2 */ {16, byKey, need16, RTL_OK, need16, "a buffer of that size is filled"},
        /* 3 */ {16, byKey, need16 - 1, RTL_ERR_SHORT, need16 - 1, "short: nothing written"},
        /* 4 */
        {16, store, -1, RTL_OK, 4 * (9 + 8 + 3 * kH) + 7, "store and print: a command a plane"},
        /* 5 */ {4, byKey, -1, RTL_ERR_ARGUMENT, 0, "tones other than 2 and 16"},
        /* 6 */ {2, badKey, -1, RTL_ERR_ARGUMENT, 0, "a key code below 0x20"},
        /* 7 */ {2, unknownForm, -1, RTL_ERR_ARGUMENT, 0, "an unknown form"},
    };
    const std::u16string path = plat::toUtf16(m_path);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.source);
        std::int32_t count = r.room < 0 ? 0 : r.room;
        // The 0xEE filling shows whether a refused call touched the buffer; for a size call the
        // vector is empty.
        Bytes out(static_cast<size_t>(std::max(r.room, 0)), 0xEE);
        EXPECT_EQ(m_fromFile(path.c_str(), r.tones, r.room < 0 ? nullptr : out.data(), &count, r.params, 2),
                  r.result);
        EXPECT_EQ(count, r.count);
        if (r.result != RTL_OK) {
            EXPECT_EQ(std::count(out.begin(), out.end(), 0xEE), static_cast<long>(out.size()));
        }
    }
    const std::string badPath = plat::joinPath(plat::machineRoot(), "bad.bmp");
    // Begins with the right two letters but ends after 5 bytes, well before the headers are
    // complete.
    ASSERT_TRUE(outtest::writeText(badPath, "BM\x01\x02\x03"));
    std::int32_t count = 0;
    EXPECT_EQ(m_fromFile(plat::toUtf16(badPath).c_str(), 2, nullptr, &count, byKey, 2), RTL_ERR_IMAGE);
    const std::u16string missing = u"/nonexistent.bmp";
    // A file that cannot be opened gives the same code as a malformed one.
    EXPECT_EQ(m_fromFile(missing.c_str(), 2, nullptr, &count, byKey, 2), RTL_ERR_IMAGE);

    // The remaining checks read the bytes of the 2-tone form, where one plane makes the layout
    // easiest to spell out.
    const Bytes mono = fromFile(2, byKey);
    ASSERT_EQ(mono.size(), static_cast<size_t>(need2));
    // The length field is need2 - 7 = 29, since GS 8 L and the four length bytes do not count
    // themselves. These 18 bytes end with the colour byte, so the plane begins at mono[18].
    const Bytes head = {
        0x1D, '8', 'L', static_cast<std::uint8_t>(need2 - 7), 0, 0, 0, 0x30, 0x43, 0x30, '1', 'A', 1, kW, 0,
        kH,   0,   0x31};
    EXPECT_EQ(Bytes(mono.begin(), mono.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(mono[head.size()], 0x00) << "columns 0 to 7 are lighter than level 8";
    EXPECT_EQ(mono[head.size() + 1], 0xFF) << "columns 8 to 15 print";
}

TEST_F(RasterToneTest, TheSimulatorKeepsListsPrintsAndDeletesGraphicsByKey)
{
    const std::int32_t keyA[5] = {RTL_FORM_DEFINE_BY_KEY, '1', 'A', 0, 0};
    const std::int32_t keyB[5] = {RTL_FORM_DEFINE_BY_KEY, '2', 'B', 0, 0};
    // The two keys hold the same picture in different tones, so the listing, the read-back and
    // both prints can be told apart by key.
    send(fromFile(16, keyA));
    send(fromFile(2, keyB));
    const Bytes list = {0x1D, '(', 'L', 4, 0, 0x30, 0x40, 'K', 'C'};
    // The explicit length 8 keeps the closing zero byte, at which a plain C string would end.
    EXPECT_EQ(exchange(list), std::string("7p@1A2B\0", 8)) << "one last block";

    const std::string back = exchange({0x1D, '(', 'y', 3, 0, 0x30, '1', 'A'});
    // One hex digit a dot, row after row from the top: 120 digits in all.
    std::string levels;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) levels += "0123456789ABCDEF"[levelAt(x, y)];
    EXPECT_EQ(back,
              "7y0{\"tones\":16,\"width\":20,\"height\":6,\"levels\":\"" + levels + "\"}" +
                  std::string(1, '\0'))
        << "the settings exchange reads the levels back";
    // A key under which nothing was defined answers N with an empty object instead of settings.
    EXPECT_EQ(exchange({0x1D, '(', 'y', 3, 0, 0x30, '9', '9'}), std::string("7yN{}\0", 6));

    // The final 1, 1 ask for single size, which the dot-for-dot comparison relies on.
    send({0x1D, '(', 'L', 6, 0, 0x30, 0x45, '1', 'A', 1, 1});
    expectLevelDots(printedPage(), "16 tones printed by key: black from level 8");
    send({0x1D, '(', 'L', 6, 0, 0x30, 0x45, '2', 'B', 1, 1});
    expectLevelDots(printedPage(), "2 tones printed by key");

    send({0x1D, '(', 'L', 4, 0, 0x30, 0x42, '1', 'A'});
    // Deleting key 1A must leave 2B in the list.
    EXPECT_EQ(exchange(list), std::string("7p@2B\0", 6));
    send({0x1D, '(', 'L', 5, 0, 0x30, 0x41, 'C', 'L', 'R'});
    // After everything is deleted the list still answers, with its three leading characters and
    // the zero byte and no keys between.
    EXPECT_EQ(exchange(list), std::string("7p@\0", 4));

    const std::int32_t store[4] = {RTL_FORM_STORE_AND_PRINT, 1, 1, 0};
    const Bytes stored = fromFile(16, store);
    // fromFile returns nothing on failure, and sending nothing would only show up later as a
    // puzzling page.
    ASSERT_FALSE(stored.empty());
    send(stored);
    expectLevelDots(printedPage(), "store and print in 16 tones");
}

}   // namespace
