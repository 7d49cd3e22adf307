// Barcodes printed as an application prints them: a module with the symbol-image library beside
// it, oposctl calling PrintBarCode, devsim drawing the symbols, and ZXingReader reading them back
// from the pages. Every test runs on two installations: the production module on devsim's
// QV-C47II, and the test build of the module, whose QV-C47II fits the simulated RC-80T.
#include "posprinter/tests/DevsimInstallation.h"

#include "outside/BarcodeImageLib/SymbolEncoder.h"
#include "outside/devsim/tests/PageSymbols.h"

#include "platform/base/Path.h"
#include "platform/base/Process.h"

#include <zint.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

using devsim::testing::kZXingReader;

// Where the symbols are printed: the module, the devsim model serving it, and how the logical
// device "C47III" gets the QV-C47III's symbols (Barcode 0x1FF7).
struct Setup {
    const char* name;
    std::string module;
    std::string model;
    std::string c47iii;    // DeviceName of "C47III"
    bool customC47iii;     // its symbols come from the station's "Custom" values
    std::string setting;   // how the printer's setting write begins in devsim's log
};

const Setup kSetups[] = {
    // The QV-C47III's property class gives it 0x1FF7; devsim's QV-C47II has its model ID. The
    // first claim finds the power-on notification off and writes the setting record.
    {"Production", posprinter::testing::kModule, "QV-C47II", "QV-C47III", false, "GS ( C"},
    // The test module's QV-C47II control, given the QV-C47III's symbols through "Custom"; its
    // first claim enters the RC-80T's user-setting mode.
    {"TestFamily", posprinter::testing::kFamilyModule, "RC80T", "QV-C47II", true, "GS ( E 03 00 01"},
};

void PrintTo(const Setup& setup, std::ostream* os) { *os << setup.name; }

class BarcodeEndToEnd : public posprinter::testing::DevsimInstallation,
                        public ::testing::WithParamInterface<Setup> {
public:
    BarcodeEndToEnd() : DevsimInstallation(GetParam().model) {}

protected:
    void InstallC47II() { Install(GetParam().module, {{"C47II", "QV-C47II"}}, 1); }
    // The claims of a test went to one devsim: the first wrote the setting and waited for the
    // restart, the others found it done.
    void ExpectOneSettingWrite() const
    {
        EXPECT_EQ(logged(GetParam().setting), 1u) << joined(printer->commandLog());
        EXPECT_EQ(logged("-- restart"), 1u) << joined(printer->commandLog());
    }
    // The page with a white margin around it, as a scanner sees paper.
    std::string savePage(const devsim::Bitmap& page, const std::string& name)
    {
        const devsim::Bitmap padded = devsim::testing::withMargin(page);
        const std::string path = at(name + ".png");
        devsim::writePng(padded, path);
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(padded, std::string(dir) + "/" + name + ".png");
        return path;
    }
    // What ZXingReader reads: "Format Text" per symbol found.
    std::vector<std::string> read(const std::string& png, bool pure = false)
    {
        return devsim::testing::readSymbols(png, &lastOutput,
                                            pure ? std::vector<std::string>{"-ispure"} : std::vector<std::string>{});
    }
    std::string lastOutput;   // the reader's whole answer, for failure messages
    static std::string all(const std::vector<std::string>& v)
    {
        std::string s;
        for (const auto& x : v) s += "[" + x + "] ";
        return s;
    }
    void SetUp() override
    {
        DevsimInstallation::SetUp();
        if (!plat::fileExists(kZXingReader)) GTEST_SKIP() << "ZXingReader is not installed (zxing-cpp-tools)";
    }
};

