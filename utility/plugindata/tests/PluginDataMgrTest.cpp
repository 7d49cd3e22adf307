/*
 * Tests the plug-in data store at three levels: blocks in memory, the settings file byte by byte,
 * and the printer list with its ini. The file tests share a fixture that makes a data folder and
 * can save a known two-block file. Damaged variants are made by patching or cutting those bytes
 * and loading them into a new store. Offsets are therefore written as sums of the 136-byte file
 * head and the block sizes 40 and 50, and changing either the head or the fixture's blocks shifts
 * them.
 */
#include "utility/plugindata/PluginDataMgr.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a block as a page would hand it over: signature, two ids, a zeroed rest of the 32-byte
// head, then the fill byte. The size field at 12 is left 0, so a test can see SetData fill it in.
// The size must be at least 32, or the writes run past the vector.
std::vector<BYTE> blockOf(DWORD id0, DWORD id1, DWORD size, BYTE fill)
{
    std::vector<BYTE> b(size, fill);
    std::memcpy(b.data(), "PND", 4);
    std::memcpy(b.data() + 4, &id0, 4);
    std::memcpy(b.data() + 8, &id1, 4);
    std::memset(b.data() + 12, 0, 20);
    return b;
}

// A reader separate from the store's own, so the checks of numbers in the file do not depend on
// the code under test.
DWORD le32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24; }

TEST(PluginData, RegisterRefusesBlocksNoLargerThanTheirHead)
{
    CPluginDataMgr store;
    // 32 bytes is exactly a head with no data after it; 33 below is the smallest size accepted.
    PluginDataEntry small{0x1001, 7, 0, 32};
    EXPECT_EQ(store.Register(&small), -5);
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_EQ(store.Find(0x1001), -1);

    PluginDataEntry ok{0x1001, 7, 0, 33};
    EXPECT_EQ(store.Register(&ok), 0);
    EXPECT_EQ(store.Find(0x1001), 0);
    // Longer than the 33-byte block, so the last seven bytes show that GetData clears what it does
    // not fill.
    BYTE out[40];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(store.GetData(0x1001, out, sizeof out), 0);
    std::vector<BYTE> expect(40, 0);
    std::memcpy(expect.data(), "PND", 4);
    // Id 0x1001 in little-endian order: 01, 10, then two zeros.
    expect[4] = 0x01;
    expect[5] = 0x10;
    expect[8] = 7;
    EXPECT_EQ(std::vector<BYTE>(out, out + 40), expect);   // the size field stays 0 until SetData

    // More than any settings file could hold: refused as out of memory, nothing added.
    PluginDataEntry huge{0x3003, 1, 0, 0xFFFFFFFF};
    EXPECT_EQ(store.Register(&huge), -7);
    EXPECT_EQ(store.GetCount(), 1);

    PluginInfo info{0x2002, 1, 64};
    EXPECT_EQ(store.RegisterInfo(&info), 0);
    // The second successful registration has position 1; the refused ones took no place.
    EXPECT_EQ(store.Find(0x2002), 1);
    EXPECT_EQ(store.GetCount(), 2);
}

TEST(PluginData, SetAndGet)
{
    CPluginDataMgr store;
    PluginDataEntry e{5, 1, 0, 100};
    ASSERT_EQ(store.Register(&e), 0);

    // SetData writes into the block passed in, so these vectors must be mutable, and they are
    // compared with the stored data only after the call.
    auto big = blockOf(5, 1, 100, 0xAB);
    EXPECT_EQ(store.SetData(5, big.data(), 100), 0);
    EXPECT_EQ(le32(big.data() + 12), 100u);   // written into the caller's head

    auto small = blockOf(5, 1, 40, 0xCD);
    EXPECT_EQ(store.SetData(5, small.data(), 40), 0);
    std::vector<BYTE> out(200, 0xEE);
    EXPECT_EQ(store.GetData(5, out.data(), 200), 0);
    EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + 40), small);
    // 200 - 40 = 160. The 0xAB bytes of the earlier 100-byte block must not show through behind
    // the new 40.
    EXPECT_EQ(std::count(out.begin() + 40, out.end(), 0), 160);   // only the new size counts

    // Larger than registered: the block grows with it.
    auto grown = blockOf(5, 1, 5000, 0x11);
    // 5000 passes the 4096 bytes reserved at registration, so the memory has to be enlarged to
    // 8192.
    EXPECT_EQ(store.SetData(5, grown.data(), 5000), 0);
    out.assign(6000, 0xEE);
    EXPECT_EQ(store.GetData(5, out.data(), 6000), 0);
    EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + 5000), grown);

    // A short buffer gets what fits.
    BYTE head[8];
    EXPECT_EQ(store.GetData(5, head, 8), 0);
    EXPECT_EQ(std::memcmp(head, grown.data(), 8), 0);

    // Unknown ids still clear the caller's buffer.
    out.assign(10, 0xEE);
    EXPECT_EQ(store.GetData(99, out.data(), 10), -1);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 10);
    EXPECT_EQ(store.SetData(99, small.data(), 40), -1);
    // A block that cannot hold its own head is refused before anything is written.
    BYTE tiny[8] = {};
    EXPECT_EQ(store.SetData(5, tiny, 8), -5);
    // The id is known here, so -5 comes from the null block and not from the lookup.
    EXPECT_EQ(store.SetData(5, nullptr, 40), -5);

    // The operations by id reach only the first of two registrations.
    ASSERT_EQ(store.Register(&e), 0);
    EXPECT_EQ(store.GetCount(), 2);
    // The second registration has position 1, yet the lookup by id still gives 0.
    EXPECT_EQ(store.Find(5), 0);
}

