// The renderer's file steps: the font archive in the model file, its unpacking through UnZip.so
// from the program folder, and the BMP writer read back with the platform's BMP reader.
#include "journalviewer/FontFiles.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Trace.h"
#include "platform/gdi/Image.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace journalviewer;
using namespace suitetest;

// The trace lines of a scope, with tracing on.
class TraceLines {
public:
    // The vector belongs to the caller and must outlive this object, since the sink keeps its
    // address. The sink takes a plain function and a pointer, so the lambda captures nothing and
    // gets the vector through that pointer.
    explicit TraceLines(std::vector<std::string>& lines)
    {
        plat::setTraceEnabled(true);
        plat::setTraceSink([](std::string_view line, void* to) {
            static_cast<std::vector<std::string>*>(to)->emplace_back(line);
        }, &lines);
    }
    // The sink is removed before tracing is switched off, so no later trace line can reach a
    // vector that may be gone.
    ~TraceLines()
    {
        plat::setTraceSink(nullptr, nullptr);
        plat::setTraceEnabled(false);
    }
};

// Nine UTF-16LE characters make 18 bytes. The length must be given, because without it the string
// would end at the first zero byte, after the "D".
const std::string kMarker("D\0S\0C\0_\0P\0D\0A\0T\0A\0", 18);

// Makes a deflated archive with a single entry as made.zip in the folder and returns its bytes, or
// an empty string if the file can't be read back. A second call with the same folder replaces the
// first archive.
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