TEST_P(BarcodeEndToEnd, Ean13AndQrCodeReadBackFromTheirPages)
{
    InstallC47II();
    std::vector<std::string> lines;
    const ::testing::AssertionResult ran = oposctl({"POSPrinter",   "C47II",  "claim",
                                                    "1000",         "enable", "call",
                                                    "PrintBarCode", "2",      "s:4901234567894",
                                                    "104",          "80",     "300",
                                                    "-2",           "-13",    "call",
                                                    "CutPaper",     "90",     "call",
                                                    "PrintBarCode", "2",      "s:HELLO 123",
                                                    "204",          "200",    "200",
                                                    "-2",           "-11",    "call",
                                                    "CutPaper",     "90",     "release",
                                                    "close"},
                                                   lines);
    ASSERT_TRUE(ran);
    for (const auto& l : lines)
        if (l.starts_with("call ")) {
            EXPECT_NE(l.find("rc=0"), std::string::npos) << l << "\n" << joined(printer->commandLog());
        }
    const auto pages = printer->pages();
    ASSERT_EQ(pages.size(), 2u) << joined(printer->commandLog());
    const auto first = read(savePage(pages[0].picture, "ean13"));
    EXPECT_NE(all(first).find("EAN-13 4901234567894"), std::string::npos) << all(first);
    const auto second = read(savePage(pages[1].picture, "qrcode"));
    EXPECT_NE(all(second).find("QRCode HELLO 123"), std::string::npos) << all(second);
    ExpectOneSettingWrite();
}

// Two-dimensional symbols in a page stand with their top row on the page's vertical position and
// read back whole.
TEST_P(BarcodeEndToEnd, QrCodeAndPdf417InAPageReadBack)
{
    InstallC47II();
    std::vector<std::string> lines;
    const ::testing::AssertionResult ran = oposctl(
        {"POSPrinter", "C47II", "claim", "1000", "enable", "set", "MapMode", "1", "set", "PageModeStation", "2",
         "call", "PageModePrint", "1", "set", "PageModePrintArea", "0,0,512,600", "set",
         "PageModeHorizontalPosition", "40", "set", "PageModeVerticalPosition", "20", "call", "PrintBarCode", "2",
         "s:HELLO 123", "204", "200", "200", "-1", "-11", "set", "PageModeVerticalPosition", "300", "call",
         "PrintBarCode", "2", "s:PAGE PDF417", "201", "100", "400", "-1", "-11", "call", "PageModePrint", "2",
         "call", "PageModePrint", "4", "call", "CutPaper", "90", "release", "close"},
        lines);
    ASSERT_TRUE(ran);
    for (const auto& l : lines)
        if (l.starts_with("call ") || l.starts_with("set ")) {
            EXPECT_NE(l.find("rc=0"), std::string::npos) << l << "\n" << joined(printer->commandLog());
        }
    const auto pages = printer->pages();
    ASSERT_EQ(pages.size(), 1u) << joined(printer->commandLog());
    const devsim::Bitmap& page = pages[0].picture;
    int top = -1;
    for (int y = 0; y < page.height && top < 0; ++y)
        for (int x = 0; x < page.width && top < 0; ++x)
            if (page.at(x, y)) top = y;
    EXPECT_EQ(top, 20) << "the QR code's top row at the vertical position";
    const auto found = read(savePage(page, "page-symbols"));
    EXPECT_NE(all(found).find("QRCode HELLO 123"), std::string::npos) << all(found) << lastOutput;
    EXPECT_NE(all(found).find("PDF417 PAGE PDF417"), std::string::npos) << all(found) << lastOutput;
}

