// The test build of the module as an installation uses it: registered with regsvr, logical device
// "B46" imported with reg, the simulated RC-80T served by the devsim program on loopback, and
// oposctl driving the device, each a process of its own.
#include "posprinter2/tests/family/FamilyModuleFixture.h"

using namespace plat::opos;
using plat::testing::OposctlExit;
using namespace posprinter2_family;

namespace {

class FamilyModule : public FamilyModuleFixture {};

TEST_F(FamilyModule, EnablesTheDeviceAndReportsItsPower)
{
    install();
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "B46", "set", "PowerNotify", "1", "claim", "1000", "enable", "wait-status", "20000", "since-open", "2001",
         "get", "PowerState", "get", "CapRecPresent", "get", "CharacterSetList", "set", "CharacterSet", "850", "get",
         "CharacterSet", "call", "ClearOutput", "release", "close"},
        60000);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text();
    for (const char* line : {"open rc=0 ext=0 openresult=0", "set PowerNotify rc=0 ext=0", "claim rc=0 ext=0",
                             "enable rc=0 ext=0", "set CharacterSet rc=0 ext=0", "call ClearOutput rc=0 ext=0",
                             "release rc=0 ext=0", "close rc=0 ext=0", "get PowerState value=2001",
                             "get CharacterSet value=850", "wait-status status=2001"})
        EXPECT_TRUE(has(run.lines, line)) << line << "\n" << run.text();
    EXPECT_TRUE(has(run.lines, "event SOStatusUpdate status=2001")) << run.text();
    const auto list = std::find_if(run.lines.begin(), run.lines.end(),
                                   [](const std::string& l) { return l.starts_with("get CharacterSetList value=\""); });
    ASSERT_NE(list, run.lines.end()) << run.text();
    EXPECT_NE(list->find("850"), std::string::npos) << *list;
}

TEST_F(FamilyModule, ASecondProcessWaitsForTheClaim)
{
    install();
    plat::testing::OposctlProcess holder(kBin, {"POSPrinter", "B46", "claim", "1000", "wait-events", "120000",
                                                "1000000", "release", "close"});
    ASSERT_TRUE(holder.started());
    ASSERT_EQ(holder.waitForLine("claim "), "claim rc=0 ext=0");
    const plat::testing::OposctlRun now =
        plat::testing::runOposctl(kBin, {"POSPrinter", "B46", "claim", "0", "close"}, 60000);
    EXPECT_TRUE(has(now.lines, plat::format("claim rc=%d (OPOS_E_ILLEGAL) ext=%d (OPOS_EX_PORT_CLAIM_REFUSED) "
                                            "reason=\"another program holds the device's port\"",
                                            OPOS_E_ILLEGAL, OPOS_EX_PORT_CLAIM_REFUSED)))
        << now.text();
    const plat::testing::OposctlRun later =
        plat::testing::runOposctl(kBin, {"POSPrinter", "B46", "claim", "1000", "close"}, 60000);
    EXPECT_TRUE(has(later.lines, plat::format("claim rc=%d (OPOS_E_TIMEOUT) ext=0", OPOS_E_TIMEOUT))) << later.text();
}

TEST_F(FamilyModule, RefusesABadTimeOutAndAnotherInternalVersion)
{
    install();
    const plat::testing::OposctlRun bad =
        plat::testing::runOposctl(kBin, {"POSPrinter", "B46", "claim", "-2", "close"}, 60000);
    EXPECT_TRUE(has(bad.lines, plat::format("claim rc=%d (OPOS_E_ILLEGAL) ext=%d (OPOS_EX_BAD_ARGUMENT+1) "
                                            "reason=\"argument 1 of the call is not allowed here (a wrong value or form)\"",
                                            OPOS_E_ILLEGAL, badArgument(1))))
        << bad.text();
    install(2000001);
    const plat::testing::OposctlRun other = plat::testing::runOposctl(kBin, {"POSPrinter", "B46", "close"}, 60000);
    EXPECT_TRUE(plat::testing::endedWith(other, OposctlExit::NotOpened)) << other.text();
    ASSERT_FALSE(other.lines.empty());
    // The extended code the service object held when its open failed.
    EXPECT_TRUE(other.lines[0].starts_with(
        plat::format("open rc=%d (OPOS_E_NOSERVICE) ext=%d ", OPOS_E_NOSERVICE, OPOS_EX_IMAGE_NOT_FOUND)))
        << other.text();
    EXPECT_NE(other.lines[0].find("openresult=403"), std::string::npos) << other.lines[0];
}

