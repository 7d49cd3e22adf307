// Barcodes printed as an application prints them: the test build of the module (its QV-C47II
// fits the simulated RC-80T) with the symbol-image library beside it, oposctl calling
// PrintBarCode, devsim drawing the symbols, and ZXingReader reading them back from the pages.
#include "posprinter/tests/DevsimInstallation.h"

#include "platform/base/Path.h"
#include "platform/base/Process.h"

#include <cstdlib>
#include <sstream>

using posprinter::testing::kFamilyModule;

namespace {

const std::string kReader = "/usr/bin/ZXingReader";

// savePage gives the path that read takes, and all() flattens read's list so a test can search it
// and print it on failure. The install helpers, oposctl and printer come from the base fixture.
class BarcodeEndToEnd : public posprinter::testing::DevsimInstallation {
protected:
    // The page with a white margin around it, as a scanner sees paper.
    std::string savePage(const devsim::Bitmap& page, const std::string& name)
    {
        // 32 dots are added on all four sides, so a page 500 dots wide becomes 564. The new dots
        // start at 0, which is white, giving a symbol that reaches the page edge a quiet zone.
        const int m = 32;
        devsim::Bitmap padded;
        padded.width = page.width + 2 * m;
        padded.height = page.height + 2 * m;
        padded.dots.assign(static_cast<size_t>(padded.width) * padded.height, 0);
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x)
                padded.dots[static_cast<size_t>(y + m) * padded.width + x + m] = page.at(x, y);
        const std::string path = at(name + ".png");
        devsim::writePng(padded, path);
        // With the variable set, a second copy is written for a person to look at; the test reads
        // only the first.
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(padded, std::string(dir) + "/" + name + ".png");
        return path;
    }
    // What ZXingReader reads: "Format Text" per symbol found.
    std::vector<std::string> read(const std::string& png, bool pure = false)
    {
        std::vector<std::string> args;
        if (pure) args.push_back("-ispure");
        args.push_back(png);
        std::string out;
        plat::ProcessOptions options;
        options.captureOutput = true;
        // The run's result isn't looked at here: a run that prints no symbol gives an empty list,
        // and the caller's search then fails.
        plat::runProcess(kReader, args, 30000, &out, options);
        std::vector<std::string> found;
        std::istringstream in(out);
        std::string line, text;
        // The parser counts on a symbol's Text line coming before its Format line: the text is
        // held until the format completes the entry. Text: "HELLO 123" followed by Format: QRCode
        // gives "QRCode HELLO 123".
        while (std::getline(in, line)) {
            if (line.starts_with("Text:")) {
                // First and last quote are taken, so quotes inside the data survive. With no
                // quote, or just one, the text is empty.
                const size_t a = line.find('"'), b = line.rfind('"');
                text = a != std::string::npos && b > a ? line.substr(a + 1, b - a - 1) : "";
            } else if (line.starts_with("Format:")) {
                std::string format = line.substr(7);
                // Drops the blanks after the colon; a line with nothing but blanks there leaves an
                // empty format.
                format.erase(0, format.find_first_not_of(' '));
                found.push_back(format + " " + text);
            }
        }
        return found;
    }
    static std::string all(const std::vector<std::string>& v)
    {
        std::string s;
        for (const auto& x : v) s += "[" + x + "] ";
        return s;
    }
    void SetUp() override
    {
        // The base goes first, and the skip ends SetUp so that the test body doesn't run: a
        // machine without the reader reports a skip, not a failure.
        DevsimInstallation::SetUp();
        if (!plat::fileExists(kReader)) GTEST_SKIP() << "ZXingReader is not installed (zxing-cpp-tools)";
    }
};

