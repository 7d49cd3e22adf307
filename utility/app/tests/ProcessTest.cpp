// PosUtility as a process: a copy in a program folder of its own, a fresh machine root.
#include "utility/app/tests/HostFixture.h"

#include "platform/base/Process.h"
#include "platform/base/Sync.h"
#include "platform/ipc/NamedObjects.h"

namespace {

using namespace apptest;

class ProcessTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        plat::ipc::install();
        copyFile(plat::joinPath(binFolder(), "PosUtility"), plat::joinPath(m_program, "PosUtility"), 0755);
    }
    // The exit code, or -1 when it did not end; the trace lines in *output.
    int run(const std::vector<std::string>& arguments, std::string* output)
    {
        plat::ProcessOptions options;
        // The main frame is closed through its close box once its picture is taken.
        options.extraEnvironment = {"POSSUITE_ROOT=" + m_root,           "POSSUITE_TRACE=1",
                                    "LD_LIBRARY_PATH=" + binFolder(),    "QT_QPA_PLATFORM=offscreen",
                                    "POSSUITE_SCREENSHOT_DIR=" + m_base, "POSSUITE_QUIT_AFTER_SHOT=1"};
        auto code =
            plat::runProcess(plat::joinPath(m_program, "PosUtility"), arguments, 30000, output, options);
        return code ? static_cast<int>(*code) : -1;
    }
};

TEST_F(ProcessTest, FileModeStartsAndEndsCleanly)
{
    std::string out;
    EXPECT_EQ(run({"/mFCERTcert.dat", "/nMRC-80"}, &out), 1);
    EXPECT_NE(out.find("T CQVUtilApp::InitInstance out"), std::string::npos) << out;
    EXPECT_NE(out.find("T CQVUtilApp::ExitInstance out"), std::string::npos) << out;
    // The temporary folder went with the shutdown; the coupon mark says the utility stopped.
    const std::string data = plat::joinPath(m_root, "ProgramData/TALVO/QVUTL");
    EXPECT_FALSE(plat::directoryExists(plat::joinPath(data, "TMP")));
    EXPECT_NE(plat::readFile(plat::joinPath(data, "QVUCOUPON.INI")).value_or("").find("Execute=0"),
              std::string::npos);
}

TEST_F(ProcessTest, SecondInstanceEndsAtOnce)
{
    // This process holds the lock a running utility holds.
    HANDLE held = CreateMutexW(nullptr, TRUE, u"Global\\RC-80_UTILITY");
    ASSERT_NE(held, nullptr);
    std::string out;
    EXPECT_EQ(run({"/mFCERTcert.dat"}, &out), 3);
    EXPECT_EQ(out.find("T CQVUtilApp::InitInstance out"), std::string::npos) << out;
    EXPECT_NE(out.find("PosUtility: PosUtility is already running: one runs at a time for the model RC-80 "
                       "(/bM starts another); its window could not be brought to the front.\n"),
              std::string::npos)
        << out;
    out.clear();
    EXPECT_EQ(run({"/mFCERTcert.dat", "/bM"}, &out), 1);
    EXPECT_NE(out.find("T CQVUtilApp::InitInstance out"), std::string::npos) << out;
    ReleaseMutex(held);
    CloseHandle(held);
    out.clear();
    EXPECT_EQ(run({"/mFCERTcert.dat"}, &out), 1);
    EXPECT_NE(out.find("T CQVUtilApp::InitInstance out"), std::string::npos) << out;
}

TEST_F(ProcessTest, WithoutADisplayTheMessageBoxGoesToStandardError)
{
    // A port that is not in the port list: the start-up explains it in a box nobody sees.
    struct Row {
        const char* ui;
        bool pictures;   // a screenshot folder is given: the box is pictured too
        DWORD exitCode;
        const char* says;
    };
    // Exit code 5: the printer does not answer.
    const Row rows[] = {/* 0 */ {"headless", false, 5, "PosUtility: Cannot communicate with the printer.\n"},
                        // offscreen without pictures shows nobody anything: said before the start-up
                        /* 1 */ {"offscreen", false, 2, "POSSUITE_SCREENSHOT_DIR=FOLDER"},
                        /* 2 */ {"offscreen", true, 5, "PosUtility: Cannot communicate with the printer.\n"}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const std::string shots = plat::joinPath(m_base, "shots" + std::to_string(i));
        plat::ProcessOptions options;
        options.extraEnvironment = {"POSSUITE_ROOT=" + m_root,
                                    "LD_LIBRARY_PATH=" + binFolder(),
                                    std::string("POSSUITE_UI=") + rows[i].ui,
                                    "DISPLAY=",
                                    "WAYLAND_DISPLAY=",
                                    "POSSUITE_SCREENSHOT_DIR=" + (rows[i].pictures ? shots : std::string())};
        std::string out;
        auto code =
            plat::runProcess(plat::joinPath(m_program, "PosUtility"), {"/pNOPE"}, 30000, &out, options);
        ASSERT_TRUE(code) << out;
        EXPECT_EQ(*code, rows[i].exitCode) << out;
        EXPECT_NE(out.find(rows[i].says), std::string::npos) << out;
        EXPECT_EQ(plat::fileExists(plat::joinPath(shots, "PosUtility-001.png")), rows[i].pictures) << out;
    }
}

