// The firmware compare and update as an application runs them: the module with the firmware
// library beside it, the simulated QV-C47II on loopback, oposctl. A newer file compares newer, its
// update reports its progress and its end and the printer restarts with the file's firmware (a
// second compare says the same); a file for another model or a damaged one gives 114/281; a
// library that group or others may write is not loaded.
#include "posprinter/tests/DevsimInstallation.h"

#include "outside/FirmwareLib2/FirmwareFile.h"
#include "outside/devsim/Firmware.h"
#include "platform/opos/OposConstants.h"

#include <sys/stat.h>

#include <filesystem>

using namespace posprinter::testing;
using namespace plat::opos;

namespace {

// Runs the firmware calls against a simulated printer and checks both sides: what oposctl prints
// and what the printer records. A test prepares its files, installs the module for one device,
// then hands oposctl a list of steps to run between open and close. Output lines are picked by how
// they begin and compared whole with the expected codes. Since an update's outcome arrives as
// status and error events, the update scripts wait for a final status before their later steps.
// The last test changes the library file's mode between runs and reads the capabilities.
class FirmwareEndToEnd : public posprinter::testing::DevsimInstallation {
public:
    FirmwareEndToEnd() : DevsimInstallation("QV-C47II") {}

protected:
    std::string firmwareFile(const std::string& name, const firmwarelib::FirmwareFile& f)
    {
        const std::string path = at(name);
        // EXPECT, because gtest's ASSERT needs a function returning void and this helper returns a
        // string; a failed write is recorded and the path still comes back.
        EXPECT_TRUE(plat::writeFileAtomic(path, firmwarelib::buildFirmwareFile(f)));
        return path;
    }
    // A line of oposctl's output that begins with head.
    static std::string lineOf(const std::vector<std::string>& lines, const std::string& head, size_t nth = 0)
    {
        // The && evaluates nth-- for matching lines alone, so nth counts matches from 0. With nth
        // = 1 the first match compares 1 with 0 and leaves 0, and the second is returned.
        for (const auto& l : lines)
            if (l.starts_with(head) && nth-- == 0) return l;
        return {};
    }
};

TEST_F(FirmwareEndToEnd, ANewerFileComparesNewerAndItsUpdateRestartsThePrinterWithIt)
{
    Install(kModule, {{"C47II", "QV-C47II"}}, 1);
    // Four blocks of the library's 32 KiB: progress in tenths between the blocks.
    const std::string file = firmwareFile("new.fw", {"QV-C47II", "1.10 TLV", std::string(120000, '\x5A')});
    std::vector<std::string> lines;
    // The order matters: UpdateFirmware's own result does not tell the outcome, so wait-status has
    // to stand between it and the second compare. Other codes than 2200 are listed too, so that a
    // different ending also ends the wait and shows up in the status check.
    const ::testing::AssertionResult ran = oposctl({"POSPrinter",
                                                    "C47II",
                                                    "claim",
                                                    "1000",
                                                    "enable",
                                                    "get",
                                                    "CapUpdateFirmware",
                                                    "call",
                                                    "CompareFirmwareVersion",
                                                    file,
                                                    "@0",
                                                    "call",
                                                    "UpdateFirmware",
                                                    file,
                                                    "wait-status",
                                                    "120000",
                                                    "since-open",
                                                    "2200",
                                                    "2201",
                                                    "2202",
                                                    "2203",
                                                    "2204",
                                                    "2205",
                                                    "call",
                                                    "CompareFirmwareVersion",
                                                    file,
                                                    "@0",
                                                    "call",
                                                    "PrintNormal",
                                                    "2",
                                                    "s:after\\n",
                                                    "release",
                                                    "close"},
                                                   lines);
    ASSERT_TRUE(ran);
    const std::string all = joined(lines);
    EXPECT_EQ(lineOf(lines, "get CapUpdateFirmware"), "get CapUpdateFirmware value=1") << all;
    EXPECT_EQ(lineOf(lines, "call CompareFirmwareVersion"),
              plat::format("call CompareFirmwareVersion rc=0 ext=0 arg2=%d", OPOS_CFV_FIRMWARE_NEWER))
        << all;
    EXPECT_EQ(lineOf(lines, "call UpdateFirmware"), "call UpdateFirmware rc=0 ext=0") << all;
    EXPECT_EQ(lineOf(lines, "wait-status"), "wait-status status=2200")
        << all << joined(printer->commandLog());
    // Each tenth once, in order, before the end; no error.
    std::vector<int> progress;
    // The prefix status=21 takes the 21xx codes and leaves out 2200 and its neighbours. The number
    // after the last = is parsed, so a line ending in status=2130 adds 2130.
    for (const auto& l : lines)
        if (l.starts_with("event SOStatusUpdate status=21"))
            progress.push_back(std::atoi(l.c_str() + l.rfind('=') + 1));
    // Fatal, since front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(progress.empty()) << all;
    // Sorted still permits equal neighbours; adjacent_find excludes them, so together the two
    // checks require strictly rising codes.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << all;
    EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end()) << all;
    // With the order checked, the first and last codes bound the rest: progress stays between 10
    // and 90 above the base, and the end is told by 2200 instead of a progress of 100.
    EXPECT_GE(progress.front(), OPOS_SUE_UF_PROGRESS + 10);
    EXPECT_LE(progress.back(), OPOS_SUE_UF_PROGRESS + 90);
    EXPECT_EQ(occurrences(all, "event SOError"), 0u) << all;

