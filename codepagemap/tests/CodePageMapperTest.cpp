// The mapper as callers see it: loaded by absolute path, driven through its exports. Each test
// loads a fresh copy of the module (unloading resets its state).
#include "codepagemap/CodePageMapper.h"
#include "codepagemap/CodeTable.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace suitetest;
using codepagemap::ByteMap;

// Function pointers into the loaded module, usable only until TearDown unloads it. SetUp fills
// them by position, and several share a signature: finalize and unregist are both void(), and
// setEncodeType, setCharSet and setCodeTable all take and return an int32. Swapping two of those
// here or in SetUp would still compile and call the wrong export.
struct Mapper {
    QVCUC_Initialize_t initialize;
    QVCUC_Finalize_t finalize;
    QVCUC_RegistNotifyResultCallback_t regist;
    QVCUC_UnregistNotifyResultCallback_t unregist;
    QVCUC_SetEncodeType_t setEncodeType;
    QVCUC_SetInternationalCharSet_t setCharSet;
    QVCUC_SetCodeTable_t setCodeTable;
    QVCUC_Convert_t convert;
    QVCUC_ConvertSingleByte_t convertSingle;
};

// Text longer than 127 characters is cut to fit the buffer. The arguments go straight to snprintf,
// so their types must match the conversions in f.
template <typename... A> std::string format(const char* f, A... a)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, f, a...);
    return buf;
}

// Globals, because the result callback is a plain function pointer with no context argument. SetUp
// clears both, so nothing carries over between tests.
std::u16string g_output;
int g_calls = 0;
// Joins each pair of bytes low byte first, so A3 00 becomes U+00A3. It appends, so a test that
// compares a second conversion must clear g_output before it.
void collect(const std::uint8_t* p, std::size_t n)
{
    ++g_calls;
    for (std::size_t i = 0; i + 1 < n; i += 2)
        g_output.push_back(static_cast<char16_t>(p[i] | (p[i + 1] << 8)));
}

class CodePageMapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_module = plat::loadModule(plat::joinPath(POS_BIN_DIR, "CodePageMapper.so"));
        // A fatal failure here skips the test body, but TearDown still runs, hence its null check.
        ASSERT_NE(m_module, nullptr) << plat::lastModuleError();
        // Positional initialisation: keep this order the same as the fields of Mapper.
        m = {plat::symbol<QVCUC_Initialize_t>(m_module, "QVCUC_Initialize"),
             plat::symbol<QVCUC_Finalize_t>(m_module, "QVCUC_Finalize"),
             plat::symbol<QVCUC_RegistNotifyResultCallback_t>(m_module, "QVCUC_RegistNotifyResultCallback"),
             plat::symbol<QVCUC_UnregistNotifyResultCallback_t>(m_module,
                                                                "QVCUC_UnregistNotifyResultCallback"),
             plat::symbol<QVCUC_SetEncodeType_t>(m_module, "QVCUC_SetEncodeType"),
             plat::symbol<QVCUC_SetInternationalCharSet_t>(m_module, "QVCUC_SetInternationalCharSet"),
             plat::symbol<QVCUC_SetCodeTable_t>(m_module, "QVCUC_SetCodeTable"),
             plat::symbol<QVCUC_Convert_t>(m_module, "QVCUC_Convert"),
             plat::symbol<QVCUC_ConvertSingleByte_t>(m_module, "QVCUC_ConvertSingleByte")};
        // Stops the test before its body can call through a null pointer.
        for (void* f : {(void*)m.initialize, (void*)m.finalize, (void*)m.regist, (void*)m.unregist,
                        (void*)m.setEncodeType, (void*)m.setCharSet, (void*)m.setCodeTable, (void*)m.convert,
                        (void*)m.convertSingle})
            ASSERT_NE(f, nullptr);
        g_output.clear();
        g_calls = 0;
    }
    void TearDown() override
    {
        if (m_module) FreeLibrary(m_module);
    }

    // A settings file with the given text and table files beside it.
    std::string settings(std::string_view ini,
                         std::initializer_list<std::pair<const char*, std::string_view>> tables)
    {
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function
        // returning void. The settings file has one fixed name, so a second call in a test
        // replaces it while the earlier table files stay usable.
        for (auto [name, text] : tables) EXPECT_TRUE(writeText(m_dir.at(name), text));
        std::string path = m_dir.at("settings.txt");
        EXPECT_TRUE(writeText(path, ini));
        return path;
    }
    // The call can succeed without writing the unit, so the start value 0xFFFF makes an untouched
    // unit differ from the characters the tests expect.
    char16_t unit(int byte)
    {
        char16_t u = 0xFFFF;
        EXPECT_EQ(m.convertSingle(byte, &u), 0);
        return u;
    }

    // A code table 0x20..0x7E under parameter 0 and an international set of 0x23 -> U+00A3 under 3.
    std::string asciiAndPound()
    {
        std::string ascii;
        // For 0x41 this writes "0x41", tab, "0x0041", tab, "comment"; the parser stops after two
        // fields, so the third is ignored.
        for (int b = 0x20; b <= 0x7E; ++b) ascii += format("0x%02X\t0x%04X\tcomment\n", b, b);
        return settings("[CodeTable_Ascii]\nTableCommandParam=0\nTableFileName=ascii.txt\n"
                        "[ICS_GB]\nICSCommandParam=3\nICSFileName=gb.txt\n",
                        {{"ascii.txt", ascii}, {"gb.txt", "0x23\t0x00A3\tpound\n"}});
    }

    HMODULE m_module = nullptr;
    Mapper m{};
    // Destroyed after TearDown, so the files outlive the loaded module.
    TempFolder m_dir{"codepagemap"};
};

