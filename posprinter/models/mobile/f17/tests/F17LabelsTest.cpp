// The F17 family's paper as a person prints on it: the production module registered with regsvr,
// the logical devices "F17" (QV-F17B) and "F17L" (QV-F17PEELERB) imported with reg, the simulated
// printer started as the devsim program with a person's standard input, and oposctl. On the receipt
// model two lines go out, the layout for paper with marks is set in 0.01 mm and MarkFeed feeds to
// the next mark; the battery answers what the person set. The second claim writes no switch. On the
// label model the layout for gap labels is set, the peel mode switched on and the label fed to the
// peeler, where it waits until the person takes it.
#include "posprinter/tests/DevsimInstallation.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using posprinter::testing::kBin;
using posprinter::testing::kModule;
using posprinter::testing::occurrences;
using posprinter::testing::pageRowOf;

// devsim reading a person's lines from a pipe the test writes.
struct PersonDevsim {
    HANDLE process = nullptr;
    int port = 0;
    int input = -1;
    ~PersonDevsim()
    {
        if (input >= 0) ::close(input);
        if (!process) return;
        ::kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
        if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 9);
        CloseHandle(process);
    }
    bool start(const std::string& model, const std::string& out)
    {
        const std::string pipe = out + "/person";
        if (::mkfifo(pipe.c_str(), 0600) != 0) return false;
        plat::ProcessOptions o;
        o.captureOutput = true;
        process = plat::startProcess(
            "/bin/sh",
            {"-c", "exec \"$0\" --model \"$1\" --listen 127.0.0.1:0 --out \"$2\" < \"$3\"", kBin + "/devsim", model,
             out, pipe},
            o);
        if (!process) return false;
        // Opening the pipe waits for the shell to open its end.
        input = ::open(pipe.c_str(), O_WRONLY);
        if (input < 0) return false;
        return WaitFor("listening on 127.0.0.1:", &port);
    }
    // A person's line, once devsim confirmed it with `answer`.
    bool Say(const std::string& line, const std::string& answer)
    {
        const std::string text = line + "\n";
        if (::write(input, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
        return WaitFor(answer, nullptr);
    }
    // Waits for devsim's output to hold marker (and the rest of its line); the number after it.
    bool WaitFor(const std::string& marker, int* number)
    {
        return plat::testing::eventually([&] {
            const std::string text = plat::processOutput(process);
            const size_t at = text.find(marker);
            if (at == std::string::npos || text.find('\n', at) == std::string::npos) return false;
            if (number) *number = std::atoi(text.c_str() + at + marker.size());
            return true;
        });
    }
};

class F17Labels : public posprinter::testing::DevsimInstallation {
protected:
    void Install(const std::string& logical, const std::string& deviceName, int port)
    {
        std::string text;
        ASSERT_EQ(plat::runProcess(kBin + "/regsvr", {kModule}, 20000, &text), std::optional<DWORD>(0)) << text;
        const std::string reg =
            plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n"
                         "@=\"SOTALVO.POSPrinter.140\"\r\n"
                         "\"DeviceName\"=\"%s\"\r\n"
                         "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
                         "\"InternalVersion\"=dword:001e8480\r\n\r\n",
                         logical.c_str(), deviceName.c_str(), port);
        const std::string file = at(logical + ".reg");
        ASSERT_TRUE(plat::writeFileAtomic(file, reg));
        ASSERT_EQ(plat::runProcess(kBin + "/reg", {"import", file}, 20000, &text), std::optional<DWORD>(0))
            << text;
    }
    static void ExpectSuccess(const std::vector<std::string>& lines)
    {
        for (const std::string& l : lines) {
            if (l.find(" rc=") == std::string::npos) continue;
            EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
        }
    }
    static bool HasLine(const std::vector<std::string>& lines, const std::string& text)
    {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(F17Labels, ReceiptToTheMarkWithTheBatteryAsSet)
{
    plat::testing::TempFolder out("f17-receipt");
    PersonDevsim devsim;
    ASSERT_TRUE(devsim.start("QV-F17B", out.path()));
    ASSERT_TRUE(devsim.Say("battery 3 1", "devsim battery 3 charging"));
    Install("F17", "QV-F17B", devsim.port);
    const std::vector<std::string> args = {
        "POSPrinter", "F17",         "claim",   "1000", "enable",  "call",          "PrintNormal",
        "2",          "Receipt line 1\\nTOTAL 12.34\\n", "set", "MapMode", "4", "call", "DirectIO", "700", "@0",
        "@s:51,3000,400,0,0,0,8000", "call",    "MarkFeed", "8",   "call",          "DirectIO", "1100", "@0",
        "@s:",        "release",     "close"};
    const std::string log = out.path() + "/commands.log";
    const std::string switchWrite = "GS ( E 0A 00 03 08";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << run);
        std::vector<std::string> lines;
        ASSERT_TRUE(oposctl(args, lines, OposctlExit::Success, 120000)) << plat::readFile(log).value_or("");
        ExpectSuccess(lines);
        // Level 3 on the charger: 0x200 and 0x40.
        EXPECT_TRUE(HasLine(lines, "call DirectIO rc=0 ext=0 arg2=576")) << joined(lines);
        const std::string commands = plat::readFile(log).value_or("");
        EXPECT_EQ(occurrences(commands, switchWrite), 1u) << "the switch written once, in the first run\n" << commands;
        EXPECT_GE(occurrences(commands, "FS ( L"), static_cast<size_t>(2 * run)) << commands;
        EXPECT_NE(commands.find("-- label fed to the next top of form"), std::string::npos) << commands;
        const auto page = devsim::readPng(out.path() + plat::format("/page-%04d.png", run));
        ASSERT_TRUE(page) << "the form ends at the mark\n" << commands;
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(*page, plat::format("%s/f17-receipt-run%d.png", dir, run));
        EXPECT_GE(pageRowOf(*page, devsim::renderTextLine("Receipt line 1")), 0) << commands;
        EXPECT_GE(pageRowOf(*page, devsim::renderTextLine("TOTAL 12.34")), 0) << commands;
    }
}

