// The two small bindings. The mapper binding on a program folder of the test's own: with the real
// mapper and its shipped tables, with a scripted mapper that fails on cue, and with none; the
// raster binding with a scripted raster library.
#include "journalviewer/CmdToUnicode.h"
#include "journalviewer/RasterToneLib.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using journalviewer::CCmdToUnicode;
using namespace suitetest;

// The test reads this record through a pointer handed out by the scripted mapper, so the order and
// types of the fields must agree with the record in that library.
struct DoubleCalls {
    int initialize, finalize, setCodeTable, setCharSet;
    int codeTable, charSet;
};

class CmdToUnicodeTest : public ::testing::Test {
protected:
    // An ASSERT that fails in here leaves only this helper, not the test that called it; the
    // caller's own check of initialized() then stops the test.
    void installMapper()
    {
        ASSERT_TRUE(m_install.copyFromBin(CCmdToUnicode::kMapperName, 0755));
        for (const auto& f :
             plat::listDirectory(plat::joinPath(Installation::binFolder(), "InformationFiles")))
            ASSERT_TRUE(m_install.copyFromBin("InformationFiles/" + f));
    }
    Installation m_install{"journalviewer"};
};

TEST_F(CmdToUnicodeTest, ConvertsUnderTheSelectedTableAndSet)
{
    installMapper();
    CCmdToUnicode c(m_install.program());
    ASSERT_TRUE(c.initialized());
    // One converter serves all rows, so their order matters. Row 5 selects table 0 and set 1,
    // where 0x23 is the pound sign. Row 6 fails on table 99 and row 7 on set 99, and both still
    // give the pound sign because set 1 stays selected. Row 8 selects set 0 and gets '#' again.
    struct Row {
        int table, set;
        std::uint8_t byte;
        char16_t unit;
        const char* source;
    } rows[] = {
        /*  0 */ {0, 0, 0x41, u'A', "page 437"},
        /*  1 */ {0, 0, 0x80, u'\u00C7', "page 437"},
        /*  2 */ {2, 0, 0xD5, u'\u0131', "page 850"},
        /*  3 */ {19, 0, 0xD5, u'\u20AC', "page 858"},
        /*  4 */ {17, 0, 0x80, u'\u0410', "page 866"},
        /*  5 */ {0, 1, 0x23, u'\u00A3', "ISO 646 French"},
        /*  6 */ {99, 0, 0x23, u'\u00A3', "binding: a failed table selection skips the set; both stay"},
        /*  7 */ {0, 99, 0x23, u'\u00A3', "binding: a failed set selection keeps the set"},
        /*  8 */ {0, 0, 0x23, u'#', "ISO 646 US"},
        /*  9 */ {16, 0, 0x81, u'\u0081', "page 1252 as the system converts it"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "ESC t " << r.table << ", ESC R " << r.set << ": " << r.source);
        c.select(r.table, r.set);
        EXPECT_EQ(c.convertByte(r.byte), r.unit);
    }
}

