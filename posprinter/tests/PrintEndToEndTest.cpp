// A receipt printed as an application prints it: the test build of the module on the simulated
// RC-80T, oposctl printing a centred bold title, a double-wide line, a feed and a cut. The page
// holds the lines the printer's own font draws, where the print data puts them; the character
// settings go to the printer once for unchanged properties. With the paper out, an asynchronous
// print ends in an error event, and the clear response empties the queue. A failed step's line
// carries the service's reason.
#include "posprinter/tests/DevsimInstallation.h"

#include "platform/opos/OposConstants.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

using namespace plat::opos;
using namespace posprinter::testing;

namespace {

// How long the test waits for the application to get as far as it watches for: generous, since a
// loaded machine makes a process slow; a wait ends as soon as the printer's log shows the step.
constexpr DWORD kAppWaitMs = 120000;

using PrintEndToEnd = posprinter::testing::DevsimInstallation;

TEST_F(PrintEndToEnd, AReceiptWithTitleDoubleWidthFeedAndCut)
{
    Install(kFamilyModule, {{"Receipt", "QV-C47II"}}, 1);
    const size_t mark = printer->commandLog().size();
    std::vector<std::string> lines;
    const ::testing::AssertionResult ran =
        oposctl({"POSPrinter", "Receipt", "claim", "1000", "enable", "call", "PrintNormal", "2",
                 "s:\\e|cA\\e|bCTOTAL\\n\\e|N\\e|2CBIG\\n\\e|N\\e|3lFItem 1\\n", "call", "PrintNormal", "2",
                 "s:Item 2\\n", "call", "CutPaper", "100", "release", "close"},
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
        devsim::writePng(page, std::string(dir) + "/receipt.png");
    const devsim::Bitmap title = devsim::renderTextLine("TOTAL", 1, 1, devsim::Emphasis::On);
    const devsim::Bitmap big = devsim::renderTextLine("BIG", 2, 1);
    const devsim::Bitmap item1 = devsim::renderTextLine("Item 1");
    const devsim::Bitmap item2 = devsim::renderTextLine("Item 2");
    const int t = pageRowOf(page, title, (page.width - title.width) / 2);
    ASSERT_GE(t, 0) << "the bold title, centred\n" << joined(printer->commandLog());
    const int b = pageRowOf(page, big, 0, t + title.height);
    ASSERT_GT(b, t) << "the double-wide line below it, at the left";
    const int i1 = pageRowOf(page, item1, 0, b + big.height);
    ASSERT_GT(i1, b);
    const int i2 = pageRowOf(page, item2, 0, i1 + item1.height);
    ASSERT_GT(i2, i1);
    EXPECT_GE(i1 - b, big.height + 3 * item1.height) << "three lines fed before the first item";
    // The character settings went out before the first line; the second print brought none.
    size_t spacing = 0;
    const auto log = printer->commandLog();
    for (size_t i = mark; i < log.size(); ++i) spacing += log[i].starts_with("ESC 3") ? 1 : 0;
    EXPECT_EQ(spacing, 1u) << joined(log);
}

// The printer's command log from `from` on, cut at each printed text line: the commands before
// the first, between the first and the second, and so on.
std::vector<std::vector<std::string>> beforeEachText(const std::vector<std::string>& log, size_t from)
{
    std::vector<std::vector<std::string>> parts(1);
    for (size_t i = from; i < log.size(); ++i) {
        if (log[i].starts_with("TEXT "))
            parts.emplace_back();
        else
            parts.back().push_back(log[i]);
    }
    return parts;
}

size_t count(const std::vector<std::string>& part, const std::string& head)
{
    return static_cast<size_t>(
        std::count_if(part.begin(), part.end(), [&](const std::string& l) { return l.starts_with(head); }));
}

TEST_F(PrintEndToEnd, SettingsGoOutOnceAndAgainWhenTheyChangeOrTheOutputWasCleared)
{
    Install(kFamilyModule, {{"Receipt", "QV-C47II"}}, 1);
    const size_t mark = printer->commandLog().size();
    std::vector<std::string> lines;
    const ::testing::AssertionResult ran =
        oposctl({"POSPrinter",  "Receipt", "claim",          "1000",        "enable",      "call",
                 "PrintNormal", "2",       "s:A\\n",         "call",        "PrintNormal", "2",
                 "s:B\\n",      "set",     "RecLineSpacing", "40",          "call",        "PrintNormal",
                 "2",           "s:C\\n",  "call",           "ClearOutput", "call",        "PrintNormal",
                 "2",           "s:D\\n",  "release",        "close"},
                lines);
    ASSERT_TRUE(ran);
    const auto log = printer->commandLog();
    const auto parts = beforeEachText(log, mark);
    ASSERT_GE(parts.size(), 5u) << joined(log);
    // Before A the whole set: code table, upside-down, spacing; before B nothing of it.
    EXPECT_GE(count(parts[0], "ESC t"), 1u) << joined(parts[0]);
    EXPECT_GE(count(parts[0], "ESC {"), 1u) << joined(parts[0]);
    EXPECT_GE(count(parts[0], "ESC 3"), 1u) << joined(parts[0]);
    EXPECT_EQ(count(parts[1], "ESC 3") + count(parts[1], "ESC t") + count(parts[1], "ESC {"), 0u)
        << joined(parts[1]);
    // A new line spacing: only the spacing goes before C.
    EXPECT_EQ(count(parts[2], "ESC 3"), 1u) << joined(parts[2]);
    EXPECT_EQ(count(parts[2], "ESC t") + count(parts[2], "ESC {") + count(parts[2], "ESC R"), 0u)
        << joined(parts[2]);
    // After ClearOutput nothing is known of the printer: the whole set again before D.
    EXPECT_GE(count(parts[3], "ESC t"), 1u) << joined(parts[3]);
    EXPECT_GE(count(parts[3], "ESC 3"), 1u) << joined(parts[3]);
}

TEST_F(PrintEndToEnd, AfterARestartTheSettingsGoOutAgain)
{
    Install(kFamilyModule, {{"Receipt", "QV-C47II"}}, 1);
    const size_t mark = printer->commandLog().size();
    std::vector<std::string> lines;
    auto app = startOposctl({"POSPrinter",  "Receipt", "claim",  "1000",        "set",  "PowerNotify",
                             "1",           "enable",  "call",   "PrintNormal", "2",    "s:A\\n",
                             "wait-events", "120000",  "5",      "wait-events", "3000", "call",
                             "PrintNormal", "2",       "s:B\\n", "release",     "close"});
    ASSERT_TRUE(app.started());
    // Once A is printed, the printer restarts; the recovery sets it up again before B. oposctl
    // waits for the restart it sees: after the power, cover and paper reports of the enable, the
    // printer's power goes off and comes back (five events). The recovery that follows tells the
    // application nothing when it ends (prints meanwhile answer 106/10019): it gets a moment.
    ASSERT_EQ(app.waitForLine("call PrintNormal "), "call PrintNormal rc=0 ext=0")
        << joined(printer->commandLog());
    printer->requestRestart();
    ASSERT_TRUE(finish(app, lines));
    const auto parts = beforeEachText(printer->commandLog(), mark);
    ASSERT_GE(parts.size(), 3u) << joined(lines) << joined(printer->commandLog());
    EXPECT_GE(count(parts[1], "ESC t"), 1u) << "the whole set before B\n" << joined(parts[1]);
    EXPECT_GE(count(parts[1], "ESC 3"), 1u) << joined(parts[1]);
}

TEST_F(PrintEndToEnd, PaperOutWhilePrintingAsynchronously)
{
    Install(kFamilyModule, {{"Receipt", "QV-C47II"}}, 1);
    std::vector<std::string> lines;
    ::testing::AssertionResult ran = ::testing::AssertionFailure();
    std::thread app([&] {
        // The print once the paper-out report came; its error event ends the wait, whether it
        // came before the call returned or after.
        ran = oposctl({"POSPrinter", "Receipt", "claim",          "1000",        "enable",      "set",
                       "AsyncMode",  "1",       "error-response", "12",          "wait-status", "120000",
                       "since-open", "24",      "call",           "PrintNormal", "2",           "s:Item\\n",
                       "wait-event", "120000",  "error",          "get",         "ErrorString", "release",
                       "close"},
                      lines);
    });
    // Once the printer is set up, its paper runs out.
    EXPECT_TRUE(printer->waitForLog(
        [](const std::vector<std::string>& log) {
            return std::count_if(log.begin(), log.end(),
                                 [](const std::string& l) { return l.starts_with("GS ( 4A"); }) >= 2;
        },
        kAppWaitMs))
        << joined(printer->commandLog());
    printer->setPaper(devsim::Paper::Empty);
    app.join();
    EXPECT_TRUE(ran);
    const std::string out = joined(lines);
    EXPECT_NE(out.find("wait-status status=24"), std::string::npos) << out;
    EXPECT_NE(out.find("call PrintNormal rc=0"), std::string::npos) << out;
    EXPECT_NE(out.find("event SOError rc=114 ext=203"), std::string::npos) << out;
    EXPECT_NE(out.find("wait-event event SOError rc=114 ext=203"), std::string::npos) << out;
    EXPECT_NE(out.find("get ErrorString value=\"Receipt station is out of paper.\""), std::string::npos)
        << out;
    EXPECT_TRUE(printer->pages().empty()) << "the cleared job printed nothing";
}

// A port nobody listens on: one bound and let go, so that a connection is refused.
int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

// A failed step says why, beside its codes: the printer off, another printer at the port, an
// argument out of range.
TEST_F(PrintEndToEnd, AFailedStepGivesTheServicesReason)
{
    posprinter::testing::DevsimProgram label;
    ASSERT_TRUE(label.start("QV-V362", at("label")));
    const int off = closedPort();
    ASSERT_GT(off, 0);
    Install(kFamilyModule, {{"Receipt", "QV-C47II"}}, 1);
    Install(kFamilyModule, {{"Off", "QV-C47II"}}, 1, off);
    Install(kFamilyModule, {{"Wrong", "QV-C47II"}}, 1, label.port);
    struct Row {
        const char* device;
        std::vector<std::string> actions;
        std::string failed;   // the failed step's line up to its reason
        const char* reason;   // part of the reason
    };
    const Row rows[] = {
        /* 0 */ {"Off",
                 {"claim", "1000"},
                 "claim rc=106 (OPOS_E_ILLEGAL) ext=10002 (OPOS_EX_PRINTER_OFF) reason=\"",
                 "the printer's port did not open"},
        /* 1 */
        {"Wrong",
         {"claim", "1000"},
         "claim rc=106 (OPOS_E_ILLEGAL) ext=10003 (OPOS_EX_WRONG_PRINTER) reason=\"",
         "the printer reports model id"},
        /* 2 */
        {"Receipt",
         {"claim", "1000", "enable", "call", "PrintNormal", "99", "s:x"},
         "call PrintNormal rc=106 (OPOS_E_ILLEGAL) ext=300001 (OPOS_EX_BAD_ARGUMENT+1) reason=\"",
         "argument 1 of the call is not allowed"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        std::vector<std::string> args = {"POSPrinter", rows[i].device};
        args.insert(args.end(), rows[i].actions.begin(), rows[i].actions.end());
        args.insert(args.end(), {"release", "close"});
        std::vector<std::string> lines;
        EXPECT_TRUE(oposctl(args, lines, OposctlExit::StepFailed));
        const auto failed = std::find_if(lines.begin(), lines.end(),
                                         [&](const std::string& l) { return l.starts_with(rows[i].failed); });
        ASSERT_NE(failed, lines.end()) << joined(lines);
        EXPECT_NE(failed->find(rows[i].reason), std::string::npos) << *failed;
    }
}

}   // namespace