TEST(FontArchive, CutsTheArchiveOutOfTheModelFile)
{
    TempFolder t("fonts");
    const std::string zip = zipOf(t.path(), "font_multi.rcx", "glyph description");
    // A zip's end record alone takes 22 bytes, so a larger size shows that an entry was really
    // written.
    ASSERT_GT(zip.size(), 22u);
    // The archive starts right behind the marker: at 0 + 18 = 18 in row 0 and, after the four
    // bytes of "head", at 4 + 18 = 22 in row 1. Row 0 also shows that "tail" is not copied along.
    // Row 2 has 18 + 2 = 20 bytes, one short of the least length. Row 4 lacks the last 5 bytes of
    // the archive, and row 5 has the marker with one byte per character.
    struct Row {
        std::string file;
        int result;
        std::string printed;
        const char* source;
    } rows[] = {
        /* 0 */ {kMarker + zip + "tail", 0,
                 "font archive: bytes 18 to " + std::to_string(18 + zip.size()) + " (" + std::to_string(zip.size()) + ")",
                 "renderer files: the marker at the start gives 18"},
        /* 1 */
        {"head" + kMarker + zip, 0,
         "font archive: bytes 22 to " + std::to_string(22 + zip.size()) + " (" + std::to_string(zip.size()) + ")",
         "renderer files: the marker inside"},
        /* 2 */ {kMarker + "PK", 1, "", "renderer files: shorter than 21 bytes"},
        /* 3 */ {std::string(100, 'x'), 1, "", "renderer files: no marker"},
        /* 4 */ {kMarker + zip.substr(0, zip.size() - 5), 1, "", "renderer files: the archive does not fit"},
        /* 5 */ {"DSC_PDATA" + zip, 1, "", "renderer files: the marker must be UTF-16LE"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << r.source);
        std::string model = t.at("multi.efx"), archive = t.at("multi.zip");
        // The rows share one output path. Without this a failing row would find the archive of the
        // row before and seem to have written it.
        plat::removeFile(archive);
        ASSERT_TRUE(writeText(model, r.file));
        // Nothing on the standard output; where the archive lies is a trace line.
        std::vector<std::string> traced;
        testing::internal::CaptureStdout();
        {
            // The block ends the tracing before the lines are compared, so only what
            // cutOutFontArchive traces is collected.
            TraceLines lines(traced);
            EXPECT_EQ(cutOutFontArchive(model, archive), r.result);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(traced, r.printed.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.printed});
        // A refused model file must leave no archive at all, not an empty one: readFile then gives
        // no value, which differs from an empty string.
        EXPECT_EQ(plat::readFile(archive), r.result == 0 ? std::optional<std::string>(zip) : std::nullopt);
    }
    // A model file that does not exist gives the same result 1 as a damaged one, also without
    // output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(cutOutFontArchive(t.at("none.efx"), t.at("multi.zip")), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

class UnpackFontsTest : public ::testing::Test {
protected:
    Installation m_install{"fonts"};
    TempFolder m_data{"fonts-data"};
};

TEST_F(UnpackFontsTest, UnpacksWithTheProgramFoldersLibrary)
{
    std::string archive = m_data.at("multi.zip");
    ASSERT_TRUE(writeText(archive, zipOf(m_data.path(), "font_multi.rcx", "glyphs")));
    std::string font = m_data.at("font");
    ASSERT_TRUE(plat::createDirectories(font, 0755));
    // The library is looked for at each call, so the same call can fail here and succeed below
    // once UnZip.so is in the program folder.
    EXPECT_EQ(unpackFonts(m_install.program(), archive, font, 1), -1) << "no library";

    // A library in the data folder is never loaded.
    ASSERT_TRUE(copyFile(plat::joinPath(Installation::binFolder(), "UnZip.so"), m_data.at("UnZip.so"), 0755));
    EXPECT_EQ(unpackFonts(m_install.program(), archive, font, 1), -1);

    ASSERT_TRUE(m_install.copyFromBin("UnZip.so", 0755));
    // Listing comes before unpacking, so the missing file proves that flag 0 wrote nothing; in the
    // other order the file would already be there.
    EXPECT_EQ(unpackFonts(m_install.program(), archive, font, 0), 0);
    EXPECT_FALSE(plat::fileExists(plat::joinPath(font, "font_multi.rcx"))) << "flag 0 only lists";
    EXPECT_EQ(unpackFonts(m_install.program(), archive, font, 1), 0);
    EXPECT_EQ(plat::readFile(plat::joinPath(font, "font_multi.rcx")), "glyphs");
}

TEST_F(UnpackFontsTest, RefusesAnOldLibrary)
{
    std::string lib = plat::joinPath(m_install.program(), "UnZip.so");
    ASSERT_TRUE(copyFile(plat::joinPath(Installation::binFolder(), "tests/UnZipDouble.so"), lib, 0755));
    // This handle and the one unpackFonts opens lead to the same loaded library, so values set
    // here apply to its calls. Holding it also keeps the call counter alive from row to row.
    HMODULE self = plat::loadModule(lib);
    ASSERT_NE(self, nullptr);
    auto set = plat::symbol<void (*)(std::uint32_t, std::uint8_t, std::uint8_t, std::uint8_t)>(
        self, "UnZipDouble_Set");
    auto calls = plat::symbol<int (*)()>(self, "UnZipDouble_Calls");
    // The length decides whether the API fields count. With 40, row 1 is refused for asking 6.1
    // while row 2 passes with 6.0. With 36, row 3 passes although its API fields say 9.9.
    struct Row {
        std::uint32_t length;
        std::uint8_t major, apiMajor, apiMinor;
        int result;
        const char* source;
    } rows[] = {
        /* 0 */ {40, 5, 6, 0, -1, "renderer files: version 5"},
        /* 1 */ {40, 6, 6, 1, -1, "renderer files: asks for API 6.1.0"},
        /* 2 */ {40, 6, 6, 0, 0, "renderer files: 6.0.0"},
        /* 3 */ {36, 6, 9, 9, 0, "renderer files: a short record states no API minimum"},
    };
    int expectedCalls = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.source);
        set(r.length, r.major, r.apiMajor, r.apiMinor);
        EXPECT_EQ(unpackFonts(m_install.program(), "a.zip", m_data.path(), 1), r.result);
        // The counter runs on over all rows, so it may grow only where the version was accepted:
        // 0, 0, 1, 2. A refused library must not be called to unpack.
        if (r.result == 0) ++expectedCalls;
        EXPECT_EQ(calls(), expectedCalls);
    }
    FreeLibrary(self);
}