    // Asked of the simulated printer itself: one load, so neither compare loaded anything.
    EXPECT_EQ(devsim::firmwareLoads(*printer), 1u);
    EXPECT_EQ(printer->setting("PrinterSpec/Product/FirmwareVersion"), "1.10 TLV");
    // nth = 1 picks the second compare, which runs after the update has ended; file and printer
    // now both say 1.10 TLV.
    EXPECT_EQ(lineOf(lines, "call CompareFirmwareVersion", 1),
              plat::format("call CompareFirmwareVersion rc=0 ext=0 arg2=%d", OPOS_CFV_FIRMWARE_SAME))
        << all;
    // The printer was claimed and set up again: printing goes on.
    EXPECT_EQ(lineOf(lines, "call PrintNormal"), "call PrintNormal rc=0 ext=0") << all;
}

TEST_F(FirmwareEndToEnd, FilesTheLibraryRefuses)
{
    Install(kModule, {{"C47II", "QV-C47II"}}, 1);
    const std::string other = firmwareFile("other.fw", {"RC-80T", "1.10 TLV", "image"});
    std::string damaged = firmwarelib::buildFirmwareFile({"QV-C47II", "1.10 TLV", "image"});
    damaged.back() ^= 0x01;
    ASSERT_TRUE(plat::writeFileAtomic(at("damaged.fw"), damaged));
    struct Row {
        int n;
        std::string file;
        std::string line;
        const char* source;
    };
    // missing.fw is a path that nothing here writes; it gives OPOS_E_NOEXIST with ext 0, while the
    // two unusable files share one extended code.
    const Row rows[] = {
        {0, other,
         plat::format(
             "call CompareFirmwareVersion rc=%d (OPOS_E_EXTENDED) ext=%d (OPOS_EFIRMWARE_BAD_FILE) arg2=-1",
             OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE),
         "a file for another model: 114/281"},
        {1, at("damaged.fw"),
         plat::format(
             "call CompareFirmwareVersion rc=%d (OPOS_E_EXTENDED) ext=%d (OPOS_EFIRMWARE_BAD_FILE) arg2=-1",
             OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE),
         "a wrong checksum: 114/281"},
        {2, at("missing.fw"),
         plat::format("call CompareFirmwareVersion rc=%d (OPOS_E_NOEXIST) ext=0 arg2=-1", OPOS_E_NOEXIST),
         "no such file: 109"},
    };
    for (const Row& r : rows) {
        std::vector<std::string> lines;
        // A refused compare makes oposctl exit with StepFailed, yet the later steps still run,
        // which the PrintNormal line proves. The second argument starts at -1 and is still -1
        // after a refusal.
        ASSERT_TRUE(
            oposctl({"POSPrinter", "C47II", "claim", "1000", "enable", "call", "CompareFirmwareVersion",
                     r.file, "@-1", "call", "PrintNormal", "2", "s:still\\n", "release", "close"},
                    lines, OposctlExit::StepFailed))
            << "row " << r.n;
        EXPECT_EQ(lineOf(lines, "call CompareFirmwareVersion"), r.line) << "row " << r.n << ": " << r.source;
        EXPECT_EQ(lineOf(lines, "call PrintNormal"), "call PrintNormal rc=0 ext=0")
            << "row " << r.n << ": the printer is usable afterwards\n"
            << joined(lines);
    }

    // An update with the other model's file ends in an error event and 2201; nothing is loaded.
    std::vector<std::string> lines;
    // No StepFailed here: unlike the compare, UpdateFirmware accepts the file and the refusal
    // comes as events.
    ASSERT_TRUE(
        oposctl({"POSPrinter", "C47II", "claim", "1000", "enable", "call", "UpdateFirmware", other,
                 "wait-status", "120000", "since-open", "2200", "2201", "2204", "2205", "release", "close"},
                lines));
    const std::string all = joined(lines);
    EXPECT_EQ(lineOf(lines, "wait-status"), "wait-status status=2201") << all;
    EXPECT_EQ(occurrences(
                  all, plat::format("event SOError rc=%d ext=%d", OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE)),
              1u)
        << all;
    EXPECT_EQ(occurrences(all, "status=2200"), 0u) << all;
    EXPECT_EQ(devsim::firmwareLoads(*printer), 0u);
}