// Calls the parser directly, without loading the module, so each line rule is checked apart from
// files and settings.
TEST(CodeTableLine, ReadsTheByteAndTheValue)
{
    // Where read is false, byte and value are fillers and are not compared. Row 3 fails on its
    // second field, "# comment": the first two characters are dropped, 'c' passes as a hex digit
    // and 'o' does not. In row 9, 0x141 keeps its low byte 0x41, and nine digits in 32 bits leave
    // the last eight, 0x23456789.
    struct Row {
        const char* line;
        bool read;
        int byte;
        std::uint32_t value;
        const char* source;
    } rows[] = {
        /*  0 */ {"0x41\t0x0041\tLATIN A\n", true, 0x41, 0x41, "mapper: the documented form"},
        /*  1 */
        {"0x41\t0x0041\n", true, 0x41, 0x41,
         "mapper: a line that ends after its second field is read as well"},
        /*  2 */ {"0x41\t0x0041\r\n", true, 0x41, 0x41, "the same with CR LF"},
        /*  3 */ {"0x80\t\t# comment\n", false, 0, 0, "mapper: two tabs and a comment add nothing"},
        /*  4 */ {"# 0x41\t0x0041\t\n", false, 0, 0, "mapper: '#' first is a comment"},
        /*  5 */ {"0x41\n", false, 0, 0, "one field only"},
        /*  6 */ {"0x4G\t0x0041\t\n", false, 0, 0, "mapper: a non-hex digit skips the line"},
        /*  7 */ {"0x\t0x0041\t\n", true, 0, 0x41, "mapper: two characters or fewer count as 0"},
        /*  8 */ {"zz41\t0x0041\t\n", true, 0x41, 0x41, "mapper: the prefix is not checked"},
        /*  9 */
        {"0x141\t0x123456789\t\n", true, 0x41, 0x23456789, "mapper: low byte; leading digits shift out"},
        /* 10 */ {"\t0x41\t0x0042\t\n", true, 0x41, 0x42, "leading tabs are no field"},
        /* 11 */ {"", false, 0, 0, "empty line"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        SCOPED_TRACE(r.source);
        auto e = ByteMap::parseLine(r.line);
        ASSERT_EQ(e.has_value(), r.read);
        if (e) {
            EXPECT_EQ(e->byte, r.byte);
            EXPECT_EQ(e->value, r.value);
        }
    }
}

TEST_F(CodePageMapperTest, ConvertsUnderTheSelectedSetAndTable)
{
    ASSERT_EQ(m.initialize(asciiAndPound().c_str()), 0);
    ASSERT_EQ(m.regist(collect), 0);
    // One byte for each case: 0x23 is in both the set and the table, 0x41 only in the table, 0xFF
    // in neither.
    const std::uint8_t in[] = {0x23, 0x41, 0xFF};
    ASSERT_EQ(m.convert(in, sizeof in), 0);
    // Set 3 is loaded but not yet selected, so 0x23 still comes from the code table as '#'.
    EXPECT_EQ(g_output, u"#A ");
    ASSERT_EQ(m.setCharSet(3), 0);
    g_output.clear();
    ASSERT_EQ(m.convert(in, sizeof in), 0);
    EXPECT_EQ(g_output, u"\u00A3A ") << "the set first, then the table, else a space";
    // Two conversions of three bytes made two calls: the output arrives whole, not byte by byte.
    EXPECT_EQ(g_calls, 2);

    // A failed selection keeps the previous one.
    EXPECT_EQ(m.setCharSet(7), QVCUC_ERR_PARAM);
    // Only set 3 turns 0x23 into the pound sign, so this shows that it is still selected.
    EXPECT_EQ(unit(0x23), u'\u00A3');
    EXPECT_EQ(m.setCodeTable(1), QVCUC_ERR_PARAM);
    // The set has no 0x41, so the 'A' has to come from code table 0.
    EXPECT_EQ(unit(0x41), u'A');

    EXPECT_EQ(m.setEncodeType(3), 0);
    EXPECT_EQ(m.setEncodeType(5), QVCUC_ERR_PARAM);
    EXPECT_EQ(m.setEncodeType(0), QVCUC_ERR_PARAM);
    EXPECT_EQ(unit(0x23), u'\u00A3') << "the encode type changes nothing";

    EXPECT_EQ(m.convert(nullptr, 1), QVCUC_ERR_PARAM);
    EXPECT_EQ(m.convert(in, 0), QVCUC_ERR_PARAM);
    EXPECT_EQ(m.convertSingle(0x41, nullptr), QVCUC_ERR_PARAM);
    EXPECT_EQ(m.regist(nullptr), QVCUC_ERR_PARAM);

    // After Finalize the callback is gone and no table is left: spaces, result 0.
    m.finalize();
    g_output.clear();
    EXPECT_EQ(m.convert(in, sizeof in), 0);
    // Still the two calls from before: neither the refused conversions nor the one after Finalize
    // reached the callback.
    EXPECT_EQ(g_calls, 2);
    EXPECT_EQ(unit(0x41), u' ');
    // A callback can be registered again without another Initialize.
    ASSERT_EQ(m.regist(collect), 0);
    EXPECT_EQ(m.convert(in, 1), 0);
    EXPECT_EQ(g_output, u" ");
}

TEST_F(CodePageMapperTest, NothingLoadedGivesSpaces)
{
    EXPECT_EQ(unit(0x41), u' ') << "before Initialize";
    ASSERT_EQ(m.regist(collect), 0);
    const std::uint8_t in[] = {0x41, 0x42};
    EXPECT_EQ(m.convert(in, 2), 0);
    // One space for each input byte, so the output keeps its length even with no table.
    EXPECT_EQ(g_output, u"  ");
    m.unregist();
    EXPECT_EQ(m.convert(in, 2), 0);
    // The second conversion succeeded but had no callback to report to.
    EXPECT_EQ(g_calls, 1);
}

TEST_F(CodePageMapperTest, ReadsTheSettingsFile)
{
    // Table a lists 0x41 twice, with 'a' before 'b'. Table b gives 'B' for the same byte, so the
    // character read tells which table answered; its 0x1F600 does not fit in one UTF-16 unit.
    const std::string a = "0x41\t0x0061\t\n0x41\t0x0062\t\n", b = "0x41\t0x0042\t\n0x43\t0x1F600\t\n";
    auto path = settings("; the section with both words is a code table\n"
                         "[TableICS]\nTableCommandParam=0x\nICSCommandParam=5\nTableFileName=a.txt\n"
                         "[CodeTable_Ten]\nTableCommandParam=16\nTableFileName=b.txt\n"
                         "[CodeTable_Twice]\nTableCommandParam=16\nTableFileName=a.txt\n"
                         "[CodeTable_Missing]\nTableCommandParam=2\nTableFileName=none.txt\n"
                         "[CodeTable_Default]\nTableFileName=b.txt\n"
                         "[Other]\nTableFileName=a.txt\n",
                         {{"a.txt", a}, {"b.txt", b}});
    ASSERT_EQ(m.initialize(path.c_str()), 0);
    EXPECT_EQ(unit(0x41), u'a')
        << "TableICS is a code table under 0 (\"0x\" reads as 0); a byte's first value wins";
    EXPECT_EQ(m.setCharSet(5), QVCUC_ERR_PARAM) << "no international set was loaded";
    // 0x110 & 0xFF is 0x10, which is 16, the parameter of CodeTable_Ten and CodeTable_Twice.
    ASSERT_EQ(m.setCodeTable(0x110), 0) << "the low byte selects";
    EXPECT_EQ(unit(0x41), u'B') << "the first table under 16 stays";
    // Set beforehand to a character neither table holds, because the result is 0 even when nothing
    // is written.
    char16_t u = u'x';
    EXPECT_EQ(m.convertSingle(0x43, &u), 0);
    EXPECT_EQ(u, u'x') << "a value above U+FFFF leaves the unit";
    EXPECT_EQ(m.setCodeTable(2), QVCUC_ERR_PARAM) << "a missing table file loads nothing";
    // The low byte of -1 is 255, where CodeTable_Default ended up for want of a TableCommandParam.
    EXPECT_EQ(m.setCodeTable(-1), 0) << "no parameter means 255";

    EXPECT_EQ(m.initialize(nullptr), QVCUC_ERR_PARAM);
    EXPECT_EQ(m.initialize(m_dir.at("absent.txt").c_str()), QVCUC_ERR_OPEN);
    // A file that opens but has only a comment gives the same code as an absent one.
    ASSERT_TRUE(writeText(m_dir.at("empty.txt"), "; nothing\n"));
    EXPECT_EQ(m.initialize(m_dir.at("empty.txt").c_str()), QVCUC_ERR_OPEN);

    // A second file adds tables; parameters already present keep theirs.
    auto more = settings("[ICS_x]\nICSCommandParam=5\nICSFileName=b.txt\n[Table_y]\nTableCommandParam=0\n"
                         "TableFileName=b.txt\n",
                         {});
    // Refers to the b.txt written by the first settings() call. The module is not finalized in
    // between, so the tables loaded earlier are still there.
    ASSERT_EQ(m.initialize(more.c_str()), 0);
    ASSERT_EQ(m.setCodeTable(0), 0);
    ASSERT_EQ(m.setCharSet(5), 0);
    // Answered by set 5, which is asked before the code table.
    EXPECT_EQ(unit(0x41), u'B');
    // Neither table file lists 0x42.
    EXPECT_EQ(unit(0x42), u' ');
}

TEST_F(CodePageMapperTest, ASettingsPathWithoutAFolderReadsTablesFromTheWorkingFolder)
{
    auto path =
        settings("[Table]\nTableCommandParam=0\nTableFileName=t.txt\n", {{"t.txt", "0x41\t0x0058\t\n"}});
    char before[4096];
    // The working folder belongs to the whole process, so it is saved here to be put back.
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(::chdir(m_dir.path().c_str()), 0);
    // The result is checked only after the folder is restored: a failed ASSERT returns at once and
    // would leave later tests running in the temporary folder.
    std::int32_t r = m.initialize("settings.txt");
    ASSERT_EQ(::chdir(before), 0);
    ASSERT_EQ(r, 0);
    // Read after leaving the folder, which shows that the table was loaded during Initialize and
    // not on first use.
    EXPECT_EQ(unit(0x41), u'X');
}

// The shipped tables print what the printer prints: the code pages as the system converts them,
// the international sets as ISO 646 gives them.
TEST_F(CodePageMapperTest, ShippedTablesMatchTheSystemsPages)
{
    std::string path = plat::joinPath(POS_BIN_DIR, "InformationFiles/QV-C47_ank_QVCUC.txt");
    ASSERT_EQ(m.initialize(path.c_str()), 0);
    // Pairs of ESC t parameter and system code page. They must agree with kCodeTables in
    // MakeMapperTables.cpp, so a page added there needs a pair here to be checked.
    const std::pair<int, UINT> tables[] = {{0, 437}, {2, 850},   {3, 860},  {4, 863},
                                           {5, 865}, {16, 1252}, {17, 866}, {19, 858}};
    for (auto [n, page] : tables) {
        SCOPED_TRACE(format("ESC t %d (page %u)", n, page));
        // Reports a page the system lacks as such, rather than as a table mismatch.
        ASSERT_TRUE(plat::isCodePageSupported(page));
        ASSERT_EQ(m.setCodeTable(n), 0);
        // Covers undefined bytes too: for page 1252, 0x81 is expected as U+0081, which the table
        // generator fills in itself.
        for (int b = 0; b < 256; ++b) {
            std::u16string want = plat::decode(page, std::string(1, static_cast<char>(b)));
            // Guards want[0] below.
            ASSERT_EQ(want.size(), 1u);
            ASSERT_EQ(unit(b), want[0]) << "byte " << b;
        }
    }
    // The loop ended on table 19. Bytes outside a set fall through to the code table, so it is put
    // back to a known one; row 11 relies on this, as 0x41 is no national position and 'A' comes
    // from table 0.
    ASSERT_EQ(m.setCodeTable(0), 0);
    struct Row {
        int set;
        int byte;
        char16_t unit;
    } rows[] = {
        /*  0 */ {0, 0x23, u'#'},      /*  1 */ {0, 0x7E, u'~'},      /*  2 */ {1, 0x40, u'\u00E0'},
        /*  3 */ {2, 0x5B, u'\u00C4'}, /*  4 */ {3, 0x23, u'\u00A3'}, /*  5 */ {4, 0x5C, u'\u00D8'},
        /*  6 */ {5, 0x24, u'\u00A4'}, /*  7 */ {6, 0x7E, u'\u00EC'}, /*  8 */ {7, 0x5C, u'\u00D1'},
        /*  9 */ {8, 0x5C, u'\u00A5'}, /* 10 */ {9, 0x7E, u'\u203E'}, /* 11 */ {9, 0x41, u'A'},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(format("ESC R %d, byte 0x%02X (ISO 646 national variant)", r.set, r.byte));
        // A selection lasts until the next one, so each row selects its own set.
        ASSERT_EQ(m.setCharSet(r.set), 0);
        EXPECT_EQ(unit(r.byte), r.unit);
    }
}

}   // namespace
