// End to end: a receipt captured by the simulated printer's journal, drawn by `ejtool render`
// with the real renderer, gives the simulated printer's own page and the receipt's lines.
#include "journalviewer/JournalCmdLib.h"
#include "journalviewer/RasterToneLib.h"
#include "journalviewer/StartUp.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Image.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <memory>

namespace {

using namespace journalviewer;
using namespace suitetest;

const std::string kEjtool = POS_BIN_DIR "/ejtool";
// A bound for one ejtool run; a receipt is drawn in well under a second.
constexpr DWORD kRunBoundMs = 60000;

constexpr int kTopRows = 70, kMargin = 27;

// The receipt: CP850 text under ESC t 2, a national set, a picture, a feed and a cut.
std::string receiptBytes()
{
    std::string r = "\x1b@\x1bt\x02";
    r += "Caf\x82 cr\x8Ame\n";   // é è in CP850
    r += "\x1b"
         "a\x01"
         "TOTAL 12,50\n";
    r += std::string("\x1bR\x02", 3) + "[|]\n";   // Ä ö Ü under Germany
    r += std::string("\x1d"
                     "v0\x00\x02\x00\x04\x00",
                     8) +
        std::string(8, '\xF0');
    r += std::string("\x1bJ\x10", 3) + "end\n";
    r += std::string("\x1dV\x42\x08", 4);
    return r;
}

class RenderOnDevsimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            writeText(parserSettingsFile(), "[COM3]\nModel=QV-C47\nPort=COM3\nDPI=203\nPaperWidth=80\n"));
    }
    // Captures the receipt through devsim's journal; the path of its capture file.
    std::string capture(devsim::Bitmap* page)
    {
        plat::ManualClock clock(1000);
        plat::ScopedClock scope(clock);
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        o.journalRoot = m_install.root();
        o.journalStartMs = 1704067200000;   // 2024-01-01 00:00
        auto p = devsim::Printer::create("RC80T", o);
        if (!p) return {};
        const std::string r = receiptBytes();
        p->receive(reinterpret_cast<const std::uint8_t*>(r.data()), r.size());
        auto pages = p->pages();
        if (pages.size() != 1) return {};
        *page = pages[0].picture;
        for (auto& e : std::filesystem::recursive_directory_iterator(m_install.root() + "/EJ"))
            if (e.path().extension() == ".bin") return e.path().string();
        return {};
    }
    // An RC-80T on loopback behind the port WVNPRT012, and the parser section "NET" read for it.
    void startNetPrinter()
    {
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        m_printer = devsim::Printer::create("RC80T", o);
        ASSERT_TRUE(m_printer);
        m_server = devsim::TcpServer::start(*m_printer, "127.0.0.1", 0);
        ASSERT_TRUE(m_server);
        ASSERT_TRUE(writePortList(
            "[WVNPRT012]\nKind=NET\nTarget=tcp://127.0.0.1:" + std::to_string(m_server->port()) + "\n"));
        // NET is the capturing printer; COM3, the one the captures are drawn for, is named with its
        // model alone.
        ASSERT_TRUE(writeText(parserSettingsFile(),
                              "[NET]\nModel=RC-80T\nPort=WVNPRT012\nDPI=203\nPaperWidth=80\n"
                              "[COM3]\nModel=QV-C47\n"));
        m_startUp.ReadParserSettings("NET");
    }
    Installation m_install;
    std::unique_ptr<devsim::Printer> m_printer;
    std::unique_ptr<devsim::TcpServer> m_server;
    StartUp m_startUp;
};

