// Application information, message-box kinds and the localisation manager.
#include "pagekit/LangFile.h"
#include "pagekit/LangResMgr.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "utility/services/AppInfo.h"
#include "utility/services/LocalizeManager.h"
#include "utility/services/MessageBox.h"
#include "platform/ui/MessageBox.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::string u8(const std::u16string& s) { return plat::toUtf8(s); }
// GetPath returns null for an index out of range, so this overload turns null into "(null)"; a
// failed comparison then prints a readable value instead of dereferencing a null pointer.
std::string u8(const char16_t* s) { return s ? plat::toUtf8(s) : std::string("(null)"); }

// Each test gets its own installation, built in SetUp and destroyed in TearDown; the optional lets
// that lifetime follow the test's steps.
class Services : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_install.emplace("services");
        m_root = m_install->base();
        m_program = m_install->program();
        std::filesystem::create_directories(plat::joinPath(m_program, "LANG"));
        // The language file cache is static and outlives a single test, so it is emptied before
        // the test writes its own files.
        CLangFile::clearCache();
    }
    void TearDown() override { m_install.reset(); }
    // Replaces the whole file. Binary mode keeps the line ends exactly as given, and the temporary
    // stream closes at the end of the statement, so the text is on disk before the next read. The
    // target folder must already exist.
    void write(const std::string& relative, const std::string& text)
    {
        std::ofstream(plat::joinPath(m_program, relative), std::ios::binary) << text;
    }

    std::optional<suitetest::Installation> m_install;
    std::string m_root;
    std::string m_program;
};

TEST_F(Services, AppInfoReadsIniAnew)
{
    write("AppInfo.ini",
          "[common]\r\nUtilityName=RC-80T Utility\r\nUtilityVersion=1.0.0\r\nModelName=RC-80T\r\n"
          "AutoSaveTLGFile=1\r\n[Driver]\r\nName=TALVO RC-80T Receipt5\r\n");
    CAppInfo info(m_program);
    EXPECT_EQ(u8(info.GetUtilityName()), "RC-80T Utility");
    EXPECT_EQ(u8(info.GetUtilityVersion()), "1.0.0");
    EXPECT_EQ(u8(info.GetModelName()), "RC-80T");
    EXPECT_EQ(u8(info.GetAutoSaveTLGFile()), "1");
    EXPECT_EQ(u8(info.GetDriverName()), "TALVO RC-80T Receipt5");
    // Index 0 is the program folder with a trailing slash. An index outside the range gives null,
    // while a valid one whose folder has not been prepared gives an empty string.
    EXPECT_EQ(u8(info.GetPath(0)), m_program + "/");
    EXPECT_EQ(info.GetPath(4), nullptr);
    EXPECT_EQ(info.GetPath(-1), nullptr);
    EXPECT_EQ(u8(info.GetPath(1)), "");   // not prepared yet

    // Pre-filled with x so that an empty result proves the call wrote the terminator. "RC-80T"
    // needs 7 of the 8 units.
    char16_t buffer[8] = {u'x', u'x'};
    EXPECT_TRUE(info.ReadString(u"common", u"Missing", buffer, 8));
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_TRUE(info.ReadString(u"common", u"ModelName", buffer, 8));
    EXPECT_EQ(u8(buffer), "RC-80T");
    // A missing key counts as success with empty text; only a null argument or a zero size is
    // refused.
    EXPECT_FALSE(info.ReadString(nullptr, u"ModelName", buffer, 8));
    EXPECT_FALSE(info.ReadString(u"common", nullptr, buffer, 8));
    EXPECT_FALSE(info.ReadString(u"common", u"ModelName", nullptr, 8));
    EXPECT_FALSE(info.ReadString(u"common", u"ModelName", buffer, 0));

    // The same object must see the new contents, so values may not be kept between calls. A
    // dropped key and a deleted file both read as empty.
    write("AppInfo.ini", "[common]\nModelName=RC-58M\n");
    EXPECT_EQ(u8(info.GetModelName()), "RC-58M");
    EXPECT_EQ(u8(info.GetUtilityName()), "");
    std::filesystem::remove(plat::joinPath(m_program, "AppInfo.ini"));
    EXPECT_EQ(u8(info.GetModelName()), "");
}