TEST_P(BarcodeEndToEnd, EverySymbologyReadsBack)
{
    struct Row {
        int line;   // where the expectation comes from: the symbology and the reader's name of it
        std::string device, symbology, data, height, width, format, text;
    };
    // "C47III": a device with the QV-C47III's symbols (Barcode 0x1FF7); see kSetups.
    const Row rows[] = {
        {__LINE__, "C47II", "101", "01234567890", "80", "300", "UPC-A", "012345678905"},
        {__LINE__, "C47II", "102", "0123456", "80", "300", "UPC-E", "01234565"},
        {__LINE__, "C47II", "103", "1234567", "80", "300", "EAN-8", "12345670"},
        {__LINE__, "C47II", "104", "490123456789", "80", "300", "EAN-13", "4901234567894"},
        {__LINE__, "C47II", "106", "12345678", "80", "300", "ITF", "12345678"},
        {__LINE__, "C47II", "107", "A40156B", "80", "300", "Codabar",
         "40156"},   // read without start and stop
        {__LINE__, "C47II", "108", "CODE39 TEST", "80", "500", "Code39", "CODE39 TEST"},
        {__LINE__, "C47II", "109", "CODE93", "80", "400", "Code93", "CODE93"},
        {__LINE__, "C47II", "110", "{BHello 42", "80", "400", "Code128", "Hello 42"},
        {__LINE__, "C47II", "120", "(01)04912345123459", "80", "500", "Code128", "0104912345123459"},
        {__LINE__, "C47II", "131", "0123456789012", "80", "300", "DataBar", "01234567890128"},
        {__LINE__, "C47II", "132", "(01)12345678901231(10)ABC123", "80", "500", "DataBarExpanded",
         "(01)12345678901231(10)ABC123"},
        {__LINE__, "C47II", "201", "PDF417 FROM THE SERVICE", "100", "400", "PDF417",
         "PDF417 FROM THE SERVICE"},
        {__LINE__, "C47II", "204", "https://example.com/q?a=1", "200", "200", "QRCode",
         "https://example.com/q?a=1"},
        {__LINE__, "C47II", "502", "MAXICODE TEST", "200", "200", "MaxiCode", "MAXICODE TEST"},
        {__LINE__, "C47III", "203", "DATA MATRIX", "200", "200", "DataMatrix", "DATA MATRIX"},
        {__LINE__, "C47III", "206", "AZTEC CODE", "200", "200", "Aztec", "AZTEC CODE"},
    };
    Install(GetParam().module, {{"C47II", "QV-C47II"}, {"C47III", GetParam().c47iii}}, 1);
    if (GetParam().customC47iii) {
        const std::u16string key = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\C47III";
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key, u"Custom", 1), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key, u"RecBarcode", 0x1FF7), ERROR_SUCCESS);
        plat::resetRegistry();
    }
    size_t page = 0;
    for (const std::string device : {"C47II", "C47III"}) {
        std::vector<std::string> args = {"POSPrinter", device, "claim", "1000", "enable"};
        std::vector<const Row*> mine;
        for (const Row& r : rows) {
            if (r.device != device) continue;
            mine.push_back(&r);
            for (const char* a : {"call", "PrintBarCode", "2"}) args.push_back(a);
            args.push_back("s:" + r.data);
            for (const std::string& a :
                 {r.symbology, r.height, r.width, std::string("-2"), std::string("-11")})
                args.push_back(a);
            for (const char* a : {"call", "CutPaper", "90"}) args.push_back(a);
        }
        args.push_back("release");
        args.push_back("close");
        std::vector<std::string> lines;
        ASSERT_TRUE(oposctl(args, lines));
        const auto pages = printer->pages();
        ASSERT_EQ(pages.size(), page + mine.size()) << joined(lines) << joined(printer->commandLog());
        for (const Row* r : mine) {
            const auto found = read(savePage(pages[page++].picture, "symbol-" + r->symbology));
            EXPECT_NE(all(found).find(r->format + " " + r->text), std::string::npos)
                << "row at line " << r->line << ": " << all(found) << "\n"
                << lastOutput;
        }
    }
    ExpectOneSettingWrite();
}

