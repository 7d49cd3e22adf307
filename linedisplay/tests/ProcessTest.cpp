// The line display service as an installation uses it: registered with regsvr, its logical device
// set up with reg import, opened by oposctl against the devsim program on loopback (each a process).
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "outside/devsim/LineDisplay.h"
#include "outside/devsim/Printer.h"
#include "platform/base/Path.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kBin = POS_BIN_DIR;
const std::string kModule = kBin + "/LineDisplayServiceL.so";

// devsim until the test ends, stopped as a person stops it.
struct Devsim {
    HANDLE process = nullptr;
    int port = 0;
    ~Devsim() { stop(); }
    bool start(const std::string& folder)
    {
        plat::ProcessOptions o;
        o.captureOutput = true;
        process = plat::startProcess(kBin + "/devsim",
                                     {"--model", "RC80T", "--listen", "127.0.0.1:0", "--out", folder}, o);
        if (!process) return false;
        const std::string marker = "listening on 127.0.0.1:";
        return plat::testing::eventually([&] {
            std::string text = plat::processOutput(process);
            size_t at = text.find(marker);
            if (at == std::string::npos || text.find('\n', at) == std::string::npos) return false;
            port = std::atoi(text.c_str() + at + marker.size());
            return true;
        });
    }
    void stop()
    {
        if (!process) return;
        kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
        if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 9);
        CloseHandle(process);
        process = nullptr;
    }
};

class DisplayProcess : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        std::string out;
        auto rc = plat::runProcess(kBin + "/regsvr", {kModule}, 20000, &out);
        ASSERT_EQ(rc, std::optional<DWORD>(0)) << out;
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // The logical device LD1 on devsim's port: a 2 x 20 display unless values replaces some (by name,
    // each "name"=value as the .reg file writes it).
    void importDisplay(int port, const std::vector<std::pair<std::string, std::string>>& values = {})
    {
        std::vector<std::pair<std::string, std::string>> all = {
            {"CapBlink", "dword:00000001"},        {"CapBlinkRate", "dword:00000001"},
            {"CapBrightness", "dword:00000001"},   {"CapCharacterSet", "dword:0000000a"},
            {"CapCursorType", "dword:00000000"},   {"CapCustomGlyph", "dword:00000001"},
            {"CapDescriptors", "dword:00000000"},  {"CapICharWait", "dword:00000001"},
            {"CapHMarquee", "dword:00000001"},     {"CapReadBack", "dword:00000001"},
            {"CapReverse", "dword:00000001"},      {"CapVMarquee", "dword:00000001"},
            {"DeviceWindows", "dword:00000004"},   {"DeviceRows", "dword:00000002"},
            {"DeviceColumns", "dword:00000014"},   {"RCEInfo", "dword:00000001"},
            {"CharacterSetListE", "\"437,850,858,1252\""}, {"CustomGlyphList", "\"20-7F\""},
            {"MaxDefCnt", "dword:00000010"},       {"CapStatisticsReporting", "dword:00000000"},
            {"CapUpdateStatistics", "dword:00000000"},
        };
        for (const auto& value : values) {
            auto it = std::find_if(all.begin(), all.end(), [&](const auto& v) { return v.first == value.first; });
            if (it != all.end()) it->second = value.second;
            else all.push_back(value);
        }
        std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\LD1]\r\n"
                           "@=\"SoTALVO.GraphicDisplay.1\"\r\n"
                           "\"Port\"=\"TCP:127.0.0.1:" +
                           std::to_string(port) + "\"\r\n";
        for (const auto& [name, value] : all) text += "\"" + name + "\"=" + value + "\r\n";
        const std::string file = at("display.reg");
        ASSERT_TRUE(plat::writeFileAtomic(file, text));
        std::string out;
        auto rc = plat::runProcess(kBin + "/reg", {"import", file}, 20000, &out);
        ASSERT_EQ(rc, std::optional<DWORD>(0)) << out;
        plat::resetRegistry();
    }
    // Runs oposctl on LD1 with these actions; every line of it joined, for messages.
    plat::testing::OposctlRun control(const std::vector<std::string>& actions, std::string& all)
    {
        std::vector<std::string> args = {"LineDisplay", "LD1"};
        args.insert(args.end(), actions.begin(), actions.end());
        plat::testing::OposctlRun run = plat::testing::runOposctl(kBin, args, 60000, {});
        for (const auto& l : run.lines) all += l + "\n";
        return run;
    }
    static std::vector<std::string> logLines(const std::string& folder)
    {
        std::vector<std::string> lines;
        std::string line;
        std::stringstream in(plat::readFile(plat::joinPath(folder, "commands.log")).value_or(""));
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }
};