class PluginFiles : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        m_data = at("data");
        ASSERT_TRUE(plat::createDirectories(m_data));
        // PORT_0 does not exist yet; the first save creates it as the one folder level it may
        // make.
        m_file = plat::toUtf16(plat::joinPath(m_data, "PORT_0/RC-80T_Setting.DAT"));
    }
    // A store with two blocks, saved.
    std::string saved()
    {
        // The file comes out as the head at 0, the 40-byte block at 136 and the 50-byte block at
        // 176, ending at 226. The tests below patch it at these offsets.
        CPluginDataMgr store;
        store.SetSaveSwitch(1);
        store.SetUtilityName(u"Printer Utility with a rather long name");
        PluginInfo a{0x100, 1, 40}, b{0x200, 2, 50};
        EXPECT_EQ(store.RegisterInfo(&a), 0);
        EXPECT_EQ(store.RegisterInfo(&b), 0);
        auto da = blockOf(0x100, 1, 40, 0x5A), db = blockOf(0x200, 2, 50, 0xA5);
        EXPECT_EQ(store.SetData(0x100, da.data(), 40), 0);
        EXPECT_EQ(store.SetData(0x200, db.data(), 50), 0);
        EXPECT_TRUE(store.SaveSettingFile(m_file, CPluginDataMgr::kFormatWord, CPluginDataMgr::kFormatWord,
                                          "RC-80T"));
        return plat::readFile(plat::toUtf8(m_file)).value_or("");
    }
    int load(const std::string& bytes, CPluginDataMgr& store)
    {
        // Writes the bytes to the same path that saved() uses, so the load goes through the real
        // file reading.
        EXPECT_TRUE(plat::writeFileAtomic(plat::toUtf8(m_file), bytes));
        return store.LoadSettingFile(m_file);
    }
    std::string m_data;
    std::u16string m_file;
};

TEST_F(PluginFiles, RoundTrip)
{
    std::string bytes = saved();
    ASSERT_EQ(bytes.size(), 136u + 40 + 50);
    const BYTE* p = reinterpret_cast<const BYTE*>(bytes.data());
    EXPECT_EQ(std::memcmp(p, "PSD", 4), 0);
    EXPECT_EQ(le32(p + 4), 0x00010000u);
    EXPECT_EQ(le32(p + 8), 0x00010000u);
    EXPECT_EQ(le32(p + 12), 2u);
    // The field has 32 bytes, one of them for the terminator, so 31 characters of the name remain.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 16)), "Printer Utility with a rather l");
    EXPECT_EQ(std::memcmp(p + 48, "TALVO", 5), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 80)), "RC-80T");
    // The first block starts at 136 and has its size at byte 12.
    EXPECT_EQ(le32(p + 136 + 12), 40u);

    CPluginDataMgr store;
    EXPECT_EQ(store.LoadSettingFile(m_file), 0);
    ASSERT_EQ(store.GetCount(), 2);
    std::vector<BYTE> out(50);
    EXPECT_EQ(store.GetData(0x200, out.data(), 50), 0);
    // The data must equal the file's bytes exactly, head and size included, since saving and
    // loading both keep the size in the head.
    EXPECT_EQ(std::string(out.begin(), out.end()), bytes.substr(136 + 40, 50));
}