TEST_F(F17Labels, LabelWaitsAtThePeelerUntilTaken)
{
    plat::testing::TempFolder out("f17-label");
    PersonDevsim devsim;
    ASSERT_TRUE(devsim.start("QV-F17PEELERB", out.path()));
    Install("F17L", "QV-F17PEELERB", devsim.port);
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter", "F17L", "claim", "1000", "enable", "set", "MapMode", "4", "call", "DirectIO",
                         "700", "@0", "@s:49,5080,300,0,0,0,5800", "call", "DirectIO", "750", "@1", "@s:", "call",
                         "PrintNormal", "2", "Label line 1\\n", "call", "DirectIO", "200", "@0", "@s:", "release",
                         "close"},
                        lines, OposctlExit::Success, 120000));
    ExpectSuccess(lines);
    const std::string commands = plat::readFile(out.path() + "/commands.log").value_or("");
    EXPECT_NE(commands.find("-- paper layout kind 1, width 579"), std::string::npos) << commands;
    EXPECT_NE(commands.find("-- label fed to the peeler"), std::string::npos) << commands;
    const auto page = devsim::readPng(out.path() + "/page-0001.png");
    ASSERT_TRUE(page) << "the label is its own picture\n" << commands;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(*page, plat::format("%s/f17-label.png", dir));
    EXPECT_GE(pageRowOf(*page, devsim::renderTextLine("Label line 1")), 0) << commands;
    ASSERT_TRUE(devsim.Say("label take", "devsim label taken")) << "the label waited at the peeler";
    ASSERT_TRUE(devsim.Say("label take", "devsim no label waits"));
}

}   // namespace
