// The renderer binding against the scripted renderer: geometry, the bytes written, the picture and
// text the callbacks build, and the finished tmp.bmp and tmp.txt.
#include "journalviewer/ReceiptRender.h"

#include "journalviewer/ShiftJis2004.h"
#include "journalviewer/StartUp.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/gdi/Image.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>
#include <zip.h>

namespace {

using namespace journalviewer;
using namespace suitetest;

// Returns the bytes of a zip archive with one deflated entry. The archive is made on disk as
// made.zip, replacing an earlier one, and stays in the folder. It is read back only after
// zipClose, which writes the central directory.
std::string zipOf(const std::string& folder, const std::string& name, const std::string& data)
{
    std::string path = plat::joinPath(folder, "made.zip");
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    zip_fileinfo zi{};
    zipOpenNewFileInZip64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0);
    zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size()));
    zipCloseFileInZip(zf);
    zipClose(zf, nullptr);
    return plat::readFile(path).value_or("");
}

// Each test gets its own installation, with the scripted renderer copied in as
// ReceiptRenderLib.so. The test and the binding load that same path, so m_count and m_write report
// what m_render caused, and m_fire reaches its callbacks. Events go by number: 0 a band of rows, 1
// a feed, 2 a rule, 3 a character, 4 ready for more or done, 5 received bytes.
class ReceiptRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string lib = plat::joinPath(m_install.program(), "ReceiptRenderLib.so");
        ASSERT_TRUE(copyFile(plat::joinPath(Installation::binFolder(), "tests/RenderDouble.so"), lib, 0755));
        ASSERT_TRUE(m_install.copyFromBin("UnZip.so", 0755));
        ASSERT_TRUE(m_install.copyFromBin(CCmdToUnicode::kMapperName, 0755));
        for (const auto& f :
             plat::listDirectory(plat::joinPath(Installation::binFolder(), "InformationFiles")))
            ASSERT_TRUE(m_install.copyFromBin("InformationFiles/" + f));
        // The length is given because the marker contains zero bytes; without it the string would
        // end after the D. Nine characters of two bytes make 18, and the archive follows directly.
        ASSERT_TRUE(m_install.write("multi.efx",
                                    std::string("D\0S\0C\0_\0P\0D\0A\0T\0A\0", 18) +
                                        zipOf(m_install.base(), "font_multi.rcx", "font")));
        m_self = plat::loadModule(lib);
        ASSERT_NE(m_self, nullptr);
        m_fire = plat::symbol<void (*)(std::int32_t, const void*)>(m_self, "RenderDouble_Fire");
        m_count = plat::symbol<int (*)(const char*)>(m_self, "RenderDouble_Count");
        m_acceptAtMost = plat::symbol<void (*)(std::int32_t)>(m_self, "RenderDouble_AcceptAtMost");
        m_write = plat::symbol<const char* (*)(int)>(m_self, "RenderDouble_Write");
        m_writeSize = plat::symbol<int (*)(int)>(m_self, "RenderDouble_WriteSize");
        m_render.emplace(m_install.program(), dataFolder());
        m_render->bind(lib);
        ASSERT_TRUE(m_render->bound());
        m_render->showRenderedPicture = [this](const std::string& p) { m_shown = p; };
        m_render->renderedNothing = [this] { ++m_nothing; };
        m_render->memoLine = [this](const std::string& l) { m_memo.push_back(l); };
        m_data.emplace(m_install.program());
    }
    void TearDown() override
    {
        // The binding goes first, while m_self still keeps the library loaded. TearDown also runs
        // after a failed assertion in SetUp, so m_self may be null.
        m_render.reset();
        if (m_self) FreeLibrary(m_self);
    }
    std::string written(int i) const { return std::string(m_write(i), static_cast<size_t>(m_writeSize(i))); }
    void line(std::int32_t bytesPerRow, std::int32_t rows, std::uint8_t value)
    {
        // One byte is one pixel. The band lives only until this function returns, so the callback
        // has to copy what it keeps.
        std::vector<std::uint8_t> band(static_cast<size_t>(bytesPerRow * rows), value);
        QVS_LineRecord r{band.data(), bytesPerRow, rows};
        m_fire(0, &r);
    }
    void feed(std::int32_t rows)
    {
        QVS_FeedRecord r{rows};
        m_fire(1, &r);
    }
    // The code is unsigned so that a four-byte one such as 0x95328236 fits; the record carries the
    // same bits as a signed number.
    void character(std::int32_t kind, std::int32_t table, std::int32_t set, std::uint32_t code)
    {
        QVS_CharacterRecord r{kind, table, set, static_cast<std::int32_t>(code)};
        m_fire(3, &r);
    }
    void setReceipt(std::string_view bytes)
    {
        m_data->reset();
        m_data->receipt().assign(bytes.begin(), bytes.end());
    }

    Installation m_install{"render"};
    HMODULE m_self = nullptr;
    void (*m_fire)(std::int32_t, const void*) = nullptr;
    int (*m_count)(const char*) = nullptr;
    void (*m_acceptAtMost)(std::int32_t) = nullptr;
    const char* (*m_write)(int) = nullptr;
    int (*m_writeSize)(int) = nullptr;
    std::optional<CReceiptRenderLib> m_render;
    std::optional<CReceiptRenderLibData> m_data;
    std::string m_shown;
    int m_nothing = 0;
    std::vector<std::string> m_memo;
};

