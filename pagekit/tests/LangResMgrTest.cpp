// The language store against language files written by the tests.
#include "pagekit/LangFile.h"
#include "pagekit/LangNotices.h"
#include "pagekit/LangResMgr.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string u8(std::u16string_view s) { return plat::toUtf8(s); }

class LangStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folderOfTest.emplace("langstore");
        m_root = m_folderOfTest->path();
        m_folder = plat::joinPath(m_root, "LANG");
        std::filesystem::create_directories(m_folder);
        CLangFile::clearCache();
    }
    void TearDown() override { m_folderOfTest.reset(); }

    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(plat::joinPath(m_folder, name), std::ios::binary) << bytes;
    }
    int openAndLoad(const std::string& text, const char16_t* family = u"EXAMPLE")
    {
        write("0409.DAT", text);
        int r = m_store.Open(folder(), 0x409, 0x409);
        if (r > 0) m_store.LoadSection(family);
        return r;
    }
    std::u16string folder() const { return plat::toUtf16(m_folder); }
    std::string text(const LangTextMap& map, int id) const
    {
        std::u16string out;
        LookupLangText(map, id, &out);
        return u8(out);
    }

    std::optional<suitetest::TempFolder> m_folderOfTest;
    std::string m_root;
    std::string m_folder;
    CLangResMgr m_store;
};

// The worked family of the file format, one line at a time.
TEST_F(LangStore, ExampleFamily)
{
    ASSERT_EQ(openAndLoad("[CMN_STR]\r\nSTR_3=Settings\r\n"
                          "[EXAMPLE_CAP]\r\nCAP_1001=[CMN_STR_3]\r\nCAP_0x3EA=Port\\snumber\r\n"
                          "[EXAMPLE_CMB]\r\nCMB_1010=Off||0\r\nCMB_1010=On||1||2\r\n"
                          "[EXAMPLE_LSTCTRL]\r\nCOL_1020=Name||0||120||0\r\n"
                          "[EXAMPLE_MSG]\r\nMSG_100=First line\\nSecond line\r\n"
                          "[EXAMPLE_STR]\r\nTITLE=Example\r\n"),
              2);
    EXPECT_EQ(text(m_store.m_mapCmnStr, 3), "Settings");
    EXPECT_EQ(u8(m_store.GetCaption(1001)), "Settings");
    EXPECT_EQ(u8(m_store.GetCaption(1002)), "Port number");
    ASSERT_EQ(m_store.m_mapCmb.count(1010), 2u);
    auto combo = m_store.m_mapCmb.equal_range(1010).first;
    EXPECT_EQ(u8(combo->second.m_strText), "Off");
    EXPECT_EQ(combo->second.m_nItemData, 0);
    EXPECT_EQ(combo->second.m_nValue, -1);
    ++combo;
    EXPECT_EQ(u8(combo->second.m_strText), "On");
    EXPECT_EQ(combo->second.m_nItemData, 1);
    EXPECT_EQ(combo->second.m_nValue, 2);
    ASSERT_EQ(m_store.m_mapLstCtrl.count(1020), 1u);
    const CListCtrlResInfo& column = m_store.m_mapLstCtrl.find(1020)->second;
    EXPECT_EQ(u8(column.m_strText), "Name");
    EXPECT_EQ(column.m_nColumn, 0);
    EXPECT_EQ(column.m_nWidth, 120);
    EXPECT_EQ(column.m_nFormat, 0);
    EXPECT_EQ(column.m_nValue, -1);
    EXPECT_EQ(text(m_store.m_mapMsg, 100), "First line\r\nSecond line");
    EXPECT_TRUE(m_store.m_mapStr.empty());
}