// road), two lines and a cut; a second process prints the same with the same bytes.
TEST_F(FamilyModule, PrintsTheFirstReceiptAndCutsIt)
{
    install();
    const std::vector<std::string> receipt = {"POSPrinter", "B46", "claim", "1000", "enable", "call",
                                              "PrintNormal", "2", "Receipt line 1\\nTOTAL 12.34\\n", "call",
                                              "CutPaper", "90", "release", "close"};
    // The automatic-status request, the preparation's reads (memory switch 8, GS I), the initial
    // settings, the setting sequence in front of the text, the text with its process-id request,
    // and the cut.
    const std::vector<std::string> order = {
        "ESC = 01\nGS a FF\n",
        "ESC = 01\nGS ( E 02 00 04 08\n",
        "ESC = 01\nGS I 01\n",
        "ESC = 01\nESC a 00\nGS L 00 00\nGS ( 4A 02 00 01 ",
        "GS ( 4A 02 00 02 ",
        "GS ( H 03 00 31 30 ",
        "ESC = 01\nESC a 00\nGS L 00 00\nESC { 00\nESC t 00\nESC R 00\nESC ! 00\nGS b 00\nESC 3 ",
        "TEXT \"Receipt line 1\"\nLF\nTEXT \"TOTAL 12.34\"\nLF\nESC ! 00\n",
        "GS ( H 06 00 ",
        "ESC = 01\nGS V 01\n",
    };
    const std::string log = at("devsim") + "/commands.log";
    std::vector<std::string> runs;
    size_t before = 0;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << run);
        const plat::testing::OposctlRun r = plat::testing::runOposctl(kBin, receipt, 120000);
        ASSERT_TRUE(plat::testing::endedWith(r, OposctlExit::Success)) << r.text();
        size_t results = 0;
        for (const std::string& l : r.lines) {
            if (l.find(" rc=") == std::string::npos) continue;
            ++results;
            EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
        }
        EXPECT_EQ(results, 7u) << r.text();

        const std::string commands = plat::readFile(log).value_or("");
        std::string thisRun = commands.substr(before);
        before = commands.size();
        if (thisRun.starts_with("== devsim start")) thisRun.erase(0, thisRun.find('\n') + 1);
        EXPECT_EQ(inOrder(thisRun, order).size(), order.size()) << thisRun;
        EXPECT_EQ(occurrences(thisRun, "ESC { 00"), 1u) << "the full setting sequence once\n" << thisRun;
        runs.push_back(thisRun);

        const auto page = devsim::readPng(at("devsim") + plat::format("/page-%04d.png", run));
        ASSERT_TRUE(page) << "one page per cut\n" << thisRun;
        const int first = pageRowOf(*page, devsim::renderTextLine("Receipt line 1"));
        ASSERT_GE(first, 0) << thisRun;
        EXPECT_GT(pageRowOf(*page, devsim::renderTextLine("TOTAL 12.34"), 0, first + 1), first) << thisRun;
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// Styled lines through the queue: a centred bold title, double size, a struck-through line, and
// the queue's completion events for the text and the cut.
TEST_F(FamilyModule, StyledLinesThroughTheQueue)
{
    install();
    const plat::testing::OposctlRun r = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "B46", "claim", "1000", "enable", "set", "AsyncMode", "1", "call", "PrintNormal", "2",
         "\\e|cA\\e|bCTITLE\\n\\e|4CBIG\\n\\e|N\\e|stCstruck\\e|!stC\\n", "call", "CutPaper", "100",
         "wait-event", "30000", "output", "2", "release", "close"},
        120000);
    ASSERT_TRUE(plat::testing::endedWith(r, OposctlExit::Success)) << r.text();
    EXPECT_TRUE(has(r.lines, "event SOOutputComplete id=1")) << r.text();
    EXPECT_TRUE(has(r.lines, "wait-event event SOOutputComplete id=2")) << r.text();
    const std::string commands = plat::readFile(at("devsim") + "/commands.log").value_or("");
    const auto page = devsim::readPng(at("devsim") + "/page-0001.png");
    ASSERT_TRUE(page) << commands;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(*page, std::string(dir) + "/posprinter2-styled-lines.png");
    const devsim::Bitmap title = devsim::renderTextLine("TITLE", 1, 1, devsim::Emphasis::On);
    const devsim::Bitmap big = devsim::renderTextLine("BIG", 2, 2, devsim::Emphasis::On);
    const devsim::Bitmap struck = devsim::renderTextLine("struck");
    const int t = pageRowOf(*page, title, (page->width - title.width) / 2);
    ASSERT_GE(t, 0) << "a centred bold title\n" << commands;
    const int b = pageRowOf(*page, big, (page->width - big.width) / 2, t + 1);
    ASSERT_GT(b, t) << "double size, centred, still bold\n" << commands;
    const int s = pageRowOf(*page, struck, 0, b + 1);
    ASSERT_GT(s, b) << "back to normal at the left\n" << commands;
    // The strike's line: ink beside the word (devsim moves forward only), across its width.
    int ink = 0;
    for (int x = struck.width; x < struck.width * 2 && x < page->width; ++x) {
        bool column = false;
        for (int y = std::max(0, s - struck.height); y < s + struck.height && y < page->height; ++y)
            column = column || page->at(x, y) != 0;
        ink += column;
    }
    EXPECT_GE(ink, struck.width - 2) << commands;
}