TEST_F(BarcodeEndToEnd, Ean13AndQrCodeReadBackFromTheirPages)
{
    Install(kFamilyModule, {{"C47II", "QV-C47II"}}, 1);
    std::vector<std::string> lines;
    // After the method name come station, data, symbology, height, width, alignment and text
    // position. Each CutPaper closes a page, so the two symbols land on two pages in call order.
    const int rc = oposctl({"POSPrinter",   "C47II",  "claim",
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
    ASSERT_EQ(rc, 0) << joined(lines);
    for (const auto& l : lines)
        if (l.starts_with("call ")) {
            // Each call's own result line is checked as well as the exit code, with the printer's
            // log to show what reached it.
            EXPECT_NE(l.find("rc=0"), std::string::npos) << l << "\n" << joined(printer->commandLog());
        }
    const auto pages = printer->pages();
    // An assertion, because the lines below index both pages.
    ASSERT_EQ(pages.size(), 2u) << joined(printer->commandLog());
    const auto first = read(savePage(pages[0].picture, "ean13"));
    EXPECT_NE(all(first).find("EAN-13 4901234567894"), std::string::npos) << all(first);
    const auto second = read(savePage(pages[1].picture, "qrcode"));
    EXPECT_NE(all(second).find("QRCode HELLO 123"), std::string::npos) << all(second);
}

TEST_F(BarcodeEndToEnd, EverySymbologyReadsBack)
{
    struct Row {
        int line;   // where the expectation comes from: the symbology and the reader's name of it
        std::string symbology, data, height, width, format, text;
    };
    // Text differs from data where the symbology adds or drops characters: UPC-A 01234567890
    // weighs 3 * 20 + 25 = 85 and gains check digit 5, Codabar loses its A and B start and stop
    // letters, and {B only selects the Code 128 set.
    const Row rows[] = {
        {__LINE__, "101", "01234567890", "80", "300", "UPC-A", "012345678905"},
        {__LINE__, "103", "1234567", "80", "300", "EAN-8", "12345670"},
        {__LINE__, "104", "490123456789", "80", "300", "EAN-13", "4901234567894"},
        {__LINE__, "108", "CODE39 TEST", "80", "500", "Code39", "CODE39 TEST"},
        {__LINE__, "106", "12345678", "80", "300", "ITF", "12345678"},
        {__LINE__, "107", "A40156B", "80", "300", "Codabar", "40156"},
        {__LINE__, "110", "{BHello 42", "80", "400", "Code128", "Hello 42"},
        {__LINE__, "201", "PDF417 FROM THE SERVICE", "100", "400", "PDF417", "PDF417 FROM THE SERVICE"},
        {__LINE__, "204", "https://example.com/q?a=1", "200", "200", "QRCode", "https://example.com/q?a=1"},
    };
    Install(kFamilyModule, {{"C47II", "QV-C47II"}}, 1);
    std::vector<std::string> args = {"POSPrinter", "C47II", "claim", "1000", "enable"};
    // All rows go out in one oposctl run under one claim. Each row ends with its own cut, which is
    // what ties page i to row i.
    for (const Row& r : rows) {
        for (const char* a : {"call", "PrintBarCode", "2"}) args.push_back(a);
        args.push_back("s:" + r.data);
        for (const std::string& a : {r.symbology, r.height, r.width, std::string("-2"), std::string("-11")})
            args.push_back(a);
        for (const char* a : {"call", "CutPaper", "90"}) args.push_back(a);
    }
    args.push_back("release");
    args.push_back("close");
    std::vector<std::string> lines;
    ASSERT_EQ(oposctl(args, lines), 0) << joined(lines);
    const auto pages = printer->pages();
    ASSERT_EQ(pages.size(), std::size(rows)) << joined(lines) << joined(printer->commandLog());
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // The symbology makes the file name, so it has to stay unique in the table or one row's
        // picture replaces another's.
        const auto found = read(savePage(pages[i].picture, "symbol-" + r.symbology));
        // An expectation rather than an assertion, so one unreadable symbol doesn't hide the rows
        // after it.
        EXPECT_NE(all(found).find(r.format + " " + r.text), std::string::npos)
            << "row at line " << r.line << ": " << all(found) << "\n"
            << joined(lines);
    }
}

}   // namespace