// Whether a line starts with `line` (a refused step's line goes on with the reason).
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(line, 0) == 0; });
}

TEST_F(DisplayProcess, RegisteredModuleOpensClaimsAndEnablesThroughTheControl)
{
    const auto progIdClass = plat::regGetString(HKEY_CLASSES_ROOT, u"SoTALVO.GraphicDisplay.1\\CLSID", u"");
    ASSERT_TRUE(progIdClass.has_value());
    EXPECT_EQ(*progIdClass, u"{6E2B9D41-7C35-4A8F-B01E-94D3F6A2C758}");

    Devsim devsim;
    ASSERT_TRUE(devsim.start(at("out")));
    importDisplay(devsim.port);
    plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"LineDisplay", "LD1", "get", "ScreenModeList", "get", "DeviceRows", "claim", "1000", "enable", "get",
         "CharacterSet", "get", "DeviceBrightness", "set", "CurrentWindow", "3", "release", "close"},
        60000, {});
    std::string all;
    for (const auto& l : run.lines) all += l + "\n";
    // The one refused step (no window 3) ends oposctl with a failed step.
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::StepFailed)) << all;
    for (const char* line :
         {"open rc=0 ext=0 openresult=0", "get ScreenModeList value=\"2x20\"", "get DeviceRows value=2",
          "claim rc=0 ext=0", "enable rc=0 ext=0", "get CharacterSet value=437", "get DeviceBrightness value=100",
          "set CurrentWindow rc=106 (OPOS_E_ILLEGAL) ext=10005 (OPOS_EX_OUT_OF_RANGE)", "release rc=0 ext=0", "close rc=0 ext=0"})
        EXPECT_TRUE(contains(run.lines, line)) << line << "\n" << all;

    // Unregistered, the ProgID no longer names the class.
    std::string out;
    ASSERT_EQ(plat::runProcess(kBin + "/regsvr", {"/u", kModule}, 20000, &out), std::optional<DWORD>(0)) << out;
    plat::resetRegistry();
    EXPECT_FALSE(plat::regGetString(HKEY_CLASSES_ROOT, u"SoTALVO.GraphicDisplay.1\\CLSID", u"").has_value());
}

// devsim's own drawing of rows on the RC-80T's display, against the display.png devsim wrote.
void expectPictureOf(const std::string& folder, char layout, const std::vector<std::string>& rows,
                     int twoByteCodePage = 0)
{
    const auto model = devsim::loadModelFile(kBin + "/devsim-models/RC80T.json");
    ASSERT_TRUE(model);
    const devsim::line::Picture drawn = devsim::line::drawRows(*model, layout, rows, twoByteCodePage);
    const auto shown = devsim::readPng(plat::joinPath(folder, "display.png"));
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->width, drawn.width);
    ASSERT_EQ(shown->height, drawn.height);
    size_t differ = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) differ += (shown->at(x, y) != 0) != (drawn.at(x, y) == 0);
    EXPECT_EQ(differ, 0u) << "pixels that differ from devsim's drawing";
}

TEST_F(DisplayProcess, TwoRowsOfTextReachTheDisplay)
{
    Devsim devsim;
    const std::string out = at("out");
    ASSERT_TRUE(devsim.start(out));
    importDisplay(devsim.port);
    std::string all;
    const plat::testing::OposctlRun run =
        control({"claim", "1000", "enable", "call", "DisplayText", "HELLO DISPLAY", "0", "call", "DisplayTextAt", "1",
                 "0", "TOTAL 12.34", "0", "release", "close"},
                all);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << all;
    for (const char* line : {"open rc=0", "claim rc=0", "enable rc=0", "call DisplayText rc=0",
                             "call DisplayTextAt rc=0", "release rc=0", "close rc=0"})
        EXPECT_TRUE(contains(run.lines, line)) << line << "\n" << all;
    devsim.stop();

    expectPictureOf(out, 'e', {"HELLO DISPLAY", "TOTAL 12.34"});
    // The printer selected with its automatic status, the display set up in layout 'e', each text
    // framed as display window 1 round the whole display.
    const std::vector<std::string> log = logLines(out);
    std::string text;
    for (const auto& l : log) text += l + "\n";
    const auto first = [&](const std::string& line) {
        return std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(line, 0) == 0; });
    };
    const auto select = first("ESC = 02"), printer = first("ESC = 1"), status = first("GS a"),
               init = first("DISPLAY ESC @"), layout = first("DISPLAY layout e"),
               framed = first("DISPLAY window 1 from 1,1 to 20,2"), released = first("DISPLAY window 1 cancelled"),
               hello = first("DISPLAY \"HELLO DISPLAY       \" \"                    \""),
               total = first("DISPLAY \"HELLO DISPLAY       \" \"TOTAL 12.34         \"");
    for (auto it : {select, printer, status, init, layout, framed, released, hello, total})
        ASSERT_NE(it, log.end()) << text;
    EXPECT_TRUE(select < printer && printer < status && status < init && init < layout && layout < framed &&
                framed < released && released < total)
        << text;
    EXPECT_TRUE(hello < total) << text;
}

