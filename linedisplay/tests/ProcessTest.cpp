// The line display service as an installation uses it: registered with regsvr, its logical device
// set up with reg import, opened by oposctl against the devsim program on loopback (each a process).
#include "platform/base/Process.h"
#include "platform/gdi/Image.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include "outside/devsim/LineDisplay.h"
#include "outside/devsim/Printer.h"
#include "platform/base/Path.h"
#include "testing/DevsimProgram.h"
#include "testing/ModuleInstallation.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

namespace {

const std::string kBin = POS_BIN_DIR;
const std::string kModule = kBin + "/LineDisplayServiceL.so";

// devsim's RC-80T until the test ends, stopped as a person stops it; more: further options.
struct Devsim : suitetest::DevsimProgram {
    bool start(const std::string& folder, const std::vector<std::string>& more = {})
    {
        extra = more;
        return DevsimProgram::start("RC80T", folder);
    }
};

class DisplayProcess : public suitetest::ModuleInstallation {
protected:
    void SetUp() override
    {
        ModuleInstallation::SetUp();
        ASSERT_TRUE(suitetest::registerModule(kModule));
    }
    // The logical device LD1 on devsim's port: a 2 x 20 display unless values replaces some (by name,
    // each "name"=value as the .reg file writes it: - deletes the value).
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
        ASSERT_TRUE(suitetest::importRegistry(file, text));
    }
    // Runs oposctl on LD1 with these actions (and environment); every line of it joined, for
    // messages.
    plat::testing::OposctlRun control(const std::vector<std::string>& actions, std::string& all,
                                      const std::vector<std::string>& environment = {})
    {
        std::vector<std::string> args = {"LineDisplay", "LD1"};
        args.insert(args.end(), actions.begin(), actions.end());
        plat::testing::OposctlRun run = plat::testing::runOposctl(kBin, args, 60000, environment);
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

// An open that the device's values refuse says which value of which key is missing or wrong.
TEST_F(DisplayProcess, AnOpenRefusedByItsValuesNamesThem)
{
    // oposctl's quoting: a backslash and a quote of the reason behind a backslash each.
    const std::string key =
        "HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\OLEforRetail\\\\ServiceOPOS\\\\LineDisplay\\\\LD1";
    struct Row {
        std::vector<std::pair<std::string, std::string>> values;
        std::string reason;
        const char* from;
    };
    const Row rows[] = {
        /* 0 */ {{{"DeviceRows", "-"}},
                 "the registry key " + key + " has no number (DWORD) value \\\"DeviceRows\\\"",
                 "a required number"},
        /* 1 */
        {{{"CustomGlyphList", "-"}},
         "the registry key " + key + " has no text value \\\"CustomGlyphList\\\"",
         "a required text"},
        /* 2 */
        {{{"DeviceRows", "dword:00000003"}},
         "the value \\\"DeviceRows\\\" of the registry key " + key +
             " 3 with \\\"DeviceColumns\\\" 20 and \\\"CapCharacterSet\\\" 10 names no display mode",
         "a geometry without a mode"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].from);
        importDisplay(9, rows[i].values);
        std::string all;
        control({"close"}, all);
        EXPECT_NE(all.find("open rc=106 (OPOS_E_ILLEGAL) ext=0 openresult=306"), std::string::npos) << all;
        EXPECT_NE(all.find("reason=\"" + rows[i].reason), std::string::npos) << rows[i].reason << "\n" << all;
    }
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

// The rows of each DISPLAY "row" "row" line in order, with the line's "@N " time when the log
// has times (else 0).
struct ShownRows {
    std::uint64_t ms;
    std::vector<std::string> rows;
};
std::vector<ShownRows> shownRows(const std::vector<std::string>& log)
{
    std::vector<ShownRows> shown;
    for (std::string line : log) {
        std::uint64_t ms = 0;
        if (line.rfind("@", 0) == 0) {
            ms = std::strtoull(line.c_str() + 1, nullptr, 10);
            line = line.substr(line.find(' ') + 1);
        }
        if (line.rfind("DISPLAY \"", 0) != 0) continue;
        ShownRows entry{ms, {}};
        for (size_t at = line.find('"'); at != std::string::npos;) {
            const size_t end = line.find('"', at + 1);
            if (end == std::string::npos) break;
            entry.rows.push_back(line.substr(at + 1, end - at - 1));
            at = line.find('"', end + 1);
        }
        shown.push_back(entry);
    }
    return shown;
}

// The line ends on devsim's display: after a line feed that follows a full row the next character
// lands at the start of the next row, and a line feed at the last row that only an escape
// sequence follows does not scroll the display.
TEST_F(DisplayProcess, LineEndsAfterAFullRowAndBeforeAnEscapeSequence)
{
    Devsim devsim;
    const std::string out = at("out");
    ASSERT_TRUE(devsim.start(out));
    importDisplay(devsim.port);
    std::string all;
    const plat::testing::OposctlRun run =
        control({"claim", "1000", "enable", "call", "DisplayTextAt", "0", "0", "s:ABCDEFGHIJKLMNOPQRST\\nU", "0",
                 "call", "DisplayTextAt", "1", "5", "s:EF\\n\\e|N", "0", "release", "close"},
                all);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << all;
    devsim.stop();
    const std::vector<std::string> log = logLines(out);
    std::string text;
    for (const auto& l : log) text += l + "\n";
    // The rows after each text: U where the display's cursor stood, then EF beside it, unscrolled.
    const std::vector<ShownRows> shown = shownRows(log);
    ASSERT_FALSE(shown.empty()) << text;
    EXPECT_EQ(shown.back().rows, (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRST", "U    EF             "})) << text;
    expectPictureOf(out, 'e', {"ABCDEFGHIJKLMNOPQRST", "U    EF"});
}

TEST_F(DisplayProcess, MarqueeWalksTheFilledWindowAcrossTheViewport)
{
    Devsim devsim;
    const std::string out = at("out");
    ASSERT_TRUE(devsim.start(out));
    importDisplay(devsim.port);
    std::string all;
    const plat::testing::OposctlRun run =
        control({"claim", "1000", "enable", "call", "CreateWindow", "0", "0", "2", "20", "2", "40", "set",
                 "MarqueeType", "5", "call", "DisplayText", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd", "0", "set",
                 "MarqueeUnitWait", "100", "set", "MarqueeType", "3", "wait-events", "2000", "set", "MarqueeType", "0",
                 "release", "close"},
                all);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << all;
    for (const char* line : {"call CreateWindow rc=0", "set MarqueeType rc=0", "call DisplayText rc=0",
                             "set MarqueeUnitWait rc=0"})
        EXPECT_TRUE(contains(run.lines, line)) << line << "\n" << all;
    devsim.stop();

    const std::vector<ShownRows> shown = shownRows(logLines(out));
    ASSERT_FALSE(shown.empty());
    // The fill sent nothing: the text appears only as the marquee walks it in from the right, a
    // new picture each step.
    std::vector<std::string> frames;
    for (const ShownRows& s : shown)
        if (!s.rows.empty() && s.rows[0].find('A') != std::string::npos &&
            (frames.empty() || frames.back() != s.rows[0]))
            frames.push_back(s.rows[0]);
    ASSERT_GE(frames.size(), 10u);
    EXPECT_EQ(frames[0], std::string(19, ' ') + "A");
    EXPECT_EQ(frames[9], std::string(10, ' ') + "ABCDEFGHIJ");
    expectPictureOf(out, 'e', shown.back().rows);
}

// Two marquee windows beside a graphic window: the display draws the graphic window between the
// steps, so every marquee waits at least 15 ms a cell of the marquee areas together (two 1 x 10
// viewports: 300 ms), whatever its MarqueeUnitWait (100 ms) says.
TEST_F(DisplayProcess, MarqueesBesideAGraphicWindowWaitForTheirAreas)
{
    Devsim devsim;
    const std::string out = at("out");
    ASSERT_TRUE(devsim.start(out, {"--log-times"}));
    importDisplay(devsim.port);
    std::string all;
    const plat::testing::OposctlRun run =
        control({"claim", "1000", "enable", "call", "DirectIO", "2", "@0", "@s:", "call", "CreateWindow", "0", "160",
                 "16", "32", "16", "32", "call", "CreateWindow", "0", "0", "1", "10", "1", "20", "set", "MarqueeType", "5",
                 "call", "DisplayText", "ABCDEFGHIJKLMNOPQRST", "0", "set", "MarqueeUnitWait", "100", "set",
                 "MarqueeType", "3", "call", "CreateWindow", "1", "0", "1", "10", "1", "20", "set", "MarqueeType", "5",
                 "call", "DisplayText", "abcdefghijklmnopqrst", "0", "set", "MarqueeUnitWait", "100", "set",
                 "MarqueeType", "3", "wait-events", "3000", "release", "close"},
                all);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << all;
    devsim.stop();

    // Beside the graphic window the display draws the character windows' text as graphics; every
    // block of a window comes framed by its viewport. The first window's blocks once the second
    // one's first block came: one a step.
    const std::vector<std::string> log = logLines(out);
    std::vector<std::uint64_t> steps;
    bool bothRun = false;
    std::string text;
    for (const std::string& line : log) {
        text += line + "\n";
        if (line.rfind("@", 0) != 0) continue;
        const std::string what = line.substr(line.find(' ') + 1);
        bothRun = bothRun || what == "DISPLAY window 1 from 1,2 to 10,2";
        if (bothRun && what == "DISPLAY window 1 from 1,1 to 10,1")
            steps.push_back(std::strtoull(line.c_str() + 1, nullptr, 10));
    }
    ASSERT_GE(steps.size(), 4u) << text;
    std::vector<std::uint64_t> gaps;
    for (size_t i = 1; i < steps.size(); ++i) gaps.push_back(steps[i] - steps[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    EXPECT_GE(gaps[gaps.size() / 2], 290u) << text;
}

TEST_F(DisplayProcess, TeletypeTypesOneCharacterPerInterCharacterWait)
{
    Devsim devsim;
    const std::string out = at("out");
    ASSERT_TRUE(devsim.start(out, {"--log-times"}));
    importDisplay(devsim.port);
    std::string all;
    const plat::testing::OposctlRun run =
        control({"claim", "1000", "enable", "set", "InterCharacterWait", "100", "call", "DisplayText", "AB", "0",
                 "wait-events", "1000", "release", "close"},
                all);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << all;
    EXPECT_TRUE(contains(run.lines, "call DisplayText rc=0")) << all;
    devsim.stop();

    const std::vector<ShownRows> shown = shownRows(logLines(out));
    const auto first = [&](const std::string& row0) {
        return std::find_if(shown.begin(), shown.end(),
                            [&](const ShownRows& s) { return !s.rows.empty() && s.rows[0] == row0; });
    };
    const auto a = first("A" + std::string(19, ' ')), ab = first("AB" + std::string(18, ' '));
    ASSERT_NE(a, shown.end());
    ASSERT_NE(ab, shown.end());
    // devsim stamps a display when it has handled it, so a busy machine can stamp the first one
    // late by a few milliseconds; typed without the wait, the two would stand under a millisecond
    // apart.
    EXPECT_GE(ab->ms - a->ms, 50u);
    expectPictureOf(out, 'e', {"AB", ""});
}

TEST_F(DisplayProcess, HealthChecksAndTheSetupDialogArePictured)
{
    Devsim devsim;
    const std::string out = at("out");
    ASSERT_TRUE(devsim.start(out));
    importDisplay(devsim.port, {{"DeviceName", "\"RC-80T front display\""}});
    const std::string shots = at("shots");
    ASSERT_TRUE(plat::createDirectories(shots, 0700));
    std::string all;
    const plat::testing::OposctlRun run = control(
        {"claim", "1000", "enable", "call", "CheckHealth", "2", "call", "CheckHealth", "3", "get", "CheckHealthText",
         "call", "DirectIO", "-88127", "@1", "@s:", "release", "close"},
        all, {"QT_QPA_PLATFORM=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots, "POSSUITE_QUIT_AFTER_SHOT=1"});
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << all;
    for (const char* line : {"call CheckHealth rc=0", "get CheckHealthText value=\"Interactive HCheck: Canceled\"",
                             "call DirectIO rc=0 ext=0 arg2=1"})
        EXPECT_TRUE(contains(run.lines, line)) << line << "\n" << all;
    // Headless with OK pressed: the setup dialog keeps the device's mode (2 x 20, CapCharacterSet 10).
    std::string again;
    const plat::testing::OposctlRun ok =
        control({"dialogs", "ok", "call", "DirectIO", "-88127", "@1", "@s:", "close"}, again, {"POSSUITE_UI=headless"});
    ASSERT_TRUE(plat::testing::endedWith(ok, plat::testing::OposctlExit::Success)) << again;
    EXPECT_TRUE(contains(ok.lines, "dialog \"Device Specific Settings\" ok")) << again;
    devsim.stop();
    // Level 2's text on the display: the heading, then the device's name from its key, cut to the
    // row (the first 9 of its characters on a 20-column display).
    expectPictureOf(out, 'e', {"External HCheck!!", "DeviceName=RC-80T fr"});
    std::string names;
    bool health = false, settings = false;
    for (const auto& n : plat::listDirectory(shots)) {
        names += n + "\n";
        health = health || n.rfind("LineDisplay_CheckHealthInteractive-", 0) == 0;
        settings = settings || n.rfind("Device_Specific_Settings-", 0) == 0;
    }
    EXPECT_TRUE(health) << names;
    EXPECT_TRUE(settings) << names;

    plat::resetRegistry();
    for (const auto& [name, value] : {std::pair{u"CapCharacterSet", 10u}, {u"DeviceRows", 2u}, {u"DeviceColumns", 20u}})
        EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\LD1", name),
                  std::optional<DWORD>(value));
}

}   // namespace

// Whether dot (x, y) of the display's glass is lit in devsim's display.png.
bool litDot(const devsim::Bitmap& png, int x, int y)
{
    const int k = devsim::line::kPixelsPerDot;
    return png.at(x * k + 1, y * k + 1) != 0;
}

TEST_F(DisplayProcess, AUserGlyphIsSentAndDrawnInPlaceOfTheFont)
{
    Devsim devsim;
    const std::string out = at("out");
    ASSERT_TRUE(devsim.start(out));
    importDisplay(devsim.port);
    // 16 rows of 80 (the glyph's first column lit), each byte as two characters 0x30 + nibble.
    std::string rows;
    for (int r = 0; r < 16; ++r) rows += "80";
    std::string all;
    const plat::testing::OposctlRun run =
        control({"claim", "1000", "enable", "set", "BinaryConversion", "1", "call", "DefineGlyph", "65", rows, "set",
                 "BinaryConversion", "0", "call", "DisplayText", "A", "0", "release", "close"},
                all);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << all;
    EXPECT_TRUE(contains(run.lines, "call DefineGlyph rc=0")) << all;
    EXPECT_TRUE(contains(run.lines, "call DisplayText rc=0")) << all;
    devsim.stop();
    const std::vector<std::string> log = logLines(out);
    std::string text;
    for (const auto& l : log) text += l + "\n";
    // The command as it arrived: 1B 26 02 41 41 08, then 8 columns of 2 bytes.
    EXPECT_TRUE(contains(log, "DISPLAY user glyphs 41-41 (2 bytes a column): 1B 26 02 41 41 08 FF FF 00 00 00 00 00 00 "
                              "00 00 00 00 00 00 00 00"))
        << text;
    // The first cell of layout 'e' (8 x 16 dots from 48, 8): its first column lit, the rest dark.
    const auto png = devsim::readPng(plat::joinPath(out, "display.png"));
    ASSERT_TRUE(png);
    for (int y = 0; y < 16; ++y) {
        EXPECT_TRUE(litDot(*png, 48, 8 + y)) << y;
        for (int x = 1; x < 8; ++x) EXPECT_FALSE(litDot(*png, 48 + x, 8 + y)) << x << "," << y;
    }
}

TEST_F(DisplayProcess, ABitmapDownloadedByDirectIOShowsInAGraphicWindow)
{
    Devsim devsim;
    const std::string out = at("out");
    ASSERT_TRUE(devsim.start(out));
    importDisplay(devsim.port);
    // A 1-bit 64 x 32 picture: a frame and a diagonal; and a 24-bit one, which cannot be used.
    auto lit = [](int x, int y) { return x == 0 || y == 0 || x == 63 || y == 31 || x == 2 * y; };
    auto picture = plat::gdi::makeDib(64, 32, 1);
    ASSERT_TRUE(picture);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) picture->setPixel(x, y, lit(x, y) ? 0x000000 : 0xFFFFFF);
    const std::string file = at("logo.bmp"), colour = at("colour.bmp");
    const std::vector<BYTE> bytes = plat::gdi::encodeBmp(*picture);
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string(bytes.begin(), bytes.end())));
    auto deep = plat::gdi::makeDib(8, 8, 24);
    ASSERT_TRUE(deep);
    const std::vector<BYTE> deepBytes = plat::gdi::encodeBmp(*deep);
    ASSERT_TRUE(plat::writeFileAtomic(colour, std::string(deepBytes.begin(), deepBytes.end())));

    std::string all;
    const plat::testing::OposctlRun run =
        control({"claim", "1000", "enable", "call", "DirectIO", "3", "@1", "@s:" + colour, "call", "DirectIO", "3", "@1",
                 "@s:" + file, "call", "DirectIO", "2", "@0", "@s:", "call", "CreateWindow", "0", "0", "64", "256", "64",
                 "256", "call", "DisplayText", "\\e|1B", "0", "release", "close"},
                all);
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::StepFailed)) << all;
    EXPECT_TRUE(contains(run.lines, "call DirectIO rc=114 (OPOS_E_EXTENDED) ext=202")) << all;
    for (const char* line : {"call CreateWindow rc=0", "call DisplayText rc=0", "release rc=0", "close rc=0"})
        EXPECT_TRUE(contains(run.lines, line)) << line << "\n" << all;
    devsim.stop();
    const std::vector<std::string> log = logLines(out);
    std::string text;
    for (const auto& l : log) text += l + "\n";
    // One download only: the 24-bit file sent nothing.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("DISPLAY bitmaps", 0) == 0; }),
              1)
        << text;
    EXPECT_TRUE(contains(log, "DISPLAY bitmaps 1 (260 bytes)")) << text;
    EXPECT_TRUE(contains(log, "DISPLAY graphic window 0,0 256x64 mode 1")) << text;
    EXPECT_TRUE(contains(log, "DISPLAY bitmap 1 at 0,0")) << text;
    // The picture at the window's origin, dot for dot.
    const auto png = devsim::readPng(plat::joinPath(out, "display.png"));
    ASSERT_TRUE(png);
    size_t differ = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) differ += litDot(*png, x, y) != lit(x, y);
    EXPECT_EQ(differ, 0u);
    EXPECT_FALSE(litDot(*png, 100, 40));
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