TEST_F(PluginFiles, DamagedFilesLeaveTheStoreEmpty)
{
    const std::string good = saved();
    // Replaces as many bytes as the patch has, so the file keeps its length and the other offsets
    // stay valid.
    auto with = [&](size_t at, std::string_view patch) {
        std::string b = good;
        b.replace(at, patch.size(), patch);
        return b;
    };
    struct Row {
        const char* what;
        std::string bytes;
        int result;
    };
    // The result tells apart bytes that are wrong (-3) and bytes that are lacking (-4). In row 5
    // the size 0x7FFFFFFF exceeds the 50 bytes left. In row 7 just 10 bytes remain for a 32-byte
    // head. In row 8 both blocks load and the third pass finds nothing left. In row 9 the fill
    // byte 0x5A follows the head where zeros are required. Patches with zero bytes give their
    // length, as a plain literal would end at the first zero.
    const Row rows[] = {
        /*  0 */ {"shorter than its head", good.substr(0, 135), -4},
        /*  1 */ {"empty", "", -4},
        /*  2 */ {"wrong signature", with(0, "PSX"), -3},
        /*  3 */ {"second block head not PND", with(136 + 40, "XND"), -3},
        /*  4 */ {"block size of its head only", with(136 + 12, std::string("\x20\0\0\0", 4)), -3},
        /*  5 */ {"block size beyond the file", with(136 + 40 + 12, std::string("\xFF\xFF\xFF\x7F", 4)), -4},
        /*  6 */ {"truncated inside a block", good.substr(0, good.size() - 1), -4},
        /*  7 */ {"truncated inside a block head", good.substr(0, 136 + 40 + 10), -4},
        /*  8 */ {"count larger than the blocks", with(12, std::string("\xFF\xFF\xFF\xFF", 4)), -4},
        /*  9 */ {"block size 0 over data that is not zeros", with(136 + 12, std::string(4, '\0')), -3},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CPluginDataMgr store;
        // A block registered beforehand shows that a failed load also drops what was there before,
        // not just the blocks it had read.
        PluginInfo before{0x900, 1, 40};
        ASSERT_EQ(store.RegisterInfo(&before), 0);
        EXPECT_EQ(load(rows[i].bytes, store), rows[i].result) << "row " << i << ": " << rows[i].what;
        EXPECT_EQ(store.GetCount(), 0) << "row " << i << ": " << rows[i].what;
    }
    CPluginDataMgr store;
    EXPECT_EQ(store.LoadSettingFile(plat::toUtf16(at("nowhere/x_Setting.DAT"))), -2);
    EXPECT_EQ(store.LoadSettingFile(u""), -2);
    // A count of zero is a valid empty file.
    EXPECT_EQ(load(with(12, std::string(4, '\0')).substr(0, 136), store), 0);
}

