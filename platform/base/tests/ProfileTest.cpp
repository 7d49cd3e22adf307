/*
 * Exercises the Windows-style INI calls and the ProfileFile document against real files in a test
 * folder. Most file tests put exact bytes on disk, go through the profile functions, and compare
 * either the returned text and count or the raw bytes left behind, so that a changed line ending,
 * comment or byte order mark shows up. The fixture holds the file's path in narrow and wide form
 * for both families of calls. The last tests use ProfileFile directly, parsing from memory and
 * serializing back without a file.
 */
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <thread>

#include <sys/stat.h>

namespace {

// Builds the bytes of a little-endian UTF-16 file: the mark FF FE, then each unit low byte first,
// so U+20AC is stored as AC 20. A character beyond 16 bits is already two units in the input and
// goes out as two pairs.
std::string utf16File(std::u16string_view text)
{
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// The strings of a zero-separated list, up to its double zero.
std::vector<std::u16string> splitList(const char16_t* p, DWORD n)
{
    std::vector<std::u16string> out;
    std::u16string cur;
    for (DWORD i = 0; i < n; ++i) {
        if (p[i] == 0) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += p[i];
        }
    }
    // A list cut by a small buffer has no zero after its last piece within the n characters, so
    // the remainder is kept as a string of its own. For "Common", a zero and "Othe", n is 11 and
    // "Othe" is added here.
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Gives each test its own SETTING.INI path. put and contents work on raw bytes, while read and
// write take the route through the profile calls under test.
class Profile : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        m_file = at("SETTING.INI");
        m_wfile = plat::toUtf16(m_file);
    }
    void put(std::string_view bytes) { ASSERT_TRUE(plat::writeFileAtomic(m_file, bytes)); }
    // The marker text keeps a file that does not exist apart from one that is empty.
    std::string contents() const { return plat::readFile(m_file).value_or("<missing>"); }
    // The result is built from the returned count, not up to the first zero, so a wrong count
    // fails the comparison. Values up to 255 characters fit; longer ones would come back cut.
    std::u16string read(const char16_t* section, const char16_t* key, const char16_t* def = u"") const
    {
        char16_t buffer[256];
        DWORD n = GetPrivateProfileStringW(section, key, def, buffer, 256, m_wfile.c_str());
        return std::u16string(buffer, n);
    }
    // Passes nulls on unchanged: a null value deletes the key, and a null key deletes the whole
    // section.
    BOOL write(const char16_t* section, const char16_t* key, const char16_t* value)
    {
        return WritePrivateProfileStringW(section, key, value, m_wfile.c_str());
    }

    std::string m_file;
    std::u16string m_wfile;
};

// Common has two headers in different case, and readers join them: Later is found although it
// stands under the second. Dup occurs three times across both, which tells apart the calls that
// take the first value from those that list every entry.
const char kSample[] = "; written by hand\r\n"
                       "stray=before any section\r\n"
                       "[Common]\r\n"
                       "Language = 0409 \r\n"
                       "\tPort\t=\tUSB001\r\n"
                       "Quoted=\"  spaced  \"\r\n"
                       "Single='x'\r\n"
                       "Odd=\"open\r\n"
                       "Pair=\"a\" \"b\"\r\n"
                       "Equation=a=b;c\r\n"
                       "; Commented=1\r\n"
                       "NoEquals\r\n"
                       "Dup=first\r\n"
                       "dup=second\r\n"
                       "Empty=\r\n"
                       "\r\n"
                       "[ Other ]\r\n"
                       "Key=other\r\n"
                       "[common]\r\n"
                       "Later=from the second header\r\n"
                       "Dup=third\r\n";