TEST(BmpWriter, WritesTheDepthsRowByRow)
{
    TempFolder t("bmp");
    // dataBytes is the row's bits rounded up to whole bytes, and fillBytes brings that to a
    // multiple of 4. Three pixels of 24 bits take 9 + 3 = 12 bytes, nine of 1 bit take 2 + 2 = 4,
    // and three of 4 bits take 12 bits, so 2 + 2 = 4.
    struct Row {
        int width, height, bpp;
        size_t dataBytes, fillBytes;
        const char* source;
    } rows[] = {
        /* 0 */ {3, 2, 24, 9, 3, "renderer files: 24 bits, 3 wide"},
        /* 1 */ {9, 2, 1, 2, 2, "renderer files: 1 bit, 9 wide"},
        /* 2 */ {4, 2, 8, 4, 0, "renderer files: 8 bits, 4 wide"},
        /* 3 */ {3, 2, 4, 2, 2, "renderer files: 4 bits, 3 wide"},
        /* 4 */ {100, 10, 24, 300, 0, "renderer files: 54 + 3000 bytes"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.source);
        size_t n = static_cast<size_t>(r.width * r.height);
        std::vector<std::uint8_t> p1(n), p2(n), p3(n);
        // Three different patterns make a swap of the colour planes show up in the 24-bit rows.
        // The casts keep the low 8 bits: for i = 7 the first plane gets 259 - 256 = 3.
        for (size_t i = 0; i < n; ++i) {
            p1[i] = static_cast<std::uint8_t>(i * 37);
            p2[i] = static_cast<std::uint8_t>(i * 53 + 7);
            p3[i] = static_cast<std::uint8_t>(255 - i);
        }
        std::string path = t.at("tmp.bmp");
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(writeBmp(f, p1.data(), p2.data(), p3.data(), r.width, r.height, r.bpp), 1);
        std::fclose(f);
        auto bytes = plat::readFile(path).value();
        // A palette entry takes 4 bytes: 256, 16 or 2 entries give 1024, 64 or 8 bytes, and 24
        // bits need none. The 54 bytes before it are the file header of 14 and the info header of
        // 40.
        size_t palette = r.bpp == 8 ? 1024 : r.bpp == 4 ? 64 : r.bpp == 1 ? 8 : 0;
        size_t rowBytes = r.dataBytes + r.fillBytes;
        ASSERT_EQ(bytes.size(), 54 + palette + rowBytes * static_cast<size_t>(r.height));
        // Fill bytes are zero.
        for (int y = 0; y < r.height; ++y)
            for (size_t k = 0; k < r.fillBytes; ++k)
                EXPECT_EQ(bytes[54 + palette + y * rowBytes + r.dataBytes + k], 0);
        // The platform's reader sees the picture.
        auto dib = plat::gdi::parseBmp(std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(dib);
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                size_t i = static_cast<size_t>(y * r.width + x);
                // Below 24 bits only the second plane is used. At 4 bits the grey falls to a
                // multiple of 17, so pixel 1 with 53 + 7 = 60 becomes 60 / 17 * 17 = 51. At 1 bit
                // 128 is the first value that turns white: pixel 2 with 113 is black, pixel 3 with
                // 166 white.
                int grey = r.bpp == 8 ? p2[i] : r.bpp == 4 ? p2[i] / 17 * 17 : p2[i] >= 128 ? 255 : 0;
                COLORREF want = r.bpp == 24 ? RGB(p1[i], p2[i], p3[i]) : RGB(grey, grey, grey);
                ASSERT_EQ(dib->pixel(x, y), want) << x << "," << y;
            }
    }
    // The 4-bit packing: pixels 1 and 2 in the first byte, pixel 3 in the high half of the second.
    std::uint8_t grey[3] = {17, 34, 255};
    std::FILE* f = std::fopen(t.at("p.bmp").c_str(), "wb");
    ASSERT_EQ(writeBmp(f, grey, grey, grey, 3, 1, 4), 1);
    std::fclose(f);
    auto bytes = plat::readFile(t.at("p.bmp")).value();
    // 17, 34 and 255 divided by 17 give 1, 2 and 15, packed as 0x12 and 0xF0, then two fill bytes.
    // The pixels start at 54 + 64 = 118, and the length 4 keeps the zeros in the expected string.
    EXPECT_EQ(bytes.substr(54 + 64), std::string("\x12\xF0\0\0", 4));

    f = std::fopen(t.at("q.bmp").c_str(), "wb");
    EXPECT_EQ(writeBmp(f, grey, grey, grey, 3, 1, 16), 0);
    std::fclose(f);
    // The depth has to be checked before the headers go out, or the refused file would not be
    // empty.
    EXPECT_EQ(plat::readFile(t.at("q.bmp")), "") << "nothing written for 16 bits";
}

}   // namespace