TEST_F(CmdToUnicodeTest, AFailingMapperCallKeepsTheMapper)
{
    // The scripted mapper is installed under the real mapper's file name, because the binding is
    // given only the program folder.
    ASSERT_TRUE(copyFile(plat::joinPath(Installation::binFolder(), "tests/CodePageMapperDouble.so"),
                         plat::joinPath(m_install.program(), CCmdToUnicode::kMapperName), 0755));
    // The test's own handle refers to the same loaded library as the binding's, so both see the
    // same counters. It also keeps the library loaded after the converter is gone, which lets the
    // finalize count be read at the end.
    HMODULE self = plat::loadModule(plat::joinPath(m_install.program(), CCmdToUnicode::kMapperName));
    ASSERT_NE(self, nullptr);
    // The pointer leads to the live counters, so every check below sees the state after the latest
    // call without fetching it again.
    auto calls = plat::symbol<const DoubleCalls* (*)()>(self, "MapperDouble_Calls")();
    {
        CCmdToUnicode c(m_install.program());
        EXPECT_EQ(calls->initialize, 1);
        c.select(3, 4);
        EXPECT_EQ(calls->codeTable, 3);
        EXPECT_EQ(calls->charSet, 4);
        // Table 99 is refused, so setCodeTable has now been called twice (3 and 99) but setCharSet
        // only once (4); set 7 never reaches the mapper.
        c.select(99, 7);
        EXPECT_EQ(calls->setCodeTable, 2);
        EXPECT_EQ(calls->setCharSet, 1) << "a failed table selection is not followed by the set selection";
        // Here the table is accepted and the set refused: table 5 takes effect while set 4 stays.
        c.select(5, 99);
        EXPECT_EQ(calls->codeTable, 5);
        EXPECT_EQ(calls->charSet, 4);
        EXPECT_EQ(c.convertByte(0xEE), u' ') << "a failed conversion prints a space";
        EXPECT_EQ(c.convertByte(0x41), u'A') << "and the next byte converts";
        EXPECT_EQ(calls->finalize, 0);
    }
    // The converter's destructor has run at the end of the inner block, and that is where the
    // finalize call is due; inside the block the count was still 0.
    EXPECT_EQ(calls->finalize, 1) << "finalised once, at the end";
    FreeLibrary(self);
}

TEST_F(CmdToUnicodeTest, WithoutTheMapperEveryByteIsASpace)
{
    // With no mapper in the program folder the object can still be used: select has no effect and
    // conversion gives spaces.
    CCmdToUnicode none(m_install.program());
    EXPECT_FALSE(none.bound());
    none.select(2, 1);
    EXPECT_EQ(none.convertByte(0x41), u' ');

    // The mapper without its settings file: loaded, nothing to convert with.
    ASSERT_TRUE(m_install.copyFromBin(CCmdToUnicode::kMapperName, 0755));
    // A new object is needed, since the constructor does the binding and the first one was made
    // before the mapper was copied in. This one tells the two states apart: bound means the
    // library loaded, initialized means it can convert.
    CCmdToUnicode bare(m_install.program());
    EXPECT_TRUE(bare.bound());
    EXPECT_FALSE(bare.initialized());
    EXPECT_EQ(bare.convertByte(0x41), u' ');
}

}   // namespace

namespace {

TEST(RasterToneLibBinding, AsksForTheSizeThenWritesTheRasterFile)
{
    TempFolder t("raster");
    journalviewer::CRasterToneLib none;
    none.bind(t.at("RasterToneLib.so"));
    EXPECT_FALSE(none.bound());
    EXPECT_FALSE(none.convert(u"logo.bmp", t.at("none.bin"), 0x20, 0x21, 16));

    journalviewer::CRasterToneLib lib;
    lib.bind(plat::joinPath(Installation::binFolder(), "tests/RasterDouble.so"));
    ASSERT_TRUE(lib.bound());
    ASSERT_TRUE(lib.convert(u"logo.bmp", t.at("raster.bin"), 0x20, 0x21, 16));
    // The scripted library writes its arguments into the raster, so the bytes show what reached
    // it: 0x20 and 0x21 are the key codes, 0x10 the 16 tones, 0x43 the record kind 67 and 0x02 the
    // mode. The length 8 is given so that the comparison covers exactly these bytes.
    EXPECT_EQ(plat::readFile(t.at("raster.bin")), std::string("KC\x20\x21\x10\x08\x43\x02", 8))
        << "key codes, tones, record kind 67 and mode 2 reach the library";
    // The output file may be created only after the second call has delivered the data; creating
    // it after the size call would leave a file behind here.
    EXPECT_FALSE(lib.convert(u"bad.bmp", t.at("bad.bin"), 0x20, 0x21, 2));
    EXPECT_FALSE(plat::fileExists(t.at("bad.bin"))) << "a failing second call writes no file";
}

}   // namespace
