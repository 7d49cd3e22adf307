// The data files installed beside the program hold what the start-up and the selection read.
#include "pagekit/LangResMgr.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "utility/services/AppInfo.h"
#include "utility/services/StartupTexts.h"

#include <gtest/gtest.h>

namespace {

std::string u8(const std::u16string& s) { return plat::toUtf8(s); }

TEST(DataFiles, EnglishLanguageFile)
{
    struct Row {
        const char16_t* family;
        int kind;
        int id;
        std::u16string_view text;
    };
    const Row rows[] = {
        /*  0*/ {u"QV_UTILITY_APP", kLangMsg, 0, startup::kReinstall},
        /*  1*/ {u"QV_UTILITY_APP", kLangMsg, 1, startup::kNeedAdministrator},
        /*  2*/
        {u"QV_UTILITY_APP", kLangMsg, 2, u"Could not find the required files.\r\nClosing application."},
        /*  3*/
        {u"QV_UTILITY_APP", kLangMsg, 3,
         u"Could not find the required files.\r\nDisplaying the screen in English."},
        /*  4*/ {u"QV_UTILITY_APP", kLangMsg, 4, startup::kPortInUse},
        /*  5*/ {u"QV_UTILITY_APP", kLangMsg, 5, startup::kCommunicationError},
        /*  6*/ {u"PRT_SELECT_DLG", kLangMsg, 0, u"Please select the printer you want to setup."},
        /*  7*/ {u"PRT_SELECT_DLG", kLangMsg, 1, u"Do you really want to delete the selected port?"},
        /*  8*/ {u"PRT_SELECT_DLG", kLangMsg, 3, startup::kNoCommunication},
        /*  9*/ {u"PRT_SELECT_DLG", kLangStr, 1, u"Serial"},
        /* 10*/ {u"PRT_SELECT_DLG", kLangStr, 2, u"Parallel"},
        /* 11*/ {u"PRT_SELECT_DLG", kLangStr, 3, u"USB"},
        /* 12*/ {u"PRT_SELECT_DLG", kLangStr, 4, u"NET"},
        /* 13*/ {u"PRT_SELECT_DLG", kLangStr, 5, u"Select"},
        /* 14*/ {u"PRT_SELECT_DLG", kLangStr, 6, u"Bluetooth"},
        /* 15*/ {u"PRT_SELECT_DLG", kLangStr, 98, u"Loading "},
        /* 16*/ {u"PRT_SELECT_DLG", kLangCap, 1003, u"Add Port"},
        /* 17*/ {u"PRT_SELECT_DLG", kLangCap, 1004, u"Delete Port"},
        /* 18*/ {u"PRT_SELECT_DLG", kLangCap, 1026, u"Select Language"},
        /* 19*/ {u"PRT_SELECT_DLG", kLangCap, 1, u"OK"},
        /* 20*/ {u"PORT_ADD_DLG", kLangMsg, 100, u"1,2,3,4,5"},
        /* 21*/ {u"PORT_ADD_DLG", kLangMsg, 101, u"3"},
    };
    const std::u16string folder = plat::toUtf16(plat::joinPath(POS_BIN_DIR, "LANG"));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        CLangResMgr store;
        ASSERT_EQ(store.Open(folder, 0x409, 0x409), 2);
        ASSERT_EQ(store.LoadSection(rows[i].family), 0);
        const LangTextMap& map = rows[i].kind == kLangMsg ? store.m_mapMsg
            : rows[i].kind == kLangStr                    ? store.m_mapStr
                                                          : store.m_mapCap;
        std::u16string text;
        EXPECT_EQ(LookupLangText(map, rows[i].id, &text), 0);
        // The file's "\n" gives CR LF; the built-in texts break with LF alone.
        std::u16string expected;
        for (char16_t c : rows[i].text) {
            if (c == u'\n' && (expected.empty() || expected.back() != u'\r')) expected += u'\r';
            expected += c;
        }
        EXPECT_EQ(u8(text), u8(expected));
    }
    CLangResMgr store;
    store.Open(folder, 0x409, 0x409);
    store.LoadSection(u"PRT_SELECT_DLG");
    EXPECT_EQ(store.m_mapLstCtrl.count(1020), 4u);
}

TEST(DataFiles, ApplicationInformationAndSettings)
{
    CAppInfo info(POS_BIN_DIR);
    EXPECT_FALSE(info.GetUtilityName().empty());
    EXPECT_EQ(u8(info.GetModelName()), "RC-80T");
    EXPECT_FALSE(info.GetDriverName().empty());
    // The start-up finds its model in the model database beside the program.
    EXPECT_TRUE(
        plat::fileExists(plat::joinPath(POS_BIN_DIR, "ModelInfo_" + u8(info.GetModelName()) + ".json")));

    const std::u16string settings = plat::toUtf16(plat::joinPath(POS_BIN_DIR, "SETTING.INI"));
    char16_t lang[260] = {};
    GetPrivateProfileStringW(u"LANGUAGE", u"LANGID", u"", lang, 260, settings.c_str());
    EXPECT_EQ(u8(std::u16string(lang)), "0409");
    EXPECT_NE(GetPrivateProfileIntW(u"SupportCommIF", u"CommIFType_1", -1, settings.c_str()),
              static_cast<UINT>(-1));
}

}   // namespace