TEST_F(Services, WorkFolders)
{
    struct Row {
        const char* ini;
        const char* folderName;
    };
    // A name containing separators is rejected as a whole, not trimmed: a/b gives QVUTL, neither a
    // nor b.
    const Row rows[] = {
        /* 0*/ {"", "QVUTL"},
        /* 1*/ {"[path]\nQVUTLFolderName=MyUtil\n", "MyUtil"},
        /* 2*/ {"[path]\nQVUTLFolderName=../../etc\n", "QVUTL"},   // not a plain name
        /* 3*/ {"[path]\nQVUTLFolderName=a/b\n", "QVUTL"},
    };
    const std::string common = plat::knownFolder(plat::KnownFolder::CommonAppData);
    const std::string user = plat::knownFolder(plat::KnownFolder::UserData);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        write("AppInfo.ini", rows[i].ini);
        CAppInfo info(m_program);
        EXPECT_TRUE(info.CreateWorkFolders());
        // For row 1 this is TALVO/MyUtil under the common folder, with TMP inside it; path 3
        // repeats TALVO/MyUtil under the user's folder.
        const std::string expected = plat::joinPath(plat::joinPath(common, "TALVO"), rows[i].folderName);
        EXPECT_EQ(u8(info.GetPath(1)), expected);
        EXPECT_EQ(u8(info.GetPath(2)), plat::joinPath(expected, "TMP"));
        EXPECT_EQ(u8(info.GetPath(3)), plat::joinPath(plat::joinPath(user, "TALVO"), rows[i].folderName));
        EXPECT_TRUE(plat::directoryExists(u8(info.GetPath(2))));
        EXPECT_TRUE(plat::directoryExists(u8(info.GetPath(3))));
        struct stat st {};
        ASSERT_EQ(stat(u8(info.GetPath(2)).c_str(), &st), 0);
        // 0002 is the write bit for others: mode 0775 passes, 0777 fails.
        EXPECT_EQ(st.st_mode & 0002, 0u);
    }

    // The temporary folder goes at exit only when it is empty.
    CAppInfo info(m_program);
    // AppInfo.ini still holds row 3 here, so the folders are those of the default name.
    info.CreateWorkFolders();
    const std::string temp = u8(info.GetPath(2));
    std::ofstream(plat::joinPath(temp, "left.tmp")) << "x";
    EXPECT_FALSE(info.RemoveTempFolder());
    EXPECT_TRUE(plat::fileExists(plat::joinPath(temp, "left.tmp")));
    std::filesystem::remove(plat::joinPath(temp, "left.tmp"));
    EXPECT_TRUE(info.RemoveTempFolder());
    EXPECT_FALSE(plat::directoryExists(temp));
}

TEST_F(Services, WorkFoldersStopAtFirstFailure)
{
    // A file where the vendor folder should be: nothing after it is built.
    const std::string common = plat::knownFolder(plat::KnownFolder::CommonAppData);
    // A plain file takes the name, so no directory can be created there. CreateWorkFolders still
    // returns true; callers learn of the failure from the empty paths, including path 3, which
    // belongs under the user's folder.
    std::ofstream(plat::joinPath(common, "TALVO")) << "in the way";
    CAppInfo info(m_program);
    EXPECT_TRUE(info.CreateWorkFolders());
    EXPECT_EQ(u8(info.GetPath(1)), "");
    EXPECT_EQ(u8(info.GetPath(2)), "");
    EXPECT_EQ(u8(info.GetPath(3)), "");
    EXPECT_FALSE(info.RemoveTempFolder());
}

