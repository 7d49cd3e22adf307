// DirectIO as an application runs it: logical device "B46" reaching devsim's RC-80T as a network
// port ("NET" with its address and port), oposctl calling the commands one after another, the
// printer's command log and its answers showing what arrived.
#include "posprinter2/tests/family/FamilyModuleFixture.h"
#include "testing/ModuleInstallation.h"

using namespace plat::opos;
using namespace posprinter2_family;

namespace {

// Checks one DirectIO session from both ends: the result line of each call and the bytes the
// simulated printer logged. The fixture's device is first pointed at the network port, then a
// table of calls becomes the argument list of a single oposctl run. Answers are matched to table
// rows by position, so the calls must run in table order. The command log is read only after that
// run has ended.
class DirectIOProcess : public FamilyModuleFixture {
protected:
    // "B46" on the network port, its buzzer's pattern 1 sounding 500 ms.
    void installOnNetwork()
    {
        // Must come first: it registers the module and writes B46 with a "TCP:" port, which the
        // import below replaces with "NET" while leaving DeviceName and InternalVersion in place.
        install();
        // The dword takes the port as eight hex digits: 9100 would be written 0000238c.
        const std::string reg = plat::format(
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\B46]\r\n"
            "\"Port\"=\"NET\"\r\n\"QVPort\"=\"NET\"\r\n\"IPAddress\"=\"127.0.0.1\"\r\n\"TcpPort\"=dword:%08x\r\n"
            "\"OptionSoundMelody\"=dword:00000001\r\n\"OptionSoundPatternCount\"=dword:00000001\r\n"
            "\"OptionSoundPatternLengthList\"=\"500\"\r\n\"OptionSoundPatternIDList\"=\"1\"\r\n\r\n",
            devsim.port);
        const std::string file = at("net.reg");
        ASSERT_TRUE(suitetest::importRegistry(file, reg));
    }
    std::string commandLog() const { return plat::readFile(at("devsim") + "/commands.log").value_or(""); }
    static size_t occurrences(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        // Resumes after the whole match, so overlaps don't count ("aa" in "aaa" gives 1). An empty
        // search text would never advance.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }
};

TEST_F(DirectIOProcess, CommandsOnANetworkPort)
{
    installOnNetwork();
    // Set before the run, because the row for command 131 expects counter 20 to read back as 4321.
    ASSERT_TRUE(devsim.type("counter 20 4321", "devsim counter 20 4321"));
    struct Row {
        std::string command, data, text;
        std::string answer;   // the line oposctl prints for the call
        const char* source;
    };
    const Row rows[] = {
        {"1001", "700", "", "call DirectIO rc=0 ext=0", "the drawer pulse, 700 ms taken as 510"},
        {"1500", "1", "3,500", "call DirectIO rc=0 ext=0", "three soundings, the printer's end awaited"},
        {"131", "20", "", "call DirectIO rc=0 ext=0 arg2=20 arg3=\"4321\"", "the counter's text"},
        {"111", "1", "-2", "call DirectIO rc=0 ext=0", "NV bit image 1 centred"},
        {"150", "50", "", "call DirectIO rc=0 ext=0", "the printer has printed everything"},
        {"300", "0", "", "call DirectIO rc=0 ext=0", "no error to recover from"},
        {"10002", "0", "", "call DirectIO rc=0 ext=0", "nothing to do"},
        {"106", "0", "", "call DirectIO rc=106 (OPOS_E_ILLEGAL) ext=10006", "not a command"},
        {"10006", "0", "", "call DirectIO rc=106 (OPOS_E_ILLEGAL) ext=10006", "not a command"},
        {"-88127", "0", "", "call DirectIO rc=0 ext=0 arg2=1", "the dialog exists"},
    };
    std::vector<std::string> args = {"POSPrinter", "B46", "claim", "1000", "enable"};
    for (const Row& r : rows) args.insert(args.end(), {"call", "DirectIO", r.command, "@" + r.data, "@s:" + r.text});
    args.insert(args.end(), {"release", "close"});
    const plat::testing::OposctlRun run = plat::testing::runOposctl(kBin, args, 120000);
    // StepFailed is the expected ending, since the table includes two calls that must be refused,
    // 106 and 10006.
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::StepFailed)) << run.text();
    std::vector<std::string> answers;
    for (const std::string& l : run.lines)
        if (l.starts_with("call DirectIO")) answers.push_back(l);
    // Stops here on a missing answer, as the loop below indexes both lists together.
    ASSERT_EQ(answers.size(), std::size(rows)) << run.text();
    // Only the start of each line is compared, so a row expecting just "ext=0" also accepts
    // returned arguments after it.
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_TRUE(answers[i].starts_with(rows[i].answer))
            << "row " << i << " " << rows[i].source << ": " << answers[i] << "\n" << run.text();
    const std::string log = commandLog();
    EXPECT_EQ(occurrences(log, "ESC p 01 FF FF"), 1u) << "one pulse of 255 x 2 ms\n" << log;
    // The last two bytes are pattern 1 and the count 3 from the row's "3,500".
    EXPECT_EQ(occurrences(log, "ESC ( A 03 00 61 01 03"), 1u) << log;
    EXPECT_EQ(occurrences(log, "FS p 01"), 1u) << log;
}

}   // namespace