// Lines of one family and what the store holds for them.
TEST_F(LangStore, LineRules)
{
    ASSERT_EQ(openAndLoad("[CMN_STR]\nSTR_12=Twelve\nSTR_1=[CMN_STR_12]\n"
                          "[CMN_MSG]\nMSG_7=Common seven\nMSG_10=Common ten\n"
                          "[F_CAP]\nCAP_1=A=B\nX_12=id twelve\nX_0xC=hex twelve\nX_13abc=thirteen\n"
                          "X_=ends with underscore\nNOUNDERSCORE=none\nX_-1=minus one\n=no key\nno equals\n"
                          "CAP_20=Value||77\nCAP_21=Trail\\s\nCAP_22=\\\\n\nCAP_23=[CMN_STR_12] and more\n"
                          "CAP_24=Words [CMN_STR_12]\nCAP_25=A_B [CMN_STR_12]\nCAP_26=[CMN_MSG_0x0A]\n"
                          "CAP_27=[Other]\nCAP_28=[CMN_STR_99]\nCAP_29=Tab\\there\n"
                          "[F_CMB]\nCMB_1=single\nCMB_2=Empty data||\nCMB_3=B||2\nCMB_3=A||1\n"
                          "[F_LSTCTRL]\nCOL_5=Three||0||10\nCOL_6=NoWidth||1||||2||9\nCOL_7=Wide||2||-1||1\n"
                          "[F_MSG]\nMSG_1=[CMN_MSG_7]\n"
                          "[F_STR]\nSTR_5=first\nSTR_5=second\nSTR_6=\n",
                          u"F"),
              2);
    struct Row {
        int id;
        const char* caption;
    };
    const Row captions[] = {
        /*  0*/ {1, "A=B"},           // only the first "=" splits
        /*  1*/ {12, "hex twelve"},   // _12 and _0xC both give 12; the last line wins
        /*  2*/ {13, "thirteen"},
        /*  3*/ {20, "Value"},
        /*  4*/ {21, "Trail "},
        /*  5*/ {22, "\\\r\n"},                  // two backslashes and n: a backslash, then CR LF
        /*  6*/ {23, "[CMN_STR_12] and more"},   // does not end with "]"
        /*  7*/ {24, "Twelve"},                  // words before the bracket are replaced with it
        /*  8*/ {25, "A_B [CMN_STR_12]"},        // a fourth part: stays as written
        /*  9*/ {26, "Common ten"},
        /* 10*/ {27, "[Other]"},
        /* 11*/ {28, "[CMN_STR_99]"},   // unknown common id: stays as written
        /* 12*/ {29, "Tab\there"},
    };
    for (size_t i = 0; i < std::size(captions); ++i) {
        SCOPED_TRACE("caption row " + std::to_string(i));
        EXPECT_EQ(u8(m_store.GetCaption(captions[i].id)), captions[i].caption);
    }
    EXPECT_EQ(m_store.m_mapCap.at(20).m_nValue, 77);
    EXPECT_EQ(m_store.m_mapCap.at(1).m_nValue, -1);
    EXPECT_EQ(m_store.m_mapCap.count(-1), 0u);
    EXPECT_EQ(m_store.m_mapCap.size(), std::size(captions));
    // Common texts are never resolved.
    EXPECT_EQ(text(m_store.m_mapCmnStr, 1), "[CMN_STR_12]");
    EXPECT_EQ(text(m_store.m_mapMsg, 1), "Common seven");

    // Combo items: one piece is too few; an empty item data is -1; file order within a control.
    EXPECT_EQ(m_store.m_mapCmb.count(1), 0u);
    EXPECT_EQ(m_store.m_mapCmb.find(2)->second.m_nItemData, -1);
    EXPECT_EQ(u8(m_store.GetComboTextAt(3, 1)), "B");
    EXPECT_EQ(u8(m_store.GetComboTextAt(3, 2)), "A");
    EXPECT_EQ(u8(m_store.GetComboTextAt(3, 3)), "");
    EXPECT_EQ(u8(m_store.GetComboTextAt(3, 0)), "");
    EXPECT_EQ(u8(m_store.GetComboText(3, 1)), "A");
    EXPECT_EQ(u8(m_store.GetComboText(3, 5)), "");

    // List columns: three pieces are too few; an empty width is -1.
    EXPECT_EQ(m_store.m_mapLstCtrl.count(5), 0u);
    const auto& noWidth = m_store.m_mapLstCtrl.find(6)->second;
    EXPECT_EQ(noWidth.m_nColumn, 1);
    EXPECT_EQ(noWidth.m_nWidth, -1);
    EXPECT_EQ(noWidth.m_nFormat, 2);
    EXPECT_EQ(noWidth.m_nValue, 9);
    EXPECT_EQ(m_store.m_mapLstCtrl.find(7)->second.m_nFormat, 1);

    EXPECT_EQ(text(m_store.m_mapStr, 5), "second");
    ASSERT_EQ(m_store.m_mapStr.count(6), 1u);   // an empty value is an empty text
    EXPECT_EQ(text(m_store.m_mapStr, 6), "");
}