TEST_F(RenderOnDevsimTest, RenderingACaptureGivesTheSimulatorsPageAndItsLines)
{
    devsim::Bitmap page;
    const std::string file = capture(&page);
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(plat::readFile(file).value_or(""), receiptBytes())
        << "the capture holds the receipt through its cut";

    std::string out;
    ASSERT_EQ(plat::runProcess(kEjtool, {"render", "COM3", file}, kRunBoundMs, &out), 0u) << out;
    const std::string bmp = plat::joinPath(dataFolder(), "ejtool.bmp");
    EXPECT_NE(out.find("picture: " + bmp), std::string::npos) << out;

    auto dib = plat::gdi::loadBmp(bmp);
    ASSERT_TRUE(dib);
    ASSERT_EQ(dib->width, page.width + 2 * kMargin);
    ASSERT_EQ(dib->height, kTopRows + page.height);
    int black = 0, wrong = 0;
    for (int y = 0; y < dib->height; ++y)
        for (int x = 0; x < dib->width; ++x) {
            const bool inPage = y >= kTopRows && x >= kMargin && x < kMargin + page.width;
            const bool dot = inPage && page.at(x - kMargin, y - kTopRows);
            black += dot;
            wrong += dib->pixel(x, y) != (dot ? RGB(0, 0, 0) : RGB(255, 255, 255));
        }
    EXPECT_GT(black, 500) << "the font was found and the picture printed";
    EXPECT_EQ(wrong, 0);

    auto text = plat::readFile(plat::joinPath(dataFolder(), "ejtool.txt"));
    ASSERT_TRUE(text);
    ASSERT_EQ(text->substr(0, 2), "\xFF\xFE");
    std::u16string units;
    for (size_t i = 2; i + 1 < text->size(); i += 2)
        units += static_cast<char16_t>(static_cast<std::uint8_t>((*text)[i]) |
                                       static_cast<std::uint8_t>((*text)[i + 1]) << 8);
    EXPECT_EQ(units, u"Caf\u00e9 cr\u00e8me\r\nTOTAL 12,50\r\n\u00c4\u00f6\u00dc\r\n\r\nend\r\n")
        << "a line per LF and a blank one for the picture";
}