// The two widths are separate results and neither can stand in for the other: row 3 has 576 and 0,
// row 4 has 546 and 512, row 8 has 378 and 416. Without 203 dpi the parameter is 0 in each row.
TEST(RenderGeometry, DotWidthAndParameterFromTheProfile)
{
    struct Row {
        bool dpi203, paper58, narrow, dots416;
        std::int32_t dotWidth, parameter;
    } rows[] = {
        /* 0 */ {false, false, false, false, 512, 0}, /* 1 */ {false, false, true, false, 480, 0},
        /* 2 */ {false, true, false, true, 360, 0},   /* 3 */ {true, false, false, false, 576, 0},
        /* 4 */ {true, false, true, false, 546, 512}, /* 5 */ {true, true, false, false, 420, 420},
        /* 6 */ {true, true, false, true, 416, 416},  /* 7 */ {true, true, true, false, 378, 378},
        /* 8 */ {true, true, true, true, 378, 416},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << " of the renderer's geometry table");
        RenderProfile p;
        p.is203Dpi = rows[i].dpi203;
        p.isPaper58 = rows[i].paper58;
        p.isNarrow = rows[i].narrow;
        p.uses416Dots = rows[i].dots416;
        EXPECT_EQ(CReceiptRenderLib::dotWidthOf(p), rows[i].dotWidth);
        EXPECT_EQ(CReceiptRenderLib::parameterWidthOf(p), rows[i].parameter);
    }
}

TEST_F(ReceiptRenderTest, BuildsThePictureAndTextOfAReceipt)
{
    // Filled by position, so moving a field in RenderProfile changes what this line means. The 546
    // and 512 expected below are row 4 of the geometry table: 203 dpi, 80 mm, narrow.
    m_render->profile = {1, true, false, true, true, false, false, true};
    setReceipt("\x1B@receipt");
    m_render->render(*m_data);
    EXPECT_EQ(m_data->rowWidth, 546);
    EXPECT_EQ(m_count("lastParameter"), 512);
    EXPECT_EQ(m_count("start"), 1);
    ASSERT_EQ(m_count("writes"), 4);
    EXPECT_EQ(written(0), "\x1Bt\x01");
    // The literal is split because C is a hex digit and would otherwise be read as part of the
    // \x1C escape.
    EXPECT_EQ(written(1),
              "\x1C"
              "C\x01");
    EXPECT_EQ(written(2), "\x1DP\xCB\xCB");
    EXPECT_EQ(written(3), "\x1B@receipt");
    EXPECT_EQ(m_data->fedBytes, 9) << "only the receipt's accepted bytes count";
    EXPECT_EQ(m_data->writtenRows, 70);
    EXPECT_TRUE(plat::fileExists(plat::joinPath(dataFolder(), "font/font_multi.rcx")));

    line(500, 2, 0);   // narrower: padded with white
    // Feeds announce rows: 2, 1 and 10 after the 70 white ones make the 83 of the picture file.
    // The picture in memory grows only with the bands, to 73 rows.
    feed(2);
    line(600, 1, 0);   // wider: cut
    feed(1);
    // Two rows up from row 73 is row 71, a padded one, so its last pixel turns from white to
    // black.
    QVS_RuleRecord rule{-2};
    m_fire(2, &rule);   // in place, two rows up
    feed(10);
    character(0, 2, 0, 0x80);
    // JIS 0x5B21 is 0x9E40 in Shift JIS and 0x5F21 is 0xE040: the lead byte steps over 0xA0 to
    // 0xDF, and these two codes lie on either side of that gap.
    character(1, 0, 0, 0x5B21);
    character(1, 0, 0, 0x5F21);
    // Kind 2 is read as Big5, kind 3 as GB 18030 and kind 5 as a Korean code: 0xA4A4 is U+4E2D,
    // 0x95328236 is U+20000 and 0xB0A1 is U+AC00.
    character(2, 0, 0, 0xA4A4);
    character(3, 0, 0, 0x95328236);
    character(5, 0, 0, 0xB0A1);
    character(0, 99, 0, 0x41);
    const auto& pic = m_data->picture();
    ASSERT_EQ(pic.size(), static_cast<size_t>(73 * 546));
    EXPECT_EQ(pic[70 * 546 + 499], 0);
    EXPECT_EQ(pic[70 * 546 + 500], 255) << "padded";
    EXPECT_EQ(pic[71 * 546 + 545], 0) << "the rule row";
    EXPECT_EQ(pic[72 * 546 + 545], 0) << "cut at the row width";
    EXPECT_EQ(pic[69 * 546], 255);
    std::u16string want = u"\r\n\r\n\u00C7";
    want += ShiftJis2004::toUtf16(0x9E40).first;
    want += ShiftJis2004::toUtf16(0xE040).first;
    want += u"\u4E2D\xD840\xDC00\uAC00A";
    EXPECT_EQ(m_data->text(), want)
        << "CP850 under ESC t 2; a pair for U+20000; the table stays after a failed selection";

    QVS_ReceivedRecord received{reinterpret_cast<const std::uint8_t*>("A\x01"), 2};
    m_fire(5, &received);
    EXPECT_EQ(m_memo, (std::vector<std::string>{"41 A", "01 ."}));

    m_fire(4, nullptr);
    ASSERT_EQ(m_shown, m_render->bmpPath());
    auto dib = plat::gdi::loadBmp(m_shown);
    ASSERT_TRUE(dib);
    // The 54 are two margins of 27 white pixels, so x = 26 below is the last column of the left
    // one.
    EXPECT_EQ(dib->width, 546 + 54);
    EXPECT_EQ(dib->height, 83) << "up to the last feed";
    EXPECT_EQ(dib->pixel(27 + 10, 5), RGB(255, 255, 255)) << "the 70 white rows";
    EXPECT_EQ(dib->pixel(27 + 10, 72), RGB(0, 0, 0));
    EXPECT_EQ(dib->pixel(26, 72), RGB(255, 255, 255)) << "the margin";
    EXPECT_EQ(dib->pixel(27 + 10, 80), RGB(255, 255, 255)) << "fed white";
    auto text = plat::readFile(m_render->textPath()).value();
    EXPECT_EQ(text.substr(0, 2), "\xFF\xFE");
    // Two bytes of byte order mark, then two for each UTF-16 unit, so the pair for U+20000 takes
    // four.
    EXPECT_EQ(text.size(), 2 + 2 * want.size());
}

