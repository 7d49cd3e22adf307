// Barcodes, feeds and cuts inside the print data of PrintNormal, as an application sends them: the
// test build of the module on devsim's RC-80T through oposctl, devsim drawing the symbols and
// ZXingReader reading them back from the pages.
#include "outside/devsim/tests/PageSymbols.h"
#include "posprinter2/tests/family/FamilyModuleFixture.h"

using namespace plat::opos;
using plat::testing::OposctlExit;
using namespace posprinter2_family;

namespace {

// The escape of a barcode in print data: ESC|#R with its parameter text.
std::string barcodeEscape(LONG symbology, LONG height, LONG width, LONG alignment, LONG textPosition,
                          const std::string& data)
{
    const std::string p = plat::format("s%ldh%ldw%lda%ldt%ldd", static_cast<long>(symbology),
                                       static_cast<long>(height), static_cast<long>(width),
                                       static_cast<long>(alignment), static_cast<long>(textPosition)) +
        data + "e";
    return plat::format("\\e|%zuR", p.size()) + p;
}

class PrintDataProcess : public FamilyModuleFixture {
protected:
    void SetUp() override
    {
        FamilyModuleFixture::SetUp();
        if (!plat::fileExists(devsim::testing::kZXingReader))
            GTEST_SKIP() << "ZXingReader is not installed (zxing-cpp-tools)";
        install();
    }
    // One oposctl run of claim, enable, the calls and release; every call answered rc=0.
    void run(const std::vector<std::string>& calls)
    {
        std::vector<std::string> args = {"POSPrinter", "B46", "claim", "1000", "enable"};
        args.insert(args.end(), calls.begin(), calls.end());
        args.insert(args.end(), {"release", "close"});
        const plat::testing::OposctlRun r = plat::testing::runOposctl(kBin, args, 120000);
        ASSERT_TRUE(plat::testing::endedWith(r, OposctlExit::Success)) << r.text() << commands();
        for (const std::string& l : r.lines) {
            if (l.find(" rc=") != std::string::npos) {
                EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l << commands();
            }
        }
    }
    std::string commands() { return plat::readFile(at("devsim") + "/commands.log").value_or(""); }
    // The symbols ZXingReader finds on a page, given a white margin as a scanner sees paper; the
    // page is kept for a person to look at.
    std::vector<std::string> read(int pageNumber, const std::string& name)
    {
        const auto page = devsim::readPng(at("devsim") + plat::format("/page-%04d.png", pageNumber));
        if (!page) return {};
        const devsim::Bitmap padded = devsim::testing::withMargin(*page);
        const std::string path = at(name + ".png");
        devsim::writePng(padded, path);
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(padded, std::string(dir) + "/posprinter2-" + name + ".png");
        return devsim::testing::readSymbols(path, &m_readerOutput);
    }
    static bool found(const std::vector<std::string>& symbols, const std::string& what)
    {
        return std::find(symbols.begin(), symbols.end(), what) != symbols.end();
    }
    std::string m_readerOutput;
};

// EAN-13 (text below, centred) and QR Code in one PrintNormal: both read back from the page, and
// the printer got its own barcode command for the EAN-13 and the symbol commands for the QR Code,
// with the module widths the measurement chose.
TEST_F(PrintDataProcess, Ean13AndQrCodeInOneCall)
{
    const std::string data = "EAN\\n" + barcodeEscape(104, 162, 400, -2, -13, "4901234567894") + "QR\\n" +
        barcodeEscape(204, 200, 200, -2, -11, "HELLO 123") + "END\\n";
    run({"call", "PrintNormal", "2", data, "call", "CutPaper", "90"});
    const std::string log = commands();
    const auto symbols = read(1, "escape-ean13-qr");
    EXPECT_TRUE(found(symbols, "EAN-13 4901234567894")) << m_readerOutput << log;
    EXPECT_TRUE(found(symbols, "QRCode HELLO 123")) << m_readerOutput << log;
    // The widths the measurement chose: EAN-13's 95 modules in 400 dots give 4 dots a module (GS w
    // before GS k 67); QR Code version 1's 21 modules in 200 dots give 9 (GS ( k 0x43), printed by
    // GS ( k 0x51.
    EXPECT_EQ(inOrder(log, {"GS w 04\n", "GS k 43 0D 34 39 30 31"}).size(), 2u) << log;
    EXPECT_EQ(inOrder(log,
                      {"GS ( k 03 00 31 43 09\n", "GS ( k 0C 00 31 50 30 48 45 4C 4C 4F",
                       "GS ( k 03 00 31 51 30\n"})
                  .size(),
              3u)
        << log;
}

// The other symbol kinds through the same escape, one page each.
TEST_F(PrintDataProcess, OtherSymbolKindsReadBack)
{
    static constexpr struct {
        LONG symbology;
        const char* data;
        const char* read;   // ZXingReader's name and text
    } kRows[] = {
        /* 0 */ {108, "CODE39", "Code39 CODE39"},
        /* 1 */ {201, "PDF417 IN DATA", "PDF417 PDF417 IN DATA"},
        /* 2 */ {203, "MATRIX 42", "DataMatrix MATRIX 42"},
        /* 3 */ {206, "AZTEC 7", "Aztec AZTEC 7"},
    };
    std::vector<std::string> calls;
    for (const auto& row : kRows) {
        calls.insert(calls.end(),
                     {"call", "PrintNormal", "2",
                      barcodeEscape(row.symbology, 160, 400, -2, -11, row.data) + "\\n", "call", "CutPaper",
                      "90"});
    }
    run(calls);
    for (size_t i = 0; i < std::size(kRows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i);
        const auto symbols = read(static_cast<int>(i) + 1, plat::format("escape-symbol-%zu", i));
        EXPECT_TRUE(found(symbols, kRows[i].read)) << m_readerOutput << commands();
    }
}

// ESC|fP feeds to the cutter and cuts (a page ends); ESC|3lF feeds three lines.
TEST_F(PrintDataProcess, FeedsAndCutsInTheData)
{
    run({"call", "PrintNormal", "2", "ONE\\n\\e|3lFTWO\\n\\e|fP", "call", "PrintNormal", "2", "THREE\\n",
         "call", "CutPaper", "100"});
    const std::string log = commands();
    EXPECT_EQ(
        inOrder(log, {"TEXT \"ONE\"", "ESC d 03", "TEXT \"TWO\"", "GS V 41 00", "TEXT \"THREE\""}).size(), 5u)
        << log;
    const auto first = devsim::readPng(at("devsim") + "/page-0001.png");
    ASSERT_TRUE(first) << log;
    const int one = pageRowOf(*first, devsim::renderTextLine("ONE"));
    const int two = pageRowOf(*first, devsim::renderTextLine("TWO"), 0, one + 1);
    ASSERT_GE(one, 0) << log;
    ASSERT_GT(two, one) << log;
    // Three feeds and the line TWO itself stand between the two lines' tops.
    const int line = two - one;
    EXPECT_GE(line, 3 * devsim::renderTextLine("ONE").height) << log;
    EXPECT_LT(pageRowOf(*first, devsim::renderTextLine("THREE")), 0) << "THREE is on the next page\n" << log;
    const auto second = devsim::readPng(at("devsim") + "/page-0002.png");
    ASSERT_TRUE(second) << log;
    EXPECT_GE(pageRowOf(*second, devsim::renderTextLine("THREE")), 0) << log;
}

// The EAN-13 inside a left turn (258) prints turned: the reader finds it, its bars running across
// the paper's length.
TEST_F(PrintDataProcess, Ean13InsideALeftTurn)
{
    run({"call", "RotatePrint", "2", "258", "call", "PrintNormal", "2",
         barcodeEscape(104, 162, 400, -2, -13, "4901234567894") + "\\n", "call", "RotatePrint", "2", "1",
         "call", "CutPaper", "90"});
    const auto symbols = read(1, "escape-ean13-turned");
    EXPECT_TRUE(found(symbols, "EAN-13 4901234567894")) << m_readerOutput << commands();
    EXPECT_TRUE(m_readerOutput.find("Rotation:   90 deg") != std::string::npos ||
                m_readerOutput.find("Rotation:   -90 deg") != std::string::npos ||
                m_readerOutput.find("Rotation:   270 deg") != std::string::npos)
        << m_readerOutput << commands();
}

// PrintBarCode with EAN-13 (text below, centred) and QR Code 204, each read back from its page.
TEST_F(PrintDataProcess, PrintBarCodeEan13AndQrCode)
{
    run({"call", "PrintBarCode", "2", "s:4901234567894", "104", "162", "400", "-2", "-13", "call", "CutPaper",
         "90", "call", "PrintBarCode", "2", "s:HELLO 123", "204", "200", "200", "-2", "-11", "call", "CutPaper",
         "90"});
    const std::string log = commands();
    const auto first = read(1, "printbarcode-ean13");
    EXPECT_TRUE(found(first, "EAN-13 4901234567894")) << m_readerOutput << log;
    const auto second = read(2, "printbarcode-qr");
    EXPECT_TRUE(found(second, "QRCode HELLO 123")) << m_readerOutput << log;
    EXPECT_EQ(inOrder(log, {"GS w 04\n", "GS k 43 0D 34 39 30 31", "GS V", "GS ( k 03 00 31 43 09\n",
                            "GS ( k 03 00 31 51 30\n"})
                  .size(),
              5u)
        << log;
}

// An EAN-13 inside a page, by PrintBarCode and by ESC|#R: both on the page and read back.
TEST_F(PrintDataProcess, Ean13InsideAPage)
{
    run({"set", "PageModeStation", "2", "set", "PageModePrintArea", "0,0,576,400", "call", "PageModePrint", "1",
         "call", "PrintBarCode", "2", "s:4901234567894", "104", "162", "400", "-2", "-13", "call", "PageModePrint",
         "3", "call", "CutPaper", "90", "call", "PageModePrint", "1", "call", "PrintNormal", "2",
         "TOP\\n" + barcodeEscape(104, 162, 400, -2, -13, "4901234567894"), "call", "PageModePrint", "3", "call",
         "CutPaper", "90"});
    const std::string log = commands();
    EXPECT_TRUE(found(read(1, "page-printbarcode-ean13"), "EAN-13 4901234567894")) << m_readerOutput << log;
    EXPECT_TRUE(found(read(2, "page-escape-ean13"), "EAN-13 4901234567894")) << m_readerOutput << log;
}

// A QR Code and a PDF417 inside a page: the QR Code's top row on the vertical position, both read
// back whole.
TEST_F(PrintDataProcess, QrCodeAndPdf417InsideAPage)
{
    run({"set", "PageModeStation", "2", "set", "PageModePrintArea", "0,0,576,600", "call", "PageModePrint", "1",
         "set", "PageModeHorizontalPosition", "40", "set", "PageModeVerticalPosition", "20", "call", "PrintBarCode",
         "2", "s:HELLO 123", "204", "200", "200", "-1", "-11", "set", "PageModeVerticalPosition", "300", "call",
         "PrintBarCode", "2", "s:PAGE PDF417", "201", "100", "400", "-1", "-11", "call", "PageModePrint", "3",
         "call", "CutPaper", "90"});
    const std::string log = commands();
    const auto page = devsim::readPng(at("devsim") + "/page-0001.png");
    ASSERT_TRUE(page) << log;
    int top = -1;
    for (int y = 0; y < page->height && top < 0; ++y)
        for (int x = 0; x < page->width && top < 0; ++x)
            if (page->at(x, y)) top = y;
    EXPECT_EQ(top, 20) << "the QR Code's top row at the vertical position\n" << log;
    const auto symbols = read(1, "page-qr-pdf417");
    EXPECT_TRUE(found(symbols, "QRCode HELLO 123")) << m_readerOutput << log;
    EXPECT_TRUE(found(symbols, "PDF417 PAGE PDF417")) << m_readerOutput << log;
}

}   // namespace