TEST_F(LangStore, OpenFallsBackToEnglish)
{
    write("0409.DAT", "[QV_UTILITY_APP_MSG]\nMSG_4=English\n");
    int r = m_store.Open(folder(), 0x411, 0x409);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(LangOpenNotice(r), kLangNoticeEnglish);
    EXPECT_EQ(m_store.GetLangId(), 0x409);
    EXPECT_EQ(u8(m_store.GetFileName()), "0409.DAT");
    EXPECT_EQ(m_store.LoadSection(u"QV_UTILITY_APP"), 0);
    EXPECT_EQ(text(m_store.m_mapMsg, 4), "English");

    write("0411.DAT", "[QV_UTILITY_APP_MSG]\nMSG_4=Japanese\n");
    EXPECT_EQ(m_store.Open(folder(), 0x411, 0x409), 2);
    EXPECT_TRUE(m_store.m_mapMsg.empty());   // Open clears
    EXPECT_EQ(LangOpenNotice(2), u"");

    // A failed Open closes the store and empties it, but keeps the last language.
    m_store.LoadSection(u"QV_UTILITY_APP");
    r = m_store.Open(plat::toUtf16(plat::joinPath(m_root, "nowhere")), 0x411, 0x409);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(LangOpenNotice(r), kLangNoticeClosing);
    EXPECT_FALSE(m_store.IsOpen());
    EXPECT_TRUE(m_store.m_mapMsg.empty());
    EXPECT_EQ(m_store.GetLangId(), 0x411);
    EXPECT_EQ(m_store.LoadSection(u""), -3);   // before the open check
    EXPECT_EQ(m_store.LoadSection(u"QV_UTILITY_APP"), -2);
    EXPECT_EQ(m_store.Open(u"", 0x409, 0x409), -1);
}

TEST_F(LangStore, FolderFileAndSectionsFoundWithoutRegardToCase)
{
    std::filesystem::rename(m_folder, plat::joinPath(m_root, "Lang"));
    std::filesystem::create_directories(plat::joinPath(m_root, "Lang"));
    std::ofstream(plat::joinPath(m_root, "Lang/0409.dat")) << "[qv_utility_app_str]\nSTR_1=lower\n";
    EXPECT_EQ(m_store.Open(plat::toUtf16(m_folder), 0x409, 0x409), 2);   // asked as "LANG"
    EXPECT_EQ(m_store.LoadSection(u"QV_UTILITY_APP"), 0);
    EXPECT_EQ(text(m_store.m_mapStr, 1), "lower");
}

TEST_F(LangStore, SecondFamilyAddsAndOverrides)
{
    ASSERT_EQ(openAndLoad("[A_CAP]\nCAP_1=first A\nCAP_2=only A\n[A_CMB]\nCMB_9=a1||1\n"
                          "[B_CAP]\nCAP_1=first B\n[B_CMB]\nCMB_9=b1||2\n",
                          u"A"),
              2);
    EXPECT_EQ(m_store.LoadSection(u"B"), 0);
    EXPECT_EQ(m_store.LoadSection(u"MISSING"), 0);
    EXPECT_EQ(u8(m_store.GetCaption(1)), "first B");
    EXPECT_EQ(u8(m_store.GetCaption(2)), "only A");
    EXPECT_EQ(u8(m_store.GetComboTextAt(9, 1)), "a1");
    EXPECT_EQ(u8(m_store.GetComboTextAt(9, 2)), "b1");
}