// The module copied into a folder of the test's own, with the library beside it in each mode.
TEST_F(FirmwareEndToEnd, ALibraryOthersMayWriteIsNotLoaded)
{
    namespace fs = std::filesystem;
    // The copy keeps the chmod below away from the library in the build folder.
    const std::string folder = at("service");
    fs::create_directories(folder);
    fs::copy_file(kModule, folder + "/PrinterServiceA.so");
    fs::copy_file(kBin + "/FirmwareLib2.so", folder + "/FirmwareLib2.so");
    Install(folder + "/PrinterServiceA.so", {{"C47II", "QV-C47II"}}, 1);
    struct Row {
        int n;
        mode_t mode;
        int capability;
        const char* source;
    };
    const Row rows[] = {
        {0, 0755, 1, "written by its owner only: loaded"},
        {1, 0775, 0, "group-writable: not loaded"},
        {2, 0757, 0, "writable by others: not loaded"},
    };
    for (const Row& r : rows) {
        // chmod sets the exact bits whatever the umask. 0775 adds write for the group to 0755, and
        // 0757 adds it for others. The mode is set before oposctl starts, so a new process decides
        // on loading each time.
        ASSERT_EQ(::chmod((folder + "/FirmwareLib2.so").c_str(), r.mode), 0);
        std::vector<std::string> lines;
        // The run succeeds in all three rows: a library that is not loaded leaves the open working
        // and shows as capabilities of 0.
        ASSERT_TRUE(oposctl(
            {"POSPrinter", "C47II", "get", "CapUpdateFirmware", "get", "CapCompareFirmwareVersion", "close"},
            lines));
        EXPECT_EQ(lineOf(lines, "get CapUpdateFirmware"),
                  plat::format("get CapUpdateFirmware value=%d", r.capability))
            << "row " << r.n << ": " << r.source;
        EXPECT_EQ(lineOf(lines, "get CapCompareFirmwareVersion"),
                  plat::format("get CapCompareFirmwareVersion value=%d", r.capability))
            << "row " << r.n << ": " << r.source;
    }
}

}   // namespace