TEST(MessageBoxKinds, StylesAndCaption)
{
    struct Row {
        unsigned kind;
        UINT style;
    };
    // Known kinds map to an icon plus buttons: 0x30000 becomes 0x20 | 0x3 = 0x23. Other values,
    // such as 0x50000 and 0x24, pass through unchanged.
    const Row rows[] = {
        /* 0*/ {0x10000, 0x40},   // information, OK
        /* 1*/ {0x70000, 0x40},
        /* 2*/ {0x20000, 0x30},   // warning, OK
        /* 3*/ {0x80000, 0x30},
        /* 4*/ {0x30000, 0x23},   // question, Yes / No / Cancel
        /* 5*/ {0x40000, 0x24},   // question, Yes / No
        /* 6*/ {0x60000, 0x41},   // information, OK / Cancel
        /* 7*/ {0x50000, 0x50000},
        /* 8*/ {0x24, 0x24},
        /* 9*/ {0, 0},
    };
    CMessageBox box;
    box.SetCaption(u"RC-80T Utility");
    plat::ui::answerMessageBoxesWith(IDYES);
    // The record is shared, so it must start empty for the count to equal i + 1 in the loop.
    plat::ui::clearMessageBoxes();
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(CMessageBox::StyleOfKind(rows[i].kind), rows[i].style);
        // A null caption selects the one given to SetCaption, and the scripted answer comes back
        // unchanged even for an OK-only style.
        EXPECT_EQ(box.Show(nullptr, rows[i].kind, u"text", nullptr), IDYES);
        auto shown = plat::ui::messageBoxes();
        ASSERT_EQ(shown.size(), i + 1);
        EXPECT_EQ(shown.back().type, rows[i].style);
        EXPECT_EQ(u8(shown.back().caption), "RC-80T Utility");
    }
    std::u16string own = u"Own caption";
    // The text is shown literally: % and %s are not treated as a format.
    box.Show(nullptr, 0x20000, u"100% done %s", &own);
    EXPECT_EQ(u8(plat::ui::messageBoxes().back().caption), "Own caption");
    EXPECT_EQ(u8(plat::ui::messageBoxes().back().text), "100% done %s");
    plat::ui::answerMessageBoxesByDefault();
}

TEST_F(Services, LocalizeManagerLoadsWithFallback)
{
    // The family name plus _MSG forms the section, and MSG_4 is found under number 4. The file
    // name is the language in hex: 0x0409 is 1033, the manager's initial language.
    write("LANG/0409.DAT", "[QV_UTILITY_APP_MSG]\nMSG_4=in use\n");
    CLocalizeManager manager;
    EXPECT_EQ(manager.GetLanguage(), 1033);
    manager.SetFolder(plat::toUtf16(plat::joinPath(m_program, "LANG")));
    // There is no file for 0x411, so Load falls back to 0x409, and the store reports the language
    // really loaded.
    manager.SetLanguage(0x411);
    CLangResMgr store;
    EXPECT_TRUE(manager.Load(u"QV_UTILITY_APP", &store));
    EXPECT_EQ(store.GetLangId(), 0x409);
    std::u16string text;
    EXPECT_EQ(LookupLangText(store.m_mapMsg, 4, &text), 0);
    EXPECT_EQ(u8(text), "in use");
    EXPECT_TRUE(manager.Load(u"NOT_IN_FILE", &store));   // a missing family still loads
    EXPECT_FALSE(manager.Load(u"", &store));
    EXPECT_FALSE(manager.Load(u"QV_UTILITY_APP", nullptr));
    // Now neither 0x411 nor the fallback has a file, so Load fails and leaves the store closed,
    // although earlier loads had filled it.
    manager.SetFallbackLanguage(0x407);
    EXPECT_FALSE(manager.Load(u"QV_UTILITY_APP", &store));
    EXPECT_FALSE(store.IsOpen());
}

}   // namespace