// Covers trimming, quotes, defaults and short buffers. Only one matching outer pair of quotes is
// removed, so Pair reads as a" "b with 5 characters. NoEquals and Empty exist with an empty value,
// so their default is not used. The default itself loses its trailing blanks, as row 15 shows.
TEST_F(Profile, ReadsValuesAsTheSystemDoes)
{
    put(kSample);
    struct Row {
        const char16_t* section;
        const char16_t* key;
        const char16_t* def;
        // The size told to the call, which may be less than the real buffer. It includes the final
        // zero: with 4, USB001 is cut to USB and the call returns 3; with 7 it fits whole.
        DWORD size;
        const char16_t* want;
        DWORD ret;
    };
    const Row rows[] = {
        /*  0 */ {u"Common", u"Language", u"", 256, u"0409", 4},
        /*  1 */ {u"COMMON", u"language", u"", 256, u"0409", 4},   // names without regard to case
        /*  2 */ {u"Common", u"Port", u"", 256, u"USB001", 6},     // tabs are blanks
        /*  3 */ {u"Common", u"Quoted", u"", 256, u"  spaced  ", 10},
        /*  4 */ {u"Common", u"Single", u"", 256, u"x", 1},
        /*  5 */ {u"Common", u"Odd", u"", 256, u"\"open", 5},   // unmatched quote stays
        /*  6 */ {u"Common", u"Pair", u"", 256, u"a\" \"b", 5},
        /*  7 */ {u"Common", u"Equation", u"", 256, u"a=b;c", 5},   // no comment after a value
        /*  8 */ {u"Common", u"; Commented", u"dflt", 256, u"dflt", 4},
        /*  9 */ {u"Common", u"NoEquals", u"dflt", 256, u"", 0},
        /* 10 */ {u"Common", u"Dup", u"", 256, u"first", 5},
        /* 11 */ {u"Common", u"Empty", u"dflt", 256, u"", 0},
        /* 12 */ {u"Common", u"Later", u"", 256, u"from the second header", 22},
        /* 13 */ {u"Other", u"Key", u"", 256, u"other", 5},         // header trimmed
        /* 14 */ {u"Common", u"stray", u"dflt", 256, u"dflt", 4},   // lines before a header
        /* 15 */ {u"Common", u"Missing", u"fallback  ", 256, u"fallback", 8},
        /* 16 */ {u"Common", u"Missing", nullptr, 256, u"", 0},
        /* 17 */ {u"Nowhere", u"Language", u"d", 256, u"d", 1},
        /* 18 */ {u"Common", u"Port", u"", 4, u"USB", 3},      // size-1 characters
        /* 19 */ {u"Common", u"Port", u"", 7, u"USB001", 6},   // exactly fits
        /* 20 */ {u"Common", u"Port", u"", 1, u"", 0},
        /* 21 */ {u"Common", u"Missing", u"long default", 5, u"long", 4},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        char16_t buffer[256];
        // The filler makes a missing final zero visible, since stack memory might happen to hold
        // one.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        DWORD n = GetPrivateProfileStringW(r.section, r.key, r.def, buffer, r.size, m_wfile.c_str());
        EXPECT_EQ(n, r.ret) << "row " << i;
        // The minimum keeps the comparison inside the 256 characters of the buffer if a call
        // returns too large a count.
        EXPECT_EQ(std::u16string(buffer, std::min<DWORD>(n, 255)), r.want) << "row " << i;
        EXPECT_EQ(buffer[n], 0) << "row " << i;
    }
}

// A missing file still gives the caller's default, but the last error tells that the file was not
// found. The list calls return 0 and leave an empty list ending in two zeros.
TEST_F(Profile, MissingFileGivesDefaults)
{
    SetLastError(0);
    EXPECT_EQ(read(u"Common", u"Language", u"0409"), u"0409");
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetPrivateProfileIntW(u"Common", u"Count", 17, m_wfile.c_str()), 17u);
    // The first characters are filled so that the zeros checked below must have been written by
    // the call.
    char16_t buffer[8] = {u'#', u'#', u'#'};
    EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer, 8, m_wfile.c_str()), 0u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 0);
    EXPECT_EQ(GetPrivateProfileSectionW(u"Common", buffer, 8, m_wfile.c_str()), 0u);
    // A null key asks for the list of keys, and for a list the default text x plays no part.
    EXPECT_EQ(GetPrivateProfileStringW(u"Common", nullptr, u"x", buffer, 8, m_wfile.c_str()), 0u);
    EXPECT_FALSE(plat::fileExists(m_file));   // reading never creates it
}