// Data Matrix and Aztec are the QV-C47III's (Barcode 0x1FF7): the QV-C47II's station (0x7F7)
// refuses them and the printer receives no symbol.
TEST_P(BarcodeEndToEnd, TheQvC47IIRefusesTheQvC47IIISymbols)
{
    InstallC47II();
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl(
        {"POSPrinter", "C47II", "claim", "1000", "enable", "call",    "PrintBarCode", "2", "s:DATA MATRIX",
         "203",        "200",   "200",   "-2",   "-11",    "call",    "PrintBarCode", "2", "s:AZTEC CODE",
         "206",        "200",   "200",   "-2",   "-11",    "release", "close"},
        lines, OposctlExit::StepFailed));
    size_t refused = 0;
    for (const auto& l : lines)
        if (l.starts_with("call PrintBarCode")) {
            ++refused;
            EXPECT_NE(l.find("rc=106 (OPOS_E_ILLEGAL) ext=10006 (OPOS_EX_NOT_SUPPORTED)"), std::string::npos)
                << l;
        }
    EXPECT_EQ(refused, 2u) << joined(lines);
    EXPECT_EQ(logged("GS ( k"), 0u) << joined(printer->commandLog());
}

// A barcode inside print data (ESC|#R) takes the same builder as PrintBarCode.
TEST_P(BarcodeEndToEnd, ABarcodeEscapeInPrintDataReadsBack)
{
    InstallC47II();
    const std::string attached = "s104h80w300a-2t-13d490123456789e";
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter", "C47II", "claim", "1000", "enable", "call", "PrintNormal", "2",
                         "s:TOTAL\\n\\e|" + std::to_string(attached.size()) + "R" + attached + "\\n", "call",
                         "CutPaper", "90", "release", "close"},
                        lines));
    for (const auto& l : lines)
        if (l.starts_with("call ")) {
            EXPECT_NE(l.find("rc=0"), std::string::npos) << l;
        }
    const auto pages = printer->pages();
    ASSERT_EQ(pages.size(), 1u) << joined(printer->commandLog());
    const auto found = read(savePage(pages[0].picture, "escape"));
    EXPECT_NE(all(found).find("EAN-13 4901234567894"), std::string::npos)
        << lastOutput << joined(printer->commandLog());
}

// The QV-C47II prints bitmaps through the print-buffered class its station's flags choose: a
// black 32x8 picture gives rc=0 and one solid black block on the page, 32x8 dots or a whole
// multiple of them.
TEST_P(BarcodeEndToEnd, ABitmapPrintsThroughItsPrintClass)
{
    InstallC47II();
    std::string bmp(62 + 4 * 8, '\0');
    bmp[0] = 'B', bmp[1] = 'M', bmp[2] = static_cast<char>(bmp.size()), bmp[10] = 62, bmp[14] = 40,
    bmp[18] = 32, bmp[22] = 8, bmp[26] = 1, bmp[28] = 1;
    bmp[58] = bmp[59] = bmp[60] = '\xFF';   // colour 0 black, colour 1 white: every dot black
    const std::string file = at("logo.bmp");
    ASSERT_TRUE(plat::writeFileAtomic(file, bmp));
    const size_t mark = printer->commandLog().size();
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter", "C47II", "claim", "1000", "enable", "call", "PrintBitmap", "2",
                         "s:" + file, "-11", "-1", "call", "CutPaper", "90", "release", "close"},
                        lines));
    for (const auto& l : lines)
        if (l.starts_with("call ")) {
            EXPECT_NE(l.find("rc=0"), std::string::npos) << l;
        }
    const auto pages = printer->pages();
    ASSERT_EQ(pages.size(), 1u) << joined(printer->commandLog());
    const devsim::Bitmap& page = pages[0].picture;
    int x0 = page.width, y0 = page.height, x1 = -1, y1 = -1;
    long black = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y)) {
                ++black;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    ASSERT_GT(black, 0) << joined(printer->commandLog());
    const int width = x1 - x0 + 1, height = y1 - y0 + 1;
    EXPECT_EQ(black, static_cast<long>(width) * height) << "a solid block";
    EXPECT_EQ(width % 32, 0) << width;
    EXPECT_EQ(height % 8, 0) << height;
    // The QV-C47II's receipt station (Bitmap 0x27A) stores the plane in the print buffer and
    // prints it: one block for 8 rows.
    if (GetParam().model == "QV-C47II") {
        EXPECT_EQ(logged("GS 8 L", mark), 2u) << joined(printer->commandLog());
    }
}

