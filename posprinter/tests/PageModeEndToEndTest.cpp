// Page mode as an application prints it: the test build of the module on the simulated RC-80T,
// oposctl entering page mode on the receipt, setting the print area and two positions, printing
// a line at each, and printing the page; and a block printed turned right by RotatePrint. The
// printed pages hold the lines the printer's own font draws, turned and placed as the job says,
// and nothing else.
#include "posprinter/tests/DevsimInstallation.h"

#include <cstdlib>

using posprinter::testing::kFamilyModule;

namespace {

using suitetest::turnedRight;

using PageModeEndToEnd = posprinter::testing::DevsimInstallation;

// Black dots that differ from the references placed at their places, inside the rows checked.
int differences(const devsim::Bitmap& page, int rows,
                const std::vector<std::tuple<const devsim::Bitmap*, int, int>>& placed)
{
    int n = 0;
    for (int y = 0; y < std::min(rows, page.height); ++y)
        for (int x = 0; x < page.width; ++x) {
            bool want = false;
            for (const auto& [ref, x0, y0] : placed)
                if (x >= x0 && x < x0 + ref->width && y >= y0 && y < y0 + ref->height)
                    want = ref->at(x - x0, y - y0) != 0;
            n += (page.at(x, y) != 0) != want;
        }
    return n;
}

TEST_F(PageModeEndToEnd, TwoLinesAtTheirPositionsOnThePage)
{
    Install(kFamilyModule, {{"Receipt", "QV-C47II"}}, 1);
    std::vector<std::string> lines;
    const ::testing::AssertionResult ran = oposctl({"POSPrinter",
                                                    "Receipt",
                                                    "claim",
                                                    "1000",
                                                    "enable",
                                                    "set",
                                                    "MapMode",
                                                    "1",
                                                    "set",
                                                    "PageModeStation",
                                                    "2",
                                                    "call",
                                                    "PageModePrint",
                                                    "1",
                                                    "set",
                                                    "PageModePrintArea",
                                                    "0,0,400,200",
                                                    "set",
                                                    "PageModeHorizontalPosition",
                                                    "40",
                                                    "set",
                                                    "PageModeVerticalPosition",
                                                    "10",
                                                    "call",
                                                    "PrintNormal",
                                                    "2",
                                                    "s:PAGE",
                                                    "set",
                                                    "PageModeHorizontalPosition",
                                                    "200",
                                                    "set",
                                                    "PageModeVerticalPosition",
                                                    "100",
                                                    "call",
                                                    "PrintNormal",
                                                    "2",
                                                    "s:MODE",
                                                    "call",
                                                    "PageModePrint",
                                                    "2",
                                                    "call",
                                                    "PageModePrint",
                                                    "4",
                                                    "call",
                                                    "CutPaper",
                                                    "100",
                                                    "release",
                                                    "close"},
                                                   lines);
    ASSERT_TRUE(ran);
    for (const auto& l : lines)
        if (l.starts_with("call ") || l.starts_with("set ")) {
            EXPECT_NE(l.find("rc=0"), std::string::npos) << l;
        }
    const auto pages = printer->pages();
    ASSERT_EQ(pages.size(), 1u) << joined(printer->commandLog());
    const devsim::Bitmap& page = pages[0].picture;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(page, std::string(dir) + "/page-mode.png");
    const devsim::Bitmap first = devsim::renderTextLine("PAGE");
    const devsim::Bitmap second = devsim::renderTextLine("MODE");
    // Each line's cell starts at its vertical position: the baseline is set to ascent + position - 1.
    EXPECT_EQ(differences(page, 200, {{&first, 40, 10}, {&second, 200, 100}}), 0)
        << joined(printer->commandLog());
}

TEST_F(PageModeEndToEnd, ABlockRotatedRightPrintsTurnedWhenTheRotationEnds)
{
    Install(kFamilyModule, {{"Receipt", "QV-C47II"}}, 1);
    std::vector<std::string> lines;
    const ::testing::AssertionResult ran =
        oposctl({"POSPrinter", "Receipt", "claim",       "1000", "enable",      "call", "RotatePrint", "2",
                 "257",        "call",    "PrintNormal", "2",    "s:TURNED\\n", "call", "PrintNormal", "2",
                 "s:RIGHT\\n", "call",    "RotatePrint", "2",    "1",           "call", "CutPaper",    "100",
                 "release",    "close"},
                lines);
    ASSERT_TRUE(ran);
    for (const auto& l : lines)
        if (l.starts_with("call ")) {
            EXPECT_NE(l.find("rc=0"), std::string::npos) << l;
        }
    const auto pages = printer->pages();
    ASSERT_EQ(pages.size(), 1u) << joined(printer->commandLog());
    const devsim::Bitmap& page = pages[0].picture;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(page, std::string(dir) + "/rotated-right.png");
    const devsim::Bitmap first = turnedRight(devsim::renderTextLine("TURNED"));
    const devsim::Bitmap second = turnedRight(devsim::renderTextLine("RIGHT"));
    // Lines run down the paper from its right edge; the second follows 30 dots (the line spacing)
    // further left. The frame is as long as the longest line.
    EXPECT_EQ(
        differences(page, first.height, {{&first, page.width - 24, 0}, {&second, page.width - 24 - 30, 0}}),
        0)
        << joined(printer->commandLog());
}

}   // namespace
