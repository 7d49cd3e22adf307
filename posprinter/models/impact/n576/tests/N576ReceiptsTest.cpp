// The N576 receipts as a person prints them: the production module registered with regsvr, the
// logical devices "N576B" (a single-byte Ank model) and "N576BM" (multilingual) imported with reg,
// devsim's N576 models, and oposctl printing two lines and cutting. The first claim stores the
// user-memory record inside the setting mode of the model's own byte (0x01 on the Ank model, 0x0D
// on the multilingual one) with one restart; the second claim writes nothing. On "N576BM" a
// Code 39 symbol is read back from the page and DirectIO 1000 sounds one buzzer pattern; the Ank
// model prints no Code 39. A barcode escape whose parameters do not read leaves letter quality on
// alone on both models.
#include "posprinter/tests/DevsimInstallation.h"

#include <algorithm>

#include <sstream>

namespace {

using namespace posprinter::testing;

const std::string kReader = "/usr/bin/ZXingReader";

bool inked(const devsim::Bitmap& page)
{
    return std::any_of(page.dots.begin(), page.dots.end(), [](auto d) { return d != 0; });
}

template <const char* Model> class N576Receipts : public posprinter::testing::DevsimInstallation {
public:
    N576Receipts() : DevsimInstallation(Model) {}

protected:
    size_t Logged(const std::string& text) const
    {
        size_t n = 0;
        for (const std::string& line : printer->commandLog()) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    std::string Log() const
    {
        std::string s;
        for (const std::string& line : printer->commandLog()) s += line + "\n";
        return s;
    }
    // The receipt twice: the record stored with one restart in the first run only.
    void TwoReceipts(const std::string& logical, const std::string& settingByte)
    {
        Install(kModule, {{logical, Model}});
        const std::vector<std::string> receipt = {"POSPrinter", logical, "claim",   "1000", "enable",
                                                  "call",       "PrintNormal", "2", "Receipt line 1\\nTOTAL 12.34\\n",
                                                  "call",       "CutPaper",    "90", "release", "close"};
        const std::string store = "GS ( C 06 00 00 01 80 23 34 42";
        const std::string enter = "FS | 7F " + settingByte + " 01 FE 80 00 00";
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(::testing::Message() << "run " << run);
            std::vector<std::string> lines;
            ASSERT_TRUE(oposctl(receipt, lines, OposctlExit::Success, 120000)) << joined(lines) << Log();
            EXPECT_NE(joined(lines).find("call PrintNormal rc=0"), std::string::npos) << joined(lines);
            EXPECT_EQ(printer->restarts(), 1u) << Log();
            EXPECT_EQ(Logged(store), 1u) << Log();
            EXPECT_GE(Logged(enter), 1u) << "the setting mode of the model's byte\n" << Log();
        }
        const auto pages = printer->pages();
        ASSERT_GE(pages.size(), 2u);
        for (const auto& page : pages) EXPECT_TRUE(inked(page.picture)) << "each receipt printed";
    }
    // A barcode escape whose parameters do not read (no a, t and d fields), at RecLetterQuality 0:
    // between the text before it and the text after it the printer gets letter quality on alone.
    void UnreadableBarcodeEscape(const std::string& logical)
    {
        Install(kModule, {{logical, Model}});
        std::vector<std::string> lines;
        ASSERT_TRUE(oposctl({"POSPrinter", logical, "claim", "1000", "enable", "call", "PrintNormal", "2",
                             "BEFORE\\e|10Rs101h50w2eAFTER\\n", "release", "close"},
                            lines))
            << joined(lines) << Log();
        const std::vector<std::string> log = printer->commandLog();
        const auto before = std::find_if(log.begin(), log.end(),
                                         [](const std::string& l) { return l.find("BEFORE") != std::string::npos; });
        ASSERT_NE(before, log.end()) << Log();
        const auto after = std::find_if(before, log.end(),
                                        [](const std::string& l) { return l.find("AFTER") != std::string::npos; });
        ASSERT_NE(after, log.end()) << Log();
        EXPECT_EQ(std::vector<std::string>(before + 1, after), std::vector<std::string>{"ESC U 01"}) << Log();
    }
};

constexpr char kAnk[] = "QV-N576B";
constexpr char kMultilingual[] = "QV-N576BM";
using N576AnkReceipts = N576Receipts<kAnk>;
using N576MultilingualReceipts = N576Receipts<kMultilingual>;

TEST_F(N576AnkReceipts, TwoReceiptsTheRecordOnceAndNoCode39)
{
    TwoReceipts("N576B", "01");
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter", "N576B", "claim", "1000", "enable", "call", "PrintBarCode", "2", "1234", "108",
                         "162", "400", "-2", "-13", "release", "close"},
                        lines, OposctlExit::StepFailed))
        << joined(lines);
    EXPECT_NE(joined(lines).find("call PrintBarCode rc=106 (OPOS_E_ILLEGAL) ext=10006"), std::string::npos)
        << joined(lines);
}

TEST_F(N576MultilingualReceipts, TwoReceiptsACode39ReadBackAndOneBuzzerPattern)
{
    TwoReceipts("N576BM", "0D");
    const size_t pagesBefore = printer->pages().size();
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter", "N576BM", "claim", "1000", "enable", "call", "PrintBarCode", "2", "1234", "108",
                         "162", "400", "-2", "-13", "call", "CutPaper", "90", "call", "DirectIO", "1000", "@59", "@s:",
                         "release", "close"},
                        lines))
        << joined(lines) << Log();
    EXPECT_EQ(printer->buzzerPulses(), 1u) << Log();
    const auto pages = printer->pages();
    ASSERT_GT(pages.size(), pagesBefore);
    if (!plat::fileExists(kReader)) GTEST_SKIP() << "ZXingReader is not installed (zxing-cpp-tools)";
    // A quiet zone around the page, as a reader needs.
    const devsim::Bitmap& page = pages.back().picture;
    const int m = 32;
    devsim::Bitmap padded;
    padded.width = page.width + 2 * m;
    padded.height = page.height + 2 * m;
    padded.dots.assign(static_cast<size_t>(padded.width) * padded.height, 0);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            padded.dots[static_cast<size_t>(y + m) * padded.width + x + m] = page.at(x, y);
    const std::string png = at("code39.png");
    devsim::writePng(padded, png);
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR")) devsim::writePng(padded, std::string(dir) + "/n576-code39.png");
    std::string out;
    plat::ProcessOptions options;
    options.captureOutput = true;
    plat::runProcess(kReader, {png}, 30000, &out, options);
    EXPECT_NE(out.find("Code39"), std::string::npos) << out;
    EXPECT_NE(out.find("\"1234\""), std::string::npos) << out;
}

TEST_F(N576AnkReceipts, AnUnreadableBarcodeEscapeLeavesLetterQualityOn) { UnreadableBarcodeEscape("N576B"); }
TEST_F(N576MultilingualReceipts, AnUnreadableBarcodeEscapeLeavesLetterQualityOn) { UnreadableBarcodeEscape("N576BM"); }

}   // namespace