// The paper runs out while output waits in the queue: the queue's error event with the receipt's
// text, and the response that clears the queue.
TEST_F(FamilyModule, PaperEndWhileTheQueueHoldsOutput)
{
    install();
    ASSERT_TRUE(devsim.type("paper end", "devsim paper end"));
    const plat::testing::OposctlRun r = plat::testing::runOposctl(
        kBin, {"POSPrinter", "B46", "claim", "1000", "enable", "set", "AsyncMode", "1", "error-response", "12", "call",
               "PrintNormal", "2", "lost line\\n", "wait-event", "30000", "error", "get", "ErrorString", "release",
               "close"},
        120000);
    EXPECT_TRUE(has(r.lines, "enable rc=0 ext=0")) << r.text();
    EXPECT_TRUE(has(r.lines, "call PrintNormal rc=0 ext=0")) << r.text();
    EXPECT_TRUE(has(r.lines, "wait-event event SOError rc=114 ext=203 locus=1 response=12")) << r.text();
    EXPECT_TRUE(has(r.lines, "get ErrorString value=\"Receipt station is out of paper.\"")) << r.text();
    // The cleared queue printed nothing.
    const std::string commands = plat::readFile(at("devsim") + "/commands.log").value_or("");
    EXPECT_EQ(commands.find("lost line"), std::string::npos) << commands;
}

// An application that is the journal side of its printer too: with the share's journal-copy switch
// on, each printed text leaves a record in the share's store queue, directly and through the queue
// alike: the text without the cut the printer made, with its counters.
TEST_F(FamilyModule, TheJournalCopyGoesToTheSharesStoreQueue)
{
    install();
    std::string out;
    const auto rc = plat::runProcess(kBin + "/tests/posprinter2_journal_driver", {"B46", "TOTAL 12.34\\n\\e|100P"},
                                     120000, &out);
    EXPECT_EQ(rc, std::optional<DWORD>(0)) << out;
    const std::vector<std::string> lines = plat::testing::outputLines(out);
    for (const char* line : {"ready rc=0 ext=0", "print sync rc=0 ext=0", "print async rc=0 ext=0",
                             "event SOOutputComplete id=1", "done"})
        EXPECT_TRUE(has(lines, line)) << line << "\n" << out;
    std::vector<std::string> records;
    for (const std::string& l : lines)
        if (l.starts_with("record ")) records.push_back(l);
    ASSERT_EQ(records.size(), 2u) << "one record for each way\n" << out;
    for (const std::string& r : records) {
        EXPECT_NE(r.find("TOTAL 12.34\\x0A"), std::string::npos) << r;
        EXPECT_EQ(r.find("\\x1DV"), std::string::npos) << "no cut in the copy\n" << r;
        EXPECT_NE(r.find(" characters=11 linefeeds=1 "), std::string::npos) << r;
    }
    // The printer cut after each text.
    const std::string commands = plat::readFile(at("devsim") + "/commands.log").value_or("");
    EXPECT_EQ(occurrences(commands, "GS V "), 2u) << commands;
}

// A line's glyphs upside down (as the page's direction 3, right to left, draws them).
devsim::Bitmap upsideDown(const devsim::Bitmap& line)
{
    devsim::Bitmap t = line;
    std::reverse(t.dots.begin(), t.dots.end());
    return t;
}