// A null section lists the section names, and a null key lists the keys of a section. Names that
// repeat without regard to case are listed once, so Common appears once and so does Dup.
TEST_F(Profile, ListsOfSectionsKeysAndEntriesWithTheirBufferRules)
{
    put(kSample);
    struct Row {
        const char16_t* section;   // nullptr: section names; "#S": whole section entries
        const char16_t* key;
        DWORD size;
        std::vector<std::u16string> want;
        DWORD ret;
    };
    // The count includes the zero after each string but not the final one. Common and Other take 7
    // + 6 = 13, so 14 characters hold the full list. With 13 the text is cut to 11 characters to
    // make room for two zeros. A return of size-2 is thus the sign of a cut list.
    const Row rows[] = {
        /* 0 */ {nullptr, nullptr, 256, {u"Common", u"Other"}, 13},
        /* 1 */ {nullptr, nullptr, 14, {u"Common", u"Other"}, 13},   // fits with the final zero
        /* 2 */ {nullptr, nullptr, 13, {u"Common", u"Othe"}, 11},    // last one cut, size-2
        /* 3 */ {nullptr, nullptr, 4, {u"Co"}, 2},
        /* 4 */ {nullptr, nullptr, 2, {}, 0},
        /* 5 */ {u"other", nullptr, 256, {u"Key"}, 4},
        /* 6 */
        {u"Common",
         nullptr,
         256,
         {u"Language", u"Port", u"Quoted", u"Single", u"Odd", u"Pair", u"Equation", u"NoEquals", u"Dup",
          u"Empty", u"Later"},
         71},
        /* 7 */ {u"Nowhere", nullptr, 256, {}, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        char16_t buffer[256];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        DWORD n = GetPrivateProfileStringW(r.section, r.key, u"ignored", buffer, r.size, m_wfile.c_str());
        EXPECT_EQ(n, r.ret) << "row " << i;
        EXPECT_EQ(splitList(buffer, n), r.want) << "row " << i;
        // The double zero: right after the last string, or after the cut one.
        bool doubleZero = buffer[n] == 0 && ((n > 0 && buffer[n - 1] == 0) || buffer[n + 1] == 0);
        EXPECT_TRUE(doubleZero) << "row " << i;
    }
    char16_t names[256];
    // The call made for section names follows the same cutting rule as the null section above.
    EXPECT_EQ(GetPrivateProfileSectionNamesW(names, 13, m_wfile.c_str()), 11u);
    EXPECT_EQ(splitList(names, 11), (std::vector<std::u16string>{u"Common", u"Othe"}));
}

// This call returns whole entries rather than keys. Blanks around the equals sign are dropped, but
// quotes stay, and so does each duplicate, in file order across both Common headers. Comment lines
// and empty lines are left out.
TEST_F(Profile, SectionReaderAndItsGrowLoop)
{
    put(kSample);
    char16_t buffer[512];
    DWORD n = GetPrivateProfileSectionW(u"OTHER", buffer, 512, m_wfile.c_str());
    EXPECT_EQ(splitList(buffer, n), std::vector<std::u16string>{u"Key=other"});
    n = GetPrivateProfileSectionW(u"common", buffer, 512, m_wfile.c_str());
    const std::vector<std::u16string> all = {
        u"Language=0409",  u"Port=USB001", u"Quoted=\"  spaced  \"",
        u"Single='x'",     u"Odd=\"open",  u"Pair=\"a\" \"b\"",
        u"Equation=a=b;c", u"NoEquals",    u"Dup=first",
        u"dup=second",     u"Empty=",      u"Later=from the second header",
        u"Dup=third"};
    EXPECT_EQ(splitList(buffer, n), all);

    // The framework's reader grows its buffer while the answer is size-2.
    std::vector<char16_t> grow(8);
    DWORD got = 0;
    // The bound ends the test if the answer never stops looking cut. The full section takes 171
    // characters and a final zero, so growing by 8 from 8 it first fits at 176.
    for (int round = 0; round < 100; ++round) {
        got = GetPrivateProfileSectionW(u"Common", grow.data(), static_cast<DWORD>(grow.size()),
                                        m_wfile.c_str());
        // Size-2 means cut, so any other count is a complete answer. A complete list that happens
        // to have this length looks the same and merely costs one more round.
        if (got != grow.size() - 2) break;
        EXPECT_EQ(grow[got], 0);
        EXPECT_EQ(grow[got + 1], 0);
        grow.resize(grow.size() + 8);
    }
    EXPECT_EQ(got, n);
    EXPECT_EQ(splitList(grow.data(), got), all);
}

// Parsing takes an optional sign and then decimal digits, stopping at the first other character:
// 12abc gives 12, and 0x10 gives 0. A value without digits is 0, but an empty one gives the
// default, unlike the string call, which returns the empty text. Quotes are removed before the
// number is read.
TEST_F(Profile, IntegersAreDecimalWithSign)
{
    put("[N]\nplain=42\nneg= "
        "-7\ntrail=12abc\nword=abc\nhex=0x10\nempty=\nplus=+5\nquoted='9'\nbig=4294967297\n");
    struct Row {
        const char16_t* key;
        UINT want;
    };
    // Negative values come back as their unsigned 32-bit pattern, so -7 is expected as 4294967289.
    // The entry big is 2 to the power 32 plus 1, which leaves 1.
    const Row rows[] = {
        /* 0 */ {u"plain", 42},
        /* 1 */ {u"neg", static_cast<UINT>(-7)},
        /* 2 */ {u"trail", 12},
        /* 3 */ {u"word", 0},
        /* 4 */ {u"hex", 0},
        /* 5 */ {u"empty", 99},
        /* 6 */ {u"missing", 99},
        /* 7 */ {u"plus", 5},
        /* 8 */ {u"quoted", 9},
        /* 9 */ {u"big", 1},   // 32 bits, wrapped
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(GetPrivateProfileIntW(u"n", rows[i].key, 99, m_wfile.c_str()), rows[i].want) << "row " << i;
    EXPECT_EQ(GetPrivateProfileIntA("N", "plain", 1, m_file.c_str()), 42u);
}

// Each write must leave every other byte alone, including comments, odd spacing and the bare line
// feeds of this file.
TEST_F(Profile, WriteChangesOnlyItsLine)
{
    const std::string before = "; header comment\n"
                               "[Common]\n"
                               "  Language = 0409   ; kept as written\n"
                               "Port=USB001\n"
                               "\n"
                               "; about Other\n"
                               "[Other]\n"
                               "Key=1";   // no final line break
    put(before);

    // Section and key are found without regard to case, and the spelling in the file wins: the
    // line stays Port although the caller wrote PORT.
    ASSERT_TRUE(write(u"common", u"PORT", u"COM1"));
    EXPECT_EQ(contents(),
              "; header comment\n[Common]\n  Language = 0409   ; kept as written\nPort=COM1\n\n; about "
              "Other\n[Other]\n"
              "Key=1");

    ASSERT_TRUE(write(u"Common", u"Baud", u"9600"));   // after the last entry, before the blank line
    ASSERT_TRUE(write(u"Other", u"Added", u"yes"));
    ASSERT_TRUE(write(u"New Section", u"A", u"b"));
    // Adding after Key=1, which had no line break, supplies the missing one first. A new section
    // goes to the end behind an empty line, and the new lines use the line feed that the file
    // already has.
    EXPECT_EQ(contents(),
              "; header comment\n[Common]\n  Language = 0409   ; kept as written\nPort=COM1\nBaud=9600\n\n"
              "; about Other\n[Other]\nKey=1\nAdded=yes\n\n[New Section]\nA=b\n");
    // A semicolon after a value does not start a comment, so the text behind it belongs to the
    // value.
    EXPECT_EQ(read(u"Common", u"Language"), u"0409   ; kept as written");
    EXPECT_EQ(read(u"new section", u"a"), u"b");

    // Writing the same value again leaves the file as it is.
    struct stat st1 {};
    // The inode shows whether the file was replaced: equal content alone could not tell a skipped
    // write from a rewrite with the same bytes.
    stat(m_file.c_str(), &st1);
    ASSERT_TRUE(write(u"Common", u"port", u"COM1"));
    struct stat st2 {};
    stat(m_file.c_str(), &st2);
    EXPECT_EQ(st1.st_ino, st2.st_ino);
}

// A new file gets carriage return and line feed, with an empty line between sections. Deleting
// something that isn't there counts as success and changes nothing.
TEST_F(Profile, WriteCreatesTheFileAndDeletesKeysAndSections)
{
    ASSERT_TRUE(write(u"A", u"one", u"1"));
    ASSERT_TRUE(write(u"A", u"two", u"2"));
    ASSERT_TRUE(write(u"B", u"three", u"3"));
    EXPECT_EQ(contents(), "[A]\r\none=1\r\ntwo=2\r\n\r\n[B]\r\nthree=3\r\n");

    ASSERT_TRUE(write(u"a", u"ONE", nullptr));
    EXPECT_EQ(contents(), "[A]\r\ntwo=2\r\n\r\n[B]\r\nthree=3\r\n");
    ASSERT_TRUE(write(u"a", u"missing", nullptr));
    ASSERT_TRUE(write(u"b", nullptr, nullptr));
    // The empty line stood before the header of B and so belongs to A; it stays when B goes.
    EXPECT_EQ(contents(), "[A]\r\ntwo=2\r\n\r\n");
    ASSERT_TRUE(write(u"gone", nullptr, nullptr));

    // Deleting in a file that is not there does not create it.
    std::u16string other = plat::toUtf16(at("other.ini"));
    EXPECT_TRUE(WritePrivateProfileStringW(u"A", u"x", nullptr, other.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringW(u"A", nullptr, nullptr, other.c_str()));
    EXPECT_FALSE(plat::fileExists(at("other.ini")));
}

// Reading joins repeated headers and takes the first matching key, so deleting only k=1 would
// bring K=2 to light, and then k=3 from the second [s]. Both deletions therefore have to reach
// every occurrence, while the k of section T stays.
TEST_F(Profile, DuplicateKeysAndSectionsAreDeletedEverywhere)
{
    put("[S]\nk=1\nK=2\n[T]\nk=t\n[s]\nk=3\nx=4\n");
    ASSERT_TRUE(write(u"S", u"k", nullptr));
    EXPECT_EQ(contents(), "[S]\n[T]\nk=t\n[s]\nx=4\n");
    EXPECT_EQ(read(u"S", u"k", u"none"), u"none");
    ASSERT_TRUE(write(u"S", nullptr, nullptr));
    EXPECT_EQ(contents(), "[T]\nk=t\n");
}

TEST_F(Profile, EntriesThatWouldPlantOtherLinesAreRefused)
{
    put("[S]\nk=1\n");
    struct Row {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    };
    // Each of rows 0 to 6 would read back as something other than what was written. A line break
    // in a value starts a new line, an equals sign in a key ends the key early, and a key that
    // begins with a bracket or, after blanks, a semicolon turns into a header or a comment. Row 7
    // names a key without a section to put it in.
    const Row rows[] = {
        /* 0 */ {u"S", u"k", u"1\n[Evil]\nx=y"},
        /* 1 */ {u"S", u"k", u"1\rx"},
        /* 2 */ {u"S", u"a=b", u"1"},
        /* 3 */ {u"S", u"[X]", u"1"},
        /* 4 */ {u"S", u" ;c", u"1"},
        /* 5 */ {u"S]x", u"k", u"1"},
        /* 6 */ {u"S\n", u"k", u"1"},
        /* 7 */ {nullptr, u"k", u"1"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SetLastError(0);
        EXPECT_FALSE(write(rows[i].section, rows[i].key, rows[i].value)) << "row " << i;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << "row " << i;
    }
    // A refused write must leave the file untouched, not partly changed.
    EXPECT_EQ(contents(), "[S]\nk=1\n");
    EXPECT_TRUE(write(nullptr, nullptr, nullptr));   // "flush": nothing to do
}

// Names are matched without regard to case beyond ASCII too, as ö and Ö show, but one character at
// a time. The file's encoding decides how a write is stored, so the new key goes out in UTF-16 as
// well.
TEST_F(Profile, Utf16FileIsReadAndWrittenBackAsUtf16)
{
    put(utf16File(u"[Größe]\r\nBreite=80 mm\r\nZeichen=\u20AC\U0001F600\r\n"));
    EXPECT_EQ(read(u"GRÖSSE", u"breite", u"none"), u"none");   // ß does not fold to SS
    EXPECT_EQ(read(u"größe", u"BREITE"), u"80 mm");
    EXPECT_EQ(read(u"Größe", u"Zeichen"), u"\u20AC\U0001F600");

    ASSERT_TRUE(write(u"Größe", u"Höhe", u"\u00E9t\u00E9"));
    EXPECT_EQ(contents(),
              utf16File(u"[Größe]\r\nBreite=80 mm\r\nZeichen=\u20AC\U0001F600\r\nHöhe=\u00E9t\u00E9\r\n"));
    EXPECT_EQ(read(u"größe", u"HÖHE"), u"\u00E9t\u00E9");

    // An odd trailing byte does not break the reader.
    put(utf16File(u"[A]\r\nk=v\r\n") + "\x41");
    EXPECT_EQ(read(u"A", u"k"), u"v");
}

// The mark must be skipped when reading, or the first header would not be recognised, and it must
// survive a write. The new value shows that additions are stored as UTF-8: U+20AC becomes E2 82
// AC.
TEST_F(Profile, Utf8ByteOrderMarkIsKept)
{
    put("\xEF\xBB\xBF[Caf\xC3\xA9]\nNom=cr\xC3\xA8me\n");
    EXPECT_EQ(read(u"CAF\u00C9", u"nom"), u"cr\u00E8me");
    ASSERT_TRUE(write(u"Caf\u00E9", u"Prix", u"2\u20AC"));
    EXPECT_EQ(contents(), "\xEF\xBB\xBF[Caf\xC3\xA9]\nNom=cr\xC3\xA8me\nPrix=2\xE2\x82\xAC\n");
}

TEST_F(Profile, NarrowFilesAndCallsUseTheAnsiPage)
{
    // Puts the code page back to UTF-8 when the test ends, even if an assertion leaves it early,
    // because the setting lives outside the fixture and would carry over into later tests.
    struct AnsiPage {
        explicit AnsiPage(UINT cp) { plat::setAnsiCodePage(cp); }
        ~AnsiPage() { plat::setAnsiCodePage(CP_UTF8); }
    } page(1252);
    put("[Caf\xE9]\nNom=cr\xE8me\n");
    EXPECT_EQ(read(u"caf\u00C9", u"NOM"), u"cr\u00E8me");
    char buffer[64];
    // The narrow names are converted through the page before they are compared, so the byte C9
    // finds the E9 in the file as the same letter in another case.
    DWORD n = GetPrivateProfileStringA("CAF\xC9", "nom", "", buffer, 64, m_file.c_str());
    EXPECT_EQ(std::string(buffer, n), "cr\xE8me");
    EXPECT_TRUE(WritePrivateProfileStringA("Caf\xE9", "Prix", "5\x80", m_file.c_str()));
    EXPECT_EQ(contents(), "[Caf\xE9]\nNom=cr\xE8me\nPrix=5\x80\n");

    // Narrow buffer rules count bytes.
    plat::setAnsiCodePage(CP_UTF8);
    put("[S]\nk=\xC3\xA9\xC3\xA9\n");
    // The value has four bytes and the size of 4 includes the final zero, so three are returned.
    // The cut falls inside the second character and leaves its first byte alone at the end.
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, 4, m_file.c_str()), 3u);
    EXPECT_EQ(std::string(buffer, 3), "\xC3\xA9\xC3");
}

// A name without a folder is looked up in the Windows folder below the test root. File names match
// without regard to case even where the file system tells them apart, and a backslash works as a
// separator.
TEST_F(Profile, BareFileNamesLiveInTheWindowsFolderAndNamesIgnoreCase)
{
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"v", u"test.ini"));
    EXPECT_TRUE(plat::fileExists(at("Windows/test.ini")));
    char16_t buffer[16];
    EXPECT_EQ(GetPrivateProfileStringW(u"S", u"k", u"", buffer, 16, u"TEST.INI"), 1u);

    put("[S]\nk=1\n");
    std::u16string other = plat::toUtf16(at("setting.ini"));
    EXPECT_EQ(GetPrivateProfileIntW(u"S", u"k", 0, other.c_str()), 1u);
    EXPECT_TRUE(WritePrivateProfileStringW(u"S", u"k", u"2", other.c_str()));
    // Writing under the lower-case name must not have created a second file beside SETTING.INI.
    EXPECT_EQ(plat::listDirectory(m_root), (std::vector<std::string>{"SETTING.INI", "Windows"}));
    EXPECT_EQ(contents(), "[S]\nk=2\n");   // the existing file, not a new one

    std::u16string backslashed = plat::toUtf16(m_root) + u"\\setting.ini";
    EXPECT_EQ(GetPrivateProfileIntW(u"S", u"k", 0, backslashed.c_str()), 2u);
}