TEST_F(LangStore, MultiLineMessageStopsAtFirstGap)
{
    ASSERT_EQ(openAndLoad("[F_MSG]\nMSG_100=One\nMSG_101=Two\\nlines\nMSG_103=Four\n", u"F"), 2);
    std::u16string out = u"old";
    m_store.GetMultiLineMessage(100, out);
    EXPECT_EQ(u8(out), "One\r\nTwo\r\nlines\r\n");
    m_store.GetMultiLineMessage(102, out);
    EXPECT_EQ(u8(out), "");
    m_store.GetMultiLineMessage(103, out);
    EXPECT_EQ(u8(out), "Four\r\n");
}

TEST_F(LangStore, LookupAndKindErrors)
{
    ASSERT_EQ(openAndLoad("[F_STR]\nSTR_1=x\n", u"F"), 2);
    std::u16string out = u"stale";
    EXPECT_EQ(LookupLangText(m_store.m_mapStr, 2, &out), -3);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(LookupLangText(m_store.m_mapStr, 1, nullptr), -3);
    std::u16string path = plat::toUtf16(plat::joinPath(m_folder, "0409.DAT"));
    EXPECT_EQ(m_store.LoadSectionOfKind(7, u"F_STR", path), -3);
    EXPECT_EQ(m_store.LoadSectionOfKind(kLangStr, u"", path), -3);
    EXPECT_EQ(m_store.LoadSectionOfKind(kLangStr, u"F_STR", u""), -3);
    EXPECT_EQ(m_store.LoadSectionOfKind(kLangStr, u"NONE_STR", path), -1);
    EXPECT_EQ(m_store.LoadSections(u"", path), -3);
}

TEST_F(LangStore, EncodingsAndLongSections)
{
    // UTF-16LE with its mark, as the system's own files are stored.
    std::u16string wide = u"[F_STR]\r\nSTR_1=Grüße – 日本\r\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : wide) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    ASSERT_EQ(openAndLoad(bytes, u"F"), 2);
    EXPECT_EQ(text(m_store.m_mapStr, 1), "Grüße – 日本");

    // UTF-8 with its mark, and a section far beyond one read buffer.
    std::string big = "\xEF\xBB\xBF[F_STR]\n";
    for (int i = 0; i < 500; ++i)
        big += "STR_" + std::to_string(i) + "=text number " + std::to_string(i) + "\n";
    ASSERT_EQ(openAndLoad(big, u"F"), 2);
    EXPECT_EQ(m_store.m_mapStr.size(), 500u);
    EXPECT_EQ(text(m_store.m_mapStr, 499), "text number 499");
}

TEST_F(LangStore, FileIsParsedOnceAndChangesAreSeen)
{
    write("0409.DAT", "[F_STR]\nSTR_1=one\n");
    std::string path = plat::joinPath(m_folder, "0409.DAT");
    auto first = CLangFile::load(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CLangFile::load(path), first);   // shared, not parsed again
    write("0409.DAT", "[F_STR]\nSTR_1=changed\n");
    auto second = CLangFile::load(path);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(u8(second->section(u"f_str")->front()), "STR_1=changed");
    EXPECT_EQ(CLangFile::load(plat::joinPath(m_folder, "0411.DAT")), nullptr);
}

TEST(LangFileParse, LayoutRules)
{
    CLangFile f = CLangFile::parse("before=ignored\n; comment\n[ A ]\n  KEY_1 = spaced value  \n\n"
                                   "plain line\n[B]\nK_1=b\n[a]\nK_2=repeat ignored\n[C\nK_3=c\n[EMPTY]\n");
    ASSERT_NE(f.section(u"A"), nullptr);
    EXPECT_EQ(*f.section(u"a"), (std::vector<std::u16string>{u"KEY_1=spaced value", u"plain line"}));
    EXPECT_EQ(*f.section(u"B"), std::vector<std::u16string>{u"K_1=b"});
    EXPECT_EQ(*f.section(u"C"), std::vector<std::u16string>{u"K_3=c"});   // header without its bracket
    EXPECT_TRUE(f.section(u"EMPTY")->empty());
    EXPECT_EQ(f.section(u"NONE"), nullptr);
}

}   // namespace