// Where a bitmap stands on a page (left, top), or (-1, -1).
std::pair<int, int> placeOf(const devsim::Bitmap& page, const devsim::Bitmap& glyphs)
{
    for (int x = 0; x + glyphs.width <= page.width; ++x)
        if (const int top = pageRowOf(page, glyphs, x); top >= 0) return {x, top};
    return {-1, -1};
}

// A page of one line, printed with the page's position and direction as a person sets them; each
// run's page is a picture of its own.
TEST_F(FamilyModule, PageModePutsTheLineAtThePagePosition)
{
    install();
    const devsim::Bitmap ab = devsim::renderTextLine("AB");
    struct Run {
        const char* name;
        std::vector<std::string> settings;
    };
    const Run runs[] = {
        {"at the start", {}},
        {"moved right", {"set", "PageModeHorizontalPosition", "100"}},
        {"right to left", {"set", "PageModePrintDirection", "3"}},
    };
    std::vector<std::pair<int, int>> placed;
    int number = 0;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        std::vector<std::string> args = {"POSPrinter", "B46", "claim", "1000", "enable", "set", "PageModeStation", "2", "set", "PageModePrintArea",
                                         "0,0,400,300"};
        args.insert(args.end(), run.settings.begin(), run.settings.end());
        for (const char* a : {"call", "PageModePrint", "1", "call", "PrintNormal", "2", "AB\\n", "call",
                              "PageModePrint", "3", "call", "CutPaper", "100", "release", "close"})
            args.push_back(a);
        const plat::testing::OposctlRun r = plat::testing::runOposctl(kBin, args, 120000);
        ASSERT_TRUE(plat::testing::endedWith(r, OposctlExit::Success)) << r.text();
        EXPECT_TRUE(has(r.lines, "call PageModePrint rc=0 ext=0")) << r.text();
        EXPECT_FALSE(std::any_of(r.lines.begin(), r.lines.end(),
                                 [](const std::string& l) { return l.starts_with("call PageModePrint rc=1"); }))
            << r.text();
        const std::string commands = plat::readFile(at("devsim") + "/commands.log").value_or("");
        const auto page = devsim::readPng(at("devsim") + plat::format("/page-%04d.png", ++number));
        ASSERT_TRUE(page) << commands;
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(*page, plat::format("%s/posprinter2-page-mode-%d.png", dir, number));
        placed.push_back(placeOf(*page, number == 3 ? upsideDown(ab) : ab));
        EXPECT_GE(placed.back().first, 0) << commands;
    }
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[1].first, placed[0].first + 100) << "100 dots further along the line";
    EXPECT_EQ(placed[1].second, placed[0].second);
    // Right to left from the area's bottom right: upside down in the lower right corner.
    EXPECT_GT(placed[2].first, 400 / 2);
    EXPECT_LE(placed[2].first + ab.width, 400);
    EXPECT_GT(placed[2].second, 300 / 2);
}

// The module's GetObj: a common control, not yet initialised (it holds no parts).
TEST(ModuleExport, GetObjMakesAnUninitialisedControl)
{
    HMODULE m = plat::loadModule(kBin + "/PrinterServiceB.so");
    ASSERT_NE(m, nullptr) << plat::lastModuleError();
    suitetest::expectGetObjMakesAControl(m);
    FreeLibrary(m);
}

}   // namespace

namespace {

// A picture turned a quarter: left (counter-clockwise, as bottom-to-top page text reads) or right.
devsim::Bitmap turned(const devsim::Bitmap& in, bool left)
{
    devsim::Bitmap out;
    out.width = in.height;
    out.height = in.width;
    out.dots.assign(in.dots.size(), 0);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            const int nx = left ? y : in.height - 1 - y;
            const int ny = left ? in.width - 1 - x : x;
            out.dots[static_cast<size_t>(ny) * out.width + nx] = in.at(x, y);
        }
    return out;
}

// Whether the picture stands anywhere on the page.
bool onPage(const devsim::Bitmap& page, const devsim::Bitmap& picture)
{
    for (int x = 0; x + picture.width <= page.width; ++x)
        if (pageRowOf(page, picture, x) >= 0) return true;
    return false;
}

}   // namespace