// Replacing a section drops its old entries together with the comment between them, but keeps the
// empty line before the next header. New lines are stored as given, so y = 2 keeps its blanks and
// z needs no equals sign.
TEST_F(Profile, WriteSectionReplacesItsEntries)
{
    put("[A]\nold=1\n; note\nold2=2\n\n[B]\nb=1\n");
    // The list must end in two zeros: the literal spells out the one after z, and the compiler
    // adds the other.
    const char16_t entries[] = u"x=1\0y = 2\0z\0";
    ASSERT_TRUE(WritePrivateProfileSectionW(u"a", entries, m_wfile.c_str()));
    EXPECT_EQ(contents(), "[A]\nx=1\ny = 2\nz\n\n[B]\nb=1\n");
    EXPECT_EQ(read(u"A", u"y"), u"2");
    ASSERT_TRUE(WritePrivateProfileSectionW(u"C", u"c=3\0", m_wfile.c_str()));
    EXPECT_EQ(read(u"C", u"c"), u"3");
    // Null in place of the entries removes what the section held, so the read falls back to its
    // default.
    ASSERT_TRUE(WritePrivateProfileSectionW(u"A", nullptr, m_wfile.c_str()));
    EXPECT_EQ(read(u"A", u"x", u"-"), u"-");
}