TEST_F(PluginFiles, BlocksNeverWrittenDoNotCostTheOthers)
{
    // A page registered its block but never wrote it: saved with its size, read back as zeros.
    CPluginDataMgr store;
    store.SetSaveSwitch(1);
    PluginInfo unwritten{0x100, 1, 60}, written{0x200, 2, 50};
    ASSERT_EQ(store.RegisterInfo(&unwritten), 0);
    ASSERT_EQ(store.RegisterInfo(&written), 0);
    auto data = blockOf(0x200, 2, 50, 0xA5);
    ASSERT_EQ(store.SetData(0x200, data.data(), 50), 0);
    ASSERT_TRUE(store.SaveSettingFile(m_file, 1, 1, nullptr));
    const std::string bytes = plat::readFile(plat::toUtf8(m_file)).value_or("");
    ASSERT_EQ(bytes.size(), 136u + 60 + 50);
    // The head in memory still has size 0 here; 60 is put in while saving.
    EXPECT_EQ(le32(reinterpret_cast<const BYTE*>(bytes.data()) + 136 + 12), 60u);

    CPluginDataMgr again;
    ASSERT_EQ(again.LoadSettingFile(m_file), 0);
    EXPECT_EQ(again.GetCount(), 2);
    std::vector<BYTE> out(60, 0xEE), expect = blockOf(0x100, 1, 60, 0);
    // blockOf leaves the size at 0, but the loaded block has the real one.
    expect[12] = 60;
    EXPECT_EQ(again.GetData(0x100, out.data(), 60), 0);
    EXPECT_EQ(out, expect);
    out.assign(50, 0xEE);
    EXPECT_EQ(again.GetData(0x200, out.data(), 50), 0);
    EXPECT_EQ(out, data);

    // Earlier saves left such a block with a size of 0: it is passed over and the blocks around it
    // load, wherever it stands.
    const std::string good = saved();
    // 32 bytes of head and 38 zeros, with size 0 in the head, as those saves left it.
    const auto zeros = blockOf(0x300, 1, 70, 0);
    const std::string zeroBlock(zeros.begin(), zeros.end());
    std::string between = good.substr(0, 136 + 40) + zeroBlock + good.substr(136 + 40);
    // The low byte of the file's block count, which must include the block that is passed over.
    between[12] = 3;
    // Here the zeros run to the end of the data instead of to another head. The count is 2: one
    // real block and the empty one.
    std::string last = good.substr(0, 136 + 40) + zeroBlock;
    last[12] = 2;
    struct Row {
        const char* what;
        std::string bytes;
        int count;
        DWORD id;          // a block that must have loaded
        size_t at, size;   // where that block stands in the file
    };
    const Row rows[] = {
        /* 0 */ {"between two blocks", between, 2, 0x200, 136 + 40 + 70, 50},
        /* 1 */ {"the last block", last, 1, 0x100, 136, 40},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        CPluginDataMgr old;
        ASSERT_EQ(load(r.bytes, old), 0) << "row " << i << ": " << r.what;
        EXPECT_EQ(old.Find(0x300), -1) << "row " << i << ": " << r.what;
        EXPECT_EQ(old.GetCount(), r.count) << "row " << i << ": " << r.what;
        out.assign(r.size, 0xEE);
        EXPECT_EQ(old.GetData(r.id, out.data(), static_cast<DWORD>(r.size)), 0);
        EXPECT_EQ(std::string(out.begin(), out.end()), r.bytes.substr(r.at, r.size))
            << "row " << i << ": " << r.what;
    }
}

TEST_F(PluginFiles, SaveNeedsTheSwitchAndLeavesNoFileOnFailure)
{
    CPluginDataMgr store;
    PluginInfo a{1, 1, 40};
    ASSERT_EQ(store.RegisterInfo(&a), 0);
    // The switch is 0 in a new store, so saving is refused until it is set to 1.
    EXPECT_FALSE(store.SaveSettingFile(m_file, 1, 1, nullptr));
    EXPECT_FALSE(plat::fileExists(plat::toUtf8(m_file)));

    store.SetSaveSwitch(1);
    // Only one folder level is made.
    std::u16string deep = plat::toUtf16(plat::joinPath(m_data, "a/b/x_Setting.DAT"));
    EXPECT_FALSE(store.SaveSettingFile(deep, 1, 1, nullptr));
    // Not even the first folder may appear: the missing parent is noticed before anything is
    // created.
    EXPECT_FALSE(plat::directoryExists(plat::joinPath(m_data, "a")));
    // A null model name is allowed and leaves that field zeros.
    EXPECT_TRUE(store.SaveSettingFile(m_file, 1, 1, nullptr));
    EXPECT_EQ(plat::readFile(plat::toUtf8(m_file)).value_or("").size(), 136u + 40);
}