// The same capture sent through the journal command library to the simulated printer on
// loopback prints the same page; the library reads the printer's identity and settings.
TEST_F(RenderOnDevsimTest, PrintingACaptureThroughTheCommandLibraryGivesTheSamePage)
{
    devsim::Bitmap page;
    const std::string file = capture(&page);
    ASSERT_FALSE(file.empty());

    ASSERT_NO_FATAL_FAILURE(startNetPrinter());

    CJournalCmdLib cmd;
    cmd.bind(POS_BIN_DIR "/JournalCmdLib.so");
    ASSERT_TRUE(cmd.bound());
    cmd.setConnection(m_startUp.connection());
    ASSERT_EQ(cmd.PrintFile(file), 1);
    ASSERT_TRUE(plat::testing::eventually([&] { return m_printer->pages().size() == 1; }));
    const devsim::Bitmap printed = m_printer->pages()[0].picture;
    ASSERT_EQ(printed.width, page.width);
    ASSERT_EQ(printed.height, page.height);
    EXPECT_TRUE(printed.dots == page.dots);

    auto module = plat::loadModule(POS_BIN_DIR "/JournalCmdLib.so");
    ASSERT_NE(module, nullptr);
    const auto* record = reinterpret_cast<const QVCCC_PortRecord*>(&m_startUp.connection().port);
    char info[4][QVCCC_INFO_TEXT] = {};
    ASSERT_EQ(plat::symbol<GetPrinterInfo_t>(module, "GetPrinterInfo")(record, info), 0);
    EXPECT_STREQ(info[0], "RC-80T");
    EXPECT_STREQ(info[1], "2.04 TLV");
    std::int32_t values[QVCCC_CUSTOMIZE_VALUES] = {};
    const std::string commands = plat::joinPath(m_install.root(), "SettingComand.bin");
    ASSERT_EQ(plat::symbol<QVCCC_GetCustomizeValue_t>(module, "QVCCC_GetCustomizeValue")(record, values,
                                                                                         commands.c_str()),
              0);
    EXPECT_EQ(values[3], 48) << "mFS_E_61_50_1 keeps its default";
    EXPECT_EQ(values[8], 6) << "mGS_E_6_3: customize value 3";
    EXPECT_EQ(values[9], 3) << "mGS_E_6_5";
    EXPECT_EQ(values[23], 80) << "mGS_E_6_117";
    auto bytes = plat::readFile(commands).value_or("");
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x1d(E\x03\x00\x01IN", 8));
    EXPECT_NE(bytes.find(std::string("\x1d(E\x04\x00\x05\x75\x50\x00", 9)), std::string::npos)
        << "function 5 gives 117 its value 80 again";
    EXPECT_EQ(bytes.substr(bytes.size() - 9), std::string("\x1d(E\x04\x00\x02OUT", 9));
    FreeLibrary(module);
}

// A logo made into commands by the raster library is stored in the simulated printer by key,
// printed by key, listed and read back as a 16-tone BMP by the command library.
TEST_F(RenderOnDevsimTest, ALogoThroughTheRasterLibraryIsStoredPrintedAndReadBackByKey)
{
    ASSERT_NO_FATAL_FAILURE(startNetPrinter());
    CJournalCmdLib cmd;
    cmd.bind(POS_BIN_DIR "/JournalCmdLib.so");
    cmd.setConnection(m_startUp.connection());

    // 16 x 4: the left half black, the right half light grey (below level 8).
    auto logo = plat::gdi::makeDib(16, 4, 24);
    ASSERT_TRUE(logo);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) logo->setPixel(x, y, x < 8 ? RGB(0, 0, 0) : RGB(200, 200, 200));
    const std::string bmp = plat::joinPath(m_install.root(), "logo.bmp");
    ASSERT_TRUE(plat::gdi::saveBmp(*logo, bmp));
    CRasterToneLib raster;
    raster.bind(POS_BIN_DIR "/RasterToneLib.so");
    const std::string commands = plat::joinPath(m_install.root(), "logo.bin");
    ASSERT_TRUE(raster.convert(plat::toUtf16(bmp), commands, '1', 'A', 16));
    ASSERT_EQ(cmd.PrintFile(commands), 1);
    const std::string printByKey = plat::joinPath(m_install.root(), "print.bin");
    ASSERT_TRUE(writeText(printByKey,
                          std::string("\x1d(L\x06\x00\x30\x45"
                                      "1A\x01\x01\x1dV\x00",
                                      14)));
    ASSERT_EQ(cmd.PrintFile(printByKey), 1);
    ASSERT_TRUE(plat::testing::eventually([&] { return m_printer->pages().size() == 1; }));
    const devsim::Bitmap page = m_printer->pages()[0].picture;
    ASSERT_EQ(page.height, 4);
    int wrong = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < page.width; ++x) wrong += page.at(x, y) != (x < 8);
    EXPECT_EQ(wrong, 0) << "black from level 8, the grey half stays white";

    ASSERT_EQ(cmd.GetPrinterSettings(LinkCode::ParallelOrNetwork), 0);
    EXPECT_STREQ(cmd.printerName(), "RC-80T");
    ASSERT_EQ(cmd.keyCodeCount(), 2);
    EXPECT_EQ(cmd.keyCode(0), '1');
    EXPECT_EQ(cmd.keyCode(1), 'A');
    EXPECT_EQ(cmd.tone(0), 16);
    auto back = plat::gdi::loadBmp(plat::joinPath(m_startUp.connection().graphicsFolder, "49_65.bmp"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bitCount, 4);
    EXPECT_EQ(back->width, 16);
    EXPECT_EQ(back->height, 4);
    EXPECT_EQ(back->pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(back->pixel(15, 3), RGB(204, 204, 204)) << "grey 200 is level 3 of 16: 255 - 3 * 17";
}

// A capture larger than what one write takes is fed on each ready until it is all drawn.
TEST_F(RenderOnDevsimTest, ACaptureLargerThanTheRenderersBufferIsDrawnWhole)
{
    const std::string file = plat::joinPath(m_install.root(), "large.bin");
    ASSERT_TRUE(writeText(file,
                          std::string(3 << 19, '\0') + "first\n" + std::string(1 << 20, '\0') + "last\n" +
                              std::string("\x1dV\x00", 3)));
    std::string out;
    ASSERT_EQ(plat::runProcess(kEjtool, {"render", "COM3", file}, kRunBoundMs, &out), 0u) << out;
    auto text = plat::readFile(plat::joinPath(dataFolder(), "ejtool.txt")).value_or("");
    EXPECT_EQ(text,
              std::string("\xFF\xFE"
                          "f\0i\0r\0s\0t\0\r\0\n\0l\0a\0s\0t\0\r\0\n\0",
                          28));
    auto dib = plat::gdi::loadBmp(plat::joinPath(dataFolder(), "ejtool.bmp"));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->height, kTopRows + 60) << "two lines of 30 rows";
}