// Each write reads the file, changes it and stores it again. If two threads could interleave
// between reading and storing, the later one would overwrite the other's key. The keys are
// distinct across threads, so 4 times 25 must give 100 entries.
TEST_F(Profile, ConcurrentWritersDoNotLoseEachOthersKeys)
{
    constexpr int kThreads = 4;
    constexpr int kKeys = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int k = 0; k < kKeys; ++k) {
                std::u16string key = plat::toUtf16("t" + std::to_string(t) + "k" + std::to_string(k));
                EXPECT_TRUE(WritePrivateProfileStringW(u"Keys", key.c_str(), u"1", m_wfile.c_str()));
            }
        });
    }
    // The file may be loaded only after all writers have finished, or the count could miss keys
    // still to come.
    for (auto& th : threads) th.join();
    auto doc = plat::ProfileFile::load(m_file);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->section(u"Keys").size(), static_cast<size_t>(kThreads * kKeys));
    // The writers must not leave helper files behind in the folder either.
    EXPECT_EQ(plat::listDirectory(m_root), std::vector<std::string>{"SETTING.INI"});
}

// A write can change a single line only if parsing loses nothing, so even malformed headers, empty
// names and mixed line endings must come back byte for byte.
TEST(ProfileDocument, SerializeReproducesTheInputExactly)
{
    const char* inputs[] = {
        /* 0 */ "",
        /* 1 */ "[A]",
        /* 2 */ "[A]\r\nk=v\r\n",
        /* 3 */ "pre\n\n[A]\n  k  =  v  \n;c\n[B]\nx",
        /* 4 */ "[A\nno close\n[]\n=v\n",
        /* 5 */ "\xEF\xBB\xBF[A]\nk=v\n",
        /* 6 */ "\xFF\xFE[\0A\0]\0\r\0\n\0",
        /* 7 */ "[A]\r\nk=v\nx=y\r\r\n\rz\n",   // every line keeps its own ending
    };
    for (size_t i = 0; i < std::size(inputs); ++i) {
        // Row 6 contains zero bytes, where a plain C string would end, so its 12 bytes are counted
        // out explicitly.
        std::string in = i == 6 ? std::string(inputs[i], 12) : std::string(inputs[i]);
        EXPECT_EQ(plat::ProfileFile::parse(in).serialize(), in) << "row " << i;
    }
    // A header without its closing bracket still opens a section named by the rest of the line.
    // Empty section and key names are valid as well and can be looked up.
    auto doc = plat::ProfileFile::parse("[A\nk=v\n[]\n=empty\n");
    EXPECT_EQ(doc.get(u"a", u"K").value_or(u"-"), u"v");
    EXPECT_EQ(doc.get(u"", u"").value_or(u"-"), u"empty");
    EXPECT_EQ(doc.encoding(), plat::ProfileEncoding::Narrow);
    // Changing the encoding affects the output alone: the same text now starts with the UTF-16
    // mark and takes two bytes per unit.
    doc.setEncoding(plat::ProfileEncoding::Utf16Le);
    EXPECT_EQ(doc.serialize().substr(0, 4), std::string("\xFF\xFE[\0", 4));
}

// One pass over the document gives each key as get() reads it, in file order, a section that occurs
// twice visited twice: a reader of many sections keeps the first value of each key itself.
TEST(ProfileDocument, EveryValueIsVisitedOnceInFileOrder)
{
    // The entry before the first header and the comment are not visited, while bare is visited
    // with an empty value. Quotes are already removed, and each section name is passed as its own
    // header spells it, so A and a arrive separately.
    auto doc = plat::ProfileFile::parse("pre=x\n[A]\nk = \"quoted\" \n;c=d\nbare\n[b]\nk='v'\n[a]\nK=later\n");
    std::u16string seen;
    doc.forEachValue([&](std::u16string_view section, std::u16string_view key, std::u16string_view value) {
        seen += std::u16string(section) + u"." + std::u16string(key) + u"=" + std::u16string(value) + u"|";
    });
    EXPECT_EQ(plat::toUtf8(seen), "A.k=quoted|A.bare=|b.k=v|a.K=later|");
    EXPECT_EQ(doc.get(u"a", u"k").value_or(u"-"), u"quoted");
}

}   // namespace