TEST_F(DisplayProcess, AShiftJisCharacterShowsAsABoxTwoCellsWide)
{
    Devsim devsim;
    const std::string out = at("out");
    ASSERT_TRUE(devsim.start(out));
    importDisplay(devsim.port, {{"CapCharacterSet", "dword:0000000b"},
                                {"DeviceRows", "dword:00000004"},
                                {"DeviceColumns", "dword:00000020"},
                                {"CharacterSetListSC", "\"437,932\""}});
    std::string all;
    // 82 A0 in BinaryConversion 1: each byte as two characters 0x30 + nibble.
    const plat::testing::OposctlRun run =
        control({"claim", "1000", "enable", "set", "CharacterSet", "932", "set", "BinaryConversion", "1", "call",
                 "DisplayText", "4182:042", "0", "get", "CharacterSet", "release", "close"},
                all);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << all;
    EXPECT_TRUE(contains(run.lines, "get CharacterSet value=932")) << all;
    devsim.stop();
    expectPictureOf(out, 'a', {"A\x82\xA0" "B"}, 932);
    const std::vector<std::string> log = logLines(out);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l == "DISPLAY layout a"; }));
}

// The display's statistics: a DisplayText counts "OnlineTransitionCount". With only its default
// attribute it is a maker's statistic ("ManufacturerSpecific"); with StatsOnlineTransitionCount
// 0x107 a UnifiedPOS one ("Parameter"). The file is named by the category and the logical name.
TEST_F(DisplayProcess, DisplayTextCountsTheOnlineTransitions)
{
    const struct {
        const char* attribute;   // StatsOnlineTransitionCount, or none
        const char* entry;
    } rows[] = {
        {nullptr, "ManufacturerSpecific"},
        {"dword:00000107", "Parameter"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.entry);
        Devsim devsim;
        ASSERT_TRUE(devsim.start(at(std::string("out-") + r.entry)));
        std::vector<std::pair<std::string, std::string>> values = {{"CapStatisticsReporting", "dword:00000001"},
                                                                   {"CapUpdateStatistics", "dword:00000001"}};
        if (r.attribute) values.emplace_back("StatsOnlineTransitionCount", r.attribute);
        importDisplay(devsim.port, values);
        const std::string kit = "Windows Registry Editor Version 5.00\r\n\r\n"
                                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0]\r\n"
                                "\"TemporaryDir\"=\"C:\\\\Temp\"\r\n\"Statistics\"=\"Stats\"\r\n";
        ASSERT_TRUE(plat::writeFileAtomic(at("kit.reg"), kit));
        std::string out;
        ASSERT_EQ(plat::runProcess(kBin + "/reg", {"import", at("kit.reg")}, 20000, &out), std::optional<DWORD>(0))
            << out;
        ASSERT_TRUE(plat::createDirectories(at("Temp/Stats"), 0770));
        ::unlink(at("Temp/Stats/LineDisplayLD1.xml").c_str());
        std::string all;
        const plat::testing::OposctlRun run = control(
            {"claim", "1000", "enable", "call", "DisplayText", "A", "0", "call", "RetrieveStatistics",
             "@s:OnlineTransitionCount", "release", "close"},
            all);
        ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << all;
        const auto line = std::find_if(run.lines.begin(), run.lines.end(),
                                       [](const std::string& l) { return l.rfind("call RetrieveStatistics rc=0", 0) == 0; });
        ASSERT_NE(line, run.lines.end()) << all;
        const std::string entry = std::string("<") + r.entry + "><Name>OnlineTransitionCount</Name><Value>1</Value></" +
                                  r.entry + ">";
        std::string compact;
        for (char c : *line)
            if (c != ' ') compact += c;
        // The text as oposctl writes it: line breaks as \x0A, without the blanks.
        std::string plain;
        for (size_t i = 0; i < compact.size(); ++i)
            if (compact.compare(i, 4, "\\x0A") == 0) i += 3;
            else plain += compact[i];
        EXPECT_NE(plain.find(entry), std::string::npos) << *line;
        EXPECT_TRUE(plat::readFile(at("Temp/Stats/LineDisplayLD1.xml"))) << all;
    }
}

}   // namespace
