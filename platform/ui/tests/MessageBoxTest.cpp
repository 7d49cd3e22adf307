/*
 * Message boxes and file dialogs are run here without a person: a test installs a policy that
 * gives the answers, opens the box or dialog, then checks the return value and what was recorded.
 * Policy, log and report target are set through free functions and outlive a single call, so the
 * fixture resets them around each test. The callbacks write into local variables of the test,
 * which ties their use to that test's run. Two further tests map paths between the C: drive and
 * the machine root, and check that a file dialog applies that mapping to its answer.
 */
#include "platform/ui/Afx.h"

#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <unistd.h>

using namespace plat::ui;

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    // Clearing the log lets a test count its boxes from zero and find its own first box at index
    // 0.
    void SetUp() override
    {
        answerMessageBoxesByDefault();
        clearMessageBoxes();
    }
    // The policies and the report target may hold lambdas that refer to locals of the test that
    // has just ended. Replacing them here keeps a later box or dialog from calling into variables
    // that no longer exist.
    void TearDown() override
    {
        answerMessageBoxesByDefault();
        answerFileDialogsBy(nullptr);
        reportMessageBoxesTo(nullptr);
    }
};

TEST_F(MessageBoxTest, DefaultButtonAnswersWhenNoPolicyIsSet)
{
    struct Row {
        UINT type;
        int answer;
    };
    // The low bits of the type pick the button set and MB_DEFBUTTONn picks the button within it.
    // Row 5 has Yes, No and Cancel, so the third button gives IDCANCEL.
    const Row rows[] = {
        /* 0 */ {MB_OK | MB_ICONINFORMATION, IDOK},
        /* 1 */ {MB_OKCANCEL | MB_ICONWARNING, IDOK},
        /* 2 */ {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        /* 3 */ {MB_YESNO | MB_ICONQUESTION, IDYES},
        /* 4 */ {MB_YESNO | MB_DEFBUTTON2, IDNO},
        /* 5 */ {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        /* 6 */ {MB_RETRYCANCEL | MB_ICONERROR, IDRETRY},
        /* 7 */ {MB_YESNO | MB_DEFBUTTON3, IDYES},   // no third button: the first
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(MessageBoxW(nullptr, u"?", u"Title", rows[i].type), rows[i].answer) << "row " << i;
    // Boxes answered by default are logged too, one record per call.
    EXPECT_EQ(messageBoxes().size(), std::size(rows));
}

TEST_F(MessageBoxTest, FixedScriptedAndCallbackAnswersAreRecorded)
{
    answerMessageBoxesWith(IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, u"Save the changes?", u"PosUtility", MB_YESNO), IDNO);
    // A script is used up in order, one answer per box. Two answers serve "a" and "b"; "c" then
    // gets the default button of MB_YESNO, which is IDYES.
    answerMessageBoxesFrom({IDCANCEL, IDRETRY});
    EXPECT_EQ(MessageBoxW(nullptr, u"a", nullptr, MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxW(nullptr, u"b", nullptr, MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(MessageBoxW(nullptr, u"c", nullptr, MB_YESNO), IDYES);   // script used up: default
    std::u16string seen;
    // The callback replaces the script and sees the record before an answer exists. It writes to
    // seen by reference, so seen has to live as long as this policy is in force.
    answerMessageBoxesBy([&](const MessageBoxRecord& r) {
        seen = r.text;
        return IDYES;
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"d", nullptr, MB_YESNO), IDYES);
    EXPECT_EQ(seen, u"d");
    auto log = messageBoxes();
    // One fixed, two scripted, one default and one callback answer make five. The assertion is
    // fatal because the lines below index the log.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].text, u"Save the changes?");
    EXPECT_EQ(log[0].caption, u"PosUtility");
    EXPECT_EQ(log[0].answer, IDNO);
    // Index 3 is box "c", so the answer recorded is the one that was really given, not one left
    // over from the script.
    EXPECT_EQ(log[3].answer, IDYES);
}

TEST_F(MessageBoxTest, BoxesThePolicyAnswersAreReported)
{
    std::vector<std::u16string> reported;
    // The reporter is told of boxes that a default or a fixed answer settles. An answer from a
    // callback counts as a person's, so that box stays out of the list.
    reportMessageBoxesTo([&](const MessageBoxRecord& r) { reported.push_back(r.text); });
    MessageBoxW(nullptr, u"by default", u"T", MB_OK);
    answerMessageBoxesWith(IDNO);
    MessageBoxW(nullptr, u"fixed", u"T", MB_YESNO);
    answerMessageBoxesBy([](const MessageBoxRecord&) { return IDOK; });
    MessageBoxW(nullptr, u"a person answered", u"T", MB_OK);   // not reported
    // The reporter goes before the last box is opened; that box is answered by default and would
    // otherwise be the third entry.
    reportMessageBoxesTo(nullptr);
    answerMessageBoxesByDefault();
    MessageBoxW(nullptr, u"nobody told", u"T", MB_OK);
    EXPECT_EQ(reported, (std::vector<std::u16string>{u"by default", u"fixed"}));

    // On standard error: one line per box, line breaks as spaces.
    std::FILE* capture = std::tmpfile();
    // This is checked before standard error is redirected, so a failure here returns with the
    // stream untouched.
    ASSERT_NE(capture, nullptr);
    // Anything still buffered must go out to the old target first, or it would end up in the
    // capture.
    std::fflush(stderr);
    // The duplicate keeps the real target open while the descriptor of stderr points at the
    // temporary file.
    const int saved = dup(fileno(stderr));
    dup2(fileno(capture), fileno(stderr));
    reportMessageBoxToStandardError(
        {nullptr, u"Could not find the files.\r\nPlease reinstall.\n", u"PosUtility", MB_OK, IDOK});
    reportMessageBoxToStandardError({nullptr, u"\u00c4rger", u"Caption", MB_OK, IDOK});
    // Flushing comes before the switch back; text still buffered would otherwise miss the capture
    // and reach the real standard error.
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    // Only the spare descriptor is closed. The stream keeps its own, which dup2 has just pointed
    // back at the real target.
    close(saved);
    std::string out(256, '\0');
    // The writes moved the file offset that the duplicated descriptors share, so reading has to go
    // back to the start.
    std::rewind(capture);
    // The string is cut to the number of bytes read. At most 256 bytes are taken, which is ample
    // for the two lines expected.
    out.resize(std::fread(out.data(), 1, out.size(), capture));
    std::fclose(capture);
    // The pair \r\n becomes a single space and the line break at the end of the text leaves none
    // behind. The second line is UTF-8: U+00C4 is the two bytes C3 84.
    EXPECT_EQ(out, "PosUtility: Could not find the files. Please reinstall.\nCaption: \xC3\x84rger\n");
}

TEST_F(MessageBoxTest, AfxMessageBoxUsesTheApplicationsNameAndStrings)
{
    // The application object has to exist before the calls below, since its name becomes the
    // caption of a box that is given none.
    CWinApp app(u"Setup Utility");
    registerString(programModule(), 4711, u"Communicating with the printer");
    // A number is looked up as a string id in the program's module, so the string must be
    // registered first; a text is shown as it is.
    AfxMessageBox(4711, MB_OK);
    AfxMessageBox(u"Done", MB_ICONINFORMATION);
    auto log = messageBoxes();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, u"Communicating with the printer");
    EXPECT_EQ(log[0].caption, u"Setup Utility");
    EXPECT_EQ(log[1].type, MB_ICONINFORMATION);
}

TEST_F(MessageBoxTest, FileDialogsAnswerByPolicyAndCancelWithoutOne)
{
    // No file dialog policy is set at this point: SetUp does not touch it, and this relies on
    // TearDown having dropped any earlier one.
    CFileDialog none(TRUE, u"ini", nullptr, OFN_FILEMUSTEXIST, u"Settings (*.ini)|*.ini||");
    EXPECT_EQ(none.DoModal(), IDCANCEL);
    FileDialogRequest asked;
    answerFileDialogsBy([&](const FileDialogRequest& r) -> std::optional<std::u16string> {
        asked = r;
        return u"/tmp/setup/SETTING.INI";
    });
    char16_t path[64] = {};
    CFileDialog save(FALSE, u"ini", u"SETTING.INI");
    // The caller owns this buffer and it must outlive DoModal, which writes the chosen path into
    // it. nMaxFile counts characters, not bytes; the path here takes 22 and a terminator.
    save.m_ofn.lpstrFile = path;
    save.m_ofn.nMaxFile = 64;
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.fileName, u"SETTING.INI");
    EXPECT_EQ(save.GetPathName(), u"/tmp/setup/SETTING.INI");
    EXPECT_EQ(save.GetFileName(), u"SETTING.INI");
    // The path is split at its last slash and last dot: the extension comes without the dot, the
    // title without the extension, and the folder without a trailing slash.
    EXPECT_EQ(save.GetFileExt(), u"INI");
    EXPECT_EQ(save.GetFileTitle(), u"SETTING");
    EXPECT_EQ(save.GetFolderPath(), u"/tmp/setup");
    EXPECT_EQ(std::u16string(path), u"/tmp/setup/SETTING.INI");
}

TEST_F(MessageBoxTest, TheMachineRootIsDriveC)
{
    // The expected paths are built from the root at run time, so the test does not depend on where
    // the root lies.
    const std::string root = plat::machineRoot();
    struct Row {
        std::u16string drive;
        // No value means the path must be refused. A value is appended to the root, so row 2
        // expects the root followed by "/Temp", with the trailing backslash gone.
        std::optional<std::string> machine;   // below the root
        const char* source;
    } toMachine[] = {
        /* 0 */ {u"C:", "", "the drive is the root"},
        /* 1 */ {u"C:\\Temp\\POSPrinter.log", "/Temp/POSPrinter.log", "a file below it"},
        /* 2 */ {u"c:\\Temp\\", "/Temp", "any letter case, a trailing backslash"},
        /* 3 */ {u"D:\\Temp", std::nullopt, "another drive"},
        /* 4 */ {u"C:\\..\\etc", std::nullopt, "no way above the root"},
        /* 5 */ {u"\\Temp", std::nullopt, "no drive"},
        /* 6 */ {u"C:\\a/b", std::nullopt, "a slash would be a folder of its own"},
    };
    for (size_t i = 0; i < std::size(toMachine); ++i) {
        SCOPED_TRACE(::testing::Message() << "drive row " << i << ": " << toMachine[i].source);
        const auto got = machinePathOfDrive(toMachine[i].drive);
        if (toMachine[i].machine)
            EXPECT_EQ(got, root + *toMachine[i].machine);
        else
            EXPECT_EQ(got, std::nullopt);
    }
    // The way back resolves dot-dot before it compares with the root: "/Temp/../x.log" shrinks to
    // "/x.log" and stays inside, while "/../x.log" leaves. The match has to end at a folder
    // boundary, or row 4 would pass as a path below the root. A backslash in a name is refused
    // because it would read as a separator in a drive path.
    struct Back {
        std::string path;
        std::optional<std::u16string> drive;
        const char* source;
    } toDrive[] = {
        /* 0 */ {root, u"C:\\", "the root"},
        /* 1 */ {root + "/Temp/POSPrinter.log", u"C:\\Temp\\POSPrinter.log", "a file below it"},
        /* 2 */ {root + "/Temp/../x.log", u"C:\\x.log", "dot-dot inside the root"},
        /* 3 */ {root + "/../x.log", std::nullopt, "dot-dot out of it"},
        /* 4 */ {root + "x/a.log", std::nullopt, "a sibling whose name begins like the root's"},
        /* 5 */ {"/etc/passwd", std::nullopt, "elsewhere"},
        /* 6 */ {"Temp/a.log", std::nullopt, "relative"},
        /* 7 */ {root + "/a\\b.log", std::nullopt, "a backslash in a name"},
    };
    for (size_t i = 0; i < std::size(toDrive); ++i) {
        SCOPED_TRACE(::testing::Message() << "path row " << i << ": " << toDrive[i].source);
        EXPECT_EQ(drivePathOfMachine(toDrive[i].path), toDrive[i].drive);
    }
}

TEST_F(MessageBoxTest, AMachineDriveDialogAnswersDrivePaths)
{
    const std::string root = plat::machineRoot();
    struct Row {
        std::u16string answer;
        std::u16string path;
        const char* source;
    } rows[] = {
        /* 0 */ {plat::toUtf16(root + "/Temp/POSPrinter.log"), u"C:\\Temp\\POSPrinter.log", "below the root"},
        /* 1 */ {u"C:\\Logs\\a.log", u"C:\\Logs\\a.log", "already a drive path"},
        /* 2 */ {u"/etc/a.log", u"/etc/a.log", "outside the root: as chosen, no drive path"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        FileDialogRequest asked;
        // The lambda refers to locals of this pass of the loop. Each pass installs a new policy
        // before it opens its dialog, so the previous one is not called again.
        answerFileDialogsBy([&](const FileDialogRequest& r) -> std::optional<std::u16string> {
            asked = r;
            return rows[i].answer;
        });
        CFileDialog d(TRUE, u"log", u"POSPrinter.log");
        // This is chosen before DoModal, because it affects both the request the policy sees and
        // the path that comes back.
        d.UseMachineDrive();
        d.m_ofn.lpstrInitialDir = u"C:\\Temp";
        ASSERT_EQ(d.DoModal(), IDOK);
        EXPECT_TRUE(asked.machineDrive);
        EXPECT_EQ(asked.initialFolder, u"C:\\Temp");
        // An answer below the root turns into a drive path. Rows 1 and 2 come back unchanged, the
        // first because it already is one and the second because no drive path exists for it.
        EXPECT_EQ(d.GetPathName(), rows[i].path);
    }
}

}   // namespace