// The black dots of a picture cut to their bounding box.
bil::Picture trimmed(int width, int height, const std::function<bool(int, int)>& black)
{
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (black(x, y)) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    bil::Picture out;
    if (x1 < 0) return out;
    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    out.dots.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.dots[static_cast<size_t>(y) * out.width + x] = black(x0 + x, y0 + y) ? 1 : 0;
    return out;
}

// The symbols the reader does not take (GS1 DataBar Limited and the stacked forms; composite
// components) compared dot for dot with libzint's own symbol for the same data, at the module
// size and layout that match.
TEST_P(BarcodeEndToEnd, SymbolsTheReaderCannotTakeMatchLibzintModuleForModule)
{
    struct Row {
        int line;   // where the expectation comes from
        std::string symbology, data;
        int zint;
        std::string primary, component;
        bool gs1;
    };
    const std::string composite = std::to_string((201 << 16) | 104);
    const Row rows[] = {
        {__LINE__, "507", "0123456789012", BARCODE_DBAR_LTD, "", "", false},
        {__LINE__, "508", "0123456789012", BARCODE_DBAR_STK, "", "", false},
        {__LINE__, "133", "0123456789012", BARCODE_DBAR_OMNSTK, "", "", false},                 // read as 509
        {__LINE__, "134", "(01)12345678901231(10)ABC123", BARCODE_DBAR_EXPSTK, "", "", true},   // 510
        {__LINE__, composite, "(21)A12345678\\|331234567890", BARCODE_EANX_CC, "331234567890",
         "(21)A12345678", false},
    };
    InstallC47II();
    std::vector<std::string> args = {"POSPrinter", "C47II", "claim", "1000", "enable"};
    for (const Row& r : rows) {
        for (const char* a : {"call", "PrintBarCode", "2"}) args.push_back(a);
        args.push_back("s:" + r.data);
        for (const std::string& a :
             {r.symbology, std::string("100"), std::string("400"), std::string("-2"), std::string("-11")})
            args.push_back(a);
        for (const char* a : {"call", "CutPaper", "90"}) args.push_back(a);
    }
    args.push_back("release");
    args.push_back("close");
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl(args, lines));
    for (const auto& l : lines)
        if (l.starts_with("call ")) {
            EXPECT_NE(l.find("rc=0"), std::string::npos) << l;
        }
    const auto pages = printer->pages();
    ASSERT_EQ(pages.size(), std::size(rows)) << joined(lines) << joined(printer->commandLog());
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const devsim::Bitmap& page = pages[i].picture;
        savePage(page, "module-" + std::to_string(i));
        const bil::Picture printed =
            trimmed(page.width, page.height, [&](int x, int y) { return page.at(x, y) != 0; });
        bool same = false;
        for (int module = 1; module <= 8 && !same; ++module)
            for (int segments = 0; segments <= 10 && !same; ++segments) {
                bil::Request q;
                q.symbology = r.zint;
                q.gs1 = r.gs1;
                q.moduleDots = module;
                q.data = r.component.empty() ? r.data : r.component;
                q.primary = r.primary;
                if (r.zint == BARCODE_DBAR_EXPSTK) q.option2 = segments;
                if (r.zint == BARCODE_DBAR_LTD) q.barHeightDots = module * 10;
                bil::Picture p;
                if (!bil::draw(q, p)) continue;
                const bil::Picture expected =
                    trimmed(p.width, p.height, [&](int x, int y) { return p.at(x, y) != 0; });
                same = expected.width == printed.width && expected.height == printed.height &&
                    expected.dots == printed.dots;
            }
        EXPECT_TRUE(same) << "row at line " << r.line << ": the printed symbol is libzint's for " << r.data
                          << "\n"
                          << joined(printer->commandLog());
    }
}

INSTANTIATE_TEST_SUITE_P(Installations, BarcodeEndToEnd, ::testing::ValuesIn(kSetups),
                         [](const ::testing::TestParamInfo<Setup>& info) {
                             return std::string(info.param.name);
                         });

}   // namespace