TEST_F(PluginFiles, PrinterList)
{
    const std::u16string data = plat::toUtf16(m_data);
    CPluginDataMgr store;
    // An empty list writes no ini at all, so an existing one would not be overwritten.
    EXPECT_EQ(store.SavePrinterSettingIni(data), 0);
    EXPECT_FALSE(plat::fileExists(plat::joinPath(m_data, "PrinterSetting.INI")));

    store.AddPrinterEntry(data, u"RC-80T", u"USB001");
    store.AddPrinterEntry(data, u"RC-80T", u"USB001");   // listed already
    store.AddPrinterEntry(data, u"RC-80T", u"usb001");   // ports compare exactly
    store.AddPrinterEntry(data, u"", u"USB001");         // no device: nothing
    store.AddPrinterEntry(data, u"../../etc/x y", u"COM1");
    // Five calls leave three entries, because the repeated pair and the empty device name add
    // nothing.
    ASSERT_EQ(store.Printers().size(), 3u);
    EXPECT_EQ(store.Printers()[1].dir, u"PORT_1");
    EXPECT_EQ(store.GetSettingFilePath(u"RC-80T", u"USB001"),
              plat::toUtf16(plat::joinPath(m_data, "PORT_0/RC-80T_Setting.DAT")));
    // Outside text never leaves its folder: unsafe characters become '_'.
    EXPECT_EQ(store.GetSettingFilePath(u"../../etc/x y", u"COM1"),
              plat::toUtf16(plat::joinPath(m_data, "PORT_2/.._.._etc_x_y_Setting.DAT")));
    // A known device on an unlisted port gives an empty path.
    EXPECT_EQ(store.GetSettingFilePath(u"RC-80T", u"COM9"), u"");

    EXPECT_FALSE(store.SettingFileExists(u"RC-80T", u"USB001"));
    store.SetSaveSwitch(1);
    // Creates PORT_0, which the entry itself did not do: adding a printer only works out the path.
    ASSERT_TRUE(store.SaveSettingFile(store.GetSettingFilePath(u"RC-80T", u"USB001"), 1, 1, nullptr));
    EXPECT_TRUE(store.SettingFileExists(u"RC-80T", u"USB001"));
    EXPECT_FALSE(store.SettingFileExists(u"RC-80T", u"usb001"));

    EXPECT_EQ(store.SavePrinterSettingIni(data), 3);
    // The byte order mark of little-endian UTF-16, the encoding set when the list is saved.
    EXPECT_EQ(plat::readFile(plat::joinPath(m_data, "PrinterSetting.INI")).value_or("").substr(0, 2),
              "\xFF\xFE");
    CPluginDataMgr again;
    EXPECT_EQ(again.LoadPrinterSettingIni(data, data), 3);
    // The list keeps the name as given; the underscores appear in the path alone.
    EXPECT_EQ(again.Printers()[2].deviceName, u"../../etc/x y");
    EXPECT_TRUE(again.SettingFileExists(u"RC-80T", u"USB001"));
    // The folder deleted: listed, but no file.
    ASSERT_TRUE(plat::removeTree(plat::joinPath(m_data, "PORT_0")));
    // The file is looked up on disk at each call, so the answer changes though the list does not.
    EXPECT_FALSE(again.SettingFileExists(u"RC-80T", u"USB001"));
}

TEST_F(PluginFiles, PrinterListFromHand)
{
    const std::u16string data = plat::toUtf16(m_data);
    struct Row {
        const char* ini;
        int entries;
        const char16_t* path0;   // of the first entry
    };
    // COUNT alone decides how many sections are read: row 0 has a section but no entry, and row 3
    // gets a second entry with empty names for the section it lacks. In row 2 the folder is no
    // plain name, so the entry stays but has no path. Row 4 stops at the limit of 1024, and its
    // first entry has no device name, hence no path.
    const Row rows[] = {
        /* 0 */ {"[INFO]\r\nCOUNT=0\r\n[PORT_0]\r\nDeviceName=A\r\nPortName=P\r\nDir=PORT_0\r\n", 0, nullptr},
        /* 1 */
        {"[INFO]\r\nCOUNT=1\r\n[PORT_0]\r\nDeviceName=A\r\nPortName=P\r\nDir=PORT_0\r\n", 1,
         u"PORT_0/A_Setting.DAT"},
        /* 2 */ {"[INFO]\r\nCOUNT=1\r\n[PORT_0]\r\nDeviceName=A\r\nPortName=P\r\nDir=../up\r\n", 1, u""},
        /* 3 */ {"[INFO]\r\nCOUNT=2\r\n[PORT_0]\r\nDeviceName=A\r\nDir=D\r\n", 2, u"D/A_Setting.DAT"},
        /* 4 */ {"[INFO]\r\nCOUNT=999999999\r\n", 1024, u""},
        /* 5 */ {"[INFO]\r\nCOUNT=-3\r\n", 0, nullptr},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(m_data, "PrinterSetting.INI"), rows[i].ini));
        CPluginDataMgr store;
        EXPECT_EQ(store.LoadPrinterSettingIni(data, data), rows[i].entries) << "row " << i;
        // Null means there is no first entry to look at; an empty string means the entry exists
        // and its path must be empty.
        if (rows[i].path0) {
            std::u16string expect =
                *rows[i].path0 ? plat::toUtf16(plat::joinPath(m_data, plat::toUtf8(rows[i].path0))) : u"";
            EXPECT_EQ(store.Printers()[0].settingFile, expect) << "row " << i;
        }
    }
    CPluginDataMgr none;
    // Without an ini the return value is the size of the list, which is empty in a new store.
    EXPECT_EQ(none.LoadPrinterSettingIni(plat::toUtf16(at("absent")), data), 0);
}

}   // namespace