TEST_F(ProcessTest, HelpAndNoDisplayAnswerAtOnce)
{
    // The program waits for nothing before it answers; the bound is generous only so that a loaded
    // machine never fails a row: a row that waited for a person would not end at all.
    constexpr DWORD kBoundMs = 60000;
    // The ways to see the windows; a row sets one of them, the others are cleared.
    const char* const ways[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "POSSUITE_UI",
                                "POSSUITE_SCREENSHOT_DIR"};
    struct Row {
        const char* way;   // or null: none
        std::string value;
        std::vector<std::string> args;
        DWORD exitCode;
        const char* says;   // part of the output
    };
    const std::string shots = plat::joinPath(m_base, "shots");
    const Row rows[] = {
        // the launch checks: nobody could see the printer selection
        /* 0 */ {nullptr, "", {}, 2, "QT_QPA_PLATFORM=offscreen and\nPOSSUITE_SCREENSHOT_DIR=FOLDER"},
        /* 1 */ {nullptr, "", {"/mL"}, 2, "no display"},
        // the command line is printed, with or without a display
        /* 2 */ {nullptr, "", {"--help"}, 0, "  /pPORT     open the port PORT"},
        /* 3 */ {nullptr, "", {"-h"}, 0, "  /mMODE     run mode"},
        /* 4 */ {nullptr, "", {"/pCOM1", "/?"}, 0, "  /nMMODEL   "},
        /* 5 */ {"QT_QPA_PLATFORM", "offscreen", {"--help"}, 0, "usage: PosUtility"},
        // pictures: the start-up runs (a port not in the list ends it with its box)
        /* 6 */ {"POSSUITE_SCREENSHOT_DIR", shots, {"/pNOPE"}, 5, "Cannot communicate with the printer."},
        // offscreen without pictures: nobody sees the printer selection, which would wait for ever
        /* 7 */ {"QT_QPA_PLATFORM", "offscreen", {}, 2, "shows its windows to nobody"},
        /* 8 */ {"QT_QPA_PLATFORM", "offscreen", {"/pNOPE"}, 2, "Give POSSUITE_SCREENSHOT_DIR=FOLDER"},
        // a command line the start-up would pass over: said, with the switches, before anything
        /* 9 */
        {"POSSUITE_SCREENSHOT_DIR", shots, {"/x"}, 2, "PosUtility: unknown switch \"/x\"\nusage: PosUtility"},
        /*10 */ {nullptr, "", {"/pCOM1", "-zz"}, 2, "unknown switch \"-zz\""},
        /*11 */ {"POSSUITE_SCREENSHOT_DIR", shots, {"/mQ"}, 2, "unknown run mode \"Q\""},
        /*12 */ {"POSSUITE_SCREENSHOT_DIR", shots, {"/mF"}, 2, "run mode F needs its settings file"},
        /*13 */
        {"POSSUITE_SCREENSHOT_DIR",
         shots,
         {"/mF" + m_base + "/no/such/folder/s.json"},
         2,
         "/no/such/folder\" of the"},
        /*14 */ {"POSSUITE_SCREENSHOT_DIR", shots, {"/mF" + m_base}, 2, "is a folder"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        plat::ProcessOptions options;
        options.extraEnvironment = {"POSSUITE_ROOT=" + m_root, "LD_LIBRARY_PATH=" + binFolder()};
        for (const char* way : ways)
            options.extraEnvironment.push_back(
                std::string(way) + "=" +
                (rows[i].way && std::strcmp(way, rows[i].way) == 0 ? rows[i].value : std::string()));
        std::string out;
        auto code =
            plat::runProcess(plat::joinPath(m_program, "PosUtility"), rows[i].args, kBoundMs, &out, options);
        ASSERT_TRUE(code) << "still running after " << kBoundMs << " ms: " << out;
        EXPECT_EQ(*code, rows[i].exitCode) << out;
        EXPECT_NE(out.find(rows[i].says), std::string::npos) << out;
    }
}

TEST_F(ProcessTest, RunModeFiveReportsItsExitCode)
{
    std::string out;
    EXPECT_EQ(run({"/mCnone.ini", "/pCOM1"}, &out), 5);
}

}   // namespace
