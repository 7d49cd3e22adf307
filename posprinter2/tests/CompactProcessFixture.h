// The compact and standard families as an application reaches them, each a process of its own:
// PrinterServiceB.so registered with regsvr, the logical device imported with reg, devsim's model
// on loopback with a person at its input, and oposctl driving the device. Shared by
// PocketProcessTest.cpp, PocketMultiFontProcessTest.cpp and StandardProcessTest.cpp.
#pragma once

#include "posprinter2/tests/family/FamilyModuleFixture.h"

#include "platform/testing/RegistryRootTest.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace posprinter2_family {

inline const std::string kModule = kBin + "/PrinterServiceB.so";

// The setting mode entered with the model byte, the paper-width record ('B' 80 mm, 'C' 58 mm), the
// mode left: the printer restarts.
inline std::string settingEnter(int modelByte) { return plat::format("FS | 7F %02X 01 FE 80 00 00\n", modelByte); }
inline const std::string kSettingRecord = "GS ( C 06 00 00 01 80 23 34 ";
inline std::string settingLeave(int modelByte) { return plat::format("FS | 7F %02X 02 FD 01 00 00\n", modelByte); }

class CompactProcess : public plat::testing::RegistryRootTest {
protected:
    // devsim's model and the logical device `device` for the device name, its DeviceID the
    // model's id, with further value lines.
    void install(const std::string& model, const std::string& device, const std::string& name, int modelId,
                 const std::string& moreValues = "")
    {
        installValues(model, device,
                      plat::format("\"DeviceName\"=\"%s\"\r\n"
                                   "\"DeviceID\"=dword:%08x\r\n"
                                   "\"StandAlone\"=dword:00000001\r\n%s",
                                   name.c_str(), modelId, moreValues.c_str()));
    }
    // devsim's model and the logical device `device` with exactly these value lines besides its
    // port (the model id and the operation as the caller gives them, or not at all).
    void installValues(const std::string& model, const std::string& device, const std::string& values)
    {
        ASSERT_TRUE(devsim.startTyped(model, at("devsim")));
        registerAndImport(kModule, device,
                          plat::format("\"Port\"=\"TCP:127.0.0.1:%d\"\r\n\"InternalVersion\"=dword:001e8480\r\n%s",
                                       devsim.port, values.c_str()),
                          at("devices.reg"));
    }
    // The logical device refused as another printer than its own: 106 with 10003 and the
    // service's reason, at the claim in stand-alone operation, at the enabling in shared operation
    // (the first step that meets the printer there); nothing is printed.
    void expectWrongPrinter(const std::string& device, bool standAlone, const std::string& reason)
    {
        const plat::testing::OposctlRun run = plat::testing::runOposctl(
            kBin, {"POSPrinter", device, "claim", "1000", "enable", "call", "PrintNormal", "2", "Sale\\n", "close"},
            240000);
        ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::StepFailed)) << run.text();
        const std::string step = standAlone ? "claim rc=106" : "enable rc=106";
        const auto refused = std::find_if(run.lines.begin(), run.lines.end(),
                                          [&](const std::string& l) { return l.rfind(step, 0) == 0; });
        ASSERT_NE(refused, run.lines.end()) << run.text();
        EXPECT_NE(refused->find("ext=10003"), std::string::npos) << *refused;
        EXPECT_NE(refused->find("reason=\"" + reason), std::string::npos) << *refused;
        if (!standAlone) {
            EXPECT_TRUE(has(run.lines, "claim rc=0 ext=0")) << run.text();
        }
        const std::string log = plat::readFile(at("devsim") + "/commands.log").value_or("");
        EXPECT_EQ(log.find("TEXT \"Sale\""), std::string::npos) << log;
    }
    // oposctl run to its end, and what devsim logged meanwhile.
    plat::testing::OposctlRun runLogged(const std::vector<std::string>& args, std::string& log)
    {
        plat::testing::OposctlRun run = plat::testing::runOposctl(kBin, args, 240000);
        const std::string all = plat::readFile(at("devsim") + "/commands.log").value_or("");
        log = all.substr(std::min(logged, all.size()));
        logged = all.size();
        return run;
    }
    std::optional<devsim::Bitmap> page(int number) const
    {
        return devsim::readPng(at("devsim") + plat::format("/page-%04d.png", number));
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The one DirectIO line of a run ("call DirectIO rc=.. ext=.. arg2=.. arg3=.."), else the run's text.
    static std::string directIoLine(const plat::testing::OposctlRun& run)
    {
        for (const std::string& line : run.lines)
            if (line.rfind("call DirectIO ", 0) == 0) return line;
        return run.text();
    }
    // DirectIO 2100 in a run of its own, three times: 0 with both of devsim's sensors off, 1 once
    // sensor 2 is on, -1 once sensor 3 is. What devsim logged in the three runs comes back.
    std::string expectSensorStatus(const std::string& device)
    {
        std::string all;
        const auto status = [&] {
            std::string log;
            const plat::testing::OposctlRun run = runLogged(
                {"POSPrinter", device, "claim", "1000", "enable", "call", "DirectIO", "2100", "@0", "@s:", "release",
                 "close"},
                log);
            EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text() << log;
            all += log;
            return directIoLine(run);
        };
        EXPECT_EQ(status(), "call DirectIO rc=0 ext=0 arg2=0 arg3=\"\"");
        EXPECT_TRUE(devsim.type("sensor 2 on", "devsim sensor 2 on"));
        EXPECT_EQ(status(), "call DirectIO rc=0 ext=0 arg2=1 arg3=\"\"");
        EXPECT_TRUE(devsim.type("sensor 3 on", "devsim sensor 3 on"));
        EXPECT_EQ(status(), "call DirectIO rc=0 ext=0 arg2=-1 arg3=\"\"");
        return all;
    }
    // The first run's setting write in the log: value 113 (GS I q) tells whether the setting is
    // made, value 112 (GS I p) is asked for the paper's record in front of the write, which carries
    // the model byte and the record byte; the printer restarts once. `before` comes first.
    static void expectSettingWritten(const std::string& log, int modelByte, char record,
                                     const std::string& before = "")
    {
        std::vector<std::string> wanted = {"GS I 71\n", "GS I 70\n", settingEnter(modelByte),
                                           kSettingRecord + plat::format("%02X\n", record) + settingLeave(modelByte),
                                           "-- restart"};
        if (!before.empty()) wanted.insert(wanted.begin(), before);
        EXPECT_EQ(inOrder(log, wanted).size(), wanted.size()) << log;
        EXPECT_EQ(occurrences(log, "-- restart"), 1u) << log;
    }
    static void expectNothingWritten(const std::string& log)
    {
        EXPECT_EQ(log.find("FS | 7F"), std::string::npos) << "nothing written: " << log;
        EXPECT_EQ(log.find("-- restart"), std::string::npos) << log;
    }
    // The receipt twice: both runs rc=0 throughout with the two lines on their page; the first
    // asks the setting and the paper width (GS I q, GS I p), writes the setting with the model
    // byte and the paper's record byte, and waits for the one restart; the second writes nothing.
    void receiptTwice(const std::string& device, int modelByte, char record, bool fontB)
    {
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(::testing::Message() << "run " << run);
            std::string log;
            const plat::testing::OposctlRun r =
                runLogged({"POSPrinter", device, "claim", "1000", "enable", "call", "PrintNormal", "2",
                           "Receipt line 1\\nTOTAL 12.34\\n", "call", "CutPaper", "90", "release", "close"},
                          log);
            ASSERT_TRUE(plat::testing::endedWith(r, plat::testing::OposctlExit::Success)) << r.text() << log;
            for (const char* line : {"claim rc=0 ext=0", "enable rc=0 ext=0", "call PrintNormal rc=0 ext=0",
                                     "call CutPaper rc=0 ext=0", "release rc=0 ext=0", "close rc=0 ext=0"})
                EXPECT_TRUE(has(r.lines, line)) << line << "\n" << r.text();
            const std::optional<devsim::Bitmap> picture = page(run);
            ASSERT_TRUE(picture) << log;
            const int first =
                pageRowOf(*picture,
                          devsim::renderTextLine("Receipt line 1", 1, 1, devsim::Emphasis::Off,
                                                 fontB ? devsim::TextFont::B : devsim::TextFont::A));
            ASSERT_GE(first, 0) << log;
            EXPECT_GT(pageRowOf(*picture,
                                devsim::renderTextLine("TOTAL 12.34", 1, 1, devsim::Emphasis::Off,
                                                       fontB ? devsim::TextFont::B : devsim::TextFont::A),
                                0, first + 1),
                      first)
                << log;
            if (run == 1) {
                expectSettingWritten(log, modelByte, record);
                EXPECT_EQ(inOrder(log, {"-- restart", "TEXT \"Receipt line 1\""}).size(), 2u) << log;
            } else {
                expectNothingWritten(log);
            }
        }
    }
    DevsimProgram devsim;
    size_t logged = 0;
};

// Whether the page holds dots in the columns [from, to) of the rows [top, top + rows).
inline bool inkIn(const devsim::Bitmap& page, int top, int rows, int from, int to)
{
    for (int y = std::max(top, 0); y < std::min(top + rows, page.height); ++y)
        for (int x = from; x < std::min(to, page.width); ++x)
            if (page.at(x, y)) return true;
    return false;
}

}   // namespace posprinter2_family