// Sideways printing as a person asks for it: 258 turns the two lines left, 257 right; 259 sends
// each line at once, upside down (ESC { 1).
TEST_F(FamilyModule, TurnedLinesOnThePage)
{
    install();
    struct Row {
        const char* rotation;
        bool left;
    };
    const Row rows[] = {{"258", true}, {"257", false}};
    int run = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rotation);
        ++run;
        const plat::testing::OposctlRun r = plat::testing::runOposctl(
            kBin,
            {"POSPrinter", "B46", "claim", "1000", "enable", "call", "RotatePrint", "2", row.rotation, "call",
             "PrintNormal", "2", "AB\\nCD\\n", "call", "RotatePrint", "2", "1", "call", "CutPaper", "100",
             "release", "close"},
            120000);
        ASSERT_TRUE(plat::testing::endedWith(r, OposctlExit::Success)) << r.text();
        for (const std::string& l : r.lines)
            if (l.find(" rc=") != std::string::npos) {
                EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
            }
        const std::string commands = plat::readFile(at("devsim") + "/commands.log").value_or("");
        const auto page = devsim::readPng(at("devsim") + plat::format("/page-%04d.png", run));
        ASSERT_TRUE(page) << commands;
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(*page, std::string(dir) + plat::format("/posprinter2-turned-%s.png", row.rotation));
        EXPECT_TRUE(onPage(*page, turned(devsim::renderTextLine("AB"), row.left))) << commands;
        EXPECT_TRUE(onPage(*page, turned(devsim::renderTextLine("CD"), row.left))) << commands;
        EXPECT_FALSE(onPage(*page, devsim::renderTextLine("AB"))) << "not upright";
    }
}

// What reaches the printer, in order: 259 sends each line as it comes, upside down; a
// transaction is one send of its text and cut (the completion request only after it); a cut given
// while 258 collects follows the turned page.
TEST_F(FamilyModule, SendsOfRotationsAndTransactions)
{
    install();
    struct Row {
        const char* what;
        std::vector<std::string> calls;
        std::vector<std::string> order;
        // A text line between which and the next no other send comes (-1: none).
        int oneSendFrom;
    };
    const Row rows[] = {
        {"upside down",
         {"call", "RotatePrint", "2", "259", "call", "PrintNormal", "2", "AB\\n", "call", "PrintNormal", "2",
          "CD\\n", "call", "RotatePrint", "2", "1"},
         {"ESC { 01\n", "TEXT \"AB\"\n", "GS ( H 06 00 ", "TEXT \"CD\"\n", "GS ( H 06 00 "},
         -1},
        {"a transaction",
         {"call", "TransactionPrint", "2", "11", "call", "PrintNormal", "2", "FIRST\\n", "call", "PrintNormal",
          "2", "SECOND\\n", "call", "CutPaper", "100", "call", "TransactionPrint", "2", "12"},
         {"TEXT \"FIRST\"\n", "TEXT \"SECOND\"\n", "GS V 01\n", "GS ( H 06 00 "},
         0},
        {"a cut while turned lines collect",
         {"call", "RotatePrint", "2", "258", "call", "PrintNormal", "2", "AB\\n", "call", "CutPaper", "100",
          "call", "RotatePrint", "2", "1"},
         {"ESC T 31\n", "TEXT \"AB\"\n", "FF\n", "GS V 01\n"},
         -1},
    };
    const std::string log = at("devsim") + "/commands.log";
    size_t before = plat::readFile(log).value_or("").size();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> args = {"POSPrinter", "B46", "claim", "1000", "enable"};
        args.insert(args.end(), row.calls.begin(), row.calls.end());
        args.insert(args.end(), {"release", "close"});
        const plat::testing::OposctlRun r = plat::testing::runOposctl(kBin, args, 120000);
        ASSERT_TRUE(plat::testing::endedWith(r, OposctlExit::Success)) << r.text();
        for (const std::string& l : r.lines)
            if (l.find(" rc=") != std::string::npos) {
                EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
            }
        const std::string commands = plat::readFile(log).value_or("");
        const std::string thisRun = commands.substr(before);
        before = commands.size();
        const std::vector<size_t> found = inOrder(thisRun, row.order);
        ASSERT_EQ(found.size(), row.order.size()) << thisRun;
        if (row.oneSendFrom >= 0) {
            const size_t from = found[static_cast<size_t>(row.oneSendFrom)];
            const size_t cut = found[2];
            EXPECT_EQ(thisRun.substr(from, cut - from).find("GS ( H 06 00 "), std::string::npos)
                << "one send\n" << thisRun;
        }
    }
}