TEST_F(ReceiptRenderTest, FinishesEmptyShortAndLongReceipts)
{
    // No rows: the 70 white rows alone.
    setReceipt("");
    m_render->render(*m_data);
    m_fire(4, nullptr);
    auto dib = plat::gdi::loadBmp(m_shown);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, 512 + 54);
    EXPECT_EQ(dib->height, 70);

    // Rows beyond the announced ones are not in the picture file.
    setReceipt("x");
    m_render->render(*m_data);
    line(512, 5, 0);
    m_fire(4, nullptr);
    dib = plat::gdi::loadBmp(m_shown);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->height, 70);
    EXPECT_EQ(m_data->picture().size(), static_cast<size_t>(75 * 512));

    // With a top logo and nothing printed there is no picture.
    m_render->profile.topLogo = true;
    setReceipt("x");
    // The receipts before left a path here; it is cleared so that the empty string proves no
    // picture was shown.
    m_shown.clear();
    m_render->render(*m_data);
    m_fire(4, nullptr);
    EXPECT_EQ(m_nothing, 1);
    EXPECT_EQ(m_shown, "");

    // A receipt larger than the renderer takes at once goes in as it becomes ready.
    m_render->profile.topLogo = false;
    // 250 bytes at 100 a write go in as 100, 100 and 50: the first part with render, the other two
    // with one event 4 each. Only the event after those finishes the picture.
    m_acceptAtMost(100);
    setReceipt(std::string(250, 'r'));
    m_render->render(*m_data);
    EXPECT_EQ(m_data->fedBytes, 100);
    m_fire(4, nullptr);
    EXPECT_EQ(m_data->fedBytes, 200);
    m_fire(4, nullptr);
    EXPECT_EQ(m_data->fedBytes, 250);
    m_shown.clear();
    m_fire(4, nullptr);
    EXPECT_EQ(m_shown, m_render->bmpPath());
}

TEST_F(ReceiptRenderTest, RestartFlagStartsAgainEveryRender)
{
    setReceipt("a");
    m_render->render(*m_data);
    // At -1 a later render goes on with the renderer already started. At 1 each render starts it
    // again, and the flag stays 1.
    EXPECT_EQ(m_data->restartFlag, -1);
    m_render->render(*m_data);
    EXPECT_EQ(m_count("start"), 1) << "started once";
    m_data->restartFlag = 1;
    for (int i = 0; i < 2; ++i) {
        // The removal must succeed, so it also shows that the render before left multi.zip in the
        // data folder.
        ASSERT_TRUE(plat::removeFile(plat::joinPath(dataFolder(), "multi.zip")));
        m_render->render(*m_data);
        EXPECT_TRUE(plat::fileExists(plat::joinPath(dataFolder(), "multi.zip"))) << "cut out again";
    }
    EXPECT_EQ(m_count("start"), 3);
    EXPECT_EQ(m_data->restartFlag, 1);
    // Not exactly one, since an earlier test in the same process may have initialised it already,
    // which leaves 0 here.
    EXPECT_LE(m_count("init"), 1) << "initialised at most once per process";
}

}   // namespace
