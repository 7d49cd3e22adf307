// The external health check and a DirectIO drawer pulse as an application runs them: the test
// build of the module on the simulated RC-80T, oposctl asking CheckHealth 2 (the printed page shows
// the kit's name, the version line and the DeviceName the property reads, in the printer's own font) and DirectIO 1001 on a network
// port (the printer counts one pulse, at most 510 ms long); DirectIO 131 reads the printer's
// maintenance counter; the DirectIO commands that send printer bytes, one after another in one
// session.
#include "posprinter/tests/DevsimInstallation.h"

#include "outside/devsim/SettingsExchange.h"
#include "platform/opos/OposConstants.h"

#include <cstdlib>

using namespace posprinter::testing;

namespace {

using HealthEndToEnd = posprinter::testing::DevsimInstallation;

// Whether `line` stands on the page at the left edge somewhere.
bool printedAtLeft(const devsim::Bitmap& page, const devsim::Bitmap& line)
{
    // A line wider than the page can't match, and without this return the loop below would read
    // dots past the page's right edge. A line taller than the page needs no check, as the loop
    // then makes no pass and the answer is false.
    if (line.width > page.width) return false;
    // Tries the line at each height where it fits whole: with a page of 100 rows and a line of 24,
    // tops 0 to 76.
    for (int top = 0; top + line.height <= page.height; ++top) {
        bool same = true;
        // White dots must agree as well as black ones, and the first difference ends both loops.
        // Dots to the right of the line's own width are not compared, so a printed line that goes
        // on after this text still matches.
        for (int y = 0; y < line.height && same; ++y)
            for (int x = 0; x < line.width && same; ++x)
                same = (page.at(x, top + y) != 0) == (line.at(x, y) != 0);
        if (same) return true;
    }
    return false;
}

// One oposctl session reads the properties, runs the check and cuts the paper. The version it
// reads is then used to build the line expected on the page, so the test needs no change when the
// version does.
TEST_F(HealthEndToEnd, TheExternalCheckPrintsTheKitAndTheVersion)
{
    Install(kFamilyModule, {{"Receipt", "QV-C47II"}}, 1);
    std::vector<std::string> lines;
    // The order matters: the printer has to be claimed before it is enabled, and CheckHealthText
    // is read after CheckHealth because it holds the result of the last check.
    const ::testing::AssertionResult ran = oposctl({"POSPrinter",
                                                    "Receipt",
                                                    "claim",
                                                    "1000",
                                                    "enable",
                                                    "get",
                                                    "ServiceObjectVersion",
                                                    "get",
                                                    "DeviceName",
                                                    "get",
                                                    "DeviceDescription",
                                                    "call",
                                                    "CheckHealth",
                                                    "2",
                                                    "get",
                                                    "CheckHealthText",
                                                    "call",
                                                    "CutPaper",
                                                    "100",
                                                    "release",
                                                    "close"},
                                                   lines);
    ASSERT_TRUE(ran);
    // The name the page prints is the one the property reads, the logical device's DeviceName.
    const std::string out = joined(lines);
    // The closing quote and the line end are part of the search, so a longer name that only begins
    // this way does not pass.
    EXPECT_NE(out.find("get DeviceName value=\"QV-C47II\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("get DeviceDescription value=\"TALVO QV-C47II POSPrinter\"\n"), std::string::npos)
        << out;
    std::string version;
    for (const auto& l : lines) {
        if (l.starts_with("call ")) {
            EXPECT_NE(l.find("rc=0"), std::string::npos) << l;
        }
        // Takes what follows the last equals sign, so a line ending in "value=123" gives "123".
        // Spaces and a carriage return left around it are trimmed below, as they would spoil the
        // dot-by-dot comparison.
        if (l.find("ServiceObjectVersion") != std::string::npos && l.find('=') != std::string::npos)
            version = l.substr(l.rfind('=') + 1);
    }
    while (!version.empty() && (version.back() == ' ' || version.back() == '\r')) version.pop_back();
    while (!version.empty() && version.front() == ' ') version.erase(version.begin());
    // An empty version has to stop the test here: the expected line would shrink to its label,
    // which the page's line would match whatever version it shows.
    ASSERT_FALSE(version.empty()) << joined(lines);
    EXPECT_NE(joined(lines).find("External HCheck: Complete"), std::string::npos) << joined(lines);
    const auto pages = printer->pages();
    // Has to stop the test when it fails, because the first page is read next.
    ASSERT_EQ(pages.size(), 1u) << joined(printer->commandLog());
    const devsim::Bitmap& page = pages[0].picture;
    // Written only when the variable is set, and before the page is compared, so that a failing
    // comparison still leaves its picture to look at.
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(page, std::string(dir) + "/check-health.png");
    EXPECT_TRUE(printedAtLeft(page, devsim::renderTextLine("TALVO OPOS RXK")))
        << joined(printer->commandLog());
    EXPECT_TRUE(printedAtLeft(page, devsim::renderTextLine("DeviceName = QV-C47II")))
        << joined(printer->commandLog());
    EXPECT_TRUE(printedAtLeft(page, devsim::renderTextLine("ServiceObjectVersion = " + version)))
        << version << "\n"
        << joined(printer->commandLog());
}

// The pulse is checked twice: by the printer's own count and by the command bytes that carry its
// length.
TEST_F(HealthEndToEnd, ADrawerPulseOnANetworkPortIsAtMost510Ms)
{
    Install(kFamilyModule, {{"Receipt", "QV-C47II"}}, 1);
    // The same printer reached as a network port: "NET" with its address and port.
    const std::string reg =
        plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Receipt]\r\n"
                     "\"Port\"=\"NET\"\r\n\"IPAddress\"=\"127.0.0.1\"\r\n\"TcpPort\"=dword:%08x\r\n\r\n",
                     server->port());
    // The port stands in the text above as eight hex digits, the form a dword has in a registry
    // file: 9100 would be 0000238c.
    const std::string file = at("net.reg");
    ASSERT_TRUE(suitetest::importRegistry(file, reg));
    // The log's length and the pulse count are taken before the session, so that the checks below
    // see only what this session adds.
    const size_t mark = printer->commandLog().size();
    const unsigned before = printer->drawerPulses();
    std::vector<std::string> lines;
    const ::testing::AssertionResult ran =
        oposctl({"POSPrinter", "Receipt", "claim", "1000", "enable", "call", "DirectIO", "1001", "@1000",
                 "@s:", "release", "close"},
                lines);
    ASSERT_TRUE(ran);
    EXPECT_NE(joined(lines).find("call DirectIO rc=0"), std::string::npos) << joined(lines);
    EXPECT_EQ(printer->drawerPulses(), before + 1) << joined(printer->commandLog());
    // 1000 ms is taken as 510: 255 steps of 2 ms on and off.
    EXPECT_EQ(logged("ESC p 01 FF FF", mark), 1u) << joined(printer->commandLog());
}