// A Japanese printer's receipt: the viewer selects Shift_JIS, the renderer reports the Kanji by
// JIS code and the text gets the character.
TEST_F(RenderOnDevsimTest, KanjiOfAJapaneseReceiptReachTheText)
{
    ASSERT_TRUE(
        writeText(parserSettingsFile(),
                  "[JP]\nModel=QV-C47\nPort=COM1\nFontType=KANJI JAPANESE\nDPI=203\nPaperWidth=80\n"));
    const std::string file = plat::joinPath(m_install.root(), "kanji.bin");
    ASSERT_TRUE(writeText(file, std::string("\x1c&\x88\x9f\xe0\x40\x1c.A\n\x1dV\x00", 13)));
    std::string out;
    ASSERT_EQ(plat::runProcess(kEjtool, {"render", "JP", file}, kRunBoundMs, &out), 0u) << out;
    auto text = plat::readFile(plat::joinPath(dataFolder(), "ejtool.txt")).value_or("");
    std::u16string units;
    for (size_t i = 2; i + 1 < text.size(); i += 2)
        units += static_cast<char16_t>(static_cast<std::uint8_t>(text[i]) |
                                       static_cast<std::uint8_t>(text[i + 1]) << 8);
    EXPECT_EQ(units, u"\u4e9c\u6f3eA\r\n") << "Shift_JIS 0x889F and 0xE040 under Kanji mode";
}

// Under umask 000 nothing a render writes (the picture, the text, the font archive and what it
// unpacks) is writable by group or others; a file left looser by an older run is tightened too.
TEST_F(RenderOnDevsimTest, WhatARenderWritesIsWritableByItsOwnerAlone)
{
    devsim::Bitmap page;
    const std::string file = capture(&page);
    ASSERT_FALSE(file.empty());
    const std::string folder = dataFolder();
    ASSERT_TRUE(plat::createDirectories(folder, 0755));
    const std::string old = plat::joinPath(folder, "ejtool.txt");
    ASSERT_TRUE(writeText(old, "old"));
    ASSERT_EQ(::chmod(old.c_str(), 0666), 0);

    const mode_t before = ::umask(0);
    std::string out;
    const auto code = plat::runProcess(kEjtool, {"render", "COM3", file}, kRunBoundMs, &out);
    ::umask(before);
    ASSERT_EQ(code, 0u) << out;

    std::string loose;
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (e.is_symlink()) continue;
        files += e.is_regular_file();
        const auto perms = e.status().permissions();
        if ((perms & (std::filesystem::perms::group_write | std::filesystem::perms::others_write)) !=
            std::filesystem::perms::none)
            loose += e.path().string() + "\n";
    }
    for (const char* name : {"ejtool.bmp", "ejtool.txt", "multi.zip"})
        EXPECT_TRUE(plat::fileExists(plat::joinPath(folder, name))) << name;
    EXPECT_GT(files, 3) << "the fonts were unpacked";
    EXPECT_EQ(loose, "");
}

TEST_F(RenderOnDevsimTest, AMissingCaptureOrRendererIsReported)
{
    std::string out;
    EXPECT_EQ(plat::runProcess(kEjtool, {"render", "COM3", "/nonexistent.bin"}, kRunBoundMs, &out), 1u);
    EXPECT_NE(out.find("cannot read the capture file"), std::string::npos) << out;
}

}   // namespace