TEST_F(HealthEndToEnd, AMaintenanceCounterIsReadFromThePrinter)
{
    Install(kFamilyModule, {{"Receipt", "QV-C47II"}}, 1);
    // Set before the session starts, to a value that a counter left at zero or a mere echo of the
    // number 20 could not produce.
    devsim::setMaintenanceCounter(*printer, 20, 4321);
    std::vector<std::string> lines;
    const ::testing::AssertionResult ran =
        oposctl({"POSPrinter", "Receipt", "claim", "1000", "enable", "call", "DirectIO", "131", "@20",
                 "@s:", "release", "close"},
                lines);
    ASSERT_TRUE(ran);
    // The counter's number comes back unchanged in the second argument, its value as text in the
    // third.
    EXPECT_NE(joined(lines).find("call DirectIO rc=0 ext=0 arg2=20 arg3=\"4321\""), std::string::npos)
        << joined(lines) << joined(printer->commandLog());
}

TEST_F(HealthEndToEnd, DirectIoCommandsReachThePrinter)
{
    Install(kFamilyModule, {{"Receipt", "QV-C47II"}}, 1);
    // An 8 x 8 black square stored under the key "A1": GS ( L function 67, one plane.
    const std::string square =
        std::string("\x1d\x28\x4c\x13\x00\x30\x43\x30\x41\x31\x01\x08\x00\x08\x00\x31", 16) +
        std::string(8, '\xff');
    // The same square as NV bit image 1: FS q with one image of 1 x 1 bytes.
    const std::string bitImage = std::string("\x1c\x71\x01\x01\x00\x01\x00", 7) + std::string(8, '\xff');
    // The two commands pack the same key differently. Command 112 gets one character in each
    // 16-bit half: 0x410031, or 4259889.
    const LONG keyA1 = (0x41 << 16) | 0x31;
    // Command 116 gets a single number counted from the space character: 33 * 94 + 17 = 3119.
    const LONG keyNumberA1 = (0x41 - 32) * 94 + (0x31 - 32);
    struct Row {
        // Also the row's index into the collected answers, so it must equal the row's position in
        // the table.
        int n;
        std::string command, data, text;
        std::string answer;
        const char* source;
    };
    // The rows run in one session and build on each other: row 0 stores the image that row 2
    // deletes, and row 5 defines the bit image that row 6 prints. Reordering them changes the
    // answers and the log checked below.
    const Row rows[] = {
        {0, "100", "0", nibbles(square), "call DirectIO rc=0 ext=0", "SendRawData: the bytes as they are"},
        {1, "112", std::to_string(keyA1), nibbles("-2"), "call DirectIO rc=106 (OPOS_E_ILLEGAL) ext=10006",
         "112: the RC-80T's receipt has no NV print by key (0x4000E bit 0x400)"},
        {2, "116", std::to_string(keyNumberA1), "", "call DirectIO rc=0 ext=0", "DeleteNvImage"},
        {3, "140", "3", "", "call DirectIO rc=0 ext=0", "140: a set of the printer's list"},
        {4, "140", "99", "", "call DirectIO rc=106 (OPOS_E_ILLEGAL) ext=" + std::to_string(plat::opos::badArgument(2)) + " (OPOS_EX_BAD_ARGUMENT+2)",
         "140: no such set"},
        {5, "100", "0", nibbles(bitImage), "call DirectIO rc=0 ext=0", "SendRawData: FS q"},
        {6, "111", "1", nibbles("-2"), "call DirectIO rc=0 ext=0", "111 centres the image"},
        {7, "111", "2", nibbles("0"), "call DirectIO rc=0 ext=0", "111: the printer has no image 2"},
    };
    // With BinaryConversion 1 strings travel as nibbles, two characters from '0' up for each byte,
    // so zero bytes survive the way: 0x1d goes as "1=". That is why even the plain text "-2" is
    // converted in the rows, to "2=32".
    std::vector<std::string> args = {"POSPrinter", "Receipt",          "claim", "1000", "enable",
                                     "set",        "BinaryConversion", "1"};
    for (const Row& r : rows) {
        args.insert(args.end(), {"call", "DirectIO", r.command, "@" + r.data, "@s:" + r.text});
    }
    // The cut comes last, so that the image is on the one page examined at the end.
    args.insert(args.end(), {"call", "CutPaper", "100", "release", "close"});
    const size_t mark = printer->commandLog().size();
    std::vector<std::string> lines;
    // Rows 1 and 4 are refused.
    ASSERT_TRUE(oposctl(args, lines, OposctlExit::StepFailed));
    std::vector<std::string> answers;
    for (const auto& l : lines)
        if (l.starts_with("call DirectIO")) answers.push_back(l);
    // Eight answers also show that the session went on after the refused rows, and they make the
    // indexing below valid.
    ASSERT_EQ(answers.size(), std::size(rows)) << joined(lines);
    for (const Row& r : rows) {
        // Only the beginning is compared, since the arguments follow the result codes on the same
        // line.
        EXPECT_TRUE(answers[static_cast<size_t>(r.n)].starts_with(r.answer))
            << "row " << r.n << ": " << r.source << "\n"
            << joined(lines) << joined(printer->commandLog());
    }
    // An empty key list would also be found if nothing had ever been stored. The next check closes
    // that gap by finding the definition of key 41 31, "A1", in the log.
    EXPECT_TRUE(printer->nvGraphicsKeys().empty()) << "116 deleted what 100 stored\n"
                                                   << joined(printer->commandLog());
    EXPECT_EQ(logged("-- NV graphics: defined 41 31", mark), 1u) << "100's bytes arrived unchanged\n"
                                                                 << joined(printer->commandLog());
    // 140's own ESC R, and the one of the next output's station settings, which keep the set.
    EXPECT_EQ(logged("ESC R 03", mark), 2u) << joined(printer->commandLog());
    // Row 7 answers success although there is nothing to print, so only the printer's log shows
    // that its request arrived.
    EXPECT_EQ(logged("-- FS p: no NV bit image 2", mark), 1u) << joined(printer->commandLog());
    const auto pages = printer->pages();
    ASSERT_EQ(pages.size(), 1u) << joined(printer->commandLog());
    const devsim::Bitmap& page = pages[0].picture;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(page, std::string(dir) + "/directio-nv-bit-image.png");
    // The bounds start inside out, so a page without a black dot leaves right at -1, below left,
    // and is caught after the loops.
    int left = page.width, right = -1, top = page.height, bottom = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "nothing printed\n" << joined(printer->commandLog());
    // Compares extents, not a fixed size, so the check holds at any scale that is the same both
    // ways: 8 x 8 dots give 7 and 7.
    EXPECT_EQ(right - left, bottom - top) << "a square";
    // The few dots allowed cover rounding. On a page 512 dots wide a square from 252 to 259 has
    // its middle at 255, against 256, while one left at the edge would have it at 3.
    EXPECT_NEAR((left + right) / 2, page.width / 2, 4) << "centred\n" << joined(printer->commandLog());
}

}   // namespace
